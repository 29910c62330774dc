// A survey day in the running program, entered where the user enters: the receiver, sounder and
// attitude ports on pseudo-terminals fed with real captures (a few bytes per write as well as in
// blocks), the work modes and settings chosen through the menus and pages, recording through F1,
// Space and F3, clicks in the chart through the toolkit, and the chart exported as DXF.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "ChartCommands.h"
#include "AngleText.h"
#include "DepthSampling.h"
#include "LiveSurvey.h"
#include "MainFrm.h"
#include "Pline.h"
#include "RecordSet.h"
#include "RealTimeState.h"
#include "SurveyModes.h"
#include "TaskNewPage.h"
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
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::Pump;
using platform::test::PumpUntil;
using platform::test::QueueDialogScript;

constexpr UINT kIdOtherSettings = ID_SET_OTHER_CMD;

// A pseudo-terminal whose master side the test writes as a device would, without ever blocking.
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
    // Writes the bytes in pieces of `piece`, the program running between them; a device line that
    // takes nothing for two seconds ends the writing. The bytes taken.
    size_t Send(const std::string& bytes, size_t piece) {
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
        return at;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

// A GGA sentence with a fix at the time, latitude and longitude given as NMEA texts.
std::string Gga(const char* time, const char* latitude, const char* longitude) {
    return WithChecksum(std::string("$GPGGA,") + time + "," + latitude + ",N," + longitude +
                        ",W,1,08,0.9,12.0,M,-33.0,M,,");
}

// The GGA of fix k of a boat running east at half a metre a fix from 42°21'N 71°02'W.
std::string EastwardGga(int k) {
    char time[16], longitude[24];
    std::snprintf(time, sizeof time, "1200%02d.00", k % 60);
    // A minute of longitude is 1852 m x cos 42.35° there.
    std::snprintf(longitude, sizeof longitude, "%011.6f", 7102.0 - 0.5 * k / (1852.0 * std::cos(42.35 * M_PI / 180)));
    return Gga(time, "4221.000000", longitude);
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(testing_support::ReadBytes(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// The vertex counts of the POLYLINE entities of a DXF file, and its LINE entities as two.
std::vector<int> DxfLineVertices(const std::string& path) {
    std::vector<int> out;
    const std::vector<std::string> lines = Lines(path);
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (std::atoi(lines[i].c_str()) != 0) continue;
        if (lines[i + 1] == "POLYLINE") out.push_back(0);
        else if (lines[i + 1] == "VERTEX" && !out.empty()) ++out.back();
        else if (lines[i + 1] == "LINE") out.push_back(2);
    }
    return out;
}

// The program in a sandbox: the receiver on COM5, the sounder on COM6, the attitude sensor on
// COM7 and the data output on COM8, each on a pseudo-terminal; recording with the Space key; a
// new project made through the wizard.
class SurveyDayTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    DeviceLine m_gps, m_sounder, m_pose, m_output;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;

    virtual bool English() const { return false; }

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        g_nFixQuality = 0;
        g_strLastGpsLine = g_strLastSounderLine = g_strLastPoseLine = "";
        g_bSensorHeading = 0;
        g_dSensorHeading = g_dHeading = g_dSpeed = 0.0;
        g_nFixNumber = 0;
        ASSERT_FALSE(m_gps.Slave().empty());
        testing_support::WriteBytes(
            m_program + "Quorvane.ini",
            std::string("[MainApp]\r\nLanguage=") + (English() ? "1" : "0") +
                "\r\n[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n"
                "[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\nSND=COM6\r\nSND_B=9600\r\nPOS=COM7\r\nPOS_B=9600\r\n"
                "OUTPUT=COM8\r\nOUTPUT_B=9600\r\nSTATUS=15\r\n[DatFmt Setting]\r\nDevTail=13\r\n"
                "[Record Setting]\r\nRec Type=2\r\n");
        testing_support::WriteBytes(m_program + "Platform.ini",
                                    "[Serial Devices]\r\nCOM5=" + m_gps.Slave() + "\r\nCOM6=" + m_sounder.Slave() +
                                        "\r\nCOM7=" + m_pose.Slave() + "\r\nCOM8=" + m_output.Slave() + "\r\n");
        shell_test::StartProgramWithEllipsoids(m_program, m_frame, m_view);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_view, nullptr);
        ASSERT_NE(m_frame->m_pGpsPort, nullptr);
        ASSERT_NE(m_frame->m_pSounderPort, nullptr);
        ASSERT_NE(m_frame->m_pPosePort, nullptr);
        ASSERT_NE(m_frame->m_pOutputPort, nullptr);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->SetActiveWindow();
        QueueDialogScript([&](DialogDriver& d) {
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "day");
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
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
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }

    CBrelmontDoc* Doc() const { return m_view->GetDocument(); }

    // A sentence into the receiver port a few bytes at a time, until the view has read it.
    void Fix(const std::string& sentence, size_t piece = 5) {
        ASSERT_EQ(m_gps.Send(sentence, piece), sentence.size());
        const std::string body = sentence.substr(0, sentence.size() - 2);
        ASSERT_TRUE(PumpUntil([&] { return std::string(g_strLastGpsLine).rfind(body, 0) == 0; }, 3000)) << body;
    }

    // A point in the middle of the chart, on the screen.
    POINT ChartPoint(int dx = 0, int dy = 0) const {
        CRect client;
        m_view->GetClientRect(&client);
        return platform::test::ClientPoint(m_view, client.CenterPoint().x + dx, client.CenterPoint().y + dy);
    }

    // F1 with the line-name dialog answered by a click on its OK button.
    void StartLineWithF1(const char* name) {
        // Kept by the script: one that F1 did not use runs at a later dialog.
        auto asked = std::make_shared<bool>(false);
        const std::string text = name;
        QueueDialogScript([asked, text](DialogDriver& d) {
            *asked = d.Has(IDC_SURY_NAME);
            d.SetText(IDC_SURY_NAME, text.c_str());
            d.Ok();
        });
        platform::test::KeyPress(VK_F1);
        ASSERT_TRUE(*asked) << "F1 opened no line-name dialog";
        ASSERT_EQ(platform::test::DialogsLeftOpenByScripts(), 0) << "the click on OK was lost";
        ASSERT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kRecording);
        ASSERT_STREQ(g_strLineName, name);
    }

    // Draw > Image interaction: the chart written to a DXF file; the note the export showed.
    CString ExportDxf(const std::string& path) {
        QueueDialogScript([path](DialogDriver& d) {
            d.SelectComboIndex(IDC_DRAWTRANS_KIND, 0);
            d.SetText(IDC_DRAWTRANS_PATH, path.c_str());
            d.Ok();
        });
        EXPECT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_IMAGE_INTERACTION));
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        const auto& boxes = platform::test::MessageBoxes();
        const CString note = boxes.empty() ? CString() : boxes.back().text;
        EXPECT_NE(note.Find(path.c_str()), -1) << note.GetString();
        return note;
    }

    CPline* Track(const char* name) const {
        for (INT_PTR i = 0; i < Doc()->m_arrPline.GetSize(); ++i)
            if (Doc()->m_arrPline[i]->m_strName == name) return Doc()->m_arrPline[i];
        return nullptr;
    }
};

