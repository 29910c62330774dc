/*
 * Checks the TSIP and CMC decoders by building reports byte by byte, passing them in and reading
 * the public fields they leave behind. TSIP values are written big-endian, and the lengths named
 * in the remarks are those of the whole frame, four bytes more than its data. Decoder objects keep
 * their state between reports, so several tests feed a bad report after a good one and expect the
 * earlier values to stand. A recorded capture is also run through the stream reader CNOut and
 * compared with a reference listing. The CMC tests at the end do the same for binary messages and
 * for the GGA sentence made from them.
 */
#include "CMCFormat.h"
#include "ChkFile.h"
#include "Convert.h"
#include "EcefToGeodetic.h"
#include "FrameBuilders.h"
#include "GpsTime.h"
#include "TSIPFormat.h"

#include "TestSupport.h"

#include <array>
#include <cmath>
#include <set>

namespace {
using frames::Bytes;
const double kDeg = 0.017453292519943295;

// Wraps the data in a complete frame and hands it straight to the decoder, bypassing CNOut, so the
// decoder's own length checks are what is tested.
void Feed(CTSIPFormat& t, BYTE id, const Bytes& data) {
    Bytes f = frames::TsipFrame(id, data);
    t.vProcessTSIPData(f.data(), static_cast<int>(f.size()));
}

// The width written follows the type of the argument: four bytes for each float here, eight where
// a test passes a double to PutBig.
Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) frames::PutBig(b, v);
    return b;
}

Bytes Cat(Bytes a, const Bytes& b, const Bytes& c) {
    frames::Append(a, b);
    frames::Append(a, c);
    return a;
}

TEST(TsipFormat, TimeOfFixWidthFollowsTheLength) {
    CConvert convert;
    double X, Y, Z;
    convert.BLHtoXYZ(45 * kDeg, 10 * kDeg, 100, &X, &Y, &Z, false);
    CTSIPFormat t;
    Bytes xyz = Floats({static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z), 1234.5f});
    Feed(t, 0x42, xyz);  // length 20: time as a float
    EXPECT_FLOAT_EQ(t.m_fTime, 1234.5f);
    // At about 4.4 million metres a float moves in steps of half a metre, so the angle is only
    // held to 1e-6 radians, some six metres on the ground.
    EXPECT_NEAR(t.m_Pos.B, 45 * kDeg, 1e-6);
    EXPECT_NEAR(t.m_Pos.L, 10 * kDeg, 1e-6);

    Bytes withDouble = Floats({static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)});
    frames::PutBig(withDouble, 98765.25);
    Feed(t, 0x42, withDouble);  // length 24: a double at the same offset
    EXPECT_FLOAT_EQ(t.m_fTime, 98765.25f);

    Feed(t, 0x4A, Bytes(9, 0));  // length 13 changes nothing
    EXPECT_NEAR(t.m_Pos.B, 45 * kDeg, 1e-6);
    // The angles are taken as radians without conversion. Of the five floats the first is B, the
    // third H and the last the time; the frame is 24 bytes long.
    Feed(t, 0x4A, Floats({0.5f, -1.0f, 12.0f, 0.0f, 77.0f}));
    EXPECT_FLOAT_EQ(static_cast<float>(t.m_Pos.B), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(t.m_Pos.H), 12.0f);
    EXPECT_FLOAT_EQ(t.m_fTime, 77.0f);

    Bytes lla;
    for (double v : {0.6, -2.0, 55.5, 1.0e-3}) frames::PutBig(lla, v);  // the last is the clock bias
    frames::PutBig(lla, 3600.0);
    Feed(t, 0x84, lla);
    EXPECT_DOUBLE_EQ(t.m_Pos.L, -2.0);
    EXPECT_DOUBLE_EQ(t.m_Pos.H, 55.5);
    EXPECT_FLOAT_EQ(t.m_fTime, 3600.0f);
    Bytes ecef;
    for (double v : {X, Y, Z, 1.0e-3}) frames::PutBig(ecef, v);
    frames::PutBig(ecef, 10.0f);
    Feed(t, 0x83, ecef);  // length 40: a float time
    // The coordinates came as doubles this time, so the height returns to within 0.1 mm instead of
    // the metres that floats allow.
    EXPECT_NEAR(t.m_Pos.H, 100, 1e-4);
    EXPECT_FLOAT_EQ(t.m_fTime, 10.0f);

    // Reports too short for their fields change nothing.
    Feed(t, 0x84, Bytes(20, 0x41));
    Feed(t, 0x42, Bytes(18, 0x41));
    Feed(t, 0x83, Bytes(37, 0x41));
    EXPECT_NEAR(t.m_Pos.H, 100, 1e-4);
    // A null pointer and a frame of three bytes only have to return without touching memory they
    // do not have.
    t.vProcessTSIPData(nullptr, 20);
    t.vProcessTSIPData(xyz.data(), 3);
}

