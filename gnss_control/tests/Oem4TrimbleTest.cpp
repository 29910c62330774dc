/*
 * Builds binary logs and packets field by field, runs them through CNOEM4Format, CZVOEM4Format and
 * CTrimbleFormat, and checks the decoded records and the GGA text made from them. OEM4 bodies are
 * written low byte first with PutLittle, Trimble records high byte first with PutBig. The decoders
 * gather state over several calls: strGetGPGGA joins the latest position, DOP and satellite data,
 * and a Trimble record 12 is scaled by flags from an earlier record 1. The height correction set
 * by vSetHerror lives outside the decoders, so a test that changes it must put it back.
 */
#include "Convert.h"
#include "CurrentSystem.h"
#include "FrameBuilders.h"
#include "NOEM4Format.h"
#include "TextUtils.h"
#include "TrimbleFormat.h"

#include "TestSupport.h"

#include <cmath>

namespace {
using frames::Bytes;

// The fields follow the log's order, not that of the parameters: undulation comes last in the call
// but right after height in the body. PutLittle writes as many bytes as its argument's type has,
// so the casts and f suffixes fix the layout, 72 bytes in all. The leading zero is the solution
// status.
Bytes BestposBody(double lat, double lon, double height, float sigma, DWORD posType, BYTE used, float undulation) {
    Bytes b;
    frames::PutLittle(b, DWORD(0));
    frames::PutLittle(b, posType);
    frames::PutLittle(b, lat);
    frames::PutLittle(b, lon);
    frames::PutLittle(b, height);
    frames::PutLittle(b, undulation);
    frames::PutLittle(b, DWORD(61));
    for (int i = 0; i < 3; ++i) frames::PutLittle(b, sigma);
    b.insert(b.end(), {'0', '0', '0', '0'});
    frames::PutLittle(b, 1.5f);
    frames::PutLittle(b, 0.0f);
    // Eight single-byte fields. The GGA takes its satellite count from the used value, not from
    // the 12 before it.
    b.insert(b.end(), {12, used, used, 0, 0, 0, 0, 0});
    return b;
}

// HDOP is the third of the six floats; the satellite count and the cut-off angle are checked from
// this body too.
Bytes PsrdopBody(float hdop) {
    Bytes b;
    for (float f : {2.0f, 1.8f, hdop, 1.2f, 0.9f, 10.0f}) frames::PutLittle(b, f);
    frames::PutLittle(b, LONG(8));
    return b;
}

TEST(Oem4Format, BestposIsScaledCorrectedAndBuildsGga) {
    // The correction is shared by the whole program, so it is saved here and restored in the last
    // line. An ASSERT that fails in between would skip the restore; the checks here are all
    // EXPECTs, which go on.
    double herror = dGetHerror();
    vSetHerror(0.345);
    CNOEM4Format oem4;
    Bytes frame = frames::Oem4(42, BestposBody(30.5, 120.25, 12.345, 0.05f, 50, 9, -3.2f));
    oem4.vProcessBestposb(frame.data());
    oem4.vProcessPsrDOPb(frames::Oem4(174, PsrdopBody(1.25f)).data());
    // The sigma sent as 0.05 is kept as 0.03, so a second scaling would show at once.
    EXPECT_NEAR(oem4.m_BestPos.fLatitudeSigma, 0.03f, 1e-7);
    EXPECT_NEAR(oem4.m_BestPos.fHeightSigma, 0.03f, 1e-7);
    // 12.345 less the correction of 0.345.
    EXPECT_NEAR(oem4.m_BestPos.dHeight, 12.0, 1e-12);
    EXPECT_EQ(oem4.m_Dop.lSatellites, 8);
    EXPECT_FLOAT_EQ(oem4.m_Dop.fCutoff, 10.0f);
    // The text draws on both logs: time, position, quality and satellites from log 42, HDOP from
    // log 174. 1.25 lies exactly between two tenths and prints as 1.2.
    CString gga = oem4.strGetGPGGA();
    // 515222 s of the week is day 5, 23:07:02 GPS time.
    EXPECT_EQ(gga.Left(gga.GetLength() - 5),
              "$GPGGA,230702.00,3030.0000000,N,12015.0000000,E,4,09,1.2,12.000,M,-3.20,M,0,");
    // The comparison above leaves out the last five characters, the checksum and line end, so they
    // are checked here and in the next line.
    EXPECT_TRUE(bISNMEAString(gga));
    EXPECT_EQ(gga.Right(2), "\r\n");

    // A response to a command changes only the header: nothing is scaled or corrected again.
    Bytes response = frames::Oem4(42, BestposBody(1, 2, 3, 9, 16, 1, 0), 0x82, 1600, 1000);
    // Message type 0x82 differs from the usual 0x02 in its top bit, which marks a response. Its
    // body holds other values, so any use of it would change the members below.
    oem4.vProcessBestposb(response.data());
    EXPECT_EQ(oem4.m_Header.wWeek, 1600);
    EXPECT_NEAR(oem4.m_BestPos.fLatitudeSigma, 0.03f, 1e-7);
    EXPECT_NEAR(oem4.m_BestPos.dHeight, 12.0, 1e-12);
    // So does a log too short for the record.
    oem4.vProcessBestposb(frames::Oem4(42, Bytes(40, 0)).data());
    // The body has 40 bytes where the record needs 72, so the latitude of the first log stays.
    EXPECT_NEAR(oem4.m_BestPos.dLatitude, 30.5, 1e-12);
    vSetHerror(herror);
}

// Whole degrees come back from radians a hair short (15 degrees as 14.999999999999998): the GGA
// texts still print them as whole degrees, not as "1460.0000000".
TEST(Oem4Format, WholeDegreesPrintAsWholeDegrees) {
    // The same angle serves as latitude and longitude, which differ in the width of their degrees:
    // at least two digits for latitude, three for longitude.
    struct Case {
        double degrees;
        const char* lat;
        const char* lon;
        const char* dms;
    } cases[] = {{15, "1500.0000000,N,", "01500.0000000,E,", "15.000000000"},
                 {30, "3000.0000000,N,", "03000.0000000,E,", "30.000000000"},
                 {60, "6000.0000000,N,", "06000.0000000,E,", "60.000000000"},
                 {120, "12000.0000000,N,", "12000.0000000,E,", "120.000000000"},
                 {-60, "6000.0000000,S,", "06000.0000000,W,", "60.000000000S"}};
    const double kRad = 3.14159265358979323846 / 180.0;
    bool shortOfWhole = false;
    for (const Case& c : cases) {
        // Records whether at least one angle fails to survive the trip to radians and back. If
        // none did, the texts would come out right even without the rounding guard, and the test
        // would prove nothing.
        shortOfWhole = shortOfWhole || (c.degrees * kRad) * (180.0 / 3.14159265358979323846) != c.degrees;
        EXPECT_EQ(strGetLat(c.degrees * kRad, 1), c.lat) << c.degrees;
        EXPECT_EQ(strGetLon(c.degrees * kRad, 1), c.lon) << c.degrees;
        EXPECT_EQ(strGetDMSLat(c.degrees * kRad), c.dms) << c.degrees;
        // 120 degrees is no latitude, so that case exercises only the text functions above and not
        // a whole position.
        if (c.degrees > 90) continue;
        CNOEM4Format oem4;
        oem4.vProcessBestposb(frames::Oem4(42, BestposBody(c.degrees, c.degrees, 0, 0, 16, 4, 0)).data());
        const std::string gga = oem4.strGetGPGGA().GetString();
        // The leading comma ties the match to the start of the latitude field; otherwise
        // "1500.0000000" could also be found inside "01500.0000000".
        EXPECT_NE(gga.find(std::string(",") + c.lat + c.lon), std::string::npos) << gga;
    }
    EXPECT_TRUE(shortOfWhole) << "the table no longer reaches the guard";
}

TEST(Oem4Format, FixQualityFromThePositionType) {
    // Several position types share one quality: 17 and 34 both give 5, 48 and 50 both give 4. Type
    // 0 gives 1, like type 16.
    struct Case { DWORD type; const char* quality; } cases[] = {
        {16, ",1,"}, {17, ",5,"}, {34, ",5,"}, {48, ",4,"}, {50, ",4,"}, {0, ",1,"}};
    for (const Case& c : cases) {
        CNOEM4Format oem4;
        oem4.vProcessBestposb(frames::Oem4(42, BestposBody(-1, -2, 0, 0, c.type, 4, 0)).data());
        CString gga = oem4.strGetGPGGA();
        // The hemisphere letters show that the minus signs were turned into S and W, and the
        // quality must follow the longitude directly.
        EXPECT_NE(gga.Find(CString(",S,") + "00200.0000000,W" + c.quality), -1) << c.type << " " << gga.GetString();
    }
    // A decoder that has seen no log still builds a complete sentence, with zeros for time,
    // position and satellites but quality 1.
    CNOEM4Format empty;
    CString zero = empty.strGetGPGGA();
    EXPECT_EQ(zero.Left(zero.GetLength() - 5),
              "$GPGGA,000000.00,0000.0000000,N,00000.0000000,E,1,00,0.0,0.000,M,0.00,M,0,");
}

TEST(Oem4Format, RecordsHandedBack) {
    CNOEM4Format oem4;
    Bytes ver;
    frames::PutLittle(ver, DWORD(1));
    frames::PutLittle(ver, DWORD(1));
    ver.resize(ver.size() + 108, 0);
    // The serial number starts 16 bytes into the component, after the count and type words. The
    // zeros around it end the string.
    std::memcpy(&ver[4 + 4 + 16], "DAB07170028", 11);
    oem4.vProcessVerData(frames::Oem4(37, ver).data());
    EXPECT_STREQ(oem4.m_Version.szSerial, "DAB07170028");

    Bytes ref;
    frames::PutLittle(ref, DWORD(0));
    for (double v : {-2.1e6, 4.4e6, 4.0e6}) frames::PutLittle(ref, v);
    frames::PutLittle(ref, DWORD(0));
    frames::PutLittle(ref, DWORD(2));
    ref.insert(ref.end(), {'1', '2', '3', 0, 0, 0, 0, 0});
    REFSTATIONB_DATA station{};
    // The record goes into the caller's struct and not into a member of the decoder.
    oem4.vProcessRefStationb(frames::Oem4(175, ref).data(), &station);
    EXPECT_DOUBLE_EQ(station.dY, 4.4e6);
    EXPECT_EQ(station.dwStationType, 2u);
    EXPECT_STREQ(station.szStationId, "123");

    Bytes pass;
    frames::PutLittle(pass, DWORD(2));
    frames::PutLittle(pass, DWORD(3));
    pass.insert(pass.end(), {'a', 'b', 'c'});
    PASSCOMB_LOG log;
    // The struct is filled with a nonzero pattern first, so the zero found after the third byte
    // must have been written by the decoder.
    std::memset(&log, 0x77, sizeof log);
    oem4.vProcessPasscom2b(frames::Oem4(233, pass).data(), &log);
    EXPECT_EQ(log.dwCount, 3u);
    EXPECT_EQ(log.uData[2], 'c');
    EXPECT_EQ(log.uData[3], 0);  // nothing beyond the log is copied

    // RANGE: the table is never written past what the log holds or what the caller gave.
    Bytes range;
    frames::PutLittle(range, ULONG(3));  // announces three, carries two
    for (int i = 0; i < 2; ++i) {
        // The observations get PRN 5 and 6, so a wrong stride between the 44-byte entries would
        // show in the second one.
        frames::PutLittle(range, WORD(5 + i));
        frames::PutLittle(range, WORD(0));
        frames::PutLittle(range, 2.2e7 + i);
        frames::PutLittle(range, 0.5f);
        frames::PutLittle(range, -1.1e8);
        frames::PutLittle(range, 0.01f);
        frames::PutLittle(range, -1234.5f);
        frames::PutLittle(range, 45.0f);
        frames::PutLittle(range, 300.0f);
        frames::PutLittle(range, DWORD(0x1C04));
    }
    Bytes rangeFrame = frames::Oem4(43, range);
    RANGEB_DATA obs[3] = {};
    // Starts at a value no call here can return, to prove that the decoder sets it.
    ULONG count = 99;
    oem4.vProcessRangeB(rangeFrame.data(), &count, obs, 3);
    // The count reported is the number of whole observations present, two, not the three
    // announced.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(obs[1].wPrn, 6);
    EXPECT_DOUBLE_EQ(obs[1].dPseudorange, 2.2e7 + 1);
    EXPECT_FLOAT_EQ(obs[0].fDoppler, -1234.5f);
    EXPECT_EQ(obs[0].dwTrackingStatus, 0x1C04u);
    EXPECT_EQ(obs[2].wPrn, 0);
    // The last argument is the room in the caller's table, and it caps the count as well.
    oem4.vProcessRangeB(rangeFrame.data(), &count, obs, 1);
    EXPECT_EQ(count, 1u);
    Bytes none;
    frames::PutLittle(none, ULONG(0));
    oem4.vProcessRangeB(frames::Oem4(43, none).data(), &count, obs, 3);
    EXPECT_EQ(count, 0u);
}

// One RANGE observation written out byte by byte from the log's layout: every field lands.
TEST(Oem4Format, RangeRecordFieldByField) {
    // The bytes are spelled out by hand so that a mistake in PutLittle cannot hide one in the
    // decoder. The values are exact binary fractions, for example 00 00 80 3E is 0x3E800000 or
    // 0.25, which is why the checks below ask for equality.
    Bytes body = {0x01, 0x00, 0x00, 0x00,  // one observation
                  0x11, 0x00,              // PRN 17
                  0x09, 0x00,              // GLONASS frequency 9
                  0x00, 0x00, 0x00, 0x02, 0xD0, 0x12, 0x73, 0x41,  // pseudorange 20000000.125
                  0x00, 0x00, 0x80, 0x3E,                          // its sigma 0.25
                  0x00, 0x00, 0x00, 0x02, 0x84, 0xD7, 0x97, 0xC1,  // carrier phase -100000000.5
                  0x00, 0x00, 0x80, 0x3D,                          // its sigma 0.0625
                  0x00, 0x20, 0x00, 0xC4,                          // Doppler -512.5
                  0x00, 0x00, 0x3E, 0x42,                          // C/No 47.5
                  0x00, 0x00, 0x80, 0x44,                          // lock time 1024
                  0x04, 0x9C, 0x10, 0x08};                         // tracking status 0x08109C04
    CNOEM4Format oem4;
    RANGEB_DATA obs[2] = {};
    ULONG count = 0;
    oem4.vProcessRangeB(frames::Oem4(43, body).data(), &count, obs, 2);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(obs[0].wPrn, 17);
    EXPECT_EQ(obs[0].wGlonassFrequency, 9);
    EXPECT_EQ(obs[0].dPseudorange, 20000000.125);
    EXPECT_EQ(obs[0].fPseudorangeSigma, 0.25f);
    EXPECT_EQ(obs[0].dCarrierPhase, -100000000.5);
    EXPECT_EQ(obs[0].fCarrierPhaseSigma, 0.0625f);
    EXPECT_EQ(obs[0].fDoppler, -512.5f);
    EXPECT_EQ(obs[0].fCNo, 47.5f);
    EXPECT_EQ(obs[0].fLockTime, 1024.0f);
    EXPECT_EQ(obs[0].dwTrackingStatus, 0x08109C04u);
    EXPECT_EQ(obs[1].wPrn, 0);
}

TEST(Oem4Format, RealCaptureBestpos) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    std::string raw = testing_support::ReadBytes(testdata_path);
    CNOut out;
    CNOEM4Format oem4;
    int solutions = 0;
    for (const frames::Frame& f : frames::ReadAll(out, Bytes(raw.begin(), raw.end()))) {
        if (f.type != LOG_OEM4_BINARY) continue;
        // DOP logs are only stored; the next GGA built from a position uses the latest one.
        if (f.id == 174) oem4.vProcessPsrDOPb(f.Text());
        if (f.id != 42) continue;
        oem4.vProcessBestposb(f.Text());
        if (oem4.m_BestPos.dwSolutionStatus != 0) continue;  // no solution yet
        ++solutions;
        EXPECT_NEAR(oem4.m_BestPos.dLatitude, 35.87299, 2e-5);
        EXPECT_NEAR(oem4.m_BestPos.dLongitude, 138.38966, 2e-5);
        EXPECT_NEAR(oem4.m_BestPos.dHeight, 964.5, 1.0);
        EXPECT_EQ(oem4.m_BestPos.dwPositionType, 18u);
        CString gga = oem4.strGetGPGGA();
        EXPECT_TRUE(bISNMEAString(gga)) << gga.GetString();
        // 35.87299 degrees is 35 degrees and 52.379 minutes, 138.38966 is 138 degrees and 23.380;
        // the search stops at the digits that stay the same through the capture.
        EXPECT_NE(gga.Find(",3552.37"), -1) << gga.GetString();
        EXPECT_NE(gga.Find(",13823.37"), -1) << gga.GetString();
    }
    // Guards against a pass in which no log was recognised or none held a solution.
    EXPECT_GT(solutions, 40);
}

