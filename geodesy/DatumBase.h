// Base of every map projection: the ellipsoid, the kind code that names the
// projection class, and the five virtual operations through which a coordinate
// system drives any projection without knowing which one it is.
#pragma once

#include "Strings.h"
#include "Types.h"

struct BLH;
struct XYH;

// Shared angle constants of the projection classes.
namespace projconst {
constexpr double PI = 3.14159265358979323846;
constexpr double PI_OVER_2 = PI / 2.0;
constexpr double PI_OVER_4 = PI / 4.0;
constexpr double TWO_PI = 2.0 * PI;
}  // namespace projconst

// Kind codes of the projection classes (stored in m_byKind and in archives).
enum DATUM_KIND : BYTE {
    KIND_BASE = 0,
    KIND_ALBERS = 1,
    KIND_AZEQ = 2,
    KIND_BNG = 3,
    KIND_BONNE = 4,
    KIND_CASSINI = 5,
    KIND_CYLEQA = 6,
    KIND_ECKERT4 = 7,
    KIND_ECKERT6 = 8,
    KIND_EQDCYL = 9,
    KIND_GNOMONIC = 10,
    KIND_GRINTEN = 11,
    KIND_LAMBERT1 = 12,
    KIND_LAMBERT2 = 13,
    KIND_MERCATOR = 14,
    KIND_MILLER = 15,
    KIND_MOLLWEID = 16,
    KIND_NEYS = 17,
    KIND_NZMG = 18,
    KIND_OMERC = 19,
    KIND_ORTHOGR = 20,
    KIND_POLARST = 21,
    KIND_POLYCON = 22,
    KIND_SINUSOID = 23,
    KIND_STEREOGR = 24,
    KIND_TRANMERC = 25,
    KIND_TRCYLEQA = 26,
    KIND_UPS = 27,
    KIND_UTM = 28,
    KIND_GAUSS = 29,
};

// Error bits of the framework; the projection classes add their own.
constexpr LONG DATUM_NO_ERROR = 0x0;
constexpr LONG DATUM_A_ERROR = 0x1;         // semi-major axis not greater than 0
constexpr LONG DATUM_INV_F_ERROR = 0x2;     // inverse flattening outside 250..350
constexpr LONG DATUM_LAT_ERROR = 0x4;       // latitude outside -pi/2..pi/2
constexpr LONG DATUM_LON_ERROR = 0x8;       // longitude outside -pi..2pi
// Range bits of the inverse conversions, the same in every projection class.
constexpr LONG DATUM_EASTING_ERROR = 0x10;
constexpr LONG DATUM_NORTHING_ERROR = 0x20;

class CDatumBase {
public:
    CDatumBase();
    CDatumBase(const CDatumBase& src) = default;
    // Owners delete projections through a base pointer.
    virtual ~CDatumBase();

    // Copies kind, name, a, f and the reserved value, then recomputes the
    // ellipsoid and, through the virtual slot, the target's own constants.
    CDatumBase& operator=(const CDatumBase& src);

    // Slots 0 and 1: grid x of an XYH is the northing, y the easting.
    virtual LONG LocBLH2XYH(BLH blh, XYH& xyh);
    virtual LONG LocXYH2BLH(XYH xyh, BLH& blh);
    // Slot 2: recompute the class's derived constants.
    virtual void vComputePar();
    // Slots 3 and 4: x is the easting, y the northing.
    virtual LONG LocXY2BL(double x, double y, double* lat, double* lon);
    virtual LONG LocBL2XY(double lat, double lon, double* x, double* y);

    LONG lngValidEllipse() const;
    LONG SetEllipse(double a, double f);
    void GetEllipse(double* a, double* f) const;
    void vComputeEllipse();

    // DATUM_LAT_ERROR for a latitude outside -pi/2..pi/2, DATUM_LON_ERROR for a longitude outside
    // -pi..2pi: the checks a forward conversion starts with.
    static LONG lngCheckLongitude(double lon) {
        return lon < -projconst::PI || lon > projconst::TWO_PI ? DATUM_LON_ERROR : DATUM_NO_ERROR;
    }
    static LONG lngCheckGeodetic(double lat, double lon) {
        const LONG bits = lat < -projconst::PI_OVER_2 || lat > projconst::PI_OVER_2 ? DATUM_LAT_ERROR : DATUM_NO_ERROR;
        return bits | lngCheckLongitude(lon);
    }

    void XYZ2BLH(double X, double Y, double Z, double* lat, double* lon, double* h) const;
    LONG BLH2XYZ(double lat, double lon, double h, double* X, double* Y, double* Z) const;

    BYTE m_byKind;        // DATUM_KIND
    CString m_strName;
    double m_dA;          // semi-major axis (m)
    double m_dF;          // flattening itself, not its inverse
    double m_dReserved;   // kept, copied and archived; never read by a computation
    double m_dE2;         // first eccentricity squared
    double m_dEp2;        // second eccentricity squared

protected:
    // The common part of every assignment, without any recomputation.
    void vCopyBase(const CDatumBase& src);
    // Ellipsoid test of explicit values (shared by lngValidEllipse and SetEllipse).
    static LONG lngCheckEllipse(double a, double f);
};
