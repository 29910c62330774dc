// Every recorded row is one moment's truth, tried where the user works: the program in a sandbox,
// its receiver (COM5) and sounder (COM6) on pseudo-terminals written a few bytes at a time, a
// project made through the wizard near the receiver, the work modes chosen through the menu and
// lines recorded through F1 and F3. The boat's run is made from a real capture of a fix a second
// (MovingCapture.h). The ages of the live values count on a clock the tests move, so that a
// silence of seconds takes no seconds.
#include "MovingCapture.h"
#include "ProgramSandbox.h"

#include "AngleText.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DepthConversion.h"
#include "DepthSampling.h"
#include "LiveFreshness.h"
#include "LiveSurvey.h"
#include "MainFrm.h"
#include "PlaneGeometry.h"
#include "Pline.h"
#include "ProjectCoordinates.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "ScatterFile.h"
#include "SurveyModes.h"
#include "TaskFramePage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ViewLeft.h"
#include "resource.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::Pump;
using platform::test::PumpUntil;
using platform::test::QueueDialogScript;

// A device's pseudo-terminal, written a few bytes at a time with the program running between.
class DeviceLine {
public:
    DeviceLine() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) m_slave = ::ptsname(m_master);
    }
    ~DeviceLine() {
        if (m_master >= 0) ::close(m_master);
    }
    const std::string& Slave() const { return m_slave; }
    bool Send(const std::string& bytes, size_t piece) {
        size_t at = 0;
        int stalled = 0;
        while (at < bytes.size() && stalled < 2000) {
            const ssize_t n = ::write(m_master, bytes.data() + at, std::min(piece, bytes.size() - at));
            if (n > 0) {
                at += static_cast<size_t>(n);
                stalled = 0;
                Pump();
            } else if (n < 0 && errno == EAGAIN) {
                ++stalled;
                Pump(1);
            } else {
                break;
            }
        }
        return at == bytes.size();
    }

private:
    int m_master = -1;
    std::string m_slave;
};

double KnotsOfMetresPerSecond(double v) { return v * 3.6 / 1.852; }

// The smallest difference of two directions in degrees.
double AngleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

class RowTruthTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    DeviceLine m_gps, m_sounder;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;
    long long m_now = 100000;  // the live values' clock, ms

    // The program with the receiver on COM5 and a sounder on COM6, speeds in knots and the record
    // settings given; a project of WGS-84 and UTM about the receiver's meridian; measurement mode.
    void Start(const std::string& recordSettings, bool english = false) {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        g_nFixQuality = 0;
        g_strLastGpsLine = g_strLastSounderLine = "";
        g_bSensorHeading = 0;
        g_dSensorHeading = g_dHeading = g_dSpeed = g_dDepth = 0.0;
        g_nFixNumber = 0;
        g_LiveFresh.Reset();
        SetLiveClock([this] { return m_now; });
        ASSERT_FALSE(m_gps.Slave().empty());
        testing_support::WriteBytes(
            m_program + "Quorvane.ini",
            std::string("[MainApp]\r\nLanguage=") + (english ? "1" : "0") +
                "\r\n[Global Setting]\r\nStart=0\r\nVUnits=3\r\n[Day Tips]\r\nStartup=0\r\n"
                "[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=9600\r\nSND=COM6\r\nSND_B=9600\r\nSTATUS=3\r\n"
                "[DatFmt Setting]\r\nDevTail=13\r\n[Record Setting]\r\n" +
                recordSettings);
        testing_support::WriteBytes(m_program + "Platform.ini", "[Serial Devices]\r\nCOM5=" + m_gps.Slave() +
                                                                     "\r\nCOM6=" + m_sounder.Slave() + "\r\n");
        shell_test::StartProgramWithEllipsoids(m_program, m_frame, m_view);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_view, nullptr);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->SetActiveWindow();
        QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "truth");
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
            sheet->SetActivePage(1);
            d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 0);
            sheet->SetActivePage(2);
            d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 2);
            d.Click(CTaskProjPage::IDC_PROJ_L0);
            d.Type(CTaskProjPage::IDC_PROJ_L0, "175");
            d.Click(CTaskProjPage::IDC_PROJ_SCALE);
            d.Ok();
        });
        ASSERT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_NEW));
        ASSERT_TRUE(m_frame->m_bProjectOpen);
        ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
        m_view->SetFocus();
        Pump();
    }

    void TearDown() override {
        if (m_view) m_view->m_live.OnStopRecord();
        g_nRecType = 0;
        g_nWorkMode = 0;
        g_nSpeedUnit = 1;
        g_strTimeStamp = g_strLineName = "";
        g_dLatNmea = g_dLonNmea = 0.0;
        g_strLatitude = g_strLongitude = "";
        g_LiveFresh.Reset();
        SetLiveClock(nullptr);
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }

    CBrelmontDoc* Doc() const { return m_view->GetDocument(); }

    // A receiver sentence a few bytes at a time, until the view has read it.
    void Receive(const std::string& sentence, size_t piece = 7) {
        g_strLastGpsLine = "";  // the same sentence twice is waited for twice
        ASSERT_TRUE(m_gps.Send(sentence, piece));
        const std::string body = sentence.substr(0, sentence.size() - 2);
        ASSERT_TRUE(PumpUntil([&] { return std::string(g_strLastGpsLine).rfind(body, 0) == 0; }, 3000)) << body;
    }

    // A depth telegram of the sounder on its port, until the view has read it.
    void Sound(int centimetres) {
        char telegram[32];
        std::snprintf(telegram, sizeof telegram, "DT %.6d\r", centimetres);
        g_strLastSounderLine = "";  // the same depth again is waited for, not taken as read
        ASSERT_TRUE(m_sounder.Send(telegram, 3));
        const std::string body(telegram, 9);
        ASSERT_TRUE(PumpUntil([&] { return std::string(g_strLastSounderLine).rfind(body, 0) == 0; }, 3000)) << body;
    }

    // F1 with the line-name dialog answered by OK.
    void StartLineWithF1(const char* name) {
        auto asked = std::make_shared<bool>(false);
        const std::string text = name;
        QueueDialogScript([asked, text](DialogDriver& d) {
            *asked = d.Has(IDC_SURY_NAME);
            d.SetText(IDC_SURY_NAME, text.c_str());
            d.Ok();
        });
        m_view->SetFocus();
        platform::test::KeyPress(VK_F1);
        ASSERT_TRUE(*asked) << "F1 opened no line-name dialog";
        ASSERT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kRecording);
    }

    CPline* Track(const char* name) const {
        for (INT_PTR i = 0; i < Doc()->m_arrPline.GetSize(); ++i)
            if (Doc()->m_arrPline[i]->m_strName == name) return Doc()->m_arrPline[i];
        return nullptr;
    }

    // The red of the depth figure in the information bar, as it is painted.
    int RedDepthPixels() {
        m_frame->m_wndViewLeft.Invalidate(FALSE);
        Pump(150);
        const platform::Image bar = platform::test::CaptureWindow(&m_frame->m_wndViewLeft);
        return bar.CountColor(RGB(255, 0, 0), CRect(77, 334, 175, 352));
    }
};

// ------------------------------------------------------------------ speed and course