// ------------------------------------------------------------------ the receiver after demo mode

// The piece size a device line is written in: a few bytes at a real line's pace, or blocks.
class DemoSpellTest : public SurveyDayTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DemoSpellTest, EveryPortTakesUpItsDeviceAgainAfterADemoSpellLongerThanARing) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    const std::string capture = testing_support::ReadBytes(testdata_path);
    const size_t piece = GetParam();
    ASSERT_NO_FATAL_FAILURE(Fix(Gga("115900.00", "4221.000000", "07102.000000"), piece));
    EXPECT_NEAR(g_dLatNmea, 4221.0, 1e-9);

    // Demo mode through its menu command while every device goes on sending: more than a ring
    // holds, on every port.
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeDemo));
    ASSERT_EQ(g_nWorkMode, SurveyModes::kDemo);
    std::string flood;
    while (flood.size() < 3 * 8192) flood += capture;
    for (DeviceLine* line : {&m_gps, &m_sounder, &m_pose, &m_output})
        EXPECT_EQ(line->Send(flood, piece == 5 ? 64 : piece), flood.size()) << "the device line stopped taking bytes";
    Pump(300);
    // What arrived meanwhile is not the demo's: the boat goes on where the demo put it.
    EXPECT_EQ(std::string(g_strLastGpsLine).rfind("$GPGGA,115900.00,", 0), 0u) << g_strLastGpsLine.GetString();

    // Back in measurement mode the receiver, the sounder and the attitude sensor are read at once,
    // and nothing of the demo's simulation is shown as measured.
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    EXPECT_EQ(g_dSpeed, 0.0);
    EXPECT_EQ(g_dDepth, 0.0);
    const std::string fresh = Gga("121500.00", "4222.500000", "07101.500000");
    ASSERT_EQ(m_gps.Send(fresh, piece), fresh.size());
    EXPECT_TRUE(PumpUntil([] { return std::fabs(g_dLatNmea - 4222.5) < 1e-9; }, 2000))
        << "the receiver is not read after demo mode; last sentence " << g_strLastGpsLine.GetString();
    EXPECT_NEAR(g_dLonNmea, -7101.5, 1e-9);
    const std::string depth = "DT 004321\r";
    ASSERT_EQ(m_sounder.Send(depth, piece), depth.size());
    EXPECT_TRUE(PumpUntil([] { return std::string(g_strLastSounderLine).find("DT 004321") != std::string::npos; }, 2000))
        << "the sounder is not read after demo mode";
    const std::string heading = WithChecksum("$HEHDT,271.5,T");
    ASSERT_EQ(m_pose.Send(heading, piece), heading.size());
    EXPECT_TRUE(PumpUntil([] { return std::string(g_strLastPoseLine).find("271.5") != std::string::npos; }, 2000))
        << "the attitude sensor is not read after demo mode";
    EXPECT_DOUBLE_EQ(g_dSensorHeading, 271.5);

    // A line recorded now holds the receiver's positions.
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("A1"));
    for (int k = 1; k <= 3; ++k) {
        platform::test::KeyPress(VK_SPACE);
        ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(k), piece));
    }
    platform::test::KeyPress(VK_F3);
    std::vector<DepthRecord> recorded;
    ASSERT_TRUE(ReadDepthRecords(Doc()->m_strRecFileHigh, recorded));
    ASSERT_EQ(recorded.size(), 3u);
    for (const DepthRecord& r : recorded) EXPECT_STREQ(r.latitude, NmeaToCentiSeconds("4221.000000"));
}

