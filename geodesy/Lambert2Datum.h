// Lambert conformal conic with two standard parallels, converted through the
// equivalent one-parallel projection derived from its parameters.
#pragma once

#include "Lambert1Datum.h"

constexpr LONG LAMBERT_FIRST_STDP_ERROR = 0x100;
constexpr LONG LAMBERT_SECOND_STDP_ERROR = 0x200;
constexpr LONG LAMBERT_HEMISPHERE_ERROR = 0x400;  // parallels symmetric about the equator
constexpr LONG LAMBERT_FIRST_SECOND_ERROR = 0x800;  // both parallels 0

class CLambert2Datum : public CLambert1Datum {
public:
    CLambert2Datum();
    CLambert2Datum(const CLambert2Datum& src) = default;
    CLambert2Datum& operator=(const CLambert2Datum& src) {
        m_dFirstStdParallel = src.m_dFirstStdParallel;
        m_dSecondStdParallel = src.m_dSecondStdParallel;
        CLambert1Datum::operator=(src);
        return *this;
    }

    LONG Set_Lambert_2_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                                  double secondStdParallel, double falseEasting, double falseNorthing);
    // After a set, the origin latitude and false northing are those of the equivalent projection.
    void Get_Lambert_2_Parameters(double* originLat, double* centralMeridian, double* firstStdParallel,
                                  double* secondStdParallel, double* falseEasting, double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
        *firstStdParallel = m_dFirstStdParallel;
        *secondStdParallel = m_dSecondStdParallel;
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dFirstStdParallel;
    double m_dSecondStdParallel;
    double m_dEquivOriginLat;
    double m_dEquivScaleFactor;
    double m_dEquivFalseNorthing;

protected:
    void vApplyEquivalent();

private:
    // The ellipsoid the equivalent one-parallel constants were last made for; they are made again
    // only when it or the equivalent parameters change.
    bool m_bEquivApplied = false;
    double m_dEquivA = 0.0, m_dEquivF = 0.0, m_dEquivE2 = 0.0;
};
