// The monitor window: the averaged depth in large digits and a clock, modeless, above the main
// frame. It deletes itself when closed and clears the program's pointer to it.
#pragma once

#include "PlatformUi.h"

class CSee : public CDialog {
public:
    CSee();
    ~CSee() override;

    // The averaged depth, while processing is enabled.
    void ShowDepth(double depth);
    // Beside the echogram, right of it, when the view has room for the window there; else at
    // (0, 412), over the echogram's lower left as on an 800 x 600 screen.
    void PlaceBesideEchogram();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    CBrush m_brush;
    COLORREF m_brushColour = CLR_INVALID;
    int m_nSettleTicks = 3;
};