// Positions near the polar axis: the conversion settles instead of iterating for ever, and ordinary
// positions convert exactly as the conversion object does.
TEST(TsipFormat, PositionsNearThePoleDoNotHang) {
    CTSIPFormat t;
    Bytes ecef;
    // The point lies 300 m from the axis and 10 m above the polar radius. That is about 4.7e-5
    // radians from the pole, inside the 1e-4 allowed, and the surface falls away by less than 1 cm
    // over that distance, so the height stays near 10.
    for (double v : {300.0, 0.0, 6356752.314 + 10.0, 0.0}) frames::PutBig(ecef, v);
    frames::PutBig(ecef, 1.0f);
    Feed(t, 0x83, ecef);
    EXPECT_NEAR(t.m_Pos.B, 3.14159265358979 / 2, 1e-4);
    EXPECT_NEAR(t.m_Pos.H, 10.0, 0.1);

    CConvert convert;
    for (const auto& p : {std::array<double, 3>{-2.1e6, 4.4e6, 4.0e6}, std::array<double, 3>{6378137.0, 0, 0},
                          std::array<double, 3>{1.2e6, -4.9e6, -3.9e6}}) {
        double B, L, H;
        convert.XYZtoBLH(p[0], p[1], p[2], &B, &L, &H);
        BLH blh;
        ASSERT_TRUE(gnss_detail::XyzToBlh(convert, p[0], p[1], p[2], blh));
        // The comparison is exact on purpose: away from the pole the guarded conversion must give
        // the same bits as CConvert, not merely a close result.
        EXPECT_EQ(blh.B, B);
        EXPECT_EQ(blh.L, L);
        EXPECT_EQ(blh.H, H);
    }
    BLH none;
    // NaN must be refused through the return value, as no position can come of it.
    EXPECT_FALSE(gnss_detail::XyzToBlh(convert, NAN, 0, 0, none));
}

