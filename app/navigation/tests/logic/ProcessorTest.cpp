// The record processors against the live navigation state.
#include "LiveStateFixture.h"

#include "PoseFormat.h"
#include "SoundFormat.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>

namespace {

// Radians in one degree: multiply to build a BLH, divide to read one back in degrees.
constexpr double kDeg = M_PI / 180.0;

}  // namespace

TEST_F(LiveStateTest, GgaGivesTheFixAndTheGridPosition) {
    const std::string line = "$GPGGA,123519,3012.3456,N,11712.0000,E,4,12,0.7,12.5,M,-3.25,M,1.0,0031*7C\r\n";
    EXPECT_EQ(processor.ProcessGpsSentence(line.c_str()), 1);
    EXPECT_EQ(g_strLastGpsLine, CString(line.c_str()));
    EXPECT_EQ(g_strLatitude, CString("3012.3456"));
    EXPECT_EQ(g_strLongitude, CString("11712.0000"));
    EXPECT_DOUBLE_EQ(g_dLatNmea, 3012.3456);
    EXPECT_EQ(g_nFixQuality, 4);
    EXPECT_EQ(g_nSatCount, 12);
    EXPECT_DOUBLE_EQ(g_dHdop, 0.7);
    EXPECT_DOUBLE_EQ(g_dHeight, 12.5 - 3.25);
    XYH expected;
    Wgs84ToGrid(BLH((30 + 12.3456 / 60) * kDeg, (117 + 12.0 / 60) * kDeg, 9.25), &expected);
    EXPECT_NEAR(g_dPosX, expected.x, 1e-3);
    EXPECT_NEAR(g_dPosY, expected.y, 1e-3);
    EXPECT_NEAR(g_dSurfaceH, 9.25, 1e-9);
    ASSERT_EQ(track.points.size(), 1u);
    EXPECT_DOUBLE_EQ(track.points[0].x, g_dPosX);
}

TEST_F(LiveStateTest, SouthernAndWesternPositionsKeepTheirHemisphere) {
    // Moves the central meridian next to the test position. The project datum and the current
    // system must change together, as SetUp sets them together; TearDown restores both.
    g_ProjectDatum.m_strL0 = "71:00:00W";
    SetSystem(g_ProjectDatum.GetSystemParameters());
    EXPECT_EQ(processor.ProcessGpsSentence(
                  "$GPGGA,194058.00,4221.8236441,S,07101.9438734,W,1,04,1.4,6.786,M,-33.057,M,,*49\r\n"),
              1);
    EXPECT_EQ(g_strLatitude, CString("-4221.8236441"));
    EXPECT_EQ(g_strLongitude, CString("-07101.9438734"));
    EXPECT_DOUBLE_EQ(g_dLatNmea, -4221.8236441);
    EXPECT_DOUBLE_EQ(g_dLonNmea, -7101.9438734);
    // LastGga gives decimal degrees, while g_dLatNmea keeps the degrees-and-minutes form. Both
    // carry the south as a minus sign.
    EXPECT_NEAR(processor.LastGga().dLatitude, -(42 + 21.8236441 / 60), 1e-12);
    // Converting the grid position back checks the sign through the projection as well. A
    // tolerance of 1e-8 degrees is about a millimetre on the ground.
    BLH back;
    GridToWgs84Blh(XYH(g_dPosX, g_dPosY, g_dSurfaceH), &back);
    EXPECT_NEAR(back.B / kDeg, -(42 + 21.8236441 / 60), 1e-8);
    EXPECT_NEAR(back.L / kDeg, -(71 + 1.9438734 / 60), 1e-8);
}

