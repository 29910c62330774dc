#include "ControlPoints.h"

#include "AngleFields.h"

#include <cmath>
#include <string>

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
    rest.Trim(" \t\r\n");
    row[6] = rest;
    return row;
}

std::vector<ControlPointRow> LoadControlPointFile(const char* path) {
    std::vector<ControlPointRow> rows;
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return rows;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        rows.push_back(ParseControlPointLine(bytes.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return rows;
}

BOOL SaveControlPointFile(const char* path, const std::vector<ControlPointRow>& rows) {
    if (rows.empty()) return TRUE;
    std::string bytes;
    for (const auto& row : rows) {
        for (int i = 0; i < 7; ++i) {
            if (i) bytes += ',';
            bytes += row[i].GetString();
        }
        bytes += "\r\r\n";
    }
    return platform::WriteFileAtomically(path, bytes) ? TRUE : FALSE;
}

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

namespace {

// Points closer than this (m², summed about the centroid) give no direction or slope.
constexpr double kSingularSpread = 1e-6;

// The spread of points about their centroid (m²) and how far they are from lying on one line:
// the smaller moment of inertia (m²). Both are 0 for coincident points.
void Spread(const std::vector<double>& x, const std::vector<double>& y, double* total, double* least) {
    const size_t n = x.size();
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
    *total = sxx + syy;
    *least = (sxx + syy) / 2 - std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
}

}  // namespace

FitDoubt HorizontalFitDoubt(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& n,
                            const std::vector<double>& e) {
    if (x.size() < 2) return FitDoubt::TooFew;
    double source = 0, target = 0, least = 0;
    Spread(x, y, &source, &least);
    Spread(n, e, &target, &least);
    return source < kSingularSpread || target < kSingularSpread ? FitDoubt::Singular : FitDoubt::None;
}

FitDoubt VerticalFitDoubt(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() < 3) return FitDoubt::TooFew;
    double total = 0, least = 0;
    Spread(x, y, &total, &least);
    return least < kSingularSpread ? FitDoubt::Singular : FitDoubt::None;
}
