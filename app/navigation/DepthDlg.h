// "Water depth chart": the live depth as a running profile under a boat symbol, on a depth
// scale kept in [Depth View] of the main settings file. Repaints every 100 ms from g_dDepth.
#pragma once

#include "ColorPicker.h"
#include "DepthChart.h"
#include "PlatformUi.h"

class CDepthDlg : public CDialog {
public:
    explicit CDepthDlg(CWnd* pParent = nullptr);

    double m_dMinDepth = 0;
    double m_dMaxDepth = 100.0;
    int m_nLine = 5;
    int m_nShip = 1;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Both touch the file only when it exists.
    void LoadDepthViewSettings(CString iniPath);
    void SaveDepthViewSettings(CString iniPath);

    // The chart's area in client coordinates.
    CRect ChartArea();
    DepthChartSettings Settings() const { return {m_dMinDepth, m_dMaxDepth, m_nLine, m_nShip}; }

protected:
    CComboBox m_cbMin, m_cbMax, m_cbLine;
    CSliderCtrl m_slShip;
    CColorPicker m_btnColor1, m_btnColor2;  // kept hidden: they change nothing

    afx_msg void OnApply();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