class ReceiverRateTest : public RowTruthTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReceiverRateTest, SpeedAndCourseFollowTheBoatAtTheReceiversRate) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    const int rate = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start("Rec Type=2\r\n"));
    shell_test::MovingCapture capture(testdata_path);
    ASSERT_FALSE(capture.Empty());
    const std::vector<shell_test::MovingSentence> run = capture.Run(60, rate);
    // The speed is taken while a line is on.
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("V1"));
    ASSERT_EQ(g_nSpeedUnit, 3);

    std::vector<std::pair<double, double>> fixes;  // grid positions after each GGA
    int rmcChecked = 0, speeds = 0;
    double lastSpeed = g_dSpeed;
    for (const shell_test::MovingSentence& s : run) {
        ASSERT_NO_FATAL_FAILURE(Receive(s.text));
        if (s.position) {
            fixes.emplace_back(g_dPosX, g_dPosY);
            const size_t i = fixes.size() - 1;
            if (rate == 1 && i >= 1) {
                // At a fix a second the values are those the program has always given: the course
                // between consecutive fixes (more than three metres apart), the speed as the run
                // over five fixes divided by five.
                EXPECT_NEAR(g_dHeading, Azimuth(fixes[i - 1].first, fixes[i - 1].second, fixes[i].first, fixes[i].second),
                            1e-9)
                    << s.text;
                if (g_dSpeed != lastSpeed) {
                    ++speeds;
                    ASSERT_GE(i, 5u);
                    const double run5 = Distance(fixes[i - 5].first, fixes[i - 5].second, fixes[i].first, fixes[i].second);
                    EXPECT_DOUBLE_EQ(g_dSpeed, KnotsOfMetresPerSecond(run5 / 5)) << s.text;
                }
            } else if (g_dSpeed != lastSpeed) {
                ++speeds;
            }
            lastSpeed = g_dSpeed;
        }
        // Once the first speed window is behind the boat: the receiver's own speed and course.
        if (s.rmc && s.seconds >= 8.0) {
            ++rmcChecked;
            EXPECT_NEAR(g_dSpeed, s.knots, 0.1) << s.text;
            EXPECT_LE(AngleBetween(g_dHeading, s.course), 3.0) << g_dHeading << " for " << s.text;
        }
    }
    EXPECT_GT(rmcChecked, rate == 1 ? 50 : 500);
    EXPECT_GE(speeds, 4);
    platform::test::KeyPress(VK_F3);
}

INSTANTIATE_TEST_SUITE_P(Rates, ReceiverRateTest, ::testing::Values(1, 10),
                         [](const auto& info) { return info.param == 1 ? "OneFixASecond" : "TenFixesASecond"; });

// ------------------------------------------------------------------ depths of their moment

class DepthAgeTest : public RowTruthTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DepthAgeTest, ASilentSounderLeavesRowsMarkedAndTheBarSaysLostUntilItsDepthsReturn) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    const bool english = GetParam();
    // Every receiver sentence records a row.
    ASSERT_NO_FATAL_FAILURE(Start("Rec Type=0\r\nRec Time=0\r\n", english));
    EXPECT_STREQ(CViewLeft::LostText(), english ? "Lost" : "丢失");
    shell_test::MovingCapture capture(testdata_path);
    const std::vector<shell_test::MovingSentence> run = capture.Run(24, 1);
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("D1"));

    // Five telegrams a second, each depth the sounder's own clock in seconds, so that a row shows
    // when its depth was measured; silent from the 6th to the 14th second.
    struct Row {
        long long at;        // the clock when the row was recorded
        long long measured;  // when the last depth was
    };
    std::vector<Row> rows;
    long long measured = -1;
    bool lostSeen = false, backSeen = false;
    for (const shell_test::MovingSentence& s : run) {
        if (s.position) {
            const int second = static_cast<int>(s.seconds);
            const bool silent = second >= 6 && second < 14;
            for (int k = 0; k < 5; ++k) {
                m_now += 200;
                if (silent) continue;
                ASSERT_NO_FATAL_FAILURE(Sound(static_cast<int>(m_now / 10)));
                measured = m_now;
            }
            if (second == 11) {
                // Four seconds without a depth: the bar shows none.
                EXPECT_TRUE(CViewLeft::RowLost(CViewLeft::kDepthRow));
                EXPECT_EQ(RedDepthPixels(), 0);
                lostSeen = true;
            } else if (second == 15) {
                EXPECT_FALSE(CViewLeft::RowLost(CViewLeft::kDepthRow));
                EXPECT_GT(RedDepthPixels(), 20);
                backSeen = true;
            }
        }
        ASSERT_NO_FATAL_FAILURE(Receive(s.text));
        rows.push_back({m_now, measured});
    }
    EXPECT_TRUE(lostSeen && backSeen);

    // Each row holds a depth measured within the limit (two seconds) before it, or says it has none.
    platform::test::KeyPress(VK_F3);
    const std::string path(Doc()->m_strRecFileHigh);
    std::vector<DepthRecord> records;
    ASSERT_TRUE(ReadDepthRecords(path.c_str(), records));
    ASSERT_EQ(records.size(), rows.size());
    int sounded = 0, marked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool current = rows[i].measured >= 0 && rows[i].at - rows[i].measured <= kLiveCurrentFloorMs;
        EXPECT_STREQ(records[i].error, current ? "0" : "U") << "row " << i + 1;
        if (current) {
            ++sounded;
            EXPECT_NEAR(std::atof(records[i].depth) * 1000, static_cast<double>(rows[i].measured), 10.0) << "row " << i + 1;
        } else {
            ++marked;
        }
    }
    EXPECT_GT(sounded, 40);
    EXPECT_GT(marked, 15);

    // The office tools take the sounded rows only: the scatter (and the sections drawn from it),
    // the samples and the conversion, each counting what it left out.
    const std::string scatter = m_dir.file("truth.xyz");
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(scatter.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        int unsounded = 0;
        EXPECT_EQ(AppendDepthRecords(out, path.c_str(), 0, {}, &unsounded), sounded);
        EXPECT_EQ(unsounded, marked);
    }
    std::vector<ScatterPoint> points;
    EXPECT_TRUE(ReadScatterPoints(scatter.c_str(), points, {}).opened);
    EXPECT_EQ(points.size(), static_cast<size_t>(sounded));
    std::vector<DepthTrackPoint> track = BuildTrackPoints(records);
    ASSERT_TRUE(SelectSamples(track, 1.0));
    for (size_t i = 0; i < track.size(); ++i)
        if (track[i].sampled) {
            EXPECT_STREQ(records[i].error, "0") << "sample of row " << i + 1;
        }
    const postfile::FileOutcome samples = WriteSampleRecords(m_dir.file("truth.zsm").c_str(), records, track);
    EXPECT_GT(samples.lines, 10);
    EXPECT_EQ(samples.unsounded, marked);
    const postfile::FileOutcome converted =
        ConvertDepthFile(path.c_str(), m_dir.file("truth.txt").c_str(), kDepthInputRecord, 4, 0);
    EXPECT_EQ(converted.lines, sounded);
    EXPECT_EQ(converted.unsounded, marked);
}

