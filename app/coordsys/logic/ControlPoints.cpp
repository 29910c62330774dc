/*
 * Stores control points as comma-separated lines and evaluates how well adjustment records fit
 * them. A horizontal record holds the origin in 0 and 1, the shift in 2 and 3, the rotation in
 * radians in 4 and the scale in 5; a vertical one holds the origin in 0 and 1, the constant in 2
 * and the slopes in 3 and 4. The doubt functions look at the point layout alone, the residual
 * functions apply a record to the points, and the judge functions turn residuals and record values
 * into concerns.
 */
#include "ControlPoints.h"

#include "AngleFields.h"

#include <cmath>
#include <string>

// Splits at the first six commas and puts the whole remainder, further commas included, into
// row[6]. With fewer commas the last piece still lands there: "P1,10,20" gives row[0] "P1", row[1]
// "10" and row[6] "20".
ControlPointRow ParseControlPointLine(const CString& line) {
    ControlPointRow row;
    const std::string text = line.GetString();
    size_t start = 0;
    int field = 0;
    for (; field < 6; ++field) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        row[field] = text.substr(start, comma - start).c_str();
        start = comma + 1;
    }
    CString rest = text.substr(start).c_str();
    // Removes the carriage returns left over from splitting at line feeds, along with outer
    // blanks; the first six fields are not trimmed.
    rest.Trim(" \t\r\n");
    row[6] = rest;
    return row;
}

std::vector<ControlPointRow> LoadControlPointFile(const char* path) {
    std::vector<ControlPointRow> rows;
    std::string bytes;
    // An unreadable file gives the same empty result as an empty one.
    if (!platform::ReadWholeFile(path, bytes)) return rows;
    size_t start = 0;
    // A line feed at the very end adds no row, but an empty line in between does.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        rows.push_back(ParseControlPointLine(bytes.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return rows;
}

BOOL SaveControlPointFile(const char* path, const std::vector<ControlPointRow>& rows) {
    // With no rows nothing is written, and a file already at the path stays as it is.
    if (rows.empty()) return TRUE;
    std::string bytes;
    for (const auto& row : rows) {
        for (int i = 0; i < 7; ++i) {
            if (i) bytes += ',';
            // Fields are joined without quoting, so only the last one can contain a comma and be
            // loaded back unchanged.
            bytes += row[i].GetString();
        }
        bytes += "\r\r\n";
    }
    return platform::WriteFileAtomically(path, bytes) ? TRUE : FALSE;
}

// Rotates and scales the offset from the origin, then adds origin and shift. With origin (100,
// 200), shift (10, 20), a quarter turn and scale 2, the point (103, 204) has offset (3, 4) and
// maps to (100 + 10 - 8, 200 + 20 + 6) = (102, 226).
void PlaneFourParams(double x, double y, double* outX, double* outY, const HorizontalRecord& r) {
    const double dx = x - r[0], dy = y - r[1];
    const double c = std::cos(r[4]), s = std::sin(r[4]);
    const double X = r[0] + r[2] + r[5] * (c * dx - s * dy);
    const double Y = r[1] + r[3] + r[5] * (s * dx + c * dy);
    *outX = X;
    *outY = Y;
}

CString HorizontalResultText(const HorizontalRecord& r, BOOL english) {
    const CString rotation = RadiansToFieldText(r[4]);
    CString text;
    if (english)
        text.Format("Hori.adj:\r\nOrigin north:\t%lf\r\nOrigin east:\t%lf\r\nTrans. north:\t%lf\r\n"
                    "Trans.east:\t%lf\r\nRotationA:\t%s\r\nScale factor:\t%lf\r\n",
                    r[0], r[1], r[2], r[3], rotation.GetString(), r[5]);
    else
        text.Format("水平平差:\r\n北原点:\t%lf\r\n东原点:\t%lf\r\n北平移:\t%lf\r\n东平移:\t%lf\r\n旋转A:\t%s\r\n尺度:\t%lf\r\n",
                    r[0], r[1], r[2], r[3], rotation.GetString(), r[5]);
    return text;
}

// Slopes are printed in millionths, so 0.00002 shows as 20.000000. The constant is r[2] but is
// printed last.
CString VerticalResultText(const VerticalRecord& r, BOOL english) {
    CString text;
    if (english)
        text.Format("Vert.adj:\r\nOrigin north:\t%lf\r\nOrigin east:\t%lf\r\nSlope north:\t%lf\r\n"
                    "Slope east:\t%lf\r\nConst.adj:\t%lf\r\n",
                    r[0], r[1], r[3] * 1000000.0, r[4] * 1000000.0, r[2]);
    else
        text.Format("垂直平差:\r\n北原点:\t%lf\r\n东原点:\t%lf\r\n北斜坡:\t%lf\r\n东斜坡:\t%lf\r\n常数:\t%lf\r\n",
                    r[0], r[1], r[3] * 1000000.0, r[4] * 1000000.0, r[2]);
    return text;
}