// The maker's receivers wrap OEM4 logs in "$$" frames; the inner recogniser unwraps them.
TEST(Oem4Format, WrappedLogsThroughTheInnerRecogniser) {
    Bytes log = frames::Oem4(42, BestposBody(22.5, 113.25, 5, 0.01f, 16, 7, 0));
    // The length has one byte, so the inner log must stay below 256 bytes; this one has 28 + 72 +
    // 4 = 104.
    Bytes zv = {'$', '$', 'R', 'G', 0x01, static_cast<BYTE>(log.size())};
    frames::Append(zv, log);
    // The checksum leaves out the two "$" signs and runs from "R" to the end of the log.
    zv.push_back(CnTestXor::Checksum(zv.data() + 2, static_cast<int>(zv.size()) - 2));
    zv.insert(zv.end(), {'\r', '\n'});
    CNOut port;
    std::vector<frames::Frame> outer = frames::ReadAll(port, zv);
    ASSERT_EQ(outer.size(), 1u);
    ASSERT_EQ(outer[0].type, LOG_ZV_FRAME);
    ASSERT_EQ(outer[0].id, 128u);
    CZVOEM4Format zvoem4;
    // The log begins after the six header bytes, and the header's last byte gives its length. The
    // inner recogniser must be fed and read before Get can supply the log.
    zvoem4.m_NOut.Set(outer[0].bytes.data() + 6, outer[0].bytes[5]);
    ASSERT_EQ(zvoem4.m_NOut.Read(), CNOutUnknown::FRAME_READY);
    ASSERT_EQ(zvoem4.m_NOut.Type(), LOG_OEM4_BINARY);
    zvoem4.vProcessBestposb(zvoem4.m_NOut.Get());
    EXPECT_DOUBLE_EQ(zvoem4.m_BestPos.dLongitude, 113.25);
    // A copy must bring over the decoded record and have a working log mask in its own recogniser.
    CZVOEM4Format copy(zvoem4);
    EXPECT_DOUBLE_EQ(copy.m_BestPos.dLatitude, 22.5);
    EXPECT_EQ(copy.m_NOut.m_dwLogMask, 0x28u);
}