TEST(TsipFormat, OtherReports) {
    CTSIPFormat t;
    EXPECT_EQ(t.m_pSatCount, nullptr);
    // The high four bits give the number of satellites: 0x54 means five and 0x74 below means
    // seven. The list after the four DOPs has to grow with it, or the length no longer fits.
    Bytes dops = {0x54};
    frames::Append(dops, Floats({2.5f, 1.5f, 2.0f, 1.0f}));
    frames::Append(dops, {3, 9, 12, 17, 22});  // the five satellites' numbers
    Feed(t, 0x6D, dops);
    ASSERT_NE(t.m_pSatCount, nullptr);
    BYTE* first = t.m_pSatCount;
    EXPECT_EQ(*t.m_pSatCount, 5);
    EXPECT_FLOAT_EQ(t.m_fVdop, 2.0f);
    dops[0] = 0x74;
    frames::Append(dops, {25, 31});
    Feed(t, 0x6D, dops);
    EXPECT_EQ(t.m_pSatCount, first);  // the count's byte is reused
    EXPECT_EQ(*t.m_pSatCount, 7);
    CTSIPFormat copy(t);
    // A copy has its own byte for the count, with the same value 7, so the two objects do not
    // share storage.
    EXPECT_NE(copy.m_pSatCount, t.m_pSatCount);
    EXPECT_EQ(*copy.m_pSatCount, 7);

    Bytes bb(40, 0);
    // The mask travels in radians as a float at data offset 5 and is kept in degrees: pi/18
    // becomes 10.
    float tenDegrees = static_cast<float>(3.14159265358979 / 18);
    Bytes mask = Floats({tenDegrees});
    std::copy(mask.begin(), mask.end(), bb.begin() + 5);
    Feed(t, 0xBB, Bytes(bb.begin(), bb.begin() + 36));  // length 40: ignored
    EXPECT_EQ(t.m_fEleMask, 0.0f);
    Feed(t, 0xBB, bb);  // length 44
    EXPECT_NEAR(t.m_fEleMask, 10.0f, 1e-5);

    Bytes k(26, 0);
    k[0] = 2;
    k[5] = 4;
    Bytes p = Floats({0.7f, 0.3f});
    // The first two floats change places: 0.7 at offset 10 ends in element 1 and 0.3 at offset 14
    // in element 0, while 0.9 at offset 22 goes to element 2.
    std::copy(p.begin(), p.end(), k.begin() + 10);
    Bytes q = Floats({0.9f});
    std::copy(q.begin(), q.end(), k.begin() + 22);
    Feed(t, 0x8B, k);
    EXPECT_EQ(t.m_dw8BValue, 4u);
    EXPECT_FLOAT_EQ(t.m_f8BPrecision[0], 0.3f);
    EXPECT_FLOAT_EQ(t.m_f8BPrecision[1], 0.7f);
    EXPECT_FLOAT_EQ(t.m_f8BPrecision[2], 0.9f);

    Bytes text(29, 0);
    text[0] = 0x7B;
    for (char c : std::string("LASSEN IQ")) text.push_back(static_cast<BYTE>(c));
    Bytes unterminated = text;
    text.push_back(0);
    // The byte after the terminator must not show up in the text, which begins at offset 29.
    text.push_back('x');
    Feed(t, 0x8F, text);
    EXPECT_EQ(t.m_str8F7B, "LASSEN IQ");
    unterminated.push_back('!');  // the text runs to the end of the report: it stops there
    Feed(t, 0x8F, unterminated);
    EXPECT_EQ(t.m_str8F7B, "LASSEN IQ!");

    Bytes f20(56, 0);
    f20[0] = 0x20;
    f20[27] = 9;
    Feed(t, 0x8F, f20);
    EXPECT_EQ(t.m_u8F20, 9);
}

// Each report decoded has its lengths: one byte more or less, or none at all (a stray byte inside,
// a byte lost, a packet run into the next), and the report changes nothing; the recogniser does not
// deliver it either. Reports that nothing decodes have any length.
TEST(TsipFormat, AReportOfALengthNotItsOwnChangesNothing) {
    Bytes lla;
    for (double v : {0.6, -2.0, 55.5, 1.0e-3}) frames::PutBig(lla, v);
    frames::PutBig(lla, 3600.0f);
    Bytes dops = {0x44};
    frames::Append(dops, Floats({2.5f, 1.5f, 2.0f, 1.0f}));
    frames::Append(dops, {3, 9, 12, 17});
    Bytes precision(26, 0);
    precision[0] = 2;
    precision[5] = 4;
    Bytes bb(40, 0);
    // Makes the four bytes at offset 5 the float 0.125, since a mask of zero could not be told
    // from a report that was ignored.
    bb[5] = 0x3E;
    const struct {
        BYTE id;
        Bytes data;
    } reports[] = {{0x41, Cat(Floats({1234.5f}), {0x05, 0x7B}, Floats({14.0f}))},  // time, week, UTC offset
                   {0x84, lla}, {0x6D, dops}, {0x8B, precision}, {0xBB, bb}};
    for (const auto& r : reports) {
        SCOPED_TRACE(static_cast<int>(r.id));
        // The extra byte goes inside the data at index 3, so everything behind it is shifted and
        // would decode to wrong values if the length were not checked.
        const Bytes longer = [&] { Bytes b = r.data; b.insert(b.begin() + 3, 0x24); return b; }();
        const Bytes shorter(r.data.begin(), r.data.end() - 1);
        // Without data a report of 0x8B has no sub-code: it is none that is decoded.
        std::vector<Bytes> variants = {r.data, longer, shorter};
        if (r.id != 0x8B) variants.push_back(Bytes());
        for (const Bytes& data : variants) {
            const bool own = data == r.data;
            const Bytes frame = frames::TsipFrame(r.id, data);
            EXPECT_EQ(CTSIPFormat::bReportLengthOk(frame.data(), static_cast<int>(frame.size())), own) << data.size();
            CTSIPFormat t;
            t.vProcessTSIPData(frame.data(), static_cast<int>(frame.size()));
            // Each of the five reports sets at least one of these fields to something other than
            // zero, and the object is new for each variant, so one test serves them all.
            const bool changed = t.m_fTime != 0 || t.m_pSatCount || t.m_dw8BValue || t.m_fEleMask != 0;
            EXPECT_EQ(changed, own) << data.size();
            CNOut out;
            const std::vector<frames::Frame> got = frames::ReadAll(out, frames::TsipWire(r.id, data));
            EXPECT_EQ(got.size(), own ? 1u : 0u) << data.size();
        }
    }
    // Nothing decodes 0x46, so no length is demanded of it and the reader delivers it as it is.
    const Bytes health = frames::TsipWire(0x46, {0, 0, 7});
    CNOut out;
    EXPECT_EQ(frames::ReadAll(out, health).size(), 1u);
}