// Result 0 marks a GGA that gave no position, and 1 also covers sentences that are passed over,
// such as RMC or another talker. The latitude text may change although the position does not: an
// empty fix clears it, and a sentence without a longitude still leaves 3012.5 there.
TEST_F(LiveStateTest, SentencesWithoutPositionOrDamagedAreNotTaken) {
    // One good fix first, so that the position and height have values a bad sentence could spoil.
    ASSERT_EQ(processor.ProcessGpsSentence(GgaAt(3400000, 500000).c_str()), 1);
    const double x = g_dPosX, y = g_dPosY, height = g_dHeight;
    struct Case {
        const char* line;
        int result;
        const char* latitudeAfter;  // null: unchanged
    } cases[] = {
        {"$GPGGA,,,,,,0,,,,M,,M,,*66\r\n", 0, ""},                                   // no fix
        {"$GPGGA,1,3012.5,N,,,1,08,1.0,5.0,M,1.0,M,,\r\n", 0, "3012.5"},             // no longitude
        {"$GPGGA,1,3012.5,N,11712.0,E,1,08,1.0,5.0,M,1.0,M,,*00\r\n", 0, nullptr},   // wrong checksum
        {"$GPGGA,1,3012.5,N,11712.0,E,1,08,1.0,5.0\r\n", 0, nullptr},                 // cut short
        {"$GPGGA,1,3012.5,X,11712.0,E,1,08,1.0,5.0,M,1.0,M,,\r\n", 0, nullptr},      // no hemisphere
        {"$GPGGA,1,30a2.5,N,11712.0,E,1,08,1.0,5.0,M,1.0,M,,\r\n", 0, nullptr},      // not an angle
        {"$GPGGA,1,3075.5,N,11712.0,E,1,08,1.0,5.0,M,1.0,M,,\r\n", 0, nullptr},      // 75 minutes
        {"$GLGGA,1,3012.5,N,11712.0,E,1,08,1.0,5.0,M,1.0,M,,\r\n", 1, nullptr},      // other talker
        {"$GPRMC,1,A,3012.5,N,11712.0,E,0.1,1.0,010101,,,A\r\n", 1, nullptr},
        {"\x01\x02garbage\xff\r\n", 1, nullptr},
    };
    for (const Case& c : cases) {
        const CString before = g_strLatitude;
        EXPECT_EQ(processor.ProcessGpsSentence(c.line), c.result) << c.line;
        EXPECT_EQ(g_strLatitude, c.latitudeAfter ? CString(c.latitudeAfter) : before) << c.line;
        EXPECT_DOUBLE_EQ(g_dPosX, x) << c.line;
        EXPECT_DOUBLE_EQ(g_dPosY, y) << c.line;
        EXPECT_DOUBLE_EQ(g_dHeight, height) << c.line;
        // Puts the latitude text back so that each case starts from the same state, whatever the
        // one before it wrote.
        g_strLatitude = before;
    }
    // The single point is that of the good fix; no refused or skipped sentence may add to the
    // track.
    EXPECT_EQ(track.points.size(), 1u);
}

// The course is measured from the place where it was last taken, not from the previous fix. Steps
// of 1 m therefore add up, and the third one reaches the 3 m step. In these grids x runs north and
// y runs east, so growing y gives 90 degrees.
TEST_F(LiveStateTest, CourseIsTakenOnceTheBoatHasRunTheCourseStepAndStaysForJumps) {
    g_nHeadingMode = 1;  // the heading is the course
    processor.m_dCourseStep = 3.0;
    const double x0 = 3400000.0, y0 = 500000.0;
    processor.ProcessGpsSentence(GgaAt(x0, y0).c_str());
    EXPECT_NEAR(g_dHeading, 0.0, 1e-9);  // the first fix has no course
    // 1 m steps east: the course comes once three metres are run from where it was last taken.
    for (int i = 1; i <= 2; ++i) processor.ProcessGpsSentence(GgaAt(x0, y0 + i).c_str());
    EXPECT_NEAR(g_dHeading, 0.0, 1e-9);
    processor.ProcessGpsSentence(GgaAt(x0, y0 + 3).c_str());
    EXPECT_NEAR(g_dHeading, 90.0, 0.01);
    processor.ProcessGpsSentence(GgaAt(x0 + 10, y0 + 3).c_str());  // 10 m north
    // Due north comes out as 360 here, not 0.
    EXPECT_NEAR(g_dHeading, 360.0, 0.01);
    // A jump gives no course, but its end becomes the new starting point. The next 10 m east
    // therefore give 90; measured from before the jump they would still look like a jump.
    processor.ProcessGpsSentence(GgaAt(x0 + 10, y0 + 403).c_str());  // a 400 m jump east
    EXPECT_NEAR(g_dHeading, 360.0, 0.01);
    processor.ProcessGpsSentence(GgaAt(x0 + 10, y0 + 413).c_str());  // taken anew from the jump's end
    EXPECT_NEAR(g_dHeading, 90.0, 0.01);  // the angle texts keep 1e-5 arc-seconds (0.3 mm)
    EXPECT_NEAR(g_ReviseParams.dCompass, g_dHeading, 1e-12);

    processor.m_dCourseStep = 500.0;  // out of range: becomes 0.01 at the next fix
    processor.ProcessGpsSentence(GgaAt(x0 + 10.5, y0 + 413).c_str());
    EXPECT_DOUBLE_EQ(processor.m_dCourseStep, 0.01);
    // North may come out just under 360 or just over 0. The remainder brings both close to 0, so
    // 359.95 becomes -0.05.
    EXPECT_NEAR(std::remainder(g_dHeading, 360.0), 0.0, 0.1);  // north
}