// ------------------------------------------------------------------ Trimble

Bytes Record(BYTE type, const Bytes& body) {
    // A record is its type, a one-byte length and the body, so a body may not exceed 255 bytes.
    Bytes r = {type, static_cast<BYTE>(body.size())};
    frames::Append(r, body);
    return r;
}

Bytes PosTime(BYTE flags2) {
    Bytes b;
    // 345600500 ms is four days and half a second into the week.
    frames::PutBig(b, DWORD(345600500));
    frames::PutBig(b, WORD(1469));
    // The flags byte is the ninth of the ten bytes; it decides whether sigmas are scaled.
    b.insert(b.end(), {9, 0x0F, flags2, 3});
    return b;
}

Bytes Sigma(float east) {
    Bytes b;
    // The value fills the second, third and fifth floats, which include the east and up sigmas
    // checked below.
    for (float f : {0.5f, east, east, 0.0f, east, 1.0f, 0.5f, 30.0f, 1.0f}) frames::PutBig(b, f);
    frames::PutBig(b, WORD(12));
    return b;
}

Bytes Doubles(double a, double b, double c) {
    Bytes r;
    for (double v : {a, b, c}) frames::PutBig(r, v);
    return r;
}

// GENOUT data: three header bytes and the records; returns the frame length the control passes.
UINT Genout(CTrimbleFormat& t, std::initializer_list<Bytes> records) {
    Bytes data = {0, 0, 0};
    for (const Bytes& r : records) frames::Append(data, r);
    // The length passed is that of the whole packet: the data plus six bytes for STX, status,
    // type, length, checksum and ETX.
    t.vProcessGenout(data.data(), static_cast<UINT>(data.size() + 6));
    return static_cast<UINT>(data.size() + 6);
}

