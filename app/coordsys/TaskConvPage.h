// Datum-transformation page ("Benchmark transformation"): the kind of datum shift and its three
// translations, three rotations and scale (ppm).
#pragma once

#include "DatumParam.h"
#include "DmsEdit.h"
#include "PlatformUi.h"
#include "resource.h"

class CTaskConvPage : public CPropertyPage {
public:
    CTaskConvPage();

    enum { IDD = IDD_TASK_CONV };
    enum {
        IDC_CONV_DX = 1010,
        IDC_CONV_DY = 1011,
        IDC_CONV_DZ = 1012,
        IDC_CONV_EX = 1013,
        IDC_CONV_EY = 1014,
        IDC_CONV_EZ = 1015,
        IDC_CONV_K = 1017,
        IDC_CONV_TYPE = 1194,
        IDC_CONV_LABEL_DX = 1195,  // labels 1195 to 1197 of the shifts, 1198 to 1201 of rotations and scale
        IDC_CONV_LABEL_K = 1201,
    };

    CString m_strDx = "0.000";
    CString m_strDy = "0.000";
    CString m_strDz = "0.000";
    CString m_strEx = "0";
    CString m_strEy = "0";
    CString m_strEz = "0";
    CString m_strK = "0.00000000";
    CComboBox m_TypeCombo;
    CDmsEdit m_editEx;
    CDmsEdit m_editEy;
    CDmsEdit m_editEz;
    int m_nTransType = 0;  // 0 none, 1 three translations, 2 seven parameters
    CDatumParam* m_pParam = nullptr;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowByKind();

    afx_msg void OnSelChangeType();
    DECLARE_MESSAGE_MAP()
};
