/*
 * Draws the depth profile from left to right, one step for each call, and starts again at the left
 * edge once it has run past the right one. DrawDepthChart paints sky and water first, then the
 * grid, then the sounding and the boat, so later parts lie on top. The points and the horizontal
 * counter live in the DepthProfile passed in, which is why the drawing continues from one repaint
 * to the next. DepthChartOffset supplies the vertical position.
 */
#include "DepthChart.h"

#include <cmath>

// The step grows with depth, and each range starts past the end of the previous one, so no value
// appears twice.
std::vector<int> DepthChartComboDepths() {
    std::vector<int> depths;
    for (int d = 0; d <= 18; d += 2) depths.push_back(d);
    for (int d = 20; d <= 200; d += 20) depths.push_back(d);
    for (int d = 250; d <= 1000; d += 50) depths.push_back(d);
    for (int d = 1100; d <= 1500; d += 100) depths.push_back(d);
    for (int d = 2000; d <= 4000; d += 500) depths.push_back(d);
    return depths;
}

// With a height of 200 and depths 0 to 100, a depth of 50 gives 198 / 100 * 50 = 99. A depth of
// 100 gives 198, which is over 197, so the maximum depth itself is reported as clamped.
int DepthChartOffset(double depth, double minDepth, double maxDepth, int height, bool* clamped) {
    // Equal depths make the scale infinite or undefined: the point goes to a border, clamped.
    const double v = std::trunc((height - 2) / (maxDepth - minDepth) * (depth - minDepth));
    int result = 0;
    bool clip = true;
    if (v > height - 3)
        result = height - 3;
    else if (v < 0 || std::isnan(v))
        result = 0;
    else {
        result = static_cast<int>(v);
        clip = false;
    }
    if (clamped) *clamped = clip;
    return result;
}

// The static local is created on the first call and shared by all callers, so a reopened dialog
// continues the old profile.
DepthProfile& TheDepthProfile() {
    static DepthProfile profile;
    return profile;
}

namespace {

// Label with its baseline at y, left-aligned at x or right-aligned ending at x.
void Label(CDC* pDC, int x, int y, double value, bool right) {
    CString text;
    text.Format("%.2f", value);
    pDC->SetTextAlign(TA_BASELINE | (right ? TA_RIGHT : TA_LEFT));
    pDC->TextOut(x, y, text);
}

void Stroke(CDC* pDC, int x1, int y1, int x2, int y2) {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

}  // namespace

void DrawDepthGrid(CDC* pDC, const CRect& water, const DepthChartSettings& s) {
    // At least one interval, because g divides below.
    const int g = s.line > 0 ? s.line : 1;
    const int H = water.Height();
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    CPen* oldPen = pDC->SelectObject(&dotted);
    CFont* oldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
    const UINT oldAlign = pDC->GetTextAlign();
    for (int i = 0; i < g; ++i) {
        // Multiplying before dividing spreads the rounding: for H = 100 and g = 3 the lines fall
        // at 0, 33 and 66.
        const int y = water.top + i * H / g;
        Stroke(pDC, water.left, y, water.right, y);
        const double value = s.minDepth + (s.maxDepth - s.minDepth) * i / g;
        Label(pDC, water.left + 2, y - 1, value, false);
        Label(pDC, water.right - 2, y - 1, value, true);
    }
    // The loop stops before the bottom edge, so the maximum depth gets its labels here, without a
    // line.
    Label(pDC, water.left + 2, water.bottom - 1, s.maxDepth, false);
    Label(pDC, water.right - 2, water.bottom - 1, s.maxDepth, true);
    // The pen and font are locals, so they must be deselected before they are destroyed on return.
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
}

void DrawDepthChart(CDC* pDC, const CRect& area, const DepthChartSettings& s, DepthProfile& profile, double depth) {
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    const int Tw = T + 30, H = B - Tw;
    if (profile.x < 0) profile.x = L + 2;

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush sky(RGB(235, 255, 255));
    CPen* oldPen = pDC->SelectObject(&black);
    CBrush* oldBrush = pDC->SelectObject(&sky);
    pDC->Rectangle(L, T, R, T + 30);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->FillSolidRect(L, Tw, R - L, H, RGB(0, 102, 204));

    DrawDepthGrid(pDC, CRect(L, Tw, R, B), s);

    // The chart is full: the old trace is dropped and the next point starts at the left again.
    if (!profile.points.empty() && profile.points.back().x > R - 2) {
        profile.t = 0;
        profile.x = L + 2;
        profile.points.clear();
    }

    // A depth of exactly 0 adds no point, but the counter still advances at the end, which leaves
    // a horizontal gap.
    if (depth != 0.0) {
        bool clamped = false;
        const int v = DepthChartOffset(depth, s.minDepth, s.maxDepth, H, &clamped);
        const COLORREF colour = clamped ? RGB(255, 0, 0) : RGB(51, 255, 255);
        profile.x = L + 2 + profile.t;
        CPen sounding(PS_DOT, 1, RGB(255, 255, 255));
        pDC->SelectObject(&sounding);
        // The start shifts by 3 pixels between even and odd counters, so the dots of neighbouring
        // lines are staggered.
        Stroke(pDC, profile.x, (profile.t % 2 == 0) ? Tw + 3 : Tw, profile.x, Tw + v);
        profile.points.push_back(POINT{profile.x, Tw + v});
        CPen line(PS_SOLID, 1, colour);
        pDC->SelectObject(&line);
        // The whole trace takes the colour of the newest sounding: red while it is clamped, light
        // blue otherwise.
        pDC->Polyline(profile.points.data(), static_cast<int>(profile.points.size()));
        pDC->SelectObject(oldPen);
    }

    // Without a positive depth the boat stands 60 pixels to the right of the last position.
    const int bx = depth <= 0.0 ? profile.x + 60 : profile.x;
    CPen hull(PS_SOLID, 7, RGB(0, 0, 0));
    pDC->SelectObject(&hull);
    Stroke(pDC, bx - 10, Tw - 4, bx + 10, Tw - 4);
    CPen thin(PS_SOLID, 2, RGB(0, 0, 0));
    pDC->SelectObject(&thin);
    Stroke(pDC, bx - 14, Tw - 6, bx + 14, Tw - 6);
    Stroke(pDC, bx - 6, Tw - 11, bx + 4, Tw - 11);
    Stroke(pDC, bx + 4, Tw - 11, bx + 4, Tw - 6);
    for (int dx : {-8, -6, -2}) Stroke(pDC, bx + dx, Tw - 6, bx + dx, Tw - 11);
    Stroke(pDC, bx - 4, Tw - 6, bx - 4, Tw - 13);
    pDC->SelectObject(oldPen);

    profile.t += s.ship;
}
