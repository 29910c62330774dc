// The monitor window: the averaged depth in large digits and a clock, modeless, above the other
// windows. It deletes itself when closed and clears the program's pointer to it.
#pragma once

#include "PlatformUi.h"

class CSee : public CDialog {
public:
    CSee();
    ~CSee() override;

    // The averaged depth, while processing is enabled.
    void ShowDepth(double depth);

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
};
