// The double-antenna information bar: the fix of each antenna, the relation of the two antennas,
// the tracking point computed from them and the distances of the boat and of the tracking point
// to the chosen axis line, in blocks that the display switches (g_nGFlag) show or hide.
// Repainted every 100 ms from the live state.
#pragma once

#include "PlatformUi.h"

struct GpsFixRecord;

constexpr UINT kIdViewRight = 335;  // template and bar id
constexpr UINT_PTR kViewRightTimer = 23;

class CViewRight : public CDialogBar {
    DECLARE_DYNAMIC(CViewRight)
public:
    CViewRight();
    ~CViewRight() override;

    int m_nGFlag = 0;
    int m_bDefaultNames = 1;
    CString m_strTargetName;
    CString m_strTraceName;

    // "GFlag" of "Global Setting" and the point names of "MGps Setting", when the file exists.
    void LoadSettings(CString iniPath);

    void DrawPanel(CDC* pDC, RECT client);
    int DrawTitleBar(CDC* pDC, RECT rect, CString text, COLORREF fill);
    int DrawRow(CDC* pDC, CString label, CString value, RECT rect, int valuePercent, COLORREF fill);
    int DrawSeparator(CDC* pDC, RECT rect, int height, COLORREF fill);
    // Each block from its top-left corner across the width of rect; returns its height.
    int DrawGpsBlock(CDC* pDC, RECT rect, const CString& title, const GpsFixRecord& fix);
    int DrawRelationBlock(CDC* pDC, RECT rect);
    int DrawTraceBlock(CDC* pDC, RECT rect);
    int DrawAxisBlock(CDC* pDC, RECT rect);

    static CString GetSolutionText(int quality);

protected:
    afx_msg LRESULT OnInitDialog(WPARAM, LPARAM);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
