#include "PolyconDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double LIMIT_LAT = 0.7155849933176751;  // 41 degrees
}

CPolyconDatum::CPolyconDatum()
    : CArcDatum(KIND_POLYCON, 20037509.0, -15348215.0, 15348215.0) {}

void CPolyconDatum::vComputePar() {
    vComputeArc();
    vWorldEastingLimits(20037509.0, 19926189.0, &m_dMaxEasting, &m_dMinEasting);
    vAntiMeridianNorthings(LIMIT_LAT, &m_dMaxNorthing, &m_dMinNorthing);
}

LONG CPolyconDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (const LONG bits = lngCheckGeodetic(lat, lon)) return bits;
    // Warned before the difference is brought into -pi..pi.
    const LONG bits = std::fabs(lon - m_dCentralMeridian) > PI_OVER_2 ? POLY_LON_WARNING : DATUM_NO_ERROR;
    const double dlam = dFromCentralMeridian(lon);
    if (lat == 0.0) {
        *easting = m_dA * dlam + m_dFalseEasting;
        *northing = m_dFalseNorthing - m_dM0;
    } else {
        const double slat = std::sin(lat), clat = std::cos(lat);
        const double NcotLat = m_dA / (std::sqrt(1.0 - m_dE2 * slat * slat) * (slat / clat));
        const double EE = dlam * slat;
        const double M =
            m_dA * geodesy_math::SumSineSeries(geodesy_math::MakeSineSeries(m_dC0, -m_dC1, m_dC2, -m_dC3, 0.0), lat,
                                               slat, clat);
        *easting = NcotLat * std::sin(EE) + m_dFalseEasting;
        *northing = M - m_dM0 + NcotLat * (1.0 - std::cos(EE)) + m_dFalseNorthing;
    }
    return bits;
}

LONG CPolyconDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckArcGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    double outLat, outLon;
    if (dy > -m_dM0 - 1.0 && dy < 1.0 - m_dM0) {
        outLat = 0.0;
        outLon = m_dCentralMeridian + dx / m_dA;
    } else {
        const double A = (m_dM0 + dy) / m_dA;
        const double B = dx * dx / (m_dA * m_dA) + A * A;
        // The latitude is the zero of f below, found by Newton with f's true derivative. Far from
        // the central meridian a full step can run away, so a step is halved until it brings f
        // closer to zero. A scaled-down derivative (same zero, small steps) creeps towards it and
        // its step rule stops it decimetres to metres short near the equator.
        // The meridian distance over a and its derivative come from one sine and cosine.
        const geodesy_math::SineSeries arc = geodesy_math::MakeSineSeries(m_dC0, -m_dC1, m_dC2, -m_dC3, 0.0);
        // f also hands back its C = sqrt(1 - e2 sin^2) tan, which the longitude needs at the root.
        const auto f = [&](double phi, double* derivative, double* cOut) {
            double s, co;
            geodesy_math::SinCos(phi, &s, &co);
            const double c = std::sqrt(1.0 - m_dE2 * s * s) * (s / co);
            *cOut = c;
            const double Mn = geodesy_math::SumSineSeries(arc, phi, s, co);
            const double value = A * Mn * c + (A - Mn) - 0.5 * (Mn * Mn + B) * c;
            if (derivative) {
                const double cos2 = 1.0 - 2.0 * s * s;
                const double cos4 = 2.0 * cos2 * cos2 - 1.0;
                const double cos6 = cos2 * (2.0 * cos4 - 1.0);
                const double Mp = m_dC0 - 2.0 * m_dC1 * cos2 + 4.0 * m_dC2 * cos4 - 6.0 * m_dC3 * cos6;
                const double sin2phi = 2.0 * s * co;
                *derivative = m_dE2 * sin2phi * (Mn * Mn + B - 2.0 * A * Mn) / (4.0 * c) +
                              (A - Mn) * (c * Mp - 2.0 / sin2phi) - Mp;
            }
            return value;
        };
        double phi = A;
        double slope = 0.0;
        double C = 0.0;
        double value = f(phi, &slope, &C);
        for (int step = 0; step < 200; ++step) {
            const double delta = value / slope;
            double factor = 1.0, next = phi, nextValue = value, nextSlope = slope, nextC = C;
            for (; factor > 1.0e-6; factor /= 2.0) {
                next = phi - factor * delta;
                if (std::fabs(next) < PI_OVER_2) {
                    nextValue = f(next, &nextSlope, &nextC);
                    if (std::fabs(nextValue) < std::fabs(value)) break;
                }
            }
            if (factor <= 1.0e-6) break;  // no step improves on the current latitude
            phi = next;
            value = nextValue;
            slope = nextSlope;
            C = nextC;
            // A full Newton step this small leaves an error of the order of its square.
            if (std::fabs(factor * delta) <= 1.0e-12 || (factor == 1.0 && std::fabs(delta) <= 1.0e-10)) break;
        }
        outLat = phi;
        if (std::fabs(std::fabs(phi) - PI_OVER_2) < 1.0e-5 || phi == 0.0)
            outLon = m_dCentralMeridian;
        else
            outLon = m_dCentralMeridian + std::asin(dx / m_dA * C) / std::sin(phi);
    }
    return lngEndInverse(outLat, outLon, lat, lon);
}