TEST(TrimbleFormat, GsofRecords) {
    CTrimbleFormat t;
    // Record 1 comes first, so its flags already hold when record 12 is read. With flags 7, a
    // sigma of 0.7 becomes 0.2 for east and 0.28 for up: the two are scaled differently.
    Genout(t, {Record(1, PosTime(7)), Record(12, Sigma(0.7f))});
    EXPECT_NEAR(t.m_Sigma.fSigmaEast, 0.2f, 1e-6);
    EXPECT_NEAR(t.m_Sigma.fSigmaUp, 0.28f, 1e-6);
    EXPECT_EQ(t.m_PosTime.wWeek, 1469);
    EXPECT_EQ(t.m_PosTime.dwMilliseconds, 345600500u);
    EXPECT_EQ(t.m_Sigma.wEpochs, 12);

    CTrimbleFormat u;
    // Flags 6 leave the sigma as sent, where 7 and 15 cause scaling.
    Genout(u, {Record(1, PosTime(6)), Record(12, Sigma(0.7f))});
    EXPECT_NEAR(u.m_Sigma.fSigmaEast, 0.7f, 1e-6);
    // Record 12 before record 1 in one frame: scaled by the flags of the frame before.
    Genout(u, {Record(12, Sigma(0.7f)), Record(1, PosTime(15))});
    EXPECT_NEAR(u.m_Sigma.fSigmaEast, 0.7f, 1e-6);
    // This frame has no record 1, so the flags 15 from the frame before still hold and the same
    // 0.7 now becomes 0.2.
    Genout(u, {Record(12, Sigma(0.7f))});
    EXPECT_NEAR(u.m_Sigma.fSigmaEast, 0.2f, 1e-6);
}

