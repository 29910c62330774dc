// The current system's Gauss-Krueger chain against PROJ's transverse Mercator (its exact
// ellipsoidal algorithm) on the same ellipsoid and origin. PROJ bounds the series; it does not
// replace it.
//
// The series stops at the seventh power of the longitude difference (forward and inverse) and
// at e^8 in the meridian arc and the foot point, so its error is a few hundredths of a millimetre
// near the central meridian and grows like the ninth power of the distance from it: about 0.4 mm
// at 6 degrees, (9/6)^9 = 38 times that (15 mm) at 9 degrees and 2^9 = 512 times that (0.2 m)
// at 12 degrees, where the inverse's foot-point terms add about as much again.
#include "CurrentSystem.h"
#include "GeodesyStateGuard.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <sstream>
#include <string>

using namespace geodesy_test;

namespace {

class TransverseMercator {
public:
    explicit TransverseMercator(const std::string& definition) {
        m_ctx = proj_context_create();
        m_pj = proj_create(m_ctx, definition.c_str());
    }
    ~TransverseMercator() {
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    TransverseMercator(const TransverseMercator&) = delete;
    TransverseMercator& operator=(const TransverseMercator&) = delete;
    bool ok() const { return m_pj != nullptr; }

    // Northing x and easting y, as the library's plane coordinates.
    XYH Forward(const BLH& blh) const {
        const PJ_COORD out = proj_trans(m_pj, PJ_FWD, proj_coord(blh.L, blh.B, 0, 0));
        return XYH(out.xy.y, out.xy.x, blh.H);
    }

private:
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

struct Origin {
    const char* name;
    double a, rf, latDeg0, lonDeg0, k, falseNorth, falseEast;
    double latFrom, latTo;
};

struct Band {
    double fromDeg, toDeg;  // distance from the central meridian
    double forwardTol, inverseTol, roundTripTol;
};

const Origin kOrigins[] = {
    {"CGCS2000 117E", 6378137.0, 298.257222101, 0, 117, 1.0, 0, 500000, -80, 84},
    {"Krassovsky 3-degree 120E with false north", 6378245.0, 298.3, 0, 120, 1.0, -1000, 40500000, 0, 60},
    {"origin latitude 30N, scale 0.9996, enlarged axis", 6378137.0 + 300.0, 298.257223563, 30, 114.5,
     0.9996, 200, 450000, -10, 70},
};

const Band kBands[] = {
    {0, 3, 0.001, 0.001, 0.0001},
    {3, 4, 0.001, 0.001, 0.0001},
    {4, 6, 0.001, 0.001, 0.0005},
    {6, 9, 0.025, 0.025, 0.025},
    {9, 12, 0.3, 0.3, 0.3},
};

class GaussKruegerAgainstProj : public GeodesyStateTest {};

TEST_F(GaussKruegerAgainstProj, ForwardInverseAndRoundTripWithinTheSeriesBounds) {
    for (const Origin& o : kOrigins) {
        SYSTEM_PARAMETERS s;
        s.dA = o.a;
        s.dAProj = o.a;
        s.dF = 1.0 / o.rf;
        s.dB0 = Rad(o.latDeg0);
        s.dL0 = Rad(o.lonDeg0);
        s.dK = o.k;
        s.dFalseNorth = o.falseNorth;
        s.dFalseEast = o.falseEast;
        SetSystem(s);
        std::ostringstream def;
        def.precision(17);
        def << "+proj=tmerc +lat_0=" << o.latDeg0 << " +lon_0=" << o.lonDeg0 << " +k_0=" << o.k
            << " +x_0=" << o.falseEast << " +y_0=" << o.falseNorth << " +a=" << o.a << " +rf=" << o.rf;
        const TransverseMercator proj(def.str());
        ASSERT_TRUE(proj.ok()) << def.str();

        for (const Band& band : kBands) {
            double worstForward = 0, worstInverse = 0, worstRoundTrip = 0;
            std::string where;
            for (double lat = o.latFrom; lat <= o.latTo; lat += 2.0)
                for (double d = band.fromDeg; d <= band.toDeg + 1e-9; d += (band.toDeg - band.fromDeg) / 10)
                    for (int side : {-1, 1}) {
                        const BLH blh(Rad(lat), Rad(o.lonDeg0 + side * d), 25.0);
                        XYH ours;
                        ours = blh;
                        const XYH ref = proj.Forward(blh);
                        const double forward = std::hypot(ours.x - ref.x, ours.y - ref.y);
                        if (forward > worstForward) {
                            worstForward = forward;
                            std::ostringstream at;
                            at << lat << "," << o.lonDeg0 + side * d;
                            where = at.str();
                        }

                        BLH back;
                        back = ref;
                        const double inverse =
                            6.4e6 * std::hypot(back.B - blh.B, (back.L - blh.L) * std::cos(blh.B));
                        worstInverse = std::max(worstInverse, inverse);
                        EXPECT_EQ(back.H, blh.H);

                        BLH again;
                        again = ours;
                        XYH twice;
                        twice = again;
                        worstRoundTrip = std::max(worstRoundTrip, std::hypot(twice.x - ours.x, twice.y - ours.y));
                    }
            const std::string label = std::string(o.name) + ", " + std::to_string(band.fromDeg) + " to " +
                                      std::to_string(band.toDeg) + " deg";
            EXPECT_LE(worstForward, band.forwardTol) << label << ", worst at " << where;
            EXPECT_LE(worstInverse, band.inverseTol) << label;
            EXPECT_LE(worstRoundTrip, band.roundTripTol) << label;
        }
    }
}

}  // namespace
