// Inside frames and bars: the small frame a floating control bar lives in, and the records of
// dropped files.
#pragma once

#include "Bars.h"

#include <string>
#include <vector>

// A floating bar's own window: a tool window with the bar's title whose client area is the bar.
// Closing it hides the bar.
class CMiniDockFrameWnd : public CFrameWnd {
public:
    CMiniDockFrameWnd() = default;
    BOOL Create(CFrameWnd* pDockSite, CControlBar* pBar, CPoint point);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The window's client size for the bar's floating size.
    void FitToBar();

    CFrameWnd* m_pDockSite = nullptr;
    CControlBar* m_pBar = nullptr;

    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

struct HDROP__ {
    std::vector<std::string> files;
    POINT point{0, 0};
};

namespace platform::ui {
// Harness hook: the reset of the frames' queues and records.
void ResetFrameHarness();
}  // namespace platform::ui
