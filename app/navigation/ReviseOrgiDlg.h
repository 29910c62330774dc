// Fixed deviation: the grid shift, typed or measured as the difference between a known point
// and the mean live position sampled every 100 ms.
#pragma once

#include "PlatformUi.h"

// The colour of the elapsed-time text: red for the first 120 s of samples, then dark green.
COLORREF MeasureTimeColor(int ticks);
// The measured shift texts, "%.8f" of minus the mean difference; FALSE (texts untouched) before
// the first sample.
BOOL MeasuredShiftTexts(double sumDx, double sumDy, int ticks, CString* dx, CString* dy);

class CReviseOrgiDlg : public CDialog {
public:
    explicit CReviseOrgiDlg(CWnd* pParent = nullptr);

    enum { IDD = 164 };
    enum {
        IDC_DX = 1094, IDC_DY = 1095, IDC_X0 = 1096, IDC_Y0 = 1097, IDC_TIME = 1098,
        IDC_AUTO = 1091, IDC_START = 1092, IDC_STOP = 1093, IDC_CLEAR = 3,
    };
    // The lower group cut off while collapsed: from just above it (dialog units) to the bottom.
    static constexpr int kFoldTopDlu = 70;
    int m_nFoldHeight = 0;
    int m_nFullClientHeight = 0;

    CString m_strDx, m_strDy, m_strX0, m_strY0;
    CStatic m_stTime;
    int m_nTicks = 0;
    double m_dSumDx = 0.0;
    double m_dSumDy = 0.0;
    BOOL m_bExpanded = FALSE;
    CRect m_rcFull;

    void ShowMeasurePanel(BOOL bExpand);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ShowTime();
    afx_msg void OnAutoMeasure();
    afx_msg void OnStartMeasure();
    afx_msg void OnStopMeasure();
    afx_msg void OnClearDeviation();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