// The speed window is measured by the time stamps, so 1, 5 and 10 fixes a second must give the
// same speed. Over 12 s a window of 5 s fills twice, after 5 s and after 10 s, hence two speeds at
// every rate.
TEST_F(LiveStateTest, SpeedIsTheDistanceOverTheTimeOfTheFixesOwnStamps) {
    // The GGA of the fixture at the given time of day.
    auto at = [](double x, double y, const char* time) {
        std::string line = GgaAt(x, y);
        // The new time must have nine characters, like the text it replaces, or the rest of the
        // sentence would shift.
        return line.replace(line.find("120000.00"), 9, time);
    };
    struct Case {
        const char* name;
        int perSecond;            // fixes a second
        double metresPerSecond;   // the boat's speed
        int speedChanges;         // speeds given over 12 s
    } cases[] = {{"1 Hz", 1, 2.0, 2}, {"10 Hz", 10, 4.7, 2}, {"5 Hz", 5, 0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealTimeProcessor p;
        TrackRecorder t;
        p.SetTrack(&t);
        p.m_nSpeedSeconds = 5;
        p.m_nSpeedUnit = 0;
        g_nFixNumber = 1;
        g_dSpeed = -1.0;
        // The track must already hold a point and the fix number must not be 0 for a speed to be
        // given.
        t.points.push_back({0, 0, 0});
        int changes = 0;
        for (int i = 0; i <= 12 * c.perSecond; ++i) {
            // From 23:59:55 on, over midnight.
            const int tenths = i * 10 / c.perSecond, second = 55 + tenths / 10;
            char time[16];
            std::snprintf(time, sizeof time, "%s%02d.%d0", second < 60 ? "2359" : "0000", second % 60, tenths % 10);
            // No real speed is negative, so a value other than -1 after the call shows that this
            // very fix gave a speed.
            g_dSpeed = -1.0;
            p.ProcessGpsSentence(at(3400000.0 + c.metresPerSecond * i / c.perSecond, 500000.0, time).c_str());
            if (g_dSpeed != -1.0) {
                ++changes;
                EXPECT_NEAR(g_dSpeed, c.metresPerSecond, 1e-4) << time;
            }
        }
        EXPECT_EQ(changes, c.speedChanges);
    }
    // At one fix a second the window is five fixes, as it has always been: the distance over 5.
    RealTimeProcessor p;
    p.SetTrack(&track);
    track.points.push_back({0, 0, 0});
    p.m_nSpeedSeconds = 5;
    p.m_nSpeedUnit = 0;
    g_dSpeed = -1.0;
    // Uneven steps, so that the speed of a single interval differs from the mean. Six fixes span
    // five seconds and 9 m, which gives 1.8, while the last interval alone would give 1.75.
    const double run[] = {0.0, 1.0, 3.5, 4.0, 7.25, 9.0};
    for (int i = 0; i < 6; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "1200%02d.00", i);
        p.ProcessGpsSentence(at(3400000.0 + run[i], 500000.0, time).c_str());
    }
    EXPECT_NEAR(g_dSpeed, 9.0 / 5, 1e-4);
    g_nFixNumber = 0;
}

// Mode 0 takes the sensor heading once one has been seen and the course until then. Mode 1 takes
// the course, mode 2 the sensor heading even when the seen flag is 0, and mode 3 the manual
// heading. The correction is added to the chosen heading: 12 + 2.5 = 14.5.
TEST_F(LiveStateTest, HeadingSourcesAndCorrection) {
    struct Case {
        int mode;
        int sensorSeen;
        int corr;
        double expected;
    } cases[] = {{0, 1, 0, 45.0}, {0, 0, 0, 90.0}, {1, 1, 0, 90.0}, {2, 0, 0, 45.0},
                 {3, 1, 0, 12.0}, {3, 1, 1, 14.5}, {7, 1, 1, 33.0}};
    for (const Case& c : cases) {
        // The processor remembers where the course was last taken, so each case needs a new one.
        RealTimeProcessor p;
        g_nHeadingMode = c.mode;
        g_bSensorHeading = c.sensorSeen;
        g_dSensorHeading = 45.0;
        g_dManualHeading = 12.0;
        g_bHeadingCorr = c.corr;
        g_dHeadingCorr = 2.5;
        g_dHeading = 33.0;
        p.ProcessGpsSentence(GgaAt(3400000, 500000).c_str());
        p.ProcessGpsSentence(GgaAt(3400000, 500010).c_str());  // course 90
        if (c.mode == 7) {
            EXPECT_DOUBLE_EQ(g_dHeading, c.expected) << "an unknown mode keeps the heading uncorrected";
        } else {
            EXPECT_NEAR(g_dHeading, c.expected, 0.01) << "mode " << c.mode;
        }
    }
}

