// Asks where a new parameter set comes from: the current project (operation 0) or a result file
// of the field controller (operation 1), with the set's name.
#pragma once

#include "PlatformUi.h"
#include "resource.h"

class CParamImportDlg : public CDialog {
public:
    explicit CParamImportDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_PARAM_IMPORT };
    enum {
        IDC_OPERATION_EXPORT = 1065,
        IDC_OPERATION_IMPORT = 1066,
        IDC_IMPORT_NAME = 1169,
        IDC_IMPORT_FORMAT = 1251,
        IDC_IMPORT_FILE = 1150,
        IDC_IMPORT_BROWSE = 1151,
    };

    int m_nOperation = 0;
    CString m_strName;
    CComboBox m_FormatCombo;
    CString m_strFile;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableByOperation();

    afx_msg void OnOperation();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
