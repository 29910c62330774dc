/*
 * Estimates bed levels along a section line from scattered points by inverse distance weighting.
 * LevelInterpolator sorts its points into square cells held in a hash map; a query collects the
 * points within a radius, widens it until enough are found, and averages the nearest.
 * GenerateSectionProfile runs one query for each evenly spaced sample, and WriteSectionBlock
 * writes samples out as text. The index depends on the points and on the influence radius, so
 * SetPoints and SetSettings rebuild it when these change.
 */
#include "SectionProfileFile.h"

#include "CommaField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kReachSlack = 1e-6;  // a point counts when distance - r < this
// Cell numbers stay within ±2^30 so two of them pack into one key.
constexpr double kCellLimit = 1073741823.0;

// Adding 2^31 makes negative cell numbers positive. Within the cell limit each sum fits in 32
// bits, so the halves cannot overlap and two different cells never share a key.
uint64_t CellKey(int64_t ix, int64_t iy) {
    return (static_cast<uint64_t>(ix + (1LL << 31)) << 32) | static_cast<uint64_t>(iy + (1LL << 31));
}

double Dist(double x, double y, const ScatterPoint& q) {
    return std::sqrt((x - q.x) * (x - q.x) + (y - q.y) * (y - q.y));
}

// A spacing of about two points a cell from the middle 98 % of the points, so that a stray point
// far away does not make every cell huge.
double TypicalSpacing(const std::vector<ScatterPoint>& pts, const std::vector<uint32_t>& finite) {
    if (finite.size() < 2) return 0.0;
    std::vector<double> xs, ys;
    xs.reserve(finite.size());
    ys.reserve(finite.size());
    for (uint32_t i : finite) {
        xs.push_back(pts[i].x);
        ys.push_back(pts[i].y);
    }
    // Range without the lowest and highest hundredth: of 1000 values it takes those ranked 10 and
    // 989, and below 100 values it takes them all. The low value is saved before the second
    // nth_element, which may move it.
    auto spread = [](std::vector<double>& v) {
        size_t lo = v.size() / 100, hi = v.size() - 1 - v.size() / 100;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(lo), v.end());
        double a = v[lo];
        std::nth_element(v.begin(), v.begin() + static_cast<long>(hi), v.end());
        return v[hi] - a;
    };
    double w = spread(xs), h = spread(ys);
    double area = std::max(w, 1e-9) * std::max(h, 1e-9);
    if (w <= 0.0 && h <= 0.0) return 0.0;
    // Points along one axis have no area, so a substitute is used that makes the spacing about
    // 1.41 × length / count: 1000 points over 1000 m give 1.41 m. With a real area, 1000 points on
    // 100 × 50 m give the root of 10, about 3.16 m.
    if (w <= 0.0 || h <= 0.0) area = std::max(w, h) * std::max(w, h) / static_cast<double>(finite.size());
    return std::sqrt(2.0 * area / static_cast<double>(finite.size()));
}

}  // namespace

SectionGeometry ParseSectionGeometry(const CString& line) {
    SectionGeometry s;
    s.name = GetCommaField(line, 0);
    s.startX = std::atof(GetCommaField(line, 1));
    s.startY = std::atof(GetCommaField(line, 2));
    s.startH = std::atof(GetCommaField(line, 3));
    s.endX = std::atof(GetCommaField(line, 4));
    s.endY = std::atof(GetCommaField(line, 5));
    s.endH = std::atof(GetCommaField(line, 6));
    return s;
}

// Point i of n equal steps, 0 being the start and n the end; n must not be 0. The product is
// formed first, as a double, so nothing is lost to integer division: from 100 to 110 in 4 steps, i
// = 1 gives 102.5.
ScatterPoint SamplePoint(const SectionGeometry& section, int n, int i) {
    ScatterPoint p;
    p.x = section.startX + i * (section.endX - section.startX) / n;
    p.y = section.startY + i * (section.endY - section.startY) / n;
    p.level = 0.0;
    return p;
}