// These sentences all carry the same time, so the window fills by the number of fixes. Five fixes
// give nothing; the sixth closes five intervals over 10 m, which is 2 m/s. That is 7.2 km/h in
// unit 1 and about 3.89 knots in units 2 and 3.
TEST_F(LiveStateTest, SpeedOverTheWindowInEachUnit) {
    struct Case {
        int unit;
        double expected;
    } cases[] = {{0, 2.0}, {1, 7.2}, {2, 7.2 / 1.852}, {3, 7.2 / 1.852}};
    for (const Case& c : cases) {
        RealTimeProcessor p;
        TrackRecorder t;
        p.SetTrack(&t);
        p.m_nSpeedSeconds = 5;
        p.m_nSpeedUnit = c.unit;
        g_nFixNumber = 1;
        g_dSpeed = -1.0;
        t.points.push_back({0, 0, 0});  // the track already holds a point
        for (int i = 0; i < 5; ++i) p.ProcessGpsSentence(GgaAt(3400000 + 2.0 * i, 500000).c_str());
        EXPECT_DOUBLE_EQ(g_dSpeed, -1.0) << "no speed before the window is full";
        p.ProcessGpsSentence(GgaAt(3400000 + 10.0, 500000).c_str());
        EXPECT_NEAR(g_dSpeed, c.expected, 1e-4) << "unit " << c.unit;
    }
    // The same run with fix number 0, and with a processor that is given no track, must leave the
    // speed at its marker.
    g_nFixNumber = 0;  // not recording: no speed
    RealTimeProcessor p;
    g_dSpeed = -1.0;
    for (int i = 0; i < 8; ++i) p.ProcessGpsSentence(GgaAt(3400000 + 2.0 * i, 500000).c_str());
    EXPECT_DOUBLE_EQ(g_dSpeed, -1.0);
}

// Checks the order of the position corrections: the fixed shift applies along the grid axes, while
// the antenna offset turns with the heading. Here x is 3400000 + 0.5 - 1 = 3399999.5 and y is
// 500000 - 0.25 + 2 = 500001.75.
TEST_F(LiveStateTest, AntennaOffsetFixedShiftAndAntennaHeight) {
    // A manual heading is known at the first fix. A course would need a second fix before the
    // offset could be turned.
    g_nHeadingMode = 3;
    g_dManualHeading = 90.0;
    g_ReviseParams.dAntennaDx = 1.0;  // starboard
    g_ReviseParams.dAntennaDy = 2.0;  // ahead
    g_ReviseParams.dFixedDx = 0.5;
    g_ReviseParams.dFixedDy = -0.25;
    g_ReviseParams.dAntennaHeight = 1.75;
    // Altitude 20 and separation 5 make a height of 25, from which the antenna height is taken.
    processor.ProcessGpsSentence(GgaAt(3400000, 500000, 20.0, 5.0).c_str());
    // Heading east: the measuring point lies 1 m south and 2 m east of the shifted antenna.
    EXPECT_NEAR(g_dPosX, 3400000 + 0.5 - 1.0, 1e-3);
    EXPECT_NEAR(g_dPosY, 500000 - 0.25 + 2.0, 1e-3);
    EXPECT_NEAR(g_dSurfaceH, 25.0 - 1.75, 1e-3);
}

// With two antennas the grid position is no longer antenna 1 but a point worked out from the
// geometry, here 3 m east of it. g_GpsFix1 still holds antenna 1 itself.
TEST_F(LiveStateTest, DoubleGpsTakesTheTargetPointAndTheBaselineCourse) {
    g_nGpsWork = 3;
    g_DoubleGpsGeometry = {0, 0, 2, 0, 0, 3, -1, 0};
    g_GpsFix2.dX = 3400002.0;  // antenna 2 two metres north of antenna 1
    g_GpsFix2.dY = 500000.0;
    g_TracePoint = {3400010.0, 500010.0};
    // The expected heading of 45 is the direction from this earlier position to g_TracePoint, 10 m
    // north and 10 m east of it. From the new position, 3 m further east, it would be about 35, so
    // the heading must be worked out before the position is replaced.
    g_dPosX = 3400000.0;
    g_dPosY = 500000.0;
    g_nHeadingMode = 2;
    processor.ProcessGpsSentence(GgaAt(3400000, 500000).c_str());
    EXPECT_NEAR(g_dSensorHeading, 45.0, 1e-9);
    EXPECT_NEAR(g_dHeading, 45.0, 1e-9);
    EXPECT_NEAR(g_GpsFix1.dX, 3400000.0, 1e-3);
    // Nine is the satellite count that the fixture writes into every GGA.
    EXPECT_EQ(g_GpsFix1.nSatellites, 9);
    EXPECT_NEAR(g_dPosX, 3400000.0, 1e-3);
    EXPECT_NEAR(g_dPosY, 500003.0, 1e-3);
}