TEST(TsipFormat, CommandPackets) {
    TSIPPKT pkt{};
    BYTE fourteen[14];
    // The values 1 to 14 show by themselves where each byte lands: 1 at index 9 and 14 at index
    // 22.
    for (int i = 0; i < 14; ++i) fourteen[i] = static_cast<BYTE>(i + 1);
    CTSIPFormat::cmd_0x8E89(&pkt, fourteen, 3, 1.25, 2.0);
    EXPECT_EQ(pkt.code, 0x8E);
    ASSERT_EQ(pkt.cnt, 29);
    EXPECT_EQ(pkt.buf[2], 4);  // mode 3 is sent as 4
    EXPECT_EQ(pkt.buf[3], 0);
    EXPECT_EQ(pkt.buf[4], 0);
    CTSIPFormat::cmd_0x8E89(&pkt, fourteen, 0, 1.25, 2.0);
    EXPECT_EQ(pkt.buf[2], 0);
    // The two numbers go out in tenths as big-endian words: 1.25 gives 12.5, sent as 12, and 2.0
    // gives 20. In mode 3 above the first of them is sent as zero.
    EXPECT_EQ((pkt.buf[3] << 8) | pkt.buf[4], 12);
    EXPECT_EQ((pkt.buf[5] << 8) | pkt.buf[6], 20);
    EXPECT_EQ(pkt.buf[9], 1);
    EXPECT_EQ(pkt.buf[22], 14);
    EXPECT_EQ(pkt.buf[23] | pkt.buf[24] | pkt.buf[25] | pkt.buf[26], 0);
    unsigned sum = 0;
    // The last two bytes hold the 16-bit sum of the 27 before them, high byte first, which makes
    // the count 29.
    for (int i = 0; i < 27; ++i) sum += pkt.buf[i];
    EXPECT_EQ((pkt.buf[27] << 8) | pkt.buf[28], static_cast<int>(sum & 0xFFFF));

    CTSIPFormat::cmd_0x35s(&pkt, 30, 0, 0, 0);
    EXPECT_EQ(pkt.code, 0x35);
    // The packet is reused without clearing, so each builder has to set the count itself; a stale
    // 29 would show here.
    EXPECT_EQ(pkt.cnt, 4);
    EXPECT_EQ(pkt.buf[0], 30);
    CTSIPFormat::cmd_0x6B00(&pkt);
    EXPECT_EQ(pkt.cnt, 8);
    EXPECT_EQ(pkt.buf[7], 1);
    CTSIPFormat::cmd_0x8E7B(&pkt);
    EXPECT_EQ(pkt.buf[2], 0x7B);
    CTSIPFormat::cmd_0x3C(&pkt, 17);
    EXPECT_EQ(pkt.cnt, 1);
    CTSIPFormat::cmd_uCode(&pkt, 0x26);
    EXPECT_EQ(pkt.code, 0x26);
    EXPECT_EQ(pkt.cnt, 0);
}

