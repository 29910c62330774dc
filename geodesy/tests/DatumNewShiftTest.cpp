// Datum shifts of the new-style system: the earth-centred seven parameters (checked against PROJ's
// Helmert transformation), Molodensky, the earth-centred path near the poles, and the WGS-72 shifts.
#include "DatumNew.h"

#include "GeodesyStateGuard.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>

using geodesy_test::GeodesyStateTest;
using geodesy_test::kPi;

namespace {

constexpr double kKrassA = 6378245.0;
constexpr double kKrassF = 1.0 / 298.3;

class DatumNewShiftTest : public GeodesyStateTest {};

CDatumNew Krassovsky(BYTE mode) {
    CDatumNew d;
    d.m_pDatum->SetEllipse(kKrassA, kKrassF);
    d.vSetSevenPar(mode, -12, 130, 50, 1.5, -2, 3, 4.5);
    return d;
}

// PROJ's Helmert on earth-centred coordinates; rotations in arc-seconds, scale in ppm.
class Helmert {
public:
    explicit Helmert(const std::string& def) {
        m_ctx = proj_context_create();
        m_pj = proj_create(m_ctx, def.c_str());
    }
    ~Helmert() {
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    bool ok() const { return m_pj != nullptr; }
    PJ_XYZ Apply(double X, double Y, double Z, PJ_DIRECTION dir) const {
        return proj_trans(m_pj, dir, proj_coord(X, Y, Z, 0)).xyz;
    }

private:
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

TEST_F(DatumNewShiftTest, SevenParametersAgreeWithProjHelmertInTheCoordinateFrameConvention) {
    CDatumNew d;
    d.vSetSevenPar(2, -112.5, 35.25, 80.75, 1.5, -2.0, 3.0, 4.5);
    Helmert ref(
        "+proj=helmert +x=-112.5 +y=35.25 +z=80.75 +rx=1.5 +ry=-2 +rz=3 +s=4.5 +convention=coordinate_frame");
    ASSERT_TRUE(ref.ok());
    const double points[][3] = {{-2148744.4, 4426641.2, 4044655.9},
                                {4027893.7, 307045.6, 4919475.2},
                                {1113194.9, -6097230.3, 1000000.0},
                                {-6378137.0, 0, 0}};
    for (const auto& p : points) {
        double X, Y, Z;
        d.XYZ284XYZ(p[0], p[1], p[2], &X, &Y, &Z);
        const PJ_XYZ r = ref.Apply(p[0], p[1], p[2], PJ_FWD);
        // PROJ also scales the rotation terms; the difference is of order s * r * |X| (below 1 mm).
        EXPECT_NEAR(X, r.x, 1e-3);
        EXPECT_NEAR(Y, r.y, 1e-3);
        EXPECT_NEAR(Z, r.z, 1e-3);

        // The reverse is first order only: a few millimetres off the exact inverse.
        double bx, by, bz;
        d.XYZ842XYZ(r.x, r.y, r.z, &bx, &by, &bz);
        const PJ_XYZ inv = ref.Apply(r.x, r.y, r.z, PJ_INV);
        EXPECT_NEAR(bx, inv.x, 5e-3);
        EXPECT_NEAR(by, inv.y, 5e-3);
        EXPECT_NEAR(bz, inv.z, 5e-3);
    }

    // Mode 1 uses the translations only; mode 0 nothing.
    double X, Y, Z;
    d.m_uSevenPar = 1;
    d.XYZ284XYZ(1e6, 2e6, 3e6, &X, &Y, &Z);
    EXPECT_DOUBLE_EQ(X, 1e6 - 112.5);
    EXPECT_DOUBLE_EQ(Z, 3e6 + 80.75);
    d.XYZ842XYZ(1e6, 2e6, 3e6, &X, &Y, &Z);
    EXPECT_DOUBLE_EQ(Y, 2e6 - 35.25);
    d.m_uSevenPar = 0;
    d.XYZ284XYZ(1e6, 2e6, 3e6, &X, &Y, &Z);
    EXPECT_EQ(X, 1e6);
    EXPECT_EQ(Z, 3e6);
}

TEST_F(DatumNewShiftTest, MolodenskyReproducesTheReferenceValues) {
    CDatumNew d = Krassovsky(1);
    double B, L, H;
    ASSERT_EQ(d.BLH284BLH(0.6, 2.0, 30.0, &B, &L, &H), 0);
    EXPECT_NEAR(B, 0.5999959437716533, 1e-15);
    EXPECT_NEAR(L, 1.9999918047812606, 1e-15);
    EXPECT_NEAR(H, 268.775647831568, 1e-8);

    // The reverse Molodensky brings the position back to well within a millimetre.
    double B0, L0, H0;
    ASSERT_EQ(d.BLH842BLH(B, L, H, &B0, &L0, &H0), 0);
    EXPECT_NEAR(B0, 0.6, 1e-9);
    EXPECT_NEAR(L0, 2.0, 1e-9);
    EXPECT_NEAR(H0, 30.0, 1e-3);

    // A longitude between pi and 2 pi is accepted and not reduced.
    ASSERT_EQ(d.BLH284BLH(0.6, 4.0, 30.0, &B, &L, &H), 0);
    EXPECT_NEAR(L, 4.0, 1e-4);
}

TEST_F(DatumNewShiftTest, EarthCentredPathNearThePolesAndInFullMode) {
    for (BYTE mode : {1, 2}) {
        CDatumNew d = Krassovsky(mode);
        // Mode 1 beyond 89.75 degrees and mode 2 everywhere go through earth-centred coordinates.
        const double lat = mode == 1 ? 1.5665 : 0.6;
        double X, Y, Z, X1, Y1, Z1, B, L, H;
        d.m_pDatum->BLH2XYZ(lat, 2.0, 30.0, &X, &Y, &Z);
        d.XYZ284XYZ(X, Y, Z, &X1, &Y1, &Z1);
        CDatumBase wgs84;
        wgs84.SetEllipse(6378137.0, 0.0033528106647429845);
        double eB, eL, eH;
        wgs84.XYZ2BLH(X1, Y1, Z1, &eB, &eL, &eH);
        ASSERT_EQ(d.BLH284BLH(lat, 2.0, 30.0, &B, &L, &H), 0);
        EXPECT_EQ(B, eB) << int(mode);
        EXPECT_EQ(L, eL) << int(mode);
        EXPECT_EQ(H, eH) << int(mode);

        // From WGS-84: earth-centred on WGS-84, the first-order reverse, geodetic on the local ellipsoid.
        wgs84.BLH2XYZ(eB, eL, eH, &X, &Y, &Z);
        d.XYZ842XYZ(X, Y, Z, &X1, &Y1, &Z1);
        d.m_pDatum->XYZ2BLH(X1, Y1, Z1, &eB, &eL, &eH);
        ASSERT_EQ(d.BLH842BLH(B, L, H, &B, &L, &H), 0);
        EXPECT_EQ(B, eB) << int(mode);
        EXPECT_EQ(H, eH) << int(mode);
    }

    // The rotations and scale of mode 2 act at an ordinary latitude: results differ from mode 1.
    double B1, L1, H1, B2, L2, H2;
    Krassovsky(1).BLH284BLH(0.6, 2.0, 30.0, &B1, &L1, &H1);
    Krassovsky(2).BLH284BLH(0.6, 2.0, 30.0, &B2, &L2, &H2);
    EXPECT_GT(std::fabs(B1 - B2) + std::fabs(L1 - L2), 1e-7);
}

TEST_F(DatumNewShiftTest, EllipsoidDecidesBeforeTheMode) {
    // On WGS-84 nothing moves, whatever the stored shift.
    CDatumNew wgs84;
    for (BYTE mode : {0, 1, 2}) {
        wgs84.vSetSevenPar(mode, 100, 200, 300, 1, 2, 3, 4);
        double B, L, H;
        ASSERT_EQ(wgs84.BLH284BLH(0.6, 2.0, 30.0, &B, &L, &H), 0);
        EXPECT_EQ(B, 0.6);
        EXPECT_EQ(L, 2.0);
        EXPECT_EQ(H, 30.0);
        ASSERT_EQ(wgs84.BLH842BLH(0.6, 2.0, 30.0, &B, &L, &H), 0);
        EXPECT_EQ(H, 30.0);
    }

    // On WGS-72 the fixed formulas apply and the stored shift is ignored.
    CDatumNew wgs72;
    wgs72.m_pDatum->SetEllipse(6378135.0, 0.003352779454167505);
    wgs72.vSetSevenPar(2, 100, 200, 300, 1, 2, 3, 4);
    double B, L, H, eB, eL, eH;
    ASSERT_EQ(wgs72.BLH284BLH(0.5, 1.0, 100.0, &B, &L, &H), 0);
    CDatumNew::BLH72284BLH(0.5, 1.0, 100.0, &eB, &eL, &eH);
    EXPECT_EQ(B, eB);
    EXPECT_EQ(L, eL);
    EXPECT_EQ(H, eH);
    ASSERT_EQ(wgs72.BLH842BLH(0.5, 1.0, 100.0, &B, &L, &H), 0);
    CDatumNew::BLH84272BLH(0.5, 1.0, 100.0, &eB, &eL, &eH);
    EXPECT_EQ(B, eB);
    EXPECT_EQ(H, eH);

    // Mode 0 on another ellipsoid: unchanged.
    CDatumNew none = Krassovsky(0);
    ASSERT_EQ(none.BLH284BLH(0.6, 2.0, 30.0, &B, &L, &H), 0);
    EXPECT_EQ(B, 0.6);
    EXPECT_EQ(H, 30.0);
}

TEST_F(DatumNewShiftTest, GeodeticShiftsRefuseOutOfRangePositions) {
    CDatumNew d = Krassovsky(1);
    const struct {
        double B, L;
        LONG bits;
    } table[] = {{1.6, 0.0, 0x4}, {-1.6, 0.0, 0x4}, {0.0, -3.2, 0x8}, {0.0, 6.3, 0x8}, {2.0, 7.0, 0xC}};
    for (const auto& row : table) {
        double B = 9, L = 9, H = 9;
        EXPECT_EQ(d.BLH284BLH(row.B, row.L, 0.0, &B, &L, &H), row.bits) << row.B << " " << row.L;
        EXPECT_EQ(d.BLH842BLH(row.B, row.L, 0.0, &B, &L, &H), row.bits) << row.B << " " << row.L;
        EXPECT_EQ(B, 9);
        EXPECT_EQ(L, 9);
        EXPECT_EQ(H, 9);
    }
}

TEST_F(DatumNewShiftTest, Wgs72Shifts) {
    double B, L, H, B0, L0, H0;
    CDatumNew::BLH72284BLH(0.5, 1.0, 100.0, &B, &L, &H);
    EXPECT_NEAR(H, 101.60316984510253, 1e-10);
    EXPECT_NEAR(L, 1.0 + 2.685867793346782e-6, 1e-15);
    CDatumNew::BLH84272BLH(B, L, H, &B0, &L0, &H0);
    EXPECT_NEAR(B0, 0.5, 1e-12);
    EXPECT_NEAR(L0, 1.0, 1e-12);
    EXPECT_NEAR(H0, 100.0, 1e-5);

    // The pole folds back onto itself; a longitude pushed past pi comes back near -pi.
    CDatumNew::BLH72284BLH(kPi / 2, kPi - 1e-6, 0.0, &B, &L, &H);
    EXPECT_NEAR(B, kPi / 2, 1e-15);
    EXPECT_LE(B, kPi / 2);
    EXPECT_NEAR(L, -kPi + 1.685867793346782e-6, 1e-12);

    // The earth-centred forms go through the geodetic ones on the two ellipsoids (the base's one-step
    // geodetic conversion is good to about a centimetre).
    CDatumBase e72, e84;
    e72.SetEllipse(6378135.0, 0.003352779454167505);
    e84.SetEllipse(6378137.0, 0.0033528106647429845);
    double X, Y, Z, X1, Y1, Z1;
    e72.BLH2XYZ(0.5, 1.0, 100.0, &X, &Y, &Z);
    CDatumNew::XYZ72284XYZ(X, Y, Z, &X1, &Y1, &Z1);
    CDatumNew::BLH72284BLH(0.5, 1.0, 100.0, &B, &L, &H);
    double eX, eY, eZ;
    e84.BLH2XYZ(B, L, H, &eX, &eY, &eZ);
    EXPECT_NEAR(X1, eX, 1e-2);
    EXPECT_NEAR(Y1, eY, 1e-2);
    EXPECT_NEAR(Z1, eZ, 1e-2);
    double rX, rY, rZ;
    CDatumNew::XYZ84272XYZ(X1, Y1, Z1, &rX, &rY, &rZ);
    EXPECT_NEAR(rX, X, 2e-2);
    EXPECT_NEAR(rY, Y, 2e-2);
    EXPECT_NEAR(rZ, Z, 2e-2);
}

}  // namespace