// The same sentence goes through both antenna paths and the results are compared exactly, without
// a tolerance. The two paths must therefore round and shift in the same way; a change to one of
// them alone shows up here.
TEST_F(LiveStateTest, SecondAntennaReadsItsGgaAsTheFirstDoes) {
    g_nGpsWork = 3;
    // A shift other than zero makes the comparison fail if only one of the paths applies it.
    g_ReviseParams.dFixedDx = 0.5;
    g_ReviseParams.dFixedDy = -0.25;
    // A southern and western position, minutes with seven decimals (seconds that round).
    const char* line = "$GPGGA,194058.00,4221.8236441,S,07101.9438734,W,1,04,1.4,6.786,M,-33.057,M,,*49\r\n";
    g_ProjectDatum.m_strL0 = "71:00:00W";
    SetSystem(g_ProjectDatum.GetSystemParameters());
    ASSERT_EQ(processor.ProcessGpsSentence(line), 1);
    EXPECT_TRUE(processor.ProcessSecondGps(line, true));
    EXPECT_EQ(g_GpsFix2.dX, g_GpsFix1.dX);
    EXPECT_EQ(g_GpsFix2.dY, g_GpsFix1.dY);
    EXPECT_EQ(g_GpsFix2.dH, g_GpsFix1.dH);
    EXPECT_EQ(g_GpsFix2.dHeight, g_GpsFix1.dHeight);
    EXPECT_EQ(g_GpsFix2.dLatitude, -4221.8236441);
    EXPECT_EQ(g_GpsFix2.dLongitude, -7101.9438734);
    EXPECT_EQ(g_GpsFix2.nQuality, 1);
    EXPECT_EQ(g_GpsFix2.nSatellites, 4);
    // Not kept unless asked; other sentences pass, a GGA without a position does not.
    g_GpsFix2 = {};
    // The second argument decides whether the fix is stored. With false the sentence is still
    // judged, but g_GpsFix2 stays cleared.
    EXPECT_TRUE(processor.ProcessSecondGps(line, false));
    EXPECT_EQ(g_GpsFix2.dX, 0.0);
    EXPECT_TRUE(processor.ProcessSecondGps("$HEHDT,123.4,T*2B\r\n", true));
    // A GGA without a position gives false even when storing is asked for, and it must not write
    // zeros or old values as a new fix.
    EXPECT_FALSE(processor.ProcessSecondGps("$GPGGA,120000.00,,,,,0,00,,,M,,M,,\r\n", true));
    EXPECT_EQ(g_GpsFix2.dX, 0.0);
}

// Each GSV message has 16 slots, four satellites of four fields, starting at 16 * (message number
// - 1). Message 2 fills 16 to 31, so slot 19 is the last field of its first satellite.
TEST_F(LiveStateTest, SatellitesOfTheFirstThreeGsvMessages) {
    processor.ProcessGpsSentence("$GPGSV,3,2,12,30,23,011,29,20,17,069,20,26,09,293,23,13,07,304,10*7C\r\n");
    EXPECT_EQ(g_strSatInfo[16], CString("30"));
    EXPECT_EQ(g_strSatInfo[19], CString("29"));
    // The last field is followed directly by the checksum, which must be cut off: 10*7C is stored
    // as 10.
    EXPECT_EQ(g_strSatInfo[31], CString("10"));
    EXPECT_EQ(g_strSatInfo[0], CString(""));
    // Message 3 starts at slot 32 and has two satellites, so it ends at slot 39, whose field is
    // empty. Slot 40 stays empty.
    processor.ProcessGpsSentence("$GPGSV,3,3,10,11,12,132,04,08,38,008,*74\r\n");  // a short last message
    EXPECT_EQ(g_strSatInfo[32], CString("11"));
    EXPECT_EQ(g_strSatInfo[39], CString(""));
    EXPECT_EQ(g_strSatInfo[40], CString(""));
    // A fourth message would start at slot 48. None of it may be stored, and its satellite 01
    // would give it away in any slot.
    processor.ProcessGpsSentence("$GPGSV,4,4,14,01,02,003,04*48\r\n");
    for (const CString& s : g_strSatInfo) EXPECT_NE(s, CString("01"));
}