TEST(TrimbleFormat, PositionsBaseAndSatellites) {
    CTrimbleFormat t;
    Bytes dops;
    for (float f : {1.5f, 0.9f, 1.2f, 0.8f}) frames::PutBig(dops, f);
    // The list opens with its satellite count, then has eight bytes for each satellite: the number
    // first, azimuth in the fifth and sixth, high byte first, L1 signal in the seventh.
    Bytes sats = {3};
    Bytes sv1 = {0, 0, 0, 30, 0, 90, 40, 0};    // satellite number 0
    Bytes sv2 = {12, 0, 0, 45, 0x01, 0x2C, 44, 30};
    Bytes sv3 = {14, 0, 0, 10, 0, 10, 0, 20};   // no L1 signal
    for (const Bytes& s : {sv1, sv2, sv3}) frames::Append(sats, s);
    Genout(t, {Record(3, Bytes(20, 1)),  // wrong length: passed over whole
               Record(3, Doubles(-2.0e6, 5.0e6, 3.0e6)), Record(6, Doubles(10, 20, 30)), Record(9, dops),
               Record(14, sats)});
    EXPECT_DOUBLE_EQ(t.m_Pos.Y, 5.0e6);
    // The base is the position less the vector of record 6, axis by axis.
    EXPECT_DOUBLE_EQ(t.m_BasePos.X, -2.0e6 - 10);
    EXPECT_DOUBLE_EQ(t.m_BasePos.Z, 3.0e6 - 30);
    EXPECT_FLOAT_EQ(t.m_fHdop, 0.9f);
    // The count is the one sent, while the array keeps only usable satellites: number 0 and the
    // one without an L1 signal are dropped.
    EXPECT_EQ(t.m_uSvCount, 3);
    ASSERT_EQ(t.m_SvArray.GetSize(), 1);
    EXPECT_EQ(t.m_SvArray[0].uPrn, 12);
    // 0x012C is 300.
    EXPECT_EQ(t.m_SvArray[0].wAzimuth, 300);

    // Without record 6 the base is cleared; a header-only packet clears it too.
    Genout(t, {Record(6, Doubles(1, 2, 3))});
    EXPECT_NE(t.m_BasePos.X, 0.0);
    Genout(t, {Record(9, dops)});
    EXPECT_EQ(t.m_BasePos.X, 0.0);
    Genout(t, {Record(6, Doubles(1, 2, 3))});
    Genout(t, {});
    EXPECT_EQ(t.m_BasePos.Z, 0.0);
    // Only the base is cleared by a packet without record 6; the position stays until another
    // record 3 arrives.
    EXPECT_DOUBLE_EQ(t.m_Pos.Y, 5.0e6);

    // A record that announces more bytes than the packet holds is not read.
    Bytes truncated = {0, 0, 0, 3, 24, 1, 2, 3};
    // The record claims 24 bytes and only three follow, so the old position must remain.
    t.vProcessGenout(truncated.data(), static_cast<UINT>(truncated.size() + 6));
    EXPECT_DOUBLE_EQ(t.m_Pos.Y, 5.0e6);
    // A satellite list announcing more satellites than it carries.
    Genout(t, {Record(14, {100, 7, 0, 0, 20, 0, 90, 40, 0})});
    // A hundred satellites are announced, but there are bytes for one, and the reading ends with
    // them.
    ASSERT_EQ(t.m_SvArray.GetSize(), 1);
    EXPECT_EQ(t.m_SvArray[0].uPrn, 7);
    t.vProcessGenout(truncated.data(), 5);  // below 6: nothing
}

