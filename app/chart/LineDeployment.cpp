/*
 * Lays parallel lines over an area outline and stores the part of each between two crossings as a
 * new line. Throughout, x is north and y is east. DeployLines takes the bounds of the outline and
 * gives SweepBox a callback; SweepBox turns the direction into an angle and calls back with one
 * segment per sweep line. The callback intersects the segment with the outline's edges and passes
 * two crossings to AddDeployedLine, which names, orients and appends the line. The count of lines
 * added so far serves as the index, so numbers follow the sweep order without gaps for sweep lines
 * that miss the area.
 */
#include "LineDeployment.h"

#include "GraphDrawContext.h"
#include "PlaneGeometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// The margin puts both ends of a sweep segment outside the outline, so crossings at its extremes
// do not fall on a segment end.
constexpr double kMargin = 20.0;  // metres the box exceeds the area on every side

// Direction less whole turns; negative directions stay negative.
double ReduceDirection(double direction) {
    // Truncation goes towards zero: 750 gives 30 and -400 gives -40.
    const double k = std::trunc(direction / 360.0);
    return direction - 360.0 * k;
}

}  // namespace

// Opposite directions share one angle: 30 and 210 both give 60, 120 and 300 both give 150.
// Directions 0 and 90 give exactly 90.0 and 0.0, which SweepBox relies on when it compares with
// ==.
double CLineDeployment::SweepAngle(double direction) {
    const double f = ReduceDirection(direction);
    if (f >= 0.0 && f <= 90.0) return 90.0 - f;
    if (f > 90.0 && f <= 270.0) return 270.0 - f;
    if (f > 270.0 && f <= 360.0) return 450.0 - f;
    return 0.0;
}

void CLineDeployment::SweepBox(double minX, double minY, double maxX, double maxY, double interval,
                               double direction,
                               const std::function<void(const CFloatPoint&, const CFloatPoint&)>& line) {
    // The negated comparison also refuses a NaN interval. The open-ended loop below needs a
    // positive step to reach its return.
    if (!(interval > 0.0) || !std::isfinite(interval) || !std::isfinite(direction)) return;
    const double x0 = minX - kMargin;
    const double y0 = minY - kMargin;
    const double xTop = x0 + (maxX - minX + 2.0 * kMargin);
    const double yTop = y0 + (maxY - minY + 2.0 * kMargin);
    const double g = SweepAngle(direction);

    if (g == 0.0) {  // east-west lines, south to north
        // A 100 m extent is 140 m with its margins, so a 50 m interval gives 140 / 50 = 2, plus 1:
        // lines at 0, 50 and 100 m from the box edge.
        const int n = static_cast<int>((xTop - x0) / interval) + 1;
        for (int i = 0; i < n; ++i) {
            const double north = x0 + i * interval;
            line(CFloatPoint(north, y0), CFloatPoint(north, yTop));
        }
        return;
    }
    if (g == 90.0) {  // north-south lines, west to east
        const int n = static_cast<int>((yTop - y0) / interval) + 1;
        for (int i = 0; i < n; ++i) {
            const double east = y0 + i * interval;
            line(CFloatPoint(x0, east), CFloatPoint(xTop, east));
        }
        return;
    }

    const double rad = g * kPi / 180.0;
    const double cot = std::tan(kPi / 2.0 - rad);
    // Bases are spaced along the south edge, which the lines meet at a slant, so they lie further
    // apart than the interval: 50 m at 60 degrees gives 50 / 0.866, about 57.7 m.
    const double step = std::fabs(interval / std::sin(rad));
    // east = base + (north - x0) * cot
    const auto northAt = [&](double base, double east) { return x0 + (east - base) / cot; };
    for (long long i = 0;; ++i) {
        CFloatPoint entry, exit;
        if (g < 90.0) {  // lines rise to the east; the sweep moves west from the south-east corner
            const double base = yTop - static_cast<double>(i) * step;
            // Once base has passed the south-west corner, the line enters through the west edge
            // instead, further north each time; the sweep ends when that entry lies beyond the
            // north edge.
            if (base >= y0) {
                entry = CFloatPoint(x0, base);
            } else {
                const double north = northAt(base, y0);
                if (north > xTop) return;
                entry = CFloatPoint(north, y0);
            }
            const double northEast = northAt(base, yTop);
            exit = northEast <= xTop ? CFloatPoint(northEast, yTop) : CFloatPoint(xTop, base + (xTop - x0) * cot);
        } else {  // lines rise to the west; the sweep moves east from the south-west corner
            const double base = y0 + static_cast<double>(i) * step;
            if (base <= yTop) {
                entry = CFloatPoint(x0, base);
            } else {
                const double north = northAt(base, yTop);
                if (north > xTop) return;
                entry = CFloatPoint(north, yTop);
            }
            const double northWest = northAt(base, y0);
            exit = northWest <= xTop ? CFloatPoint(northWest, y0) : CFloatPoint(xTop, base + (xTop - x0) * cot);
        }
        line(entry, exit);
    }
}