TEST_P(DepthAgeTest, EveryValueOfTheBarOlderThanItsLimitIsShownLostAndComesBackByItself) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    ASSERT_NO_FATAL_FAILURE(Start("Rec Type=2\r\n", GetParam()));
    shell_test::MovingCapture capture(testdata_path);
    const std::vector<shell_test::MovingSentence> run = capture.Run(16, 1);
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("B1"));
    const int position[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17};
    auto lost = [](std::initializer_list<int> rows) {
        std::string which;
        for (int row : rows)
            if (CViewLeft::RowLost(row)) which += std::to_string(row) + " ";
        return which;
    };
    size_t at = 0;
    // A second of the run: its sentences, with a telegram before each.
    auto second = [&] {
        m_now += 1000;
        Sound(1234);
        for (bool first = true; at < run.size() && (first || !run[at].position); first = false) Receive(run[at++].text);
    };
    for (int k = 0; k < 8; ++k) ASSERT_NO_FATAL_FAILURE(second());
    for (int row : position) EXPECT_FALSE(CViewLeft::RowLost(row)) << row;
    EXPECT_EQ(lost({14, 15, CViewLeft::kDepthRow}), "");
    const CString shown = CViewLeft::LostText();

    // Receiver and sounder fall silent: within their limits (three of their intervals of a second)
    // nothing changes; past them every measured value is lost, the date and time still run.
    m_now += 2000;
    EXPECT_EQ(lost({3, 11, 14, 15, CViewLeft::kDepthRow}), "");
    m_now += 1500;
    for (int row : position) EXPECT_TRUE(CViewLeft::RowLost(row)) << row;
    EXPECT_EQ(lost({12, 13, 14, 15, CViewLeft::kDepthRow}), "14 15 18 ");
    EXPECT_EQ(RedDepthPixels(), 0);

    // Both come back: so do their values, without anything else done.
    ASSERT_NO_FATAL_FAILURE(second());
    EXPECT_EQ(lost({3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, CViewLeft::kDepthRow}), "");
    EXPECT_GT(RedDepthPixels(), 20);
    EXPECT_FALSE(shown.IsEmpty());
    platform::test::KeyPress(VK_F3);
}

