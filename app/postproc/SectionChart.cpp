/*
 * Draws a section's profile with its frame, grid, scales and labels into a device context, either
 * one taken from a window or one lent by the caller. The setters only store ranges, texts and
 * points; Paint works out the plot area once and hands it to the drawing steps. Text goes through
 * PlaceLabel, which keeps the boxes already written and leaves out a label that would touch one,
 * so the order of the steps in Paint decides which labels survive. A small static control at the
 * end repaints an attached chart when its window needs it.
 */
#include "SectionChart.h"

#include <algorithm>
#include <cmath>

namespace {

// A font of the chart's labels, selected for the life of the object; the previous background
// mode, alignment and font come back afterwards.
class ChartText {
public:
    ChartText(CDC* dc, int height, int weight, UINT align) : m_dc(dc) {
        m_font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        m_oldFont = dc->SelectObject(&m_font);
        m_oldMode = dc->SetBkMode(TRANSPARENT);
        m_oldAlign = dc->SetTextAlign(align);
    }
    ~ChartText() {
        m_dc->SetTextAlign(m_oldAlign);
        m_dc->SetBkMode(m_oldMode);
        // The font has to leave the context before it is deleted, because GDI does not delete a
        // font that is still selected.
        m_dc->SelectObject(m_oldFont);
        m_font.DeleteObject();
    }
    void SetAlign(UINT align) { m_dc->SetTextAlign(align); }

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_oldFont = nullptr;
    int m_oldMode = 0;
    UINT m_oldAlign = 0;
};

constexpr int kBelowPlot = 2;        // between the plot's frame and the distance labels (pixels)
constexpr int kTitleAbovePlot = 24;  // from the title's top to the plot's frame

int ToPixel(double v) {
    if (!(v > -1e7)) return -10000000;
    if (v > 1e7) return 10000000;
    return static_cast<int>(v);
}

}  // namespace

SectionChart::~SectionChart() { Detach(); }

// Releases an earlier context first. On failure the chart stays detached, and the drawing calls
// that test m_pDC do nothing.
BOOL SectionChart::Attach(CWnd* window, const RECT* rect) {
    Detach();
    if (!window || !window->GetSafeHwnd()) return FALSE;
    m_pDC = window->GetDC();
    if (!m_pDC) return FALSE;
    m_pWnd = window;
    m_bOwnDC = true;
    if (rect && rect->right > rect->left && rect->bottom > rect->top) {
        m_rcPanel = *rect;
    } else {
        window->GetClientRect(&m_rcPanel);
    }
    return TRUE;
}

// Detach has cleared m_bOwnDC and m_pWnd, so this context is never released here and Invalidate
// has no effect. The caller must keep it alive until Detach or another attach.
void SectionChart::AttachDC(CDC* dc, const RECT& panel) {
    Detach();
    m_pDC = dc;
    m_rcPanel = panel;
}

void SectionChart::Detach() {
    // Releases only a context taken by Attach, and only while its window still exists.
    if (m_bOwnDC && m_pWnd && m_pDC && m_pWnd->GetSafeHwnd()) m_pWnd->ReleaseDC(m_pDC);
    m_pDC = nullptr;
    m_pWnd = nullptr;
    m_bOwnDC = false;
}

void SectionChart::SetRanges(double xMin, double xMax, double topValue, double bottomValue, int xDivisions,
                             int yDivisions) {
    m_dXMin = xMin;
    m_dXMax = xMax;
    m_dTop = topValue;
    m_dBottom = bottomValue;
    // A chart needs at least one interval on each axis.
    m_nXDiv = xDivisions > 0 ? xDivisions : 1;
    m_nYDiv = yDivisions > 0 ? yDivisions : 1;
}

void SectionChart::SetCornerValues(double startX, double startY, double endX, double endY) {
    m_dStartX = startX;
    m_dStartY = startY;
    m_dEndX = endX;
    m_dEndY = endY;
}