int CLineDeployment::DeployLines(CPline* area, double interval, double direction) {
    if (!area || area->GetVertexCount() < 3) return 0;
    double minX = 1e20, minY = 1e20, maxX = -1e20, maxY = -1e20;
    area->GetBounds(&minX, &minY, &maxX, &maxY);

    const int n = area->GetVertexCount();
    const CFloatPoint* v = area->m_arrVertex.GetData();
    int added = 0;
    SweepBox(minX, minY, maxX, maxY, interval, direction, [&](const CFloatPoint& a, const CFloatPoint& b) {
        CFloatPoint crossing[2];
        int found = 0;
        // The modulo closes the outline from the last vertex to the first. Crossings are found in
        // edge order, not along the sweep line, so the pair can come either way round;
        // AddDeployedLine orients it.
        for (int j = 0; j < n && found < 2; ++j) {
            double x = 0.0, y = 0.0;
            if (IntersectSegments(a, b, v[j], v[(j + 1) % n], &x, &y)) crossing[found++] = CFloatPoint(x, y, 0.0);
        }
        if (found == 2) {
            AddDeployedLine(crossing[0], crossing[1], added, direction);
            ++added;
        }
    });
    if (added > 0) OnLinesDeployed();
    return added;
}

CPline* CLineDeployment::AddDeployedLine(CFloatPoint p1, CFloatPoint p2, int index, double direction) {
    int number = 0;
    CString numberText;
    switch (m_nDeployNumbering) {
    // With start 10 and step 5, the third line (index 2) gets 20 when increasing and 0 when
    // decreasing.
    case kIncreasing: number = m_nDeployStart + m_nDeployStep * index; break;
    case kDecreasing: number = m_nDeployStart - m_nDeployStep * index; break;
    case kFixed: number = m_nDeployStart; break;
    default: break;
    }
    if (m_nDeployNumbering >= kIncreasing && m_nDeployNumbering <= kFixed) numberText.Format("%d", number);
    CString name;
    if (m_bDeployAutoName) name = m_strDeployPrefix + numberText + m_strDeployPostfix;

    // Angle of P2 -> P1 counter-clockwise from east, against the entered direction's axis.
    const double b = Azimuth(p2.y, p2.x, p1.y, p1.x);
    const double f = ReduceDirection(direction);
    double h = 0.0;
    // Up to 180, h is the angle of the entered direction; beyond that, of its opposite, so 30 and
    // 210 both give 60. If P2 -> P1 lies at 60, the line starts at P2 for 30 and at P1 for 210.
    if (f >= 0.0 && f <= 90.0) h = 90.0 - f;
    else if (f > 90.0 && f <= 180.0) h = 450.0 - f;
    else if (f > 180.0 && f <= 270.0) h = 270.0 - f;
    else if (f > 270.0 && f <= 360.0) h = 630.0 - f;
    const bool reversed = f > 180.0;
    // Compared around the circle: 360 and 0 are the same direction.
    double d = std::fmod(std::fabs(b - h), 360.0);
    if (d > 180.0) d = 360.0 - d;
    const bool alongP2P1 = d <= 0.05;
    const bool p2First = alongP2P1 ? !reversed : reversed;

    COLORREF colour = 0;
    short width = 1, style = 0;
    GetDeployPen(&colour, &width, &style);
    CTypedPtrArray<CObArray, CPline*>* lines = GetDeployTarget();
    // Tested before the allocation, so a null target leaks no line.
    if (!lines) return nullptr;
    auto* line = new CPline(colour, width, style);
    line->m_nKind = CPline::kPlanned;
    lines->Add(line);
    line->m_arrVertex.Add(p2First ? p2 : p1);
    line->m_arrVertex.Add(p2First ? p1 : p2);
    line->m_strName = name;
    line->m_bShowName = TRUE;

    m_nDeployNextShown = number + 1;
    m_nDeployStepShown = m_nDeployStep;
    return line;
}