// The heading may stand behind fields that are not numbers, as in the record with a and b before
// 87.5. A sentence with an empty heading or a wrong checksum sets nothing, and neither does a GGA,
// although it is full of numbers.
TEST_F(LiveStateTest, OnlyHeadingSentencesSetTheSensorHeading) {
    struct Case {
        const char* record;
        bool sets;
        double heading;
    } cases[] = {
        {"$HEHDT,123.4,T\r\n", true, 123.4},
        {"$GPHDT,274.07,T*03\r\n", true, 274.07},
        {"$HCHDG,98.5,,,2.1,W\r\n", true, 98.5},
        {"$PXXX,a,b,87.5\r\n", true, 87.5},
        {"$C,12.25,x\r\n", true, 12.25},
        {"$GPGGA,030719.000,3747.0873,S,17518.8938,E,1\r\n", false, 0},  // not a heading
        {"$GPHDT,,T*1B\r\n", false, 0},                                    // empty heading
        {"$GPHDT,274.07,T*04\r\n", false, 0},                              // wrong checksum
        {"12.5", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        g_bSensorHeading = 0;
        // The marker -1 shows that a refused record leaves both the sensor heading and the compass
        // value alone.
        g_dSensorHeading = -1.0;
        g_ReviseParams.dCompass = -1.0;
        processor.ProcessHeadingSentence(c.record);
        // The raw line is kept for every record, including those that give no heading.
        EXPECT_EQ(g_strLastPoseLine, CString(c.record));
        EXPECT_EQ(g_bSensorHeading, c.sets ? 1 : 0) << c.record;
        EXPECT_DOUBLE_EQ(g_dSensorHeading, c.sets ? c.heading : -1.0) << c.record;
        EXPECT_DOUBLE_EQ(g_ReviseParams.dCompass, c.sets ? c.heading : -1.0) << c.record;
    }
}

TEST_F(LiveStateTest, SounderRecordsByLayout) {
    SoundParam builtIn;
    builtIn.nEnable = 0;
    builtIn.nTail = 13;
    builtIn.nBegin = builtIn.nEnd = 0;
    SoundParam user;
    user.nEnable = 1;
    user.strHead = "$SD";
    user.nTail = 13;
    // With begin 1 and end 5 the number is the five characters after the comma that follows the
    // header: 01234 times 0.01 is 12.34. The record $SD,0 is too short for that and is not even
    // kept as the last line.
    user.nBegin = 1;
    user.nEnd = 5;
    user.dMult = 0.01;
    // With this format the DA records set the depth and the DB records the low depth, each leaving
    // the other value as it was. DC sets neither.
    SoundParam dual = user;
    dual.strName = "Tarvel-W61";
    dual.strHead = "";
    dual.nBegin = 0;
    dual.nEnd = 0;
    struct Case {
        const SoundParam* format;
        const char* record;
        double depth;     // after, with the depth at 1.0 and the low depth at 2.0 before
        double low;
        bool stored;      // kept as the last sounder line
    } cases[] = {
        {&builtIn, "DA  12.340\r", 12.84, 2.0, true},
        {&builtIn, "et12345xyz", 123.95, 2.0, true},
        {&builtIn, "DT 001234\r\n", 12.84, 2.0, true},     // the echo-sounder program's telegrams
        {&builtIn, " et  01234\r\n", 12.84, 2.0, true},
        {&builtIn, "DT 0012x4\r\n", 1.0, 2.0, true},
        {&builtIn, "DA  abc\r", 1.0, 2.0, true},            // no number: the depth stays
        {&builtIn, "XX 12.5\r", 1.0, 2.0, true},
        {&user, "$SD,01234,X\r", 12.34, 2.0, true},
        {&user, "$XD,01234,X\r", 1.0, 2.0, true},
        {&user, "$SD,0", 1.0, 2.0, false},                  // shorter than header + begin + length
        {&user, "$SD,ab,cd,X\r", 1.0, 2.0, true},
        {&dual, "DA  12.340\r", 12.34, 2.0, true},
        {&dual, "DB   3.500\r", 1.0, 3.5, true},
        {&dual, "DC   3.500\r", 1.0, 2.0, true},
    };
    for (const Case& c : cases) {
        g_SoundParam = *c.format;
        // All values are set again for each case, since a record that is refused must leave
        // exactly these behind.
        g_ReviseParams.dDepthDatum = 0.5;
        g_dDepth = 1.0;
        g_dDepthLow = 2.0;
        g_strLastSounderLine = "before";
        processor.ProcessSounderRecord(c.record);
        EXPECT_NEAR(g_dDepth, c.depth, 1e-9) << c.record;
        EXPECT_NEAR(g_dDepthLow, c.low, 1e-9) << c.record;
        EXPECT_EQ(g_strLastSounderLine, CString(c.stored ? c.record : "before")) << c.record;
    }
}

// Sends the telegram in character by character, as it would come from a port. AddChar returns true
// when a record is complete, and only then is RecordText passed on. Both formats must read 004321
// as 43.21.
TEST_F(LiveStateTest, DepthTelegramsThroughTheSounderAssembler) {
    // With the built-in layouts and with a user format that describes the telegram.
    SoundParam user;
    user.nEnable = 1;
    user.strHead = "DT";
    user.nTail = 13;
    user.nBegin = 1;
    user.nEnd = 6;
    user.dMult = 0.01;
    SoundParam builtIn;
    builtIn.nEnable = 0;
    builtIn.nTail = 0;
    builtIn.nBegin = builtIn.nEnd = 0;
    for (const SoundParam* format : {&user, &builtIn}) {
        g_SoundParam = *format;
        g_dDepth = 0.0;
        // A new assembler for each format, so that characters left over from the first telegram
        // cannot reach the second.
        CSoundFormat assembler;
        for (char c : std::string("DT 004321\r\n"))
            if (assembler.AddChar(c, 64)) processor.ProcessSounderRecord(assembler.RecordText());
        EXPECT_NEAR(g_dDepth, 43.21, 1e-9) << "format enabled " << format->nEnable;
    }
}

TEST_F(LiveStateTest, GarbageOnTheAttitudeAndSounderPortsGivesNoFalseValues) {
    g_SoundParam.nEnable = 0;  // built-in layouts
    g_SoundParam.nTail = 13;
    g_SoundParam.nBegin = g_SoundParam.nEnd = 0;
    // The fixed seed gives the same noise in every run, so a failing round can be repeated.
    std::mt19937 random(4);
    // Both assemblers live through all rounds, so whatever the noise leaves in them also meets the
    // next good line.
    CPoseFormat pose;
    CSoundFormat sound;
    int headingsTaken = 0, depthsTaken = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        std::string garbage;
        const size_t n = random() % 200;
        for (size_t i = 0; i < n; ++i) garbage += static_cast<char>(random() & 0xFF);
        // Every round has its own heading and depth. An old value can therefore not pass for the
        // new one: round 37 sends 137.0 degrees and 1.37 m.
        const double heading = 100.0 + round, depth = 1.0 + round / 100.0;
        char headingLine[64], telegram[64];
        std::snprintf(headingLine, sizeof headingLine, "$HEHDT,%.1f,T\r\n", heading);
        // Rounding comes before the conversion to int, because a product such as depth * 100 may
        // lie just below the whole number and would lose a centimetre. The digits are padded to
        // six, so 1.37 m is sent as 000137.
        std::snprintf(telegram, sizeof telegram, "DT %.6d\r\n", static_cast<int>(std::lround(depth * 100)));

        const double headingBefore = g_dSensorHeading, depthBefore = g_dDepth;
        // The line feed after the noise ends whatever line the noise has begun, so that the good
        // line can start on its own.
        for (char c : garbage + "\n" + headingLine)
            if (pose.AddChar(c)) processor.ProcessHeadingSentence(pose.RecordText());
        for (char c : garbage + "\n" + telegram)
            if (sound.AddChar(c, 64)) processor.ProcessSounderRecord(sound.RecordText());
        // A record is either taken whole or lost; nothing else ever becomes the value.
        if (g_dSensorHeading == heading) ++headingsTaken;
        else EXPECT_EQ(g_dSensorHeading, headingBefore) << round;
        if (std::fabs(g_dDepth - depth) < 1e-9) ++depthsTaken;
        else EXPECT_EQ(g_dDepth, depthBefore) << round;
    }
    // A stray 0x02 in the noise opens a frame that may hold the line after it: that line is lost,
    // never taken wrong.
    EXPECT_GT(headingsTaken, rounds / 2);
    EXPECT_GT(depthsTaken, rounds * 8 / 10);
}