TEST(TrimbleFormat, StatusOptionsAndSatelliteData) {
    CTrimbleFormat t;
    // 21 bytes is the shortest status accepted. The satellite count is two ASCII digits at offsets
    // 2 and 3, here "07".
    Bytes stat(21, 0);
    stat[2] = '0';
    stat[3] = '7';
    t.vProcessRecstat1(stat.data(), 21);
    EXPECT_EQ(t.nGetStatusSatellites(), 7);
    // Had these 20 bytes been read, the count would be 99.
    t.vProcessRecstat1(Bytes(20, '9').data(), 20);  // too short
    EXPECT_EQ(t.nGetStatusSatellites(), 7);

    Bytes opt(48, 0);
    opt[0] = 13;
    opt[2] = 0x12;
    opt[3] = 0x34;
    opt[28] = 0x00;
    opt[29] = 0x05;
    t.vProcessRetopt(opt.data(), 48);
    EXPECT_EQ(t.uGetEleMask(), 13);
    // The options are kept as raw bytes, so two-byte values are copied out, which avoids a
    // misaligned read. They are already in the machine's order: 12 34 on the wire reads as 0x1234.
    WORD v;
    std::memcpy(&v, t.m_Options + 2, 2);
    EXPECT_EQ(v, 0x1234);
    std::memcpy(&v, t.m_Options + 28, 2);
    EXPECT_EQ(v, 5);

    Bytes sv;
    // Each word has four equal bytes, so this checks that every word lands in its place, not the
    // byte order.
    for (DWORD w = 0; w < 12; ++w) frames::PutBig(sv, w * 0x01010101u);
    t.vProcessRetsvdata(sv.data(), 48);
    EXPECT_EQ(t.m_dwSvData[11], 11u * 0x01010101u);
    t.vProcessRetsvdata(sv.data(), 47);
    EXPECT_EQ(t.m_dwSvData[11], 11u * 0x01010101u);
}