INSTANTIATE_TEST_SUITE_P(Pieces, DemoSpellTest, ::testing::Values(size_t{5}, size_t{1152}),
                         [](const auto& info) { return info.param == 5 ? "FewBytes" : "Blocks"; });

// ------------------------------------------------------------------ the track, the mouse, the keys

class SurveyDayLanguageTest : public SurveyDayTest, public ::testing::WithParamInterface<bool> {
protected:
    bool English() const override { return GetParam(); }
};

TEST_P(SurveyDayLanguageTest, ClicksInTheChartWhileRecordingLeaveEveryFixInTheTrackAndTheExport) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(0)));
    // Line E4 through F1; the chart clicked right at its start and after every third fix.
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("E4"));
    platform::test::MouseClick(ChartPoint());
    const std::string path = platform::NativePath(Doc()->m_strRecFileHigh);
    const int fixes = 10;
    for (int k = 1; k <= fixes; ++k) {
        m_view->SetFocus();
        platform::test::KeyPress(VK_SPACE);
        ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(k)));
        ASSERT_EQ(Lines(path).size(), static_cast<size_t>(k));
        if (k % 3 == 0) platform::test::MouseClick(ChartPoint(20 * k, 10));
    }
    m_view->SetFocus();
    platform::test::KeyPress(VK_F3);
    EXPECT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kStopped);
    EXPECT_EQ(Lines(path).size(), static_cast<size_t>(fixes));
    const CPline* track = Track("E4");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetVertexCount(), fixes);

    // The chart exported as DXF: the track with every fix, and a note of what was written.
    const std::string drawing = m_dir.file("day.dxf");
    const CString note = ExportDxf(drawing);
    EXPECT_EQ(DxfLineVertices(drawing), std::vector<int>{fixes});
    EXPECT_NE(note.Find(English() ? "lines: 1," : "线 1 条"), -1) << note.GetString();
}

TEST_P(SurveyDayLanguageTest, ASaveMidLineKeepsTheTrackGrowingAndALineWithoutFixesLeavesNoTrack) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(0)));
    // A line stopped before its first fix leaves no empty track behind.
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("E0"));
    platform::test::KeyPress(VK_F3);
    EXPECT_EQ(Track("E0"), nullptr);

    // The project saved with Ctrl+S while the line's track has one vertex (a save drops lines of
    // one vertex): the track goes on taking the fixes.
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("E1"));
    int k = 1;
    const auto fix = [&] {
        m_view->SetFocus();
        platform::test::KeyPress(VK_SPACE);
        Fix(EastwardGga(k++));
    };
    ASSERT_NO_FATAL_FAILURE(fix());
    ASSERT_NE(Track("E1"), nullptr);
    ASSERT_EQ(Track("E1")->GetVertexCount(), 1);
    platform::test::KeyChord('S', true);
    EXPECT_FALSE(Doc()->IsModified());
    ASSERT_NO_FATAL_FAILURE(fix());
    ASSERT_NO_FATAL_FAILURE(fix());
    platform::test::KeyPress(VK_F3);
    ASSERT_NE(Track("E1"), nullptr);
    EXPECT_EQ(Track("E1")->GetVertexCount(), 3);
    EXPECT_EQ(Lines(platform::NativePath(Doc()->m_strRecFileHigh)).size(), 3u);
}

