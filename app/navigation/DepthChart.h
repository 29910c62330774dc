// The live water depth profile: the depth combos' list, the depth-to-pixel mapping and the
// drawing of sky, water, grid, profile and boat. The profile lasts for the whole program run.
#pragma once

#include "PlatformUi.h"

#include <vector>

// The whole numbers both depth combos offer, in order.
std::vector<int> DepthChartComboDepths();

// Pixels below the water line for a depth on a water area `height` pixels high; clamped to
// 0 .. height - 3, with `clamped` set when it was.
int DepthChartOffset(double depth, double minDepth, double maxDepth, int height, bool* clamped = nullptr);

// The running profile: points, horizontal counter and current x, kept across dialogs.
struct DepthProfile {
    std::vector<POINT> points;
    int t = 0;
    int x = -1;  // -1: not yet placed at the chart's left edge + 2
};
DepthProfile& TheDepthProfile();

struct DepthChartSettings {
    double minDepth = 0.0;
    double maxDepth = 100.0;
    int line = 5;
    int ship = 1;
};

// One repaint of the chart over `area`, advancing the profile by one step.
void DrawDepthChart(CDC* pDC, const CRect& area, const DepthChartSettings& s, DepthProfile& profile, double depth);
void DrawDepthGrid(CDC* pDC, const CRect& water, const DepthChartSettings& s);