// Starts from margins in proportion to the divisions: a 640 by 380 panel with 10 by 30 divisions
// gives left 120, top 40, right 520 and bottom 340, a plot of 400 by 300. The margins are then
// widened where the labels need it, which takes a context to measure text; without one the
// proportional margins stand.
CRect SectionChart::GetPlotArea() const {
    const int w = m_rcPanel.Width(), h = m_rcPanel.Height();
    const int nx = m_nXDiv, ny = m_nYDiv;
    CRect plot;
    plot.left = 3 * w / (nx + 6);
    plot.top = 4 * h / (ny + 8);
    plot.right = (nx + 3) * w / (nx + 6);
    plot.bottom = (ny + 4) * h / (ny + 8);
    // Many divisions leave narrow margins: never narrower than the labels written in them (the
    // level scales at the sides, the title above, the distances and the corners below).
    if (m_pDC) {
        CDC* dc = m_pDC;
        int side = 0, row = 0;
        {
            ChartText text(dc, 12, FW_NORMAL, TA_LEFT);
            // Measures a sample of the level labels. With 35 divisions the step is 4 and the loop
            // ends at 32, so the last label is measured separately below.
            for (int i = 0; i <= m_nYDiv; i += std::max(1, m_nYDiv / 8))
                side = std::max(side, static_cast<int>(dc->GetTextExtent(LevelLabel(i)).cx));
            side = std::max(side, static_cast<int>(dc->GetTextExtent(LevelLabel(m_nYDiv)).cx));
            row = dc->GetTextExtent("0").cy;
        }
        plot.left = std::max<LONG>(plot.left, side + 2);
        plot.right = std::min<LONG>(plot.right, w - side - 2);
        plot.top = std::max<LONG>(plot.top, kTitleAbovePlot);
        // Three text rows are kept below the plot: one for the distances and two for the corner
        // coordinates.
        plot.bottom = std::min<LONG>(plot.bottom, h - kBelowPlot - 3 * row - 1);
    }
    // Cuts the plot to a whole number of pixels per division, so that ticks, grid and frame meet
    // exactly: a width of 405 with 10 divisions becomes 400.
    plot.right = plot.left + nx * ((plot.right - plot.left) / nx);
    plot.bottom = plot.top + ny * ((plot.bottom - plot.top) / ny);
    return plot;
}

// Scales linearly in both directions, and the level axis may run up or down. With distances 0 to
// 100, levels 10 to 60 and a plot from (120,40) to (520,340), the point (50,35) lands on
// (320,190). An empty span puts the point on the left or top edge. Points outside the ranges are
// not clipped.
CPoint SectionChart::WorldToPixel(const CRect& plot, double x, double y) const {
    const double xSpan = m_dXMax - m_dXMin, ySpan = m_dBottom - m_dTop;
    CPoint p;
    p.x = plot.left + (xSpan != 0.0 ? ToPixel((x - m_dXMin) * (plot.right - plot.left) / xSpan) : 0);
    p.y = plot.top + (ySpan != 0.0 ? ToPixel((plot.bottom - plot.top) * (y - m_dTop) / ySpan) : 0);
    return p;
}

CString SectionChart::LevelLabel(int i) const {
    CString label;
    // For levels 10 to 60 in 30 divisions, division 15 reads 35.00.
    label.Format("%.2f", m_dTop + (m_dBottom - m_dTop) * i / m_nYDiv);
    return label;
}

CString SectionChart::DistanceLabel(int i) const {
    CString label;
    label.Format("%.2f", m_dXMin + (m_dXMax - m_dXMin) * i / m_nXDiv);
    return label;
}

void SectionChart::Fill(COLORREF color) {
    if (!m_pDC) return;
    CBrush brush(color);
    CBrush* old = m_pDC->SelectObject(&brush);
    m_pDC->Rectangle(&m_rcPanel);
    // The old brush goes back before the local one is destroyed at the end of the function.
    m_pDC->SelectObject(old);
}