// The TSIP capture: DOPs of report 0x6D and times of report 0x41 agree with the reference.
TEST(TsipFormat, RealCaptureAgreesWithTheReference) {
    REQUIRE_TESTDATA("gnss/trimble-lassen_iq-3dfix.log");
    std::string raw = chk::CaptureBytes(testing_support::ReadBytes(testdata_path));
    std::set<std::vector<long>> skies;
    std::vector<std::pair<std::string, double>> times;
    for (const std::string& line : chk::Lines(testdata_path + ".chk", "SKY")) {
        double p, h, v, t;
        // DOPs are compared as whole hundredths, which avoids float rounding, and the set drops
        // repeats, so only the distinct combinations matter. Lines lacking one of the four are
        // passed over.
        if (chk::Number(line, "pdop", p) && chk::Number(line, "hdop", h) && chk::Number(line, "vdop", v) &&
            chk::Number(line, "tdop", t))
            skies.insert({std::lround(p * 100), std::lround(h * 100), std::lround(v * 100), std::lround(t * 100)});
    }
    std::vector<std::string> stamped = chk::Lines(testdata_path + ".chk", "TPV");
    for (const std::string& line : chk::Lines(testdata_path + ".chk", "SKY")) stamped.push_back(line);
    for (const std::string& line : stamped) {
        std::string iso, date;
        if (chk::Text(line, "time", iso)) {
            double tod = chk::TimeOfDay(iso, date);
            times.push_back({date, tod});
        }
    }
    ASSERT_FALSE(skies.empty());
    ASSERT_FALSE(times.empty());

    CNOut out;
    CTSIPFormat t;
    std::set<std::vector<long>> decoded;
    int reports = 0, clocks = 0;
    for (const frames::Frame& f : frames::ReadAll(out, Bytes(raw.begin(), raw.end()))) {
        ASSERT_EQ(f.type, LOG_TSIP);
        ++reports;
        t.vProcessTSIPData(f.bytes.data(), static_cast<int>(f.size));
        // Reports with a PDOP of zero are left out, as they carry no solution to compare.
        if (f.id == 0x6D && t.m_fPdop > 0)
            decoded.insert({std::lround(t.m_fPdop * 100), std::lround(t.m_fHdop * 100), std::lround(t.m_fVdop * 100),
                            std::lround(t.m_fTdop * 100)});
        if (f.id == 0x41) {
            ++clocks;
            // The reference reports UTC (GPS time less the 14 leap seconds of 2006), and from some point
            // on takes its whole-second times from another report.
            int y, mo, d, h, mi;
            double s;
            gps_to_ymdhms(t.m_wWeek, t.m_fTime - 14.0, &y, &mo, &d, &h, &mi, &s);
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, mo, d);
            double tod = h * 3600.0 + mi * 60.0 + s;
            bool seen = false;
            // The date has to agree as well as the time of day, which may differ by less than a
            // second.
            for (const auto& r : times) seen = seen || (r.first == date && std::fabs(r.second - tod) < 1.0);
            EXPECT_TRUE(seen) << date << " " << tod;
        }
    }
    EXPECT_EQ(reports, 238);  // the capture ends inside one more packet
    EXPECT_EQ(clocks, 10);
    // Equality of the sets works both ways: no reference combination may be missing and no extra
    // one decoded.
    EXPECT_EQ(decoded, skies);
}

// ------------------------------------------------------------------ CMC

Bytes Nav20(int year, int month, int day, int hour, int minute, double seconds, double lat, double lon, float height,
            BYTE mode, BYTE sats) {
    // Values are copied in the machine's own byte order, not big-endian as for TSIP, and with
    // memcpy because the offsets are not aligned. Unrelated bits are set around the hour, mode and
    // satellite count so that a missing mask shows: hour 14 is stored as 0xEE and 9 satellites as
    // 0xF9.
    Bytes data(68, 0);
    data[0] = static_cast<BYTE>(hour | 0xE0);  // only bits 0-4 are the hour
    data[1] = static_cast<BYTE>(minute);
    std::memcpy(&data[2], &seconds, 8);
    data[10] = static_cast<BYTE>(day);
    data[11] = static_cast<BYTE>(month);
    WORD y = static_cast<WORD>(year);
    std::memcpy(&data[12], &y, 2);
    std::memcpy(&data[14], &lat, 8);
    std::memcpy(&data[22], &lon, 8);
    std::memcpy(&data[30], &height, 4);
    float hp = 1.5f, vp = 2.5f;
    std::memcpy(&data[54], &hp, 4);
    std::memcpy(&data[58], &vp, 4);
    WORD dop = 23, dop2 = 31;
    std::memcpy(&data[62], &dop, 2);
    std::memcpy(&data[64], &dop2, 2);
    data[66] = static_cast<BYTE>(mode | 0x20);
    data[67] = static_cast<BYTE>(sats | 0xF0);
    return frames::Cmc(20, data);
}

