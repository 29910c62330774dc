// Projection transformation: project grid x, y to WGS-84 latitude and longitude, or back.
#pragma once

#include "DmsEdit.h"
#include "PlatformUi.h"
#include "resource.h"

class CToolPrjDlg : public CDialog {
public:
    explicit CToolPrjDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_TOOL_PRJ };
    enum {
        IDC_FROM_1 = 1137,
        IDC_FROM_2 = 1138,
        IDC_TO_1 = 1074,
        IDC_TO_2 = 1075,
        IDC_DIRECTION = 1236,
        IDC_CALCULATE = 1266,
        IDC_LABEL_FROM_1 = 1195,
        IDC_LABEL_FROM_2 = 1196,
        IDC_LABEL_TO_1 = 1264,
        IDC_LABEL_TO_2 = 1265,
    };

    CString m_strFrom1 = "0.00";
    CString m_strFrom2 = "0.00";
    CString m_strTo1 = "0.00";
    CString m_strTo2 = "0.00";
    CComboBox m_DirectionCombo;
    CDmsEdit m_editFrom1;
    CDmsEdit m_editFrom2;
    CDmsEdit m_editTo1;
    CDmsEdit m_editTo2;

    BOOL OnInitDialog() override;
    void OnOK() override {}

    // 0: grid to geodetic (the results are angle fields), 1: geodetic to grid.
    void SetProjectionMode(int index);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSelChangeDirection();
    afx_msg void OnCalculate();
    DECLARE_MESSAGE_MAP()
};
