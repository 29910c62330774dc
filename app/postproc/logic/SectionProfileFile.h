// Cross-sections through the surveyed bed: equally spaced samples along a section line, each
// given a level by inverse-distance weighting of the nearby scatter points, and the section
// profile file (*.sec) that holds them: per section "<section>", the section's line as read,
// one "X,Y,level" sample a line from start to end, "</section>" and an empty line.
#pragma once

#include "ScatterFile.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// A section as generation reads it from its line (fields 0 to 6; numbers with atof).
struct SectionGeometry {
    CString name;
    double startX = 0.0, startY = 0.0, startH = 0.0;
    double endX = 0.0, endY = 0.0, endH = 0.0;
};
SectionGeometry ParseSectionGeometry(const CString& line);

// Sample i of n equal intervals from start to end, level 0.
ScatterPoint SamplePoint(const SectionGeometry& section, int n, int i);

// Neighbour search and weighting settings (the advanced settings of the cross-section dialog).
struct InterpolationSettings {
    double influenceRadius = 5.0;  // start radius of the search, m
    int maxPoints = 10;            // at most this many neighbours are used
    int minPoints = 3;             // the radius grows by half until this many lie inside
    int power = 2;                 // weights 1 / d^power
};

// Inverse-distance interpolation over a fixed set of scatter points. The search gives the same
// neighbours, in the same order, as testing every point of the file in turn; a grid of cells
// keeps it from walking the whole scatter for every sample.
class LevelInterpolator {
public:
    void SetPoints(std::vector<ScatterPoint> points);
    const std::vector<ScatterPoint>& Points() const { return m_points; }
    void SetSettings(const InterpolationSettings& settings);
    const InterpolationSettings& Settings() const { return m_settings; }

    // Scatter points around (x, y), nearest first (equal distances in file order): every point
    // within a radius that starts at the influence radius and grows by half until the minimum
    // count lies inside, cut to the maximum count. Empty when the scatter holds fewer points
    // than the minimum. When no radius can take in more points (points far beyond reach or
    // not numbers), the search ends with what it has.
    void FindNeighbours(double x, double y, std::vector<ScatterPoint>& out) const;
    // The inverse-distance level at (x, y); a neighbour exactly there gives its own level, no
    // neighbour gives 0.
    double InterpolateLevel(double x, double y) const;

private:
    // Indices of the points whose distance d satisfies d - r < 1e-6, with their distances.
    void Collect(double x, double y, double r, std::vector<std::pair<double, uint32_t>>& hits) const;
    void CollectAll(double x, double y, double r, std::vector<std::pair<double, uint32_t>>& hits) const;
    void BuildIndex();

    std::vector<ScatterPoint> m_points;
    InterpolationSettings m_settings;

    // Grid of square cells over the points with finite coordinates.
    double m_cell = 1.0;
    double m_originX = 0.0, m_originY = 0.0;
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
    std::vector<uint32_t> m_order;                             // point indices grouped by cell
    std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> m_cells;  // cell -> [begin, end) of m_order
    std::vector<uint32_t> m_farPoints;   // finite but beyond the cell numbering: always tested
    size_t m_finiteCount = 0;
};

// The weight of a neighbour at distance d: 1 / d^p, d^|p| formed by repeated squaring, d^-p for
// a negative p, 1 for p = 0.
double InverseDistanceWeight(double d, int power);

// Writes one block (no flush); FALSE when the file could not be written.
BOOL WriteSectionBlock(CStdioFile& out, const CString& line, const std::vector<ScatterPoint>& samples);

// Samples 0..n of a section with their levels, and the distances of the samples from the start.
struct SectionProfile {
    std::vector<ScatterPoint> samples;
    std::vector<double> distances;
    double length = 0.0;
};
// progress(i) is told after sample i of 0..n.
SectionProfile GenerateSectionProfile(const SectionGeometry& section, int n, const LevelInterpolator& interp,
                                      const std::function<void(int)>& progress = {});

// Whole-number bounds of the chart's vertical axis around the level range, with a margin of a
// tenth of the range (truncated): bottom below the minimum, top above the maximum, never equal.
// An empty or unreadable range gives 0 to 10.
void RoundLevelRange(double minLevel, double maxLevel, int& bottom, int& top);