// d to the power of -power, by repeated squaring: d = 2 and power 3 multiply 2 by 4 and return
// 1/8. Power 0 weighs all points alike, and a negative power makes the weight grow with distance.
// The exponent is negated as a long long because the smallest int has no positive counterpart.
double InverseDistanceWeight(double d, int power) {
    unsigned int e = power < 0 ? static_cast<unsigned int>(-(static_cast<long long>(power)))
                               : static_cast<unsigned int>(power);
    double result = 1.0, base = d;
    while (e) {
        if (e & 1u) result *= base;
        base *= base;
        e >>= 1;
    }
    return power < 0 ? result : 1.0 / result;
}

void LevelInterpolator::SetPoints(std::vector<ScatterPoint> points) {
    m_points = std::move(points);
    BuildIndex();
}

void LevelInterpolator::SetSettings(const InterpolationSettings& settings) {
    // Only the radius enters the cell size; the point limits and the power are read at query time
    // and need no rebuild.
    bool rebuild = settings.influenceRadius != m_settings.influenceRadius;
    m_settings = settings;
    if (rebuild) BuildIndex();
}

void LevelInterpolator::BuildIndex() {
    m_order.clear();
    m_cells.clear();
    m_farPoints.clear();
    std::vector<uint32_t> finite;
    finite.reserve(m_points.size());
    // Points with a NaN or infinite coordinate have no cell and stay out of the index, but remain
    // in m_points, so indices still refer to the full list.
    for (uint32_t i = 0; i < m_points.size(); ++i)
        if (std::isfinite(m_points[i].x) && std::isfinite(m_points[i].y)) finite.push_back(i);
    m_finiteCount = finite.size();
    if (finite.empty()) return;

    m_minX = m_maxX = m_points[finite[0]].x;
    m_minY = m_maxY = m_points[finite[0]].y;
    for (uint32_t i : finite) {
        m_minX = std::min(m_minX, m_points[i].x);
        m_maxX = std::max(m_maxX, m_points[i].x);
        m_minY = std::min(m_minY, m_points[i].y);
        m_maxY = std::max(m_maxY, m_points[i].y);
    }
    double radius = m_settings.influenceRadius > 0.0 && std::isfinite(m_settings.influenceRadius)
                        ? m_settings.influenceRadius : 1.0;
    // A cell at least as wide as the start radius keeps the first search to a few cells; the
    // spacing takes over when the points are sparser than that.
    m_cell = std::max(radius, TypicalSpacing(m_points, finite));
    if (!(m_cell > 0.0) || !std::isfinite(m_cell)) m_cell = 1.0;
    // Counting cells from a real point keeps their numbers small even where grid coordinates are
    // large. It need not be the lowest corner, so negative cell numbers are normal.
    m_originX = m_points[finite[0]].x;
    m_originY = m_points[finite[0]].y;

    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(finite.size());
    for (uint32_t i : finite) {
        double cx = std::floor((m_points[i].x - m_originX) / m_cell);
        double cy = std::floor((m_points[i].y - m_originY) / m_cell);
        // Points too far out for a cell number go to a separate list that the cell search goes
        // through in full.
        if (std::fabs(cx) > kCellLimit || std::fabs(cy) > kCellLimit) {
            m_farPoints.push_back(i);
            continue;
        }
        keyed.emplace_back(CellKey(static_cast<int64_t>(cx), static_cast<int64_t>(cy)), i);
    }
    // Sorting by key brings the points of a cell together, so the loop below can store each cell
    // as a half-open range of m_order.
    std::sort(keyed.begin(), keyed.end());
    m_order.reserve(keyed.size());
    for (size_t k = 0; k < keyed.size();) {
        size_t e = k;
        while (e < keyed.size() && keyed[e].first == keyed[k].first) m_order.push_back(keyed[e++].second);
        m_cells.emplace(keyed[k].first, std::make_pair(static_cast<uint32_t>(k), static_cast<uint32_t>(e)));
        k = e;
    }
}

// Tests every point without the index. A NaN or infinite coordinate makes the comparison false, so
// the result is the same set the cells and the far list would give.
void LevelInterpolator::CollectAll(double x, double y, double r,
                                   std::vector<std::pair<double, uint32_t>>& hits) const {
    for (uint32_t i = 0; i < m_points.size(); ++i) {
        double d = Dist(x, y, m_points[i]);
        if (d - r < kReachSlack) hits.emplace_back(d, i);
    }
}

