#include "Datum.h"

#include "DatumText.h"
#include "geodesy/DmsText.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace datum_text;

namespace {

constexpr double kArcSecond = 4.848136811095274e-6;  // radians

}  // namespace

void CDatum::WriteToFile(FILE* file, int index) const {
    if (!file) return;
    if (index == -1) std::fprintf(file, "[DATUM]\n");
    std::fprintf(file, "%s\n", m_strName.GetString());
    std::fprintf(file, "%lf\n", m_dA);
    std::fprintf(file, "%.20lf\n", m_dF);
    std::fprintf(file, "%.20lf\n", m_dM);
    std::fprintf(file, "%lf %s\n", m_dMapHigh, m_strBm.GetString());
    std::fprintf(file, "%s\n", m_strB0.GetString());
    std::fprintf(file, "%s\n", m_strL0.GetString());
    std::fprintf(file, "%lf\n", m_dN0);
    std::fprintf(file, "%lf\n", m_dE0);
    if (index >= 0) std::fprintf(file, "%d\n", index);
    for (double v : {m_dDx, m_dDy, m_dDz, m_dEx, m_dEy, m_dEz, m_dK}) std::fprintf(file, "%.20lf\n", v);
}

int CDatum::bGetFromFile(FILE* file, int* index) {
    std::string line;
    // A missing line reads as an empty one, so its value stays as it was.
    auto next = [&]() -> const std::string& {
        if (!ReadLine(file, line)) line.clear();
        return line;
    };
    // An empty text line gives an empty text rather than keeping the value before it.
    // The ellipsoid name is the whole line, so names such as "BeiJing 1954" keep their blanks.
    m_strName = Trimmed(next()).c_str();
    ReadDouble(next(), m_dA);
    ReadDouble(next(), m_dF);
    ReadDouble(next(), m_dM);
    next();
    {
        const char* start = line.c_str();
        char* end = nullptr;
        const double height = std::strtod(start, &end);
        if (end != start) {
            m_dMapHigh = height;
            const std::string text = FirstWord(end);
            if (!text.empty()) m_strBm = dms_text::KeepLatitudeCharacters(text);
        }
    }
    m_strB0 = FirstWord(next()).c_str();
    m_strL0 = FirstWord(next()).c_str();
    ReadDouble(next(), m_dN0);
    ReadDouble(next(), m_dE0);
    if (index && *index >= 0) ReadInt(next(), *index);
    for (double* v : {&m_dDx, &m_dDy, &m_dDz, &m_dEx, &m_dEy, &m_dEz, &m_dK}) ReadDouble(next(), *v);
    return 1;
}

SYSTEM_PARAMETERS CDatum::GetSystemParameters() const {
    SYSTEM_PARAMETERS s;
    s.dA = m_dA;
    s.dF = m_dF != 0.0 ? 1.0 / m_dF : 0.0;
    const double e2 = 2.0 * s.dF - s.dF * s.dF;
    LATITUDE mean, origin;
    LONGITUDE meridian;
    const double bm = mean.dGet(m_strBm);
    const double sinBm = std::sin(bm);
    s.dAProj = m_dA + m_dMapHigh * (1.0 - e2 * sinBm * sinBm) / std::sqrt(1.0 - e2);
    s.dB0 = origin.dGet(m_strB0);
    s.dL0 = meridian.dGet(m_strL0);
    s.dFalseNorth = m_dN0;
    s.dFalseEast = m_dE0;
    s.dK = m_dM;
    s.dDx = m_dDx;
    s.dDy = m_dDy;
    s.dDz = m_dDz;
    // The record holds radians, which is what the system record wants.
    s.dRx = m_dEx;
    s.dRy = m_dEy;
    s.dRz = m_dEz;
    s.dScale = m_dK;
    return s;
}

void CDatum::InvertSevenParams() {
    m_dDx = -m_dDx;
    m_dDy = -m_dDy;
    m_dDz = -m_dDz;
    m_dEx = -m_dEx;
    m_dEy = -m_dEy;
    m_dEz = -m_dEz;
    m_dK = 1.0 / (1.0 + m_dK) - 1.0;
}

// Rotations of the given record in arc-seconds, the scale difference a plain ratio.
void XYZ::bConvert(CDatum datum) {
    const double k = 1.0 + datum.m_dK;
    const double rx = datum.m_dEx * kArcSecond, ry = datum.m_dEy * kArcSecond, rz = datum.m_dEz * kArcSecond;
    const double x = X, y = Y, z = Z;
    X = datum.m_dDx + k * x + rz * y - ry * z;
    Y = datum.m_dDy + k * y - rz * x + rx * z;
    Z = datum.m_dDz + k * z + ry * x - rx * y;
}