// Measures the extent of the points along their main direction and across it. For (0, 0) and (3,
// 4) the direction is about 53.13 degrees, along is 5 and across is 0. The y vector must be at
// least as long as x.
PointSpread SpreadOf(const std::vector<double>& x, const std::vector<double>& y) {
    PointSpread spread;
    const size_t n = x.size();
    if (n == 0) return spread;
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // The direction of the larger moment; the extents are measured along it and across it.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double c = std::cos(angle), s = std::sin(angle);
    double loA = 0, hiA = 0, loC = 0, hiC = 0;
    for (size_t i = 0; i < n; ++i) {
        // Offsets from the mean are projected on the main direction (a) and on its perpendicular
        // (b); the first point sets all four bounds.
        const double a = (x[i] - mx) * c + (y[i] - my) * s;
        const double b = -(x[i] - mx) * s + (y[i] - my) * c;
        if (i == 0 || a < loA) loA = a;
        if (i == 0 || a > hiA) hiA = a;
        if (i == 0 || b < loC) loC = b;
        if (i == 0 || b > hiC) hiC = b;
    }
    spread.along = hiA - loA;
    spread.across = hiC - loC;
    return spread;
}

FitDoubt HorizontalFitDoubt(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& n,
                            const std::vector<double>& e) {
    // Two distinct points fix the shift, rotation and scale, so points on one line are accepted.
    // They must be distinct in both systems, since coinciding points leave rotation and scale
    // undetermined.
    if (x.size() < 2) return FitDoubt::TooFew;
    return SpreadOf(x, y).along < kCalibCoincident || SpreadOf(n, e).along < kCalibCoincident ? FitDoubt::Singular
                                                                                             : FitDoubt::None;
}

FitDoubt VerticalFitDoubt(const std::vector<double>& x, const std::vector<double>& y) {
    // A constant and two slopes are three unknowns, so at least three points are needed.
    if (x.size() < 3) return FitDoubt::TooFew;
    const PointSpread spread = SpreadOf(x, y);
    if (spread.along < kCalibCoincident) return FitDoubt::Singular;
    // The slope across rests on the heights' differences across: a width of a centimetre over
    // hundreds of metres turns a centimetre of height into a slope of one in one.
    return spread.across < kCalibLeastAcross * spread.along ? FitDoubt::Thin : FitDoubt::None;
}

std::vector<double> HorizontalResiduals(const std::vector<double>& x, const std::vector<double>& y,
                                        const std::vector<double>& n, const std::vector<double>& e,
                                        const HorizontalRecord& record) {
    std::vector<double> residuals(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        double X = 0, Y = 0;
        PlaneFourParams(x[i], y[i], &X, &Y, record);
        // The residual is the plane distance between the transformed point and its known position;
        // n and e need an entry for each x.
        residuals[i] = std::hypot(X - n[i], Y - e[i]);
    }
    return residuals;
}

std::vector<double> VerticalResiduals(const std::vector<double>& x, const std::vector<double>& y,
                                      const std::vector<double>& h, const std::vector<double>& local,
                                      const VerticalRecord& r) {
    std::vector<double> residuals(x.size());
    // With height 50, constant 0.1, north slope 0.00002, a point 1000 north of the origin and
    // local height 50.1, the residual is |50 + 0.1 + 0.02 - 50.1| = 0.02.
    for (size_t i = 0; i < x.size(); ++i)
        residuals[i] = std::fabs(h[i] + r[2] + r[3] * (x[i] - r[0]) + r[4] * (y[i] - r[1]) - local[i]);
    return residuals;
}

namespace {

// The largest residual above the limit, as a concern of the kind.
void JudgeResiduals(const std::vector<double>& residuals, FitConcernKind kind, std::vector<FitConcern>& concerns) {
    int worst = -1;
    // The negated comparison makes a NaN residual count as over the limit. Of equal residuals the
    // first is kept.
    for (size_t i = 0; i < residuals.size(); ++i)
        if (!(residuals[i] <= kCalibResidualLimit) && (worst < 0 || residuals[i] > residuals[static_cast<size_t>(worst)]))
            worst = static_cast<int>(i);
    if (worst >= 0) concerns.push_back({kind, residuals[static_cast<size_t>(worst)], worst});
}

}  // namespace

std::vector<FitConcern> JudgeHorizontalFit(const HorizontalRecord& r, const std::vector<double>& residuals) {
    std::vector<FitConcern> concerns;
    const double ppm = (r[5] - 1.0) * 1e6;
    // A scale of 1.00002 is 20 ppm off. The concern carries the scale itself, and -1 because it
    // belongs to no single point.
    if (!(std::fabs(ppm) <= kCalibScaleLimitPpm)) concerns.push_back({FitConcernKind::Scale, r[5], -1});
    JudgeResiduals(residuals, FitConcernKind::HorizontalResidual, concerns);
    return concerns;
}

std::vector<FitConcern> JudgeVerticalFit(const VerticalRecord& r, const std::vector<double>& residuals) {
    std::vector<FitConcern> concerns;
    // The two slopes combine into the steepest one: 0.00003 and 0.00004 give 50 ppm. Here the
    // concern carries the ppm value.
    const double ppm = std::hypot(r[3], r[4]) * 1e6;
    if (!(ppm <= kCalibSlopeLimitPpm)) concerns.push_back({FitConcernKind::Slope, ppm, -1});
    JudgeResiduals(residuals, FitConcernKind::VerticalResidual, concerns);
    return concerns;
}