void SectionChart::Paint() {
    if (!m_pDC) return;
    const CRect plot = GetPlotArea();
    // PlaceLabel tests against this list, so boxes left from the last painting would block the new
    // labels.
    m_labels.clear();
    DrawFrame(plot);
    DrawGrid(plot);
    // The labels in the order they are kept when they would overlap.
    DrawTitle(plot);
    DrawCorners(plot);
    DrawScale(plot);
    DrawProfile(plot);
}

BOOL SectionChart::PlaceLabel(int x, int y, UINT align, const CString& text) {
    if (text.IsEmpty()) return FALSE;
    CDC* dc = m_pDC;
    const CSize size = dc->GetTextExtent(text);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    // The box of the ink: the labels are numbers, from the top of the digits to the baseline.
    CRect r;
    // The alignment bits are masked and compared as a whole, because TA_CENTER contains the bit of
    // TA_RIGHT and TA_BASELINE that of TA_BOTTOM; testing single bits would mix them up.
    switch (align & (TA_LEFT | TA_CENTER | TA_RIGHT)) {
    case TA_CENTER: r.left = x - size.cx / 2; break;
    case TA_RIGHT: r.left = x - size.cx; break;
    default: r.left = x; break;
    }
    int cellTop = y;
    switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BASELINE: cellTop = y - tm.tmAscent; break;
    case TA_BOTTOM: cellTop = y - size.cy; break;
    default: break;
    }
    r.right = r.left + size.cx;
    r.top = cellTop + tm.tmInternalLeading;
    r.bottom = cellTop + tm.tmAscent;
    for (const CRect& placed : m_labels) {
        CRect apart = placed;
        apart.InflateRect(1, 1);  // a pixel between two labels
        CRect common;
        // A box that ends at 50 refuses a label starting at 50 and accepts one starting at 51.
        if (common.IntersectRect(&apart, &r)) return FALSE;
    }
    // Leaves the new alignment in the context; the drawing steps put the earlier one back.
    dc->SetTextAlign(align);
    dc->TextOut(x, y, text);
    m_labels.push_back(r);
    return TRUE;
}

void SectionChart::Invalidate() {
    if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->InvalidateRect(&m_rcPanel, TRUE);
}

void SectionChart::DrawFrame(const CRect& plot) {
    CDC* dc = m_pDC;
    dc->MoveTo(plot.left, plot.top);
    dc->LineTo(plot.right, plot.top);
    dc->LineTo(plot.right, plot.bottom);
    dc->LineTo(plot.left, plot.bottom);
    dc->LineTo(plot.left, plot.top);
    // Divides without remainder, since GetPlotArea made the size a multiple of the divisions.
    const int dx = (plot.right - plot.left) / m_nXDiv;
    const int dy = (plot.bottom - plot.top) / m_nYDiv;
    for (int i = 1; i < m_nXDiv; ++i) {
        // Even divisions get the longer tick, the same ones that carry grid lines and labels.
        const int x = plot.left + i * dx, len = i % 2 == 0 ? 8 : 5;
        dc->MoveTo(x, plot.top);
        dc->LineTo(x, plot.top + len);
        dc->MoveTo(x, plot.bottom);
        dc->LineTo(x, plot.bottom - len);
    }
    for (int i = 1; i <= m_nYDiv; ++i) {
        const int y = plot.top + i * dy, len = i % 2 == 0 ? 8 : 5;
        dc->MoveTo(plot.left, y);
        dc->LineTo(plot.left + len, y);
        dc->MoveTo(plot.right, y);
        dc->LineTo(plot.right - len, y);
    }
}

void SectionChart::DrawGrid(const CRect& plot) {
    CDC* dc = m_pDC;
    const int dx = (plot.right - plot.left) / m_nXDiv;
    const int dy = (plot.bottom - plot.top) / m_nYDiv;
    for (int i = 2; i <= m_nXDiv; i += 2) {
        dc->MoveTo(plot.left + i * dx, plot.top);
        dc->LineTo(plot.left + i * dx, plot.bottom);
    }
    for (int i = 2; i <= m_nYDiv; i += 2) {
        dc->MoveTo(plot.left, plot.top + i * dy);
        dc->LineTo(plot.right, plot.top + i * dy);
    }
}

