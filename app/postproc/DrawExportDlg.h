// "图形导出": writes the text blocks of all chart objects to a text file chosen by the user.
#pragma once

#include "PlatformUi.h"

#include <cstdio>
#include <functional>

class CDrawExportDlg : public CDialog {
public:
    explicit CDrawExportDlg(CWnd* pParent = nullptr);

    CString m_strPath;    // edit 1150
    // The path chosen in the save dialog, which asked whether to replace it; any other existing
    // file is asked about at OK.
    CString m_strConfirmedPath;
    int m_nOption = 0;    // combo 1300; does not change what is written
    // Set by the view that shows the dialog: writes the text blocks of its chart objects (lines,
    // then labels, then points, each from the last to the first). Null: nothing is written.
    std::function<void(FILE*)> m_writeObjects;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelchangeOption();
    afx_msg void OnBrowse();
    void ShowCategory();

    DECLARE_MESSAGE_MAP()
};
