// "高级设置": the neighbour search and level range settings of the cross-section dialog.
#pragma once

#include "PlatformUi.h"

class CSectionSetDlg : public CDialog {
public:
    explicit CSectionSetDlg(CWnd* pParent = nullptr);

    double m_dRadius = 5.0;   // influence radius, m
    int m_nPower = 2;         // interpolation coefficient
    int m_nMinPoints = 3;
    int m_nMaxPoints = 10;
    double m_dLevelMin = 0.0;
    double m_dLevelMax = 10.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