// The second longitude, 11659.99999999, has 59.9999994 seconds, which round to 60.00000 and must
// carry to 117 degrees exactly. Its latitude rounds to 59.99999 and must not carry. Other cases
// lie near the equator, the pole and the date line.
TEST_F(LiveStateTest, GridPositionIsTheOneOfTheAngleTextsThroughTheFullDatumPath) {
    // The position as the angle texts and the full WGS-84 to grid conversion give it, within
    // 0.01 mm: seconds rounded to five decimals (carried at 60), with and without a datum shift.
    struct Case { const char* lat; char ns; const char* lon; char ew; } cases[] = {
        {"3012.3456", 'N', "11712.0000", 'E'},      {"3959.9999999", 'N', "11659.99999999", 'E'},
        {"0000.0000083", 'N', "11700.0000083", 'E'}, {"3747.0873", 'S', "17518.8938", 'W'},
        {"4807.038", 'N', "01131.000", 'E'},         {"8959.9999", 'S', "17959.9999999", 'E'},
        {"2233.12345678", 'N', "11401.98765432", 'E'}, {"3015.00000250", 'N', "11715.00000250", 'E'}};
    for (int shift = 0; shift < 2; ++shift) {
        // The second pass switches on a datum transformation with a shift, a rotation and a scale,
        // so a shortcut that holds only without a datum shift would be found.
        g_nDatumTransType = shift ? 2 : 0;
        g_ProjectDatum.m_dDx = shift ? -120.5 : 0.0;
        g_ProjectDatum.m_dEz = shift ? 1.2e-5 : 0.0;
        g_ProjectDatum.m_dK = shift ? 3e-6 : 0.0;
        for (const Case& c : cases) {
            char line[160];
            std::snprintf(line, sizeof line, "$GPGGA,120000.00,%s,%c,%s,%c,1,09,0.9,10.000,M,2.000,M,,\r\n", c.lat, c.ns,
                          c.lon, c.ew);
            ASSERT_EQ(processor.ProcessGpsSentence(line), 1) << line;
            LATITUDE b;
            LONGITUDE l;
            // The expected angle goes through the degree, minute and second text, with the
            // hemisphere added as a letter. That repeats the rounding of the seconds, which a
            // direct conversion from the number would miss.
            b.dGet(B_L::NmeaToDms(c.lat) + (c.ns == 'S' ? "S" : ""));
            l.dGet(LONGITUDE::NmeaToDms(c.lon) + (c.ew == 'W' ? "W" : ""));
            XYH expected;
            // The height 12.0 is the altitude 10 plus the separation 2 of the sentence.
            Wgs84ToGrid(BLH(b, l, 12.0), &expected);
            EXPECT_NEAR(g_dPosX, expected.x, 1e-5) << line << " shift " << shift;
            EXPECT_NEAR(g_dPosY, expected.y, 1e-5) << line << " shift " << shift;
            EXPECT_NEAR(g_dSurfaceH, expected.h, 1e-5) << line << " shift " << shift;
        }
    }
}

