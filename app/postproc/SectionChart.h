// The profile chart of the cross-section dialog: a framed plot area with ticks, a grid on every
// second division, value labels, the profile as a polyline with small circles and level labels,
// the section ends' coordinates and the section's name, drawn into a window of the dialog.
#pragma once

#include "PlatformUi.h"

#include <utility>
#include <vector>

class SectionChart {
public:
    SectionChart() = default;
    ~SectionChart();
    SectionChart(const SectionChart&) = delete;
    SectionChart& operator=(const SectionChart&) = delete;

    // Takes a drawing context of the window; the panel is the rectangle, or the window's client
    // rectangle when the rectangle is empty or not given.
    BOOL Attach(CWnd* window, const RECT* rect = nullptr);
    // Draws into a context the caller keeps (a memory or printing context).
    void AttachDC(CDC* dc, const RECT& panel);
    void Detach();

    void SetRanges(double xMin, double xMax, double topValue, double bottomValue, int xDivisions, int yDivisions);
    void SetCornerValues(double startX, double startY, double endX, double endY);
    void SetTitle(const CString& title) { m_strTitle = title; }
    // (distance, level) pairs in order.
    void SetPoints(const std::vector<std::pair<double, double>>& points) { m_points = points; }
    void ClearPoints() { m_points.clear(); }
    const std::vector<std::pair<double, double>>& GetPoints() const { return m_points; }

    // Paints the panel with a solid brush of the colour, outlined with the current pen.
    void Fill(COLORREF color);
    void Paint();
    // Invalidates the panel of the window (with erasing).
    void Invalidate();

    // The plot area for the current panel and divisions.
    CRect GetPlotArea() const;
    // A world point (distance, level) in pixels of the plot area.
    CPoint WorldToPixel(const CRect& plot, double x, double y) const;
    // "%.2f" of the level at division i counted down from the top, and of the distance at
    // division i counted from the left.
    CString LevelLabel(int i) const;
    CString DistanceLabel(int i) const;
    CRect GetPanel() const { return m_rcPanel; }
    CDC* GetDC() const { return m_pDC; }
    // The rectangles of the labels the last Paint wrote. A label that would overlap one written
    // before it is left out: the title, the corners and the scale's ends come first, then the
    // scales, then the profile's levels.
    const std::vector<CRect>& GetLabelRects() const { return m_labels; }

private:
    // Writes the text at the point with the alignment unless it would overlap a label written
    // before; TRUE when written.
    BOOL PlaceLabel(int x, int y, UINT align, const CString& text);
    void DrawFrame(const CRect& plot);
    void DrawGrid(const CRect& plot);
    void DrawScale(const CRect& plot);
    void DrawProfile(const CRect& plot);
    void DrawCorners(const CRect& plot);
    void DrawTitle(const CRect& plot);

    CDC* m_pDC = nullptr;
    CWnd* m_pWnd = nullptr;
    bool m_bOwnDC = false;
    CRect m_rcPanel;
    double m_dXMin = 0.0, m_dXMax = 100.0;
    double m_dTop = 10.0, m_dBottom = 60.0;
    double m_dStartX = 0.0, m_dStartY = 0.0, m_dEndX = 0.0, m_dEndY = 0.0;
    CString m_strTitle;
    int m_nXDiv = 10, m_nYDiv = 30;
    std::vector<std::pair<double, double>> m_points;
    std::vector<CRect> m_labels;
};

// The window a section chart is shown in: it fills the chart white and paints it whenever the
// window itself is painted, so the chart stays on screen over the window's own drawing.
class CSectionChartFrame : public CStatic {
public:
    void SetChart(SectionChart* chart) { m_pChart = chart; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    SectionChart* m_pChart = nullptr;
    DECLARE_MESSAGE_MAP()
};