TEST(CmcFormat, NavigationDataAndGga) {
    CCMCFormat c;
    Bytes frame = Nav20(2008, 3, 5, 14, 7, 9.25, 30.5 * kDeg, 120.25 * kDeg, 12.5f, 4, 9);
    c.vProcress20Dat(frame.data());
    // 5 March 2008 is 10286 days after the GPS epoch of 6 January 1980, that is 1469 weeks and 3
    // days. The three days head the seconds of week below, and no leap seconds are added.
    EXPECT_EQ(c.m_lWeek, 1469);
    EXPECT_NEAR(c.m_dSeconds, 3 * 86400 + 14 * 3600 + 7 * 60 + 9.25, 1e-6);
    EXPECT_DOUBLE_EQ(c.m_Pos.B, 30.5 * kDeg);
    EXPECT_DOUBLE_EQ(c.m_Pos.H, 12.5);
    EXPECT_FLOAT_EQ(c.m_fDop, 2.3f);
    EXPECT_FLOAT_EQ(c.m_fDop2, 3.1f);
    EXPECT_EQ(c.m_uNavMode, 4);
    EXPECT_EQ(c.m_dwFlag, 0x20u);
    EXPECT_EQ(c.m_uSatsUsed, 9);
    EXPECT_FLOAT_EQ(c.m_fHPrecision, 1.5f);
    CString gga = c.strGetGPGGA();
    // The last five characters, the star, two checksum digits and the line end, are cut off for
    // the comparison; the whole sentence is checked after it. Mode 4 gives quality 5, and mode 3
    // further down gives quality 1.
    EXPECT_EQ(gga.Left(gga.GetLength() - 5),
              "$GPGGA,140709.00,3030.0000000,N,12015.0000000,E,5,09,2.3,12.500,M,0.00,M,0,");
    EXPECT_TRUE(bISNMEAString(gga));
    c.vProcress20Dat(Nav20(2008, 3, 5, 14, 7, 9, 0, 0, 0, 3, 4).data());
    EXPECT_NE(c.strGetGPGGA().Find(",1,04,"), -1);

    // A message too short for its fields leaves the record.
    Bytes shortNav = frames::Cmc(20, Bytes(40, 0x11));
    c.vProcress20Dat(shortNav.data());
    // The mode is still 3 from the frame before, so the short message was dropped whole.
    EXPECT_EQ(c.m_uNavMode, 3);
}

TEST(CmcFormat, SmallMessages) {
    CCMCFormat c;
    Bytes m49(22, 0);
    // The mask is in hundredths of a degree and is kept in radians: 1500 is 15 degrees, or 0.2618.
    WORD mask = 1500;
    std::memcpy(&m49[19], &mask, 2);
    c.vProcess49Dat(frames::Cmc(49, m49).data());
    EXPECT_NEAR(c.m_fEleMask, 0.2618f, 1e-4);

    Bytes m45(90, 0);
    m45[26] = '4';
    m45[27] = '2';
    DWORD raw = 0x00AB12CD;
    std::memcpy(&m45[69], &raw, 4);
    c.vProcess45Dat(frames::Cmc(45, m45).data());
    EXPECT_EQ(c.m_n45, 42);
    // These four bytes are not text, so the identifier is the number in hexadecimal, padded with
    // blanks to eight places.
    EXPECT_EQ(c.m_strId, "  AB12CD");
    std::memcpy(&m45[69], "SN12345678901X", 14);
    c.vProcess45Dat(frames::Cmc(45, m45).data());
    // Readable text is taken as it stands but ends after 13 characters, so the X in fourteenth
    // place is dropped.
    EXPECT_EQ(c.m_strId, "SN12345678901");

    c.vProcess30Dat(frames::Cmc(30, {0xF7}).data());
    EXPECT_EQ(c.m_u30, 7);
    c.vProcess33Dat(frames::Cmc(33, {0x3B}).data());
    // Only the low four bits count: 0x3B gives 0x0B, which is 11.
    EXPECT_EQ(c.m_u33, 11);
    Bytes m75(9, 0);
    m75[8] = 0x42;
    c.vProcess75Dat(frames::Cmc(75, m75).data());
    EXPECT_EQ(c.m_u75, 0x42);
    c.vProcess75Dat(frames::Cmc(75, {1}).data());  // too short
    EXPECT_EQ(c.m_u75, 0x42);
}

}  // namespace