void SectionChart::DrawScale(const CRect& plot) {
    ChartText text(m_pDC, 12, FW_NORMAL, TA_RIGHT | TA_BASELINE);
    const int dx = (plot.right - plot.left) / m_nXDiv;
    const int dy = (plot.bottom - plot.top) / m_nYDiv;
    // Every second division, the ends first; a label with no room beside its neighbours is left out.
    const auto level = [&](int i) {
        const int y = plot.top + i * dy;
        PlaceLabel(plot.left, y, TA_RIGHT | TA_BASELINE, LevelLabel(i));
        PlaceLabel(plot.right, y, TA_LEFT | TA_BASELINE, LevelLabel(i));
    };
    const auto distance = [&](int i) {
        PlaceLabel(plot.left + i * dx, plot.bottom + kBelowPlot, TA_CENTER | TA_TOP, DistanceLabel(i));
    };
    // The ends go first so that a crowded scale keeps them. With 10 divisions the order is 0, 10,
    // then 2, 4, 6, 8; the loops stop short of the last division because it is already placed.
    level(0);
    level(m_nYDiv);
    distance(0);
    distance(m_nXDiv);
    for (int i = 2; i < m_nYDiv; i += 2) level(i);
    for (int i = 2; i < m_nXDiv; i += 2) distance(i);
}

void SectionChart::DrawProfile(const CRect& plot) {
    if (m_points.size() < 3) return;
    CDC* dc = m_pDC;
    std::vector<POINT> pixels;
    pixels.reserve(m_points.size());
    for (const auto& p : m_points) pixels.push_back(WorldToPixel(plot, p.first, p.second));
    dc->Polyline(pixels.data(), static_cast<int>(pixels.size()));
    CString label;
    // No ChartText is used here, so the level labels take the font and alignment the context
    // already has.
    const UINT align = dc->GetTextAlign();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const POINT& p = pixels[i];
        dc->Ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
        label.Format("%.2f", m_points[i].second);
        PlaceLabel(p.x, p.y, align, label);
    }
    dc->SetTextAlign(align);
}

void SectionChart::DrawCorners(const CRect& plot) {
    ChartText text(m_pDC, 12, FW_NORMAL, TA_LEFT);
    // Below the row of the distance labels.
    const int row = m_pDC->GetTextExtent("0").cy;
    // Leaves the first row free although the distances are written later: with the plot's bottom
    // at 340 and rows of 12 pixels, the corners start at 354 and 366.
    const int top = plot.bottom + kBelowPlot + row;
    CString label;
    label.Format("x=%.4lf", m_dStartX);
    PlaceLabel(plot.left, top, TA_LEFT, label);
    label.Format("y=%.4lf", m_dStartY);
    PlaceLabel(plot.left, top + row, TA_LEFT, label);
    label.Format("%.4lf=x", m_dEndX);
    PlaceLabel(plot.right, top, TA_RIGHT, label);
    label.Format("%.4lf=y", m_dEndY);
    PlaceLabel(plot.right, top + row, TA_RIGHT, label);
}

void SectionChart::DrawTitle(const CRect& plot) {
    ChartText text(m_pDC, 16, FW_BOLD, TA_CENTER | TA_TOP);
    PlaceLabel((plot.left + plot.right) / 2, plot.top - kTitleAbovePlot, TA_CENTER | TA_TOP, m_strTitle);
}

BEGIN_MESSAGE_MAP(CSectionChartFrame, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSectionChartFrame::OnPaint() {
    // Needed although the chart draws through its own context: it validates the window, and
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_pChart || !m_pChart->GetDC()) return;
    m_pChart->Fill(RGB(255, 255, 255));
    m_pChart->Paint();
}

// Reports the background as erased, because Fill covers the panel anyway and erasing first would
// make it flicker.
BOOL CSectionChartFrame::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }
