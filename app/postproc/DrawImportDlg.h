// "图形导入": maps the columns of a comma-separated text file onto design lines, measured points
// or labels, with a preview of the file's first rows.
#pragma once

#include "PlatformUi.h"

class CDrawImportDlg : public CDialog {
public:
    explicit CDrawImportDlg(CWnd* pParent = nullptr);

    enum { kMaxPreviewRows = 400 };

    CString m_strPath;       // chosen by the open button
    int m_nStartLine = 1;    // edit 1232, 1-based
    int m_nFormat = 0;       // 0 plane x, y; 1..4 latitude and longitude forms
    int m_nXColumn = 0;      // column number minus one
    int m_nYColumn = 0;
    int m_nObjectType = 0;   // 0 design line, 1 measured point, 2 label
    int m_nNameColumn = 0;   // name (types 0 and 1) or text (type 2)
    int m_nMarkColumn = 0;   // mark of a design line

    // Fills the preview from the file: FALSE when it cannot be opened (the list stays empty).
    BOOL LoadPreview(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSelchangeFormat();
    afx_msg void OnSelchangeColumns();
    afx_msg void OnSelchangeType();
    afx_msg void OnOpenFile();

    void ShowFormat();
    void ShowType();
    void ClearList();

    CListCtrl m_list;
    CSpinButtonCtrl m_spin;

    DECLARE_MESSAGE_MAP()
};
