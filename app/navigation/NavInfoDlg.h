// The navigation information panel: a north-up compass rose with the boat's heading and the
// bearing to the navigation target, and four lines of distances to it. A caption-less child of the
// main frame's navigation pane, repainted once a second.
#pragma once

#include "NavInfoText.h"
#include "PlatformUi.h"

class CNavInfoDlg : public CDialog {
public:
    explicit CNavInfoDlg(CWnd* pParent = nullptr);

    double m_dTargetX = 0.0, m_dTargetY = 0.0;
    double m_dPosX = 0.0, m_dPosY = 0.0;

    BOOL OnInitDialog() override;

    // The whole panel as a paint draws it.
    void DrawAll(CDC* pDC);
    void DrawCompass(CDC* pDC, CRect rect, double heading);
    void DrawBearingMark(CDC* pDC, CRect outer, CRect inner);
    void DrawShipArrow(CDC* pDC, CPoint centre, double heading);
    void DrawNavText(CDC* pDC, CRect rect);
    // The width the panel needs to show the compass and its four lines whole at the chosen text
    // size, for distances up to 99999.999 of either unit.
    int NeededWidth();

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