TEST_P(SurveyDayLanguageTest, AnExportOfNothingButAOneFixLineSaysWhyNothingWasWritten) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(0)));
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("S1"));
    platform::test::KeyPress(VK_SPACE);
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(1)));
    platform::test::KeyPress(VK_F3);
    ASSERT_NE(Track("S1"), nullptr);
    ASSERT_EQ(Track("S1")->GetVertexCount(), 1);

    const std::string drawing = m_dir.file("one.dxf");
    const CString note = ExportDxf(drawing);
    EXPECT_TRUE(DxfLineVertices(drawing).empty());
    EXPECT_NE(note.Find(English() ? "Nothing was exported" : "没有导出任何对象"), -1) << note.GetString();
    EXPECT_NE(note.Find(English() ? "fewer than two" : "不足两个"), -1) << note.GetString();
}

TEST_P(SurveyDayLanguageTest, AClickInTheChartLetsGoOfTheMouseSoTheNextClickIsNeverLost) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(0)));
    // Press and release in the chart: the mouse is free again.
    platform::test::MouseDown(ChartPoint());
    platform::test::MouseUp(ChartPoint());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The dialog F1 opens takes the click on its OK button.
    m_view->SetFocus();
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("M1"));

    // A click in the chart, then one on the tool bar's "Stop record" button: the line stops.
    platform::test::MouseClick(ChartPoint(30, 30));
    CToolBar* bar = nullptr;
    for (CToolBar* b : {&m_frame->m_wndToolBarControl})
        if (b->CommandToIndex(kIdStopRecord) >= 0) bar = b;
    ASSERT_NE(bar, nullptr);
    CRect button;
    bar->GetItemRect(bar->CommandToIndex(kIdStopRecord), &button);
    const POINT stop = platform::test::ClientPoint(bar, button.CenterPoint().x, button.CenterPoint().y);
    platform::test::MouseMove(stop);
    platform::test::MouseClick(stop);
    Pump();
    EXPECT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kStopped) << "the click on Stop record was lost";

    // A window opened while the button is still down takes the mouse from the chart.
    platform::test::MouseDown(ChartPoint(-30, 30));
    QueueDialogScript([](DialogDriver& d) { d.Ok(); });
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdOtherSettings));
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    platform::test::MouseUp(ChartPoint(-30, 30));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_P(SurveyDayLanguageTest, OtherSettingsActOnTheNextFixWhenOkIsPressed) {
    // Mid-line (the speed is taken while a line is on). Before: km/h over five fixes, a course
    // only after three metres; the boat runs east at half a metre a fix (in the project's grid a
    // little more or less), so its course is not taken over the first fixes.
    ASSERT_NO_FATAL_FAILURE(StartLineWithF1("V1"));
    int k = 0;
    double north = 0.0, east = 0.0, step = 0.0, course = 0.0;
    const auto fix = [&] {
        north = g_dPosX;
        east = g_dPosY;
        Fix(EastwardGga(k++));
        step = std::hypot(g_dPosX - north, g_dPosY - east);
        course = std::atan2(g_dPosY - east, g_dPosX - north) * 180 / M_PI;
    };
    while (k <= 2) ASSERT_NO_FATAL_FAILURE(fix());
    EXPECT_NEAR(g_dHeading, 0.0, 1e-9);
    while (k <= 6) ASSERT_NO_FATAL_FAILURE(fix());
    ASSERT_GT(step, 0.3);
    ASSERT_LT(step, 1.0);
    ASSERT_EQ(g_nSpeedUnit, 1);
    EXPECT_NEAR(g_dSpeed, step * 3.6, 0.02);

    // Settings > Other settings: knots, a speed from every two fixes, a course after 0.4 m; OK.
    QueueDialogScript([](DialogDriver& d) {
        auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
        sheet->SetActivePage(3);
        d.SetText(IDC_GLOBAL_VFREQ, "1");
        d.SelectComboIndex(IDC_GLOBAL_VUNITS, 3);
        d.SetText(IDC_GLOBAL_CFREQ, "0.4");
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdOtherSettings));
    ASSERT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    // The label and the number agree at once.
    EXPECT_EQ(g_nSpeedUnit, 3);
    EXPECT_NEAR(g_dSpeed, step * 3.6 / 1.852, 0.01);

    // The next fixes: a speed in knots and the course the boat runs.
    for (int end = k + 2; k <= end;) ASSERT_NO_FATAL_FAILURE(fix());
    EXPECT_EQ(g_nSpeedUnit, 3);
    EXPECT_NEAR(g_dSpeed, step * 3.6 / 1.852, 0.01);
    EXPECT_NEAR(g_dHeading, course < 0 ? course + 360 : course, 0.5);
    EXPECT_GT(g_dHeading, 45.0);
    // The information bar prints the figure with the knots' label.
    CString unit;
    unit.LoadString(IDS_SPEED_KNOT);
    EXPECT_EQ(unit, CString(English() ? "Node" : "节"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SurveyDayLanguageTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
