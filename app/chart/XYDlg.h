// Keyed X and Y while digitising: a hidden modeless child of the chart view that shows the
// cursor's survey position and hands typed points to the view as client points. The view takes
// the typed world position itself (TypedWorld), so a keyed point is not rounded to a pixel.
#pragma once

#include "ChartViewBase.h"
#include "PlatformUi.h"

// To the dialog: lParam is the address of the cursor's client POINT.
constexpr UINT WM_XY_TRACK_POINT = WM_USER + 101;
// To the view: lParam is the address of the typed point as a client POINT; wParam 0 for OK,
// 1 for "Next point".
constexpr UINT WM_XY_ENTER_POINT = WM_USER + 102;

class CXYDlg : public CDialog {
public:
    CXYDlg();

    CChartViewBase* m_pView = nullptr;

    // Creates the dialog hidden, owned by the view's window.
    BOOL Create(CChartViewBase* pView, CWnd* pParentWnd);
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // When `sent` is the client point this dialog is handing over, the world position typed for
    // it (x north, y east).
    bool TypedWorld(const POINT* sent, double* x, double* y) const;

protected:
    // FALSE when a field does not hold a number (the user was told).
    BOOL EnterPoint(WPARAM which);
    afx_msg LRESULT OnTrackPoint(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNextPoint();
    DECLARE_MESSAGE_MAP()

private:
    double m_dX = 0.0;
    double m_dY = 0.0;
    POINT m_ptSent{};
};
