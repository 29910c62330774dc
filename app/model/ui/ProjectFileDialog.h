// The file dialog of a project's work (its records, samples, scatter files, conversions,
// sections, tide tables and exports): it starts in the open project's folder, where the project
// keeps its records, unless the caller names a file with its folder. Without an open project it
// starts where any file dialog starts.
#pragma once

#include "PlatformUi.h"

class CProjectFileDialog : public CFileDialog {
public:
    explicit CProjectFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                                CWnd* pParentWnd = nullptr);

private:
    CString m_strStartFolder;
};
