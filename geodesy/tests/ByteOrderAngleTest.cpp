/*
 * Pins byte-order helpers and angle conversions to literal results. Bytes are laid out by hand and
 * read in both orders, and written values are checked at single bytes, since a round trip alone
 * would also pass with both directions reversed. Angles are split, packed and formatted, with
 * several values chosen next to rounding limits.
 */
#include "AngleHelpers.h"
#include "ByteOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
const double kDeg = 0.017453292519943295;

TEST(ByteOrder, ReadsEitherOrderAndWritesBigEndian) {
    const unsigned char s[] = {0x12, 0x34};
    // Order 0 takes the first byte as the lowest, order 1 as the highest.
    EXPECT_EQ(bGetShort(s, 0), 0x3412);
    EXPECT_EQ(bGetShort(s, 1), 0x1234);
    const unsigned char l[] = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(bGetLong(l, 1), -2);
    EXPECT_EQ(bGetULong(l, 0), 0xFEFFFFFFu);

    unsigned char out[8];
    USHORT v16 = 0x1234;
    bPutShort(&v16, out);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x34);
    float f = 1.5f;
    bPutFloat(&f, out);
    EXPECT_EQ(bGetSingle(out, 1), 1.5f);
    EXPECT_EQ(out[0], 0x3F);
    double d = -1234.5678;
    bPutDouble(&d, out);
    EXPECT_EQ(out[0], 0xC0);
    EXPECT_EQ(bGetDouble(out, 1), d);
    ULONG u = 0x01020304;
    bPutULong(&u, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);

    EXPECT_EQ(SwapBytes(static_cast<USHORT>(0x1234)), 0x3412);
    EXPECT_EQ(SwapBytes(static_cast<ULONG>(0x01020304)), 0x04030201u);
    EXPECT_EQ(SwapBytes(SwapBytes(2.75)), 2.75);
    EXPECT_EQ(SwapBytes(SwapBytes(-0.25f)), -0.25f);
}

TEST(Angles, DegreeSplitToleranceAndSign) {
    int d, m;
    double s;
    vDegree2Degree(30.0 - 1e-11, &d, &m, &s);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0.0);
    // The gap of 1e-8 degrees is 0.000036 seconds, too large to drop like the 1e-11 above; the
    // degrees still round up and the seconds go negative.
    vDegree2Degree(30.0 - 1e-8, &d, &m, &s);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(m, 0);
    EXPECT_NEAR(s, -0.000036, 1e-6);
    vDegree2Degree(-10.5, &d, &m, &s);
    EXPECT_EQ(d, -10);
    EXPECT_EQ(m, -30);
    EXPECT_EQ(s, 0.0);
    vRAD2Degree(45.25 * kDeg, &d, &m, &s);
    EXPECT_EQ(d, 45);
    EXPECT_EQ(m, 15);
    EXPECT_NEAR(s, 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(DMSToDecimalDegrees(-10, 30, 0), -10.5);
    EXPECT_DOUBLE_EQ(RadiansToDegrees(DegreesToRadians(33.0)), 33.0);
}

TEST(Angles, PackedDegreesTruncateSeconds) {
    EXPECT_DOUBLE_EQ(dDegree2Degree(120.25), 120.15);
    EXPECT_DOUBLE_EQ(dDegree2Degree(30.515625), 30.3056);
    // Seconds are cut, not rounded: 30.5125 is 30 degrees 30 minutes 45 seconds, but the computed
    // value falls just short of 45.
    EXPECT_DOUBLE_EQ(dDegree2Degree(30.5125), 30.3044);
    EXPECT_DOUBLE_EQ(dDegree2Degree(-120.25), -120.15);
}

TEST(Angles, TextForms) {
    const char* deg = "\xC2\xB0";
    double south = -30.5125 * kDeg;
    // Form 1 has two degree digits with S, form 2 three with E or W, form 0 a sign.
    EXPECT_EQ(strRAD2String(south, 5, 1), CString("30") + deg + "30'45.00000\"S");
    EXPECT_EQ(strRAD2String(8.5 * kDeg, 2, 2), CString("008") + deg + "30'00.00\"E");
    EXPECT_EQ(strRAD2String(-8.5 * kDeg, 3, 2), CString("008") + deg + "30'00.000\"W");
    EXPECT_EQ(strRAD2String(south, 6, 0), CString("-30") + deg + "30'45.000000\"");
    EXPECT_EQ(strRAD2String(1.0, 4, 0), "");
    EXPECT_EQ(strRAD2String(1.0, 5, 3), "");
    EXPECT_EQ(strRAD2Degree(30.5125 * kDeg, 5), "30:30:45.00000");
    EXPECT_EQ(strRAD2Degree(south, 6), "-30:30:45.000000");
}

}  // namespace