void LevelInterpolator::Collect(double x, double y, double r,
                                std::vector<std::pair<double, uint32_t>>& hits) const {
    // The caller repeats the search with growing radii; without this, points from the smaller
    // circle would be listed twice.
    hits.clear();
    // Cells reaching a little beyond r + slack, so rounding at a cell edge never drops a point.
    double reach = (r + kReachSlack) * (1.0 + 1e-9) + 1e-9 * m_cell +
                   1e-12 * (std::fabs(x) + std::fabs(y) + std::fabs(m_originX) + std::fabs(m_originY));
    double lx = std::floor((x - reach - m_originX) / m_cell), hx = std::floor((x + reach - m_originX) / m_cell);
    double ly = std::floor((y - reach - m_originY) / m_cell), hy = std::floor((y + reach - m_originY) / m_cell);
    // Clamping keeps the casts to int64_t and the packed keys in range; no indexed cell lies
    // beyond the limit.
    lx = std::max(lx, -kCellLimit);
    ly = std::max(ly, -kCellLimit);
    hx = std::min(hx, kCellLimit);
    hy = std::min(hy, kCellLimit);
    // Outside the limits on one axis, the count is zero or negative. Outside on both, two negative
    // factors can give a positive count, but then either the full scan or the empty loops with the
    // far list still find the right points.
    double cellCount = (hx - lx + 1.0) * (hy - ly + 1.0);
    if (!(cellCount > 0.0)) {
        // The reach lies wholly outside the numbered cells: only far points can be in it.
        for (uint32_t i : m_farPoints) {
            double d = Dist(x, y, m_points[i]);
            if (d - r < kReachSlack) hits.emplace_back(d, i);
        }
        return;
    }
    // When the window spans more cells than are occupied, looking each one up costs more than
    // testing the points directly. This also bounds the work as the radius grows.
    if (cellCount > static_cast<double>(m_cells.size())) {
        CollectAll(x, y, r, hits);
        return;
    }
    for (int64_t cx = static_cast<int64_t>(lx); cx <= static_cast<int64_t>(hx); ++cx) {
        for (int64_t cy = static_cast<int64_t>(ly); cy <= static_cast<int64_t>(hy); ++cy) {
            auto it = m_cells.find(CellKey(cx, cy));
            if (it == m_cells.end()) continue;
            for (uint32_t k = it->second.first; k < it->second.second; ++k) {
                uint32_t i = m_order[k];
                double d = Dist(x, y, m_points[i]);
                if (d - r < kReachSlack) hits.emplace_back(d, i);
            }
        }
    }
    for (uint32_t i : m_farPoints) {
        double d = Dist(x, y, m_points[i]);
        if (d - r < kReachSlack) hits.emplace_back(d, i);
    }
}

void LevelInterpolator::FindNeighbours(double x, double y, std::vector<ScatterPoint>& out) const {
    out.clear();
    const int minCount = m_settings.minPoints;
    // With fewer points than the minimum there is no neighbour at all, and InterpolateLevel then
    // returns 0.
    if (m_points.empty() || static_cast<long long>(m_points.size()) < minCount) return;
    if (!std::isfinite(x) || !std::isfinite(y)) return;

    // A start radius that cannot grow would search for ever: start from a millimetre instead.
    double r = m_settings.influenceRadius;
    if (!(r > 0.0) || !std::isfinite(r)) r = 1e-3;
    // Beyond this radius every point with finite coordinates lies inside.
    double farthest = 0.0;
    if (m_finiteCount) {
        double dx = std::max(std::fabs(x - m_minX), std::fabs(x - m_maxX));
        double dy = std::max(std::fabs(y - m_minY), std::fabs(y - m_maxY));
        farthest = std::sqrt(dx * dx + dy * dy);
    }

    std::vector<std::pair<double, uint32_t>> hits;
    for (;;) {
        Collect(x, y, r, hits);
        if (static_cast<long long>(hits.size()) >= minCount) break;
        // Tested after collecting, so the last search has already covered every finite point. The
        // points found are used even if they are fewer than the minimum.
        if (r > farthest || !std::isfinite(r)) break;  // no larger radius takes in more
        // A radius of 10 goes on to 15, then 22.5.
        r = 1.5 * r;
    }
    // Nearest first, equal distances in input order, so the choice does not depend on which search
    // path filled the list.
    std::sort(hits.begin(), hits.end());
    size_t keep = hits.size();
    // The maximum wins over the minimum; below 1 it leaves no neighbours.
    if (static_cast<long long>(keep) > m_settings.maxPoints)
        keep = m_settings.maxPoints < 1 ? 0 : static_cast<size_t>(m_settings.maxPoints);
    out.reserve(keep);
    for (size_t k = 0; k < keep; ++k) out.push_back(m_points[hits[k].second]);
}

