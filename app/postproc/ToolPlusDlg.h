// "Common file conversion": a comma-separated text file rewritten line by line with up to three
// columns changed by arithmetic, with a preview of the input's first lines.
#pragma once

#include "FileConversion.h"
#include "PlatformUi.h"
#include "resource.h"

class CToolPlusDlg : public CDialog {
public:
    enum { IDD = IDD_TOOL_PLUS };
    explicit CToolPlusDlg(CWnd* pParent = nullptr);

    CListCtrl m_listPreview;
    CString m_strInput;
    CString m_strOutput;
    // The output chosen in the save dialog, which asked whether to replace it: the next start
    // does not ask again. Any other existing output is asked about before it is replaced.
    CString m_strConfirmedPath;
    CComboBox m_comboColumn[kPlusRowCount];
    CProgressCtrl m_progress;

    // Fills the preview and the column lists from the file; FALSE (nothing changed) when it
    // cannot be read.
    BOOL LoadPreview(const CString& path);
    // The three operation rows as the controls stand.
    void ReadOperationRows(PlusOperationRow rows[kPlusRowCount]);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowseInput();
    afx_msg void OnBrowseOutput();
    afx_msg void OnStart();
    DECLARE_MESSAGE_MAP()
};
