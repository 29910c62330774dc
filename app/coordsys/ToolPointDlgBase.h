// The layout, data exchange and start shared by the forward and the inverse calculation: a start
// point, an azimuth, a distance and an end point, in plane or in geodetic coordinates (combo box
// 1236).
#pragma once

#include "DmsEdit.h"
#include "PlatformUi.h"
#include "resource.h"

class CToolPointDlgBase : public CDialog {
public:
    CToolPointDlgBase(UINT nIDTemplate, CWnd* pParent);

    enum {
        IDC_START_X = 1137,
        IDC_START_Y = 1138,
        IDC_AZIMUTH = 1202,
        IDC_DISTANCE = 1263,
        IDC_END_X = 1074,
        IDC_END_Y = 1075,
        IDC_SYSTEM = 1236,
        IDC_CALCULATE = 1266,
        IDC_LABEL_START_X = 1195,
        IDC_LABEL_START_Y = 1196,
        IDC_LABEL_END_X = 1264,
        IDC_LABEL_END_Y = 1265,
    };

    CString m_strX1 = "0.00";
    CString m_strY1 = "0.00";
    CString m_strAzimuth = "0";
    CString m_strDistance = "0.00";
    CString m_strX2 = "0.00";
    CString m_strY2 = "0.00";
    CComboBox m_SystemCombo;
    CDmsEdit m_editAzimuth;
    CDmsEdit m_editX1;
    CDmsEdit m_editY1;
    CDmsEdit m_editX2;
    CDmsEdit m_editY2;

    BOOL OnInitDialog() override;
    // Enter does not close the calculators.
    void OnOK() override {}

    // 0: plane coordinates (plain number fields), 1: geodetic (angle fields).
    void SetPointFieldsMode(int index);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSelChangeSystem();
    DECLARE_MESSAGE_MAP()
};
