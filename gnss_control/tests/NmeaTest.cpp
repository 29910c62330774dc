/*
 * Feeds NMEA sentences to the text decoders CNmeaFormat, CThalesFormat and CCSIFormat and compares
 * the decoded members with hand-worked values or with a capture's reference. Most sentences come
 * from frames::Nmea, which adds the checksum; the capture tests cut theirs out of raw bytes with
 * CNOut and pick them by frame id. Decoders keep their members from one call to the next, so
 * several tests decode a good sentence first and then a bad one, to see which members are cleared
 * and which survive. Angles are held in radians, speeds in metres per second.
 */
#include "ChkFile.h"
#include "FrameBuilders.h"
#include "NmeaFormat.h"

#include "TestSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

namespace {
// Radians per degree. Expected angles are multiplied by it, and the capture tests divide by it to
// get back to the degrees of the reference.
const double kDeg = 0.017453292519943295;

// The pointer is good only as long as the string. A temporary may be passed because it lives until
// the end of the full expression, which includes the decoder's call; the result must not be kept
// for a later statement.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

TEST(NmeaFormat, GgaStoresItsTextAndFailsWithoutTime) {
    CNmeaFormat n;
    std::string gga = frames::Nmea("GPGGA,123519.50,3030.5000,N,12015.0000,W,2,08,0.9,10.5,M,-3.2,M,3,0012");
    ASSERT_TRUE(n.bProcessGGA(U(gga)));
    EXPECT_EQ(n.m_strGGA, gga.c_str());
    // The field is ddmm.mmmm: 3030.5000 is 30 degrees and 30.5 minutes, or 30.508333 degrees.
    EXPECT_NEAR(n.m_Pos.B, (30 + 30.5 / 60) * kDeg, 1e-12);
    EXPECT_NEAR(n.m_Pos.L, -(120 + 15.0 / 60) * kDeg, 1e-12);
    // The height is the sum of two fields, altitude 10.5 plus separation -3.2.
    EXPECT_NEAR(n.m_Pos.H, 7.3, 1e-12);
    EXPECT_EQ(n.m_nHour, 12);
    EXPECT_EQ(n.m_nMinute, 35);
    EXPECT_DOUBLE_EQ(n.m_dSecond, 19.5);
    EXPECT_EQ(n.m_nQuality, 2);
    EXPECT_EQ(n.m_nSatellites, 8);
    EXPECT_EQ(n.m_nDifAge, 3);
    EXPECT_EQ(n.m_nStationId, 12);
    EXPECT_TRUE(n.m_bGGA);

    // The time field is empty here. The text is still stored, but the values left by the good
    // sentence are zeroed, so an old position cannot pass for a new one.
    std::string empty = frames::Nmea("GPGGA,,3030.5,N,12015.0,E,1,08,0.9,10.5,M,-3.2,M,,");
    EXPECT_FALSE(n.bProcessGGA(U(empty)));
    EXPECT_EQ(n.m_strGGA, empty.c_str());
    EXPECT_EQ(n.m_Pos.B, 0.0);
    EXPECT_EQ(n.m_Pos.H, 0.0);
    EXPECT_EQ(n.m_nSatellites, 0);
    EXPECT_FALSE(n.m_bGGA);
}

// Numbers are read as atof and strtol read the field's text, whatever its form.
TEST(NmeaFormat, NumbersReadAsTheCLibraryReadsThem) {
    // The two C functions part ways on many of these: "1e2" is 100 to atof but 1 to strtol with
    // base 10, so a decoder cannot use one reader for both kinds of field.
    const char* texts[] = {"",         "0",        "-0",        "+3.5",      "2.",       ".5",       "-.",
                           "1e2",      "1.5E-3",   "0x1A",      " 7.25",     "12.5.3",   "3.25x",    "inf",
                           "nan",      "-12.75",   "9007199254740993", "123456789012345678901.5",
                           "0.1234567890123456789012345", "4503599627370497.5", "00012.0500", "7-",
                           "123456789012345678", "-1234567890123456789", "2147483648", "-2147483649", " -5"};
    for (const char* t : texts) {
        CNmeaFormat n;
        // The empty fields take the place of the satellite numbers, so the text under test lands
        // in the three DOP fields.
        std::string body = std::string("GPGSA,A,3,,,,,,,,,,,,,") + t + "," + t + "," + t;
        ASSERT_TRUE(n.bProcessGSA(U(frames::Nmea(body))));
        double want = std::atof(t);
        // The bytes are compared because == would fail for "nan", which is unequal to itself, and
        // would let -0 pass for 0.
        EXPECT_EQ(std::memcmp(&n.m_dPdop, &want, sizeof want), 0) << t << ": " << n.m_dPdop << " " << want;
        EXPECT_EQ(std::signbit(n.m_dVdop), std::signbit(want)) << t;

        std::string gga = frames::Nmea(std::string("GPGGA,123519,3030.5,N,12015.0,W,") + t + ",08,0.9,10.5,M,-3.2,M,3,0012");
        ASSERT_TRUE(n.bProcessGGA(U(gga)));
        long l = std::strtol(t, nullptr, 10);
        // Where long has 64 bits, strtol returns 2147483648 unchanged, and the decoder must hold
        // it at INT_MAX, 2147483647. The clamp gives the same expectation where long has 32 bits.
        EXPECT_EQ(n.m_nQuality, static_cast<int>(std::clamp<long>(l, INT_MIN, INT_MAX))) << t;
    }
    // Seconds with many decimals, and a time with a sign inside.
    CNmeaFormat n;
    // The first two pairs of characters are hour and minute; all the rest, "-19.123456789", is the
    // seconds, sign included.
    ASSERT_TRUE(n.bProcessGGA(U(frames::Nmea("GPGGA,1235-19.123456789,3030.5,N,12015.0,W,1,08,0.9,10.5,M,0,M,,"))));
    EXPECT_EQ(n.m_nHour, 12);
    EXPECT_EQ(n.m_nMinute, 35);
    EXPECT_EQ(n.m_dSecond, std::atof("-19.123456789"));
    // Hours and minutes that are not two digits each are read as the C library reads them.
    ASSERT_TRUE(n.bProcessGGA(U(frames::Nmea("GPGGA,+7-3.519,3030.5,N,12015.0,W,1,08,0.9,10.5,M,0,M,,"))));
    // The text "+7-3.519" is cut by position into "+7", "-3" and ".519", and each piece keeps its
    // own sign.
    EXPECT_EQ(n.m_nHour, 7);
    EXPECT_EQ(n.m_nMinute, -3);
    EXPECT_EQ(n.m_dSecond, std::atof(".519"));
}

TEST(NmeaFormat, RmcGsaGstZda) {
    CNmeaFormat n;
    ASSERT_TRUE(n.bProcessRMC(U(frames::Nmea("GPRMC,081836,A,3751.65,S,14507.36,E,10.0,360.0,150308,11.3,W"))));
    EXPECT_EQ(n.m_nDay, 15);
    EXPECT_EQ(n.m_nMonth, 3);
    EXPECT_EQ(n.m_nYear, 2008);
    // 10 knots at 0.51444 m/s each.
    EXPECT_NEAR(n.m_dSpeed, 5.1444, 1e-12);
    // A course of 360 degrees stays a full turn and is not wrapped to zero.
    EXPECT_NEAR(n.m_dCourse, 2 * 3.14159265358979, 1e-9);
    EXPECT_DOUBLE_EQ(n.m_dMagVar, -11.3);
    // 15 March 2008 is a Saturday: day 6 of week 1470.
    EXPECT_EQ(n.m_dwWeek, 1470u);
    // This is 548316 s, counted straight from the sentence's time with no leap seconds added.
    EXPECT_EQ(n.m_lSeconds, 6 * 86400 + 8 * 3600 + 18 * 60 + 36);
    EXPECT_TRUE(n.m_bRMC);
    // The sentence stops after a four-digit time. It fails and also clears the date and speed of
    // the sentence before.
    EXPECT_FALSE(n.bProcessRMC(U(frames::Nmea("GPRMC,0818,A"))));
    EXPECT_EQ(n.m_nYear, 0);
    EXPECT_EQ(n.m_dSpeed, 0.0);
    EXPECT_FALSE(n.m_bRMC);

    // GSA has no time field and always succeeds.
    EXPECT_TRUE(n.bProcessGSA(U(frames::Nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"))));
    EXPECT_DOUBLE_EQ(n.m_dPdop, 2.5);
    EXPECT_DOUBLE_EQ(n.m_dHdop, 1.3);
    EXPECT_DOUBLE_EQ(n.m_dVdop, 2.1);
    EXPECT_TRUE(n.m_bGSA);

    ASSERT_TRUE(n.bProcessGST(U(frames::Nmea("GPGST,172814.0,0.006,0.023,0.020,273.6,0.023,0.020,0.031"))));
    EXPECT_DOUBLE_EQ(n.m_dRms, 0.006);
    EXPECT_DOUBLE_EQ(n.m_dSigmaLat, 0.023);
    EXPECT_DOUBLE_EQ(n.m_dSigmaAlt, 0.031);
    EXPECT_FALSE(n.bProcessGST(U(frames::Nmea("GPGST,,0.006"))));
    EXPECT_EQ(n.m_dSigmaLat, 0.0);

    ASSERT_TRUE(n.bProcessZDA(U(frames::Nmea("GPZDA,201530.00,04,07,2002,00,00"))));
    EXPECT_EQ(n.m_nYear, 2002);
    EXPECT_EQ(n.m_nMonth, 7);
    EXPECT_EQ(n.m_nDay, 4);
    EXPECT_EQ(n.m_dwWeek, 1173u);  // Thursday of the week from Sunday 30 June 2002
    EXPECT_EQ(n.m_lSeconds, 4 * 86400 + 20 * 3600 + 15 * 60 + 30);
    // A date outside the supported calendar is kept but not converted.
    EXPECT_TRUE(n.bProcessZDA(U(frames::Nmea("GPZDA,201530.00,04,07,99999999,00,00"))));
    // The call succeeds and the year is stored as sent, while the week is still the one worked out
    // from the previous sentence.
    EXPECT_EQ(n.m_nYear, 99999999);
    EXPECT_EQ(n.m_dwWeek, 1173u);
}

TEST(ThalesFormat, PositionSatellitesAndSignals) {
    CThalesFormat t;
    std::string pos = frames::Nmea(
        "PASHR,POS,1,07,183530.00,2037.76012,N,08704.07373,W,058.48,,359.4,010.0,+000.5,2.2,1.9,1.1,1.0,BQ00");
    ASSERT_TRUE(t.bProcessPashrPos(U(pos)));
    EXPECT_EQ(t.m_nPosMode, 1);
    EXPECT_EQ(t.m_nSatellites, 7);
    EXPECT_NEAR(t.m_Pos.B, (20 + 37.76012 / 60) * kDeg, 1e-12);
    EXPECT_NEAR(t.m_Pos.L, -(87 + 4.07373 / 60) * kDeg, 1e-12);
    // The height field is taken as it stands; unlike in GGA, no separation is added.
    EXPECT_DOUBLE_EQ(t.m_Pos.H, 58.48);
    EXPECT_NEAR(t.m_dCourse, 359.4 * kDeg, 1e-12);
    EXPECT_NEAR(t.m_dSpeed, 5.1444, 1e-12);
    EXPECT_DOUBLE_EQ(t.m_dVerticalVelocity, 0.5);
    EXPECT_DOUBLE_EQ(t.m_dHdop, 1.9);
    EXPECT_DOUBLE_EQ(t.m_dTdop, 1.0);
    EXPECT_EQ(t.m_strVersion, "BQ00");
    EXPECT_TRUE(t.m_bPOS);
    // Mode and satellites are kept even when the time is missing.
    EXPECT_FALSE(t.bProcessPashrPos(U(frames::Nmea("PASHR,POS,2,05,,2037.7,N"))));
    EXPECT_EQ(t.m_nPosMode, 2);
    EXPECT_EQ(t.m_nSatellites, 5);
    // The height is still that of the first sentence: a failed POS leaves the old position in
    // place, where a failed GGA clears it.
    EXPECT_DOUBLE_EQ(t.m_Pos.H, 58.48);

    // The table belongs to the caller and starts uninitialised, so its entries may be read only
    // after a SAT sentence has filled it.
    SATELLITE_STATUS table[CThalesFormat::SAT_TABLE_SIZE];
    CThalesFormat fresh;
    fresh.vProcessPashrCsn(U(frames::Nmea("PASHR,CSN,183530.00,01,0,05,40,0,30")), table);
    EXPECT_FALSE(fresh.m_bCSN);  // no SAT sentence yet: nothing changes

    t.vProcessPashrSat(U(frames::Nmea("PASHR,SAT,03,05,139,38,46,U,32,193,17,50,U,12,274,55,50,-")), table);
    // Three satellites are sent but PRN 32 is not listed, so PRN 12 closes up into the second
    // entry. The entry after the last listed one reads as PRN 0.
    EXPECT_EQ(t.m_nListedSats, 2);
    EXPECT_EQ(table[0].uPrn, 5);
    EXPECT_EQ(table[0].wAzimuth, 139);
    EXPECT_EQ(table[0].uElevation, 38);
    EXPECT_EQ(table[0].bUsed, 1);
    EXPECT_EQ(table[1].uPrn, 12);
    EXPECT_EQ(table[1].bUsed, 0);
    EXPECT_EQ(table[2].uPrn, 0);
    EXPECT_TRUE(t.m_bSAT);

    // Signals are matched to the table by PRN, not by position: 12 updates the second entry, 07 is
    // not in the table and is dropped, and PRN 5 keeps the 46 it got from SAT.
    t.vProcessPashrCsn(U(frames::Nmea("PASHR,CSN,183531.00,02,0,12,41,0,33,07,44,0,20")), table);
    EXPECT_TRUE(t.m_bCSN);
    EXPECT_FLOAT_EQ(table[1].fSnr, 41.0f);
    EXPECT_FLOAT_EQ(table[1].fSnr2, 33.0f);
    EXPECT_FLOAT_EQ(table[0].fSnr, 46.0f);

    // More satellites than the table holds, and a count larger than the fields present.
    std::string many = "PASHR,SAT,40";
    // Forty are announced and twenty carried, so the decoder must stop at the table's size and
    // must not trust the count.
    for (int prn = 1; prn <= 20; ++prn) many += "," + std::to_string(prn) + ",10,20,30,U";
    t.vProcessPashrSat(U(frames::Nmea(many)), table);
    EXPECT_EQ(t.m_nListedSats, CThalesFormat::SAT_TABLE_SIZE);
    EXPECT_EQ(table[14].uPrn, 15);
}

TEST(ThalesFormat, CpdPositionAndMaskReply) {
    XYZ out(1, 2, 3);
    EXPECT_FALSE(CThalesFormat::bProcessPashrCPDPos(U(frames::Nmea("PASHR,CPD,POS,,N,12015.0,E,10.0")), out));
    // The sentence lacks its latitude, and a failed call leaves the caller's point as it was.
    EXPECT_EQ(out.X, 1.0);
    ASSERT_TRUE(CThalesFormat::bProcessPashrCPDPos(U(frames::Nmea("PASHR,CPD,POS,0000.0,N,12000.0,W,0.0")), out) ==
                FALSE);
    ASSERT_TRUE(CThalesFormat::bProcessPashrCPDPos(U(frames::Nmea("PASHR,CPD,POS,0100.0,S,00100.0,W,0.0")), out));
    // 1 degree south, 1 degree west (ddmm texts), on the ellipsoid.
    EXPECT_NEAR(out.X, 6378137.0 * std::cos(kDeg) * std::cos(kDeg), 20.0);
    // One degree from the axis is about 111 km, so south and west must give clearly negative Z and
    // Y.
    EXPECT_LT(out.Y, 0);
    EXPECT_LT(out.Z, 0);

    CCSIFormat csi;
    EXPECT_TRUE(csi.bProcessJShowMask(U(std::string("$>JSHOW,MASK,7\r\n"))));
    EXPECT_EQ(csi.m_bMaskReply, 1);
    EXPECT_EQ(csi.m_nMask, 7);
}

// The consumer receiver's capture: GGA and RMC decode to the positions and tracks of the reference.
TEST(NmeaFormat, RealCaptureAgreesWithTheReference) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    std::string raw = chk::CaptureBytes(testing_support::ReadBytes(testdata_path));
    // Positions become whole numbers, in millionths of a degree and tenths of a metre, so that a
    // decoded fix can be looked up exactly. The decoder's key below must use the same factors.
    std::set<std::tuple<long, long, long>> reference;
    std::set<std::string> times;
    for (const std::string& line : chk::Lines(testdata_path + ".chk", "TPV")) {
        double lat, lon, alt;
        if (chk::Number(line, "lat", lat) && chk::Number(line, "lon", lon) && chk::Number(line, "altHAE", alt))
            reference.insert({std::lround(lat * 1e6), std::lround(lon * 1e6), std::lround(alt * 10)});
        std::string time;
        // The first 19 characters run to the whole seconds, as in 2008-03-15T08:18:36; any
        // fraction is dropped.
        if (chk::Text(line, "time", time)) times.insert(time.substr(0, 19));
    }
    // Without a reference every fix below would fail, so the test stops here.
    ASSERT_FALSE(reference.empty());
    CNOut out;
    CNmeaFormat n;
    int fixes = 0, dated = 0;
    for (const frames::Frame& f : frames::ReadAll(out, frames::Bytes(raw.begin(), raw.end()))) {
        if (f.type != LOG_NMEA) continue;
        // Only sentences that decode are counted and compared; one without a time is passed over.
        if (f.id == 25 && n.bProcessGGA(f.Text())) {
            ++fixes;
            std::tuple<long, long, long> key{std::lround(n.m_Pos.B / kDeg * 1e6), std::lround(n.m_Pos.L / kDeg * 1e6),
                                             std::lround(n.m_Pos.H * 10)};
            EXPECT_TRUE(reference.count(key)) << f.c_str();
        }
        if (f.id == 33 && n.bProcessRMC(f.Text())) {
            char iso[32];
            // The seconds are truncated, not rounded, to agree with the cut made in the reference
            // times.
            std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", n.m_nYear, n.m_nMonth, n.m_nDay, n.m_nHour,
                          n.m_nMinute, static_cast<int>(n.m_dSecond));
            EXPECT_TRUE(times.count(iso)) << iso;
            ++dated;
        }
        if (f.id == 29) {
            EXPECT_TRUE(n.bProcessGSA(f.Text()));
        }
    }
    // The loop alone would pass if no frame were recognised; these lower bounds rule that out.
    EXPECT_GT(fixes, 20);
    EXPECT_GT(dated, 20);
    EXPECT_TRUE(n.m_bGSA);
}

// The Thales receiver's capture mixes $PASHR,POS sentences with binary; positions match the reference.
TEST(ThalesFormat, RealCaptureAgreesWithTheReference) {
    REQUIRE_TESTDATA("gnss/ac12_binary.log");
    std::string raw = chk::CaptureBytes(testing_support::ReadBytes(testdata_path));
    // The reference takes its positions from RMC (four decimals of minutes): agree to 2e-6 degrees.
    std::vector<std::vector<double>> reference;
    // A line counts only if it has all four values, since one line must match both the position
    // and the track.
    for (const std::string& line : chk::Lines(testdata_path + ".chk", "TPV")) {
        double lat, lon, alt, track;
        if (chk::Number(line, "lat", lat) && chk::Number(line, "lon", lon) && chk::Number(line, "altHAE", alt) &&
            chk::Number(line, "track", track))
            reference.push_back({lat, lon, alt, track});
    }
    ASSERT_FALSE(reference.empty());
    CNOut out;
    CThalesFormat t;
    int positions = 0;
    for (const frames::Frame& f : frames::ReadAll(out, frames::Bytes(raw.begin(), raw.end()))) {
        if (f.type != LOG_NMEA || f.id != 77) continue;
        // Each POS sentence of this capture must decode; a failure ends the test at once.
        ASSERT_TRUE(t.bProcessPashrPos(f.Text()));
        ++positions;
        bool agrees = false;
        // Sentences are not paired with reference lines by time, so any line may match, but all
        // four values must agree with the same line.
        for (const std::vector<double>& r : reference)
            agrees = agrees || (std::fabs(t.m_Pos.B / kDeg - r[0]) < 2e-6 && std::fabs(t.m_Pos.L / kDeg - r[1]) < 2e-6 &&
                                std::fabs(t.m_Pos.H - r[2]) < 1e-9 && std::fabs(t.m_dCourse / kDeg - r[3]) < 1e-9);
        EXPECT_TRUE(agrees) << f.c_str();
    }
    EXPECT_EQ(positions, 5);
}

}  // namespace
