// Control points of the site calibration and the texts of its results: the point file
// "chkpt.dat" (seven comma-separated texts a line), the forward plane transform of a solved
// record and the result texts shown beside the point list.
#pragma once

#include "PlatformCore.h"

#include <array>
#include <cmath>
#include <vector>

// One row of the point list, the seven texts as entered: name, WGS-84 B, L, H, local N, E, H.
using ControlPointRow = std::array<CString, 7>;

// The horizontal record: origin x, origin y, shift x, shift y (m), rotation (rad), scale.
using HorizontalRecord = std::array<double, 6>;
// The vertical record: X0, Y0 (m), A0 (m), A1 per metre of x, A2 per metre of y.
using VerticalRecord = std::array<double, 5>;

// Splits a line at its first six commas; the seventh field is the rest with blanks trimmed
// from both ends. Missing separators leave the following fields empty.
ControlPointRow ParseControlPointLine(const CString& line);
// The rows of the file, one a line; empty when the file is missing.
std::vector<ControlPointRow> LoadControlPointFile(const char* path);
// Writes the rows, each line ending in CR CR LF as the file has always had them. No rows
// leaves an existing file untouched; FALSE when the file cannot be written.
BOOL SaveControlPointFile(const char* path, const std::vector<ControlPointRow>& rows);

// X = x0 + dX + k·(cos a·(x − x0) − sin a·(y − y0)), Y = y0 + dY + k·(sin a·(x − x0) + cos a·(y − y0)).
void PlaneFourParams(double x, double y, double* outX, double* outY, const HorizontalRecord& record);

// What a site calibration meets in practice. A local grid differs from the projected one by the
// scale of the projection and its height (a UTM grid against a plain transverse Mercator one is
// 400 ppm); the height anomaly tilts by the deflection of the vertical, a few arc-seconds, some
// ppm; RTK control points agree to centimetres.
constexpr double kCalibScaleLimitPpm = 500.0;
constexpr double kCalibSlopeLimitPpm = 20.0;
constexpr double kCalibResidualLimit = 0.05;  // m, horizontal and vertical
// Points closer together than this (m) give no direction or scale.
constexpr double kCalibCoincident = 0.001;
// A height plane needs points spread across as well as along: across at least this part of along.
constexpr double kCalibLeastAcross = 0.01;

// Why a fit of the site calibration has no trustworthy answer.
enum class FitDoubt { None, TooFew, Singular, Thin };
// The extent of points along and across the principal axes of their moments (m).
struct PointSpread {
    double along = 0, across = 0;
};
PointSpread SpreadOf(const std::vector<double>& x, const std::vector<double>& y);
// The plane fit from the points (x, y) onto (n, e): too few below 2 points, singular when either
// set of points coincides.
FitDoubt HorizontalFitDoubt(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& n,
                            const std::vector<double>& e);
// The height plane over the points (x, y): too few below 3 points, singular when they coincide,
// thin when they lie on one line or so nearly on one that the slope across it is left to chance.
FitDoubt VerticalFitDoubt(const std::vector<double>& x, const std::vector<double>& y);

// Each pair's residual once fitted: the distance of the transformed source point from its target
// (m), and the difference of the fitted height from the local one (m).
std::vector<double> HorizontalResiduals(const std::vector<double>& x, const std::vector<double>& y,
                                        const std::vector<double>& n, const std::vector<double>& e,
                                        const HorizontalRecord& record);
std::vector<double> VerticalResiduals(const std::vector<double>& x, const std::vector<double>& y,
                                      const std::vector<double>& h, const std::vector<double>& local,
                                      const VerticalRecord& record);

// A solved result beyond what a site calibration meets: its kind, the value shown and, for a
// residual, the point (its row) with the largest one.
enum class FitConcernKind { Scale, HorizontalResidual, Slope, VerticalResidual };
struct FitConcern {
    FitConcernKind kind;
    double value = 0;
    int row = -1;
};
std::vector<FitConcern> JudgeHorizontalFit(const HorizontalRecord& record, const std::vector<double>& residuals);
std::vector<FitConcern> JudgeVerticalFit(const VerticalRecord& record, const std::vector<double>& residuals);
// Whether every number of a solved record is finite.
template <size_t N>
bool RecordIsFinite(const std::array<double, N>& record) {
    for (double v : record)
        if (!std::isfinite(v)) return false;
    return true;
}

// The result texts in Chinese (english = FALSE) or English.
CString HorizontalResultText(const HorizontalRecord& record, BOOL english);
CString VerticalResultText(const VerticalRecord& record, BOOL english);