double LevelInterpolator::InterpolateLevel(double x, double y) const {
    std::vector<ScatterPoint> neighbours;
    FindNeighbours(x, y, neighbours);
    double sumW = 0.0, sumWz = 0.0;
    for (const ScatterPoint& q : neighbours) {
        double d = Dist(x, y, q);
        // A point exactly at the position gives its own level, since its weight would be a
        // division by zero. Of several such points the earliest in the input wins.
        if (d == 0.0) return q.level;
        double w = InverseDistanceWeight(d, m_settings.power);
        sumW += w;
        sumWz += w * q.level;
    }
    // Levels 10 and 20 at distances 1 and 2 with power 2 weigh 1 and 0.25, giving 15 / 1.25 = 12.
    // Without neighbours the level is 0, which a caller cannot tell from a real level of 0.
    return sumW != 0.0 ? sumWz / sumW : 0.0;
}

BOOL WriteSectionBlock(CStdioFile& out, const CString& line, const std::vector<ScatterPoint>& samples) {
    try {
        out.WriteString("<section>\n");
        out.WriteString(line + "\n");
        CString text;
        for (const ScatterPoint& s : samples) {
            text.Format("%.4lf,%.4lf,%.2f\n", s.x, s.y, s.level);
            out.WriteString(text);
        }
        out.WriteString("</section>\n");
        out.WriteString("\n");
    } catch (const CFileException&) {
        // The lines written before the failure are not taken back, so the output may end inside a
        // block.
        return FALSE;
    }
    return TRUE;
}

SectionProfile GenerateSectionProfile(const SectionGeometry& section, int n, const LevelInterpolator& interp,
                                      const std::function<void(int)>& progress) {
    SectionProfile profile;
    if (n < 1) return profile;
    const double dx = section.endX - section.startX, dy = section.endY - section.startY;
    profile.length = std::sqrt(dx * dx + dy * dy);
    profile.samples.reserve(static_cast<size_t>(n) + 1);
    profile.distances.reserve(static_cast<size_t>(n) + 1);
    // n steps need n + 1 samples, both ends included: a length of 10 with n = 4 gives the
    // distances 0, 2.5, 5, 7.5 and 10. Progress therefore runs from 0 to n.
    for (int i = 0; i <= n; ++i) {
        ScatterPoint p = SamplePoint(section, n, i);
        p.level = interp.InterpolateLevel(p.x, p.y);
        profile.samples.push_back(p);
        profile.distances.push_back(profile.length * i / n);
        if (progress) progress(i);
    }
    return profile;
}

void RoundLevelRange(double minLevel, double maxLevel, int& bottom, int& top) {
    constexpr double kLimit = 1e9;
    // Also catches the start values of a scatter read without points, whose minimum exceeds the
    // maximum. The limit of 1e9 keeps the casts and the added margin within an int.
    if (!std::isfinite(minLevel) || !std::isfinite(maxLevel) || minLevel > maxLevel ||
        std::fabs(minLevel) > kLimit || std::fabs(maxLevel) > kLimit) {
        bottom = 0;
        top = 10;
        return;
    }
    // A tenth of the range, cut to whole units: -12.3 to 8.9 gives a margin of 2, so bottom is -13
    // - 2 = -15 and top is 9 + 2 = 11.
    const int margin = static_cast<int>((maxLevel - minLevel) / 10.0);
    bottom = static_cast<int>(std::floor(minLevel)) - margin;
    top = static_cast<int>(std::ceil(maxLevel)) + margin;
    // Happens when both levels are the same whole number: 5 and 5 become 4 and 6, so the range is
    // never empty.
    if (top <= bottom) {
        --bottom;
        ++top;
    }
}