TEST(TrimbleFormat, SerialAndBreakReplies) {
    CTrimRSerial serial;
    const char* reply = "4624A01234 SPS  v1.2 abcd efghi 2008ABCD010203";
    // The reply is cut at fixed columns, not at blanks: the first eight characters end inside
    // "4624A01234". Trailing blanks are trimmed, which leaves "34 SPS".
    EXPECT_TRUE(serial.bParse(reply));
    EXPECT_EQ(serial.m_strText[0], "4624A012");
    EXPECT_EQ(serial.m_strText[1], "34 SPS");
    EXPECT_EQ(serial.m_strText[5], "2008ABC");
    EXPECT_EQ(serial.m_strText[8], "20");
    // The limit of ten characters leaves two for the second field. Later fields become empty and
    // do not keep the text of the first parse.
    EXPECT_TRUE(serial.bParse(reply, 10));  // only what is present
    EXPECT_EQ(serial.m_strText[1], "34");
    EXPECT_EQ(serial.m_strText[2], "");

    CTrimBreakRet ret;
    // Semicolons separate the sections and commas the fields; the first field of each section is
    // not stored as a value.
    const char* text = "x,5700;y,0,a,38400,b,c,d,e;z,1,2,3,4";
    EXPECT_TRUE(ret.bParse(text));
    EXPECT_EQ(ret.m_strModel, "5700");
    // The reply numbers ports from 0, the stored text from 1.
    EXPECT_EQ(ret.m_strPort[0], "1");
    EXPECT_EQ(ret.m_strPort[2], "38400");
    EXPECT_EQ(ret.m_strPort[5], "d");
    EXPECT_EQ(ret.m_strPort[6], "e");
    EXPECT_EQ(ret.m_strVersion[0], "1");
    EXPECT_EQ(ret.m_strVersion[3], "4");
    CTrimBreakRet partial(ret);
    // With no separators the six characters are all model name, and the ports copied from the
    // first reply are cleared.
    EXPECT_TRUE(partial.bParse("SPS770", 6));
    EXPECT_EQ(partial.m_strModel, "SPS770");
    EXPECT_EQ(partial.m_strPort[0], "");
}

TEST(TrimbleFormat, GgaFromThePosition) {
    CTrimbleFormat t;
    CConvert convert;
    double X, Y, Z;
    // Record 3 carries earth-centred coordinates, so the geodetic position is converted here and
    // the decoder has to convert it back for the GGA.
    convert.BLHtoXYZ(30.5 * 0.017453292519943295, -120.25 * 0.017453292519943295, 10.0, &X, &Y, &Z, false);
    Bytes stat(21, '0');
    stat[3] = '8';
    t.vProcessRecstat1(stat.data(), 21);
    Bytes dops;
    for (float f : {1.5f, 0.9f, 1.2f, 0.8f}) frames::PutBig(dops, f);
    // Each part of the sentence has its own source: satellites from the status packet, position
    // from record 3, HDOP from record 9.
    Genout(t, {Record(1, PosTime(3)), Record(3, Doubles(X, Y, Z)), Record(9, dops)});
    CString gga = t.strGetGPGGA();
    EXPECT_EQ(gga.Left(gga.GetLength() - 5),
              "$GPGGA,000000.00,3030.0000000,N,12015.0000000,W,5,08,0.9,10.000,M,1.00,M,0,");
    EXPECT_TRUE(bISNMEAString(gga));
}

}  // namespace