// The in-place readers must agree with the C library to the last bit, odd texts included.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it checks the rounding of long
// digit strings.
TEST(NmeaFields, NumbersInPlaceReadAsTheLibraryReadsTheirText) {
    const char* texts[] = {"", "0", "-0", "+3", "-", "+", ".", "1.", ".5", "12.5", "3016.123456", "12009.654321",
                           "0.1", "0.3", "2.675", "1e5", "1E-2", " 5", "5 ", " 7.25 ", "0x1A", "inf", "nan", "12a",
                           "1..2", "007", "123456789012345", "1234567890123456", "9007199254740993",
                           "0.1234567890123456789012", "0.12345678901234567890123", "00000000000000000012.5",
                           "999999999", "9999999999", "-2147483648", "2147483648", "-12.000", "4807.038"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string_view view(text);
        const double expected = std::atof(text);
        const double got = NmeaAtof(view);
        // NaN is not equal to itself, so the text nan needs its own comparison. The sign is
        // checked separately below because -0 equals 0.
        EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)));
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
        EXPECT_EQ(NmeaAtoi(view), std::atoi(text));
        // Both start at the same marker, so the outputs can be compared even when the text is
        // refused.
        double a = -1.0, b = -1.0;
        EXPECT_EQ(ParseNmeaNumber(view, a), ParseNmeaNumber(CString(text), b));
        EXPECT_EQ(a, b);
        // Inside a longer text the view ends the field.
        const std::string longer = std::string(text) + "9,";
        EXPECT_EQ(NmeaAtoi(std::string_view(longer).substr(0, view.size())), std::atoi(text));
    }
}