INSTANTIATE_TEST_SUITE_P(Languages, DepthAgeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

// ------------------------------------------------------------------ leaving demo mode mid-line

TEST_F(RowTruthTest, LeavingDemoModeMidLineRecordsNoFixBeforeTheReceiversNextPosition) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    ASSERT_NO_FATAL_FAILURE(Start("Rec Type=0\r\nRec Time=0\r\n"));
    shell_test::MovingCapture capture(testdata_path);
    // A real fix or two before the demo.
    for (const shell_test::MovingSentence& s : capture.Run(3, 1)) ASSERT_NO_FATAL_FAILURE(Receive(s.text));
    ASSERT_NO_FATAL_FAILURE(Sound(602));

    // Demo mode, a line started in it, measurement mode while it records.
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeDemo));
    Pump(300);
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("M1"));
    ASSERT_TRUE(PumpUntil([&] { return g_nFixNumber > 6; }, 5000)) << "the demo records no fixes";
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    const int demoRows = g_nFixNumber - 1;

    // The receiver's sentences of each second with the position last: several records come before
    // the first position after the switch.
    // The run's positions by their "B L" as fix lines hold them, with their grid in full.
    std::map<std::string, XYH> positions;
    int fromFirstPosition = 0;
    for (const shell_test::MovingSentence& s : capture.Run(5, 1, 20, true)) {
        ASSERT_NO_FATAL_FAILURE(Receive(s.text));
        if (s.position) {
            auto radians = [](const std::string& nmea) {
                const double v = std::atof(nmea.c_str()), a = std::fabs(v), d = std::trunc(a / 100);
                return (v < 0 ? -1 : 1) * (d + (a - 100 * d) / 60) * M_PI / 180;
            };
            XYH grid;
            Wgs84ToGrid(BLH(radians(s.latitude), radians(s.longitude), 0.0), &grid);
            positions[std::string(NmeaToCentiSeconds(s.latitude.c_str())) + " " +
                      NmeaToCentiSeconds(s.longitude.c_str()).GetString()] = grid;
        }
        if (s.position || fromFirstPosition > 0) ++fromFirstPosition;
    }
    platform::test::KeyPress(VK_F3);

    std::vector<DepthRecord> records;
    ASSERT_TRUE(ReadDepthRecords(Doc()->m_strRecFileHigh, records));
    const CPline* track = Track("M1");
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->GetVertexCount(), static_cast<int>(records.size()));
    ASSERT_EQ(records.size(), static_cast<size_t>(demoRows + fromFirstPosition))
        << "a fix was recorded before the receiver's first position after the demo";
    for (size_t i = 0; i < records.size(); ++i) {
        const DepthRecord& r = records[i];
        const bool demo = i < static_cast<size_t>(demoRows);
        SCOPED_TRACE("row " + std::to_string(i + 1));
        // A demo row holds the simulated boat's position and is marked; a later one a position of
        // the receiver, and no depth of the demo or of before it.
        EXPECT_STREQ(r.error, demo ? "V" : "U");
        // Its vertex lies at its own position: as the fix line holds it (to a hundredth of an
        // arc-second, some 0.3 m), and a receiver's exactly.
        XYH grid;
        GetRecordPosition(r.latitude, r.longitude, r.height, &grid);
        EXPECT_LT(std::hypot(track->m_arrVertex[i].x - grid.x, track->m_arrVertex[i].y - grid.y), 0.25);
        if (demo) continue;
        const auto position = positions.find(std::string(r.latitude) + " " + r.longitude.GetString());
        ASSERT_NE(position, positions.end()) << r.latitude.GetString() << " " << r.longitude.GetString();
        EXPECT_NEAR(track->m_arrVertex[i].x, position->second.x, 0.002);
        EXPECT_NEAR(track->m_arrVertex[i].y, position->second.y, 0.002);
    }
}

}  // namespace
