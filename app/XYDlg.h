// Keyed X and Y while digitising: a hidden modeless child of the chart view that shows the
// cursor's survey position and hands typed points to the view as client points.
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

protected:
    void EnterPoint(WPARAM which);
    afx_msg LRESULT OnTrackPoint(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNextPoint();
    DECLARE_MESSAGE_MAP()
};
