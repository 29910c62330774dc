// New Zealand Map Grid: a fixed conformal projection defined by complex polynomials.
#pragma once

#include "DatumBase.h"

// Aliases of the base class bits, so a caller may test a result with either name.
constexpr LONG NZMG_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG NZMG_NORTHING_ERROR = DATUM_NORTHING_ERROR;

// An aggregate without constructors: braces fill the real part first, then the imaginary one.
struct ComplexNumber {
    double real;
    double imag;
};

class CNzmgDatum : public CDatumBase {
public:
    CNzmgDatum();
    CNzmgDatum(const CNzmgDatum& src) = default;
    CNzmgDatum& operator=(const CNzmgDatum& src);

    static ComplexNumber Add(ComplexNumber z1, ComplexNumber z2);
    static ComplexNumber Multiply(ComplexNumber z1, ComplexNumber z2);
    static ComplexNumber Divide(ComplexNumber z1, ComplexNumber z2);

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;  // degrees
    // Radians, unlike the origin latitude above.
    double m_dCentralMeridian;
    double m_dFalseNorthing;
    double m_dFalseEasting;
    // The four limits apply to complete grid coordinates, with the false offsets included, so they
    // must move if those offsets change.
    double m_dMaxEasting;
    double m_dMaxNorthing;
    double m_dMinEasting;
    double m_dMinNorthing;
};
