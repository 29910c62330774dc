// The coordinate parameter manager: the named parameter sets of the datum file "Cavrel.dat",
// listed, summarised, made and edited with a wizard, imported, deleted and saved; Reuse hands the
// selected set to the project.
#pragma once

#include "DatumParam.h"
#include "PlatformUi.h"
#include "resource.h"

class CCoorMgrDlg : public CDialog {
public:
    explicit CCoorMgrDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_COORMGR };
    enum {
        IDC_PARAM_LIST = 1006,
        IDC_PARAM_INFO = 1342,
        IDC_PARAM_ADD = 1015,
        IDC_PARAM_DELETE = 1016,
        IDC_PARAM_EDIT = 1139,
        IDC_PARAM_REUSE = 1343,
        IDC_PARAM_SAVE = 1017,
        IDC_PARAM_HELP = 3,
    };
    // The sub-menu of the context menus that offers New and Import.
    static constexpr int kTemplatePopup = 7;

    CDatumParamArray m_Params;
    CListBox m_List;
    int m_bModified = 0;
    CDatumParam m_SelParam;
    int m_bReuse = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void LoadParams();
    void SaveParams();
    void FillParamList();
    // Index of the first set of that name (case-sensitive) with the set copied out; -1 when none.
    int FindParam(const CString& name, CDatumParam& out) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Runs the wizard on the working set; true when it ended with Finish.
    bool RunWizard(CDatumParam& working);

    afx_msg void OnSelChangeParam();
    afx_msg void OnAddParam();
    afx_msg void OnNewParam();
    afx_msg void OnImportParam();
    afx_msg void OnEditParam();
    afx_msg void OnDeleteParam();
    afx_msg void OnSaveParams();
    afx_msg void OnReuse();
    afx_msg void OnHelp();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    // The save question of OK and the close box.
    void AskToSave();
};
