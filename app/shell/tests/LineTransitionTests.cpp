// The transitions of a survey day while a line records, in the running program and entered where
// the user enters: project and grid commands through their keys and menus, devices that go away
// and come back (their pseudo-terminals closed and made again behind the same path), double-GPS
// work switched on and off, the output sentence read on its port, and what the information bar
// shows after a new project.
#include "ProgramSandbox.h"
#include "PluggableLine.h"

#include "AngleText.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DepthSampling.h"
#include "LiveSurvey.h"
#include "MainFrm.h"
#include "OutputSentence.h"
#include "Pline.h"
#include "RecordSet.h"
#include "RealTimeState.h"
#include "SurveyModes.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::MessageBoxes;
using platform::test::Pump;
using platform::test::PumpUntil;
using platform::test::QueueDialogScript;

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

// The GGA of fix k of a boat running east at half a metre a fix from 42°21'N 71°02'W.
std::string EastwardGga(int k) {
    char body[128];
    std::snprintf(body, sizeof body, "$GPGGA,12%02d%02d.00,4221.000000,N,%011.6f,W,1,08,0.9,12.0,M,-33.0,M,,",
                  k / 60 % 60, k % 60, 7102.0 - 0.5 * k / (1852.0 * std::cos(42.35 * M_PI / 180)));
    return WithChecksum(body);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The program in a sandbox with the receiver on COM5, the sounder on COM6, the attitude sensor on
// COM7 and the data output on COM8, each a device behind a path of its own; a project made
// through the wizard, measurement mode, fixes recorded with the Space key.
class TransitionTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    std::unique_ptr<shell_test::PluggableLine> m_gps, m_sounder, m_pose, m_output;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;
    int m_fix = 0;  // the next fix of the eastward run

    virtual bool English() const { return false; }

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        m_gps = std::make_unique<shell_test::PluggableLine>(m_dir.file("gps"));
        m_sounder = std::make_unique<shell_test::PluggableLine>(m_dir.file("sounder"));
        m_pose = std::make_unique<shell_test::PluggableLine>(m_dir.file("pose"));
        m_output = std::make_unique<shell_test::PluggableLine>(m_dir.file("output"));
        ASSERT_TRUE(m_gps->Plugged() && m_sounder->Plugged() && m_pose->Plugged() && m_output->Plugged());
        g_nFixQuality = 0;
        g_strLastGpsLine = g_strLastSounderLine = g_strLastPoseLine = "";
        g_bSensorHeading = 0;
        g_dSensorHeading = g_dHeading = g_dSpeed = g_dDepth = 0.0;
        g_nFixNumber = 0;
        testing_support::WriteBytes(
            m_program + "Quorvane.ini",
            std::string("[MainApp]\r\nLanguage=") + (English() ? "1" : "0") +
                "\r\n[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n"
                "[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\nSND=COM6\r\nSND_B=9600\r\nPOS=COM7\r\nPOS_B=9600\r\n"
                "OUTPUT=COM8\r\nOUTPUT_B=9600\r\nSTATUS=15\r\n[DatFmt Setting]\r\nDevTail=13\r\n"
                "[Record Setting]\r\nRec Type=2\r\n");
        testing_support::WriteBytes(m_program + "Platform.ini",
                                    "[Serial Devices]\r\nCOM5=" + m_gps->Path() + "\r\nCOM6=" + m_sounder->Path() +
                                        "\r\nCOM7=" + m_pose->Path() + "\r\nCOM8=" + m_output->Path() + "\r\n");
        shell_test::StartProgramWithEllipsoids(m_program, m_frame, m_view);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_view, nullptr);
        ASSERT_NE(m_frame->m_pGpsPort, nullptr);
        ASSERT_NE(m_frame->m_pSounderPort, nullptr);
        m_frame->ShowWindow(SW_SHOW);
        m_frame->SetActiveWindow();
        ASSERT_NO_FATAL_FAILURE(NewProject("day", "-71"));  // the grid's meridian where the boat is
        ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
        m_view->SetFocus();
        Pump();
    }

    void TearDown() override {
        if (m_view) m_view->m_live.OnStopRecord();
        g_nRecType = 0;
        g_nWorkMode = 0;
        g_nGpsWork = 0;
        g_nHeadingMode = 0;
        g_nOutputInterval = 1;
        g_nOutputId = 0;
        g_strTimeStamp = g_strLineName = "";
        g_dLatNmea = g_dLonNmea = 0.0;
        g_strLatitude = g_strLongitude = "";
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }

    CBrelmontDoc* Doc() const { return m_view->GetDocument(); }

    // Project > New project through the wizard: the name, the folder of the test, and the central
    // meridian typed when one is given.
    void NewProject(const char* name, const char* meridian) {
        const std::string folder = m_dir.dir();
        const std::string project = name;
        const std::string typed = meridian ? meridian : "";
        QueueDialogScript([folder, project, typed](DialogDriver& d) {
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, project.c_str());
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, folder.c_str());
            if (!typed.empty()) {
                static_cast<CPropertySheet*>(d.Dialog())->SetActivePage(2);
                d.Click(CTaskProjPage::IDC_PROJ_L0);
                d.Type(CTaskProjPage::IDC_PROJ_L0, typed.c_str());
                d.Click(CTaskProjPage::IDC_PROJ_SCALE);
            }
            d.Ok();
        });
        ASSERT_TRUE(ChooseMenuItem(m_frame, CBrelmontDoc::CMD_PROJECT_NEW));
        ASSERT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        ASSERT_TRUE(m_frame->m_bProjectOpen);
    }

    // A sentence into the receiver port a few bytes at a time, until the view has read it.
    void Fix(const std::string& sentence) {
        ASSERT_EQ(m_gps->Send(sentence), sentence.size());
        const std::string body = sentence.substr(0, sentence.size() - 2);
        ASSERT_TRUE(PumpUntil([&] { return std::string(g_strLastGpsLine).rfind(body, 0) == 0; }, 3000)) << body;
    }

    // Space, then the next fix: one fix line of the line.
    void RecordedFix() {
        m_view->SetFocus();
        platform::test::KeyPress(VK_SPACE);
        Fix(EastwardGga(m_fix++));
    }

    // F1 with the line-name dialog answered by a click on its OK button.
    void StartLine(const char* name) {
        const std::string text = name;
        QueueDialogScript([text](DialogDriver& d) {
            d.SetText(IDC_SURY_NAME, text.c_str());
            d.Ok();
        });
        m_view->SetFocus();
        platform::test::KeyPress(VK_F1);
        ASSERT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        ASSERT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kRecording);
    }

    // A device that sends every 200 ms, as instruments do, until the program has read what it
    // sends or the time is up; the seconds it took.
    double SendUntilRead(shell_test::PluggableLine& line, const std::string& bytes, const std::function<bool()>& read,
                         double limit) {
        const auto start = std::chrono::steady_clock::now();
        while (Seconds(start) < limit) {
            line.Send(bytes);
            if (PumpUntil(read, 200)) return Seconds(start);
        }
        return limit + 1;
    }

    CPline* Track(const char* name) const {
        for (INT_PTR i = 0; i < Doc()->m_arrPline.GetSize(); ++i)
            if (Doc()->m_arrPline[i]->m_strName == name) return Doc()->m_arrPline[i];
        return nullptr;
    }

    // Every fix line of the line's record file is one vertex of its track, at that fix (a fix
    // line keeps the angles to a hundredth of an arc-second, 0.3 m; the fixes are 0.5 m apart).
    void ExpectFixesAreTheTrack(const char* name) {
        std::vector<DepthRecord> fixes;
        ASSERT_TRUE(ReadDepthRecords(Doc()->m_strRecFileHigh, fixes));
        const CPline* track = Track(name);
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->GetVertexCount(), static_cast<int>(fixes.size()));
        for (size_t i = 0; i < fixes.size(); ++i) {
            XYH at;
            GetRecordPosition(fixes[i].latitude, fixes[i].longitude, fixes[i].height, &at);
            const CFloatPoint vertex = track->m_arrVertex[static_cast<INT_PTR>(i)];
            EXPECT_NEAR(vertex.x, at.x, 0.2) << "fix " << i + 1;
            EXPECT_NEAR(vertex.y, at.y, 0.2) << "fix " << i + 1;
        }
    }
};

class LanguageTransitionTest : public TransitionTest, public ::testing::WithParamInterface<bool> {
protected:
    bool English() const override { return GetParam(); }
};

// ------------------------------------------------------------------ the project while a line records

// The lines of a text file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// A command that would put the line into another project, another grid or other receivers.
struct LineCommand {
    const char* name;
    bool english;
    std::function<void(CMainFrame*)> give;
};

void PrintTo(const LineCommand& c, std::ostream* out) { *out << c.name; }

const LineCommand kLineCommands[] = {
    {"OpenProject", false, [](CMainFrame*) { platform::test::KeyChord('O', true); }},
    {"NewProject", true, [](CMainFrame*) { platform::test::KeyChord('N', true); }},
    {"ReuseTemplate", false, [](CMainFrame* f) { EXPECT_TRUE(ChooseMenuItem(f, CBrelmontDoc::CMD_REUSE_TEMPLATE)); }},
    {"ModifyProject", true, [](CMainFrame* f) { EXPECT_TRUE(ChooseMenuItem(f, CBrelmontDoc::CMD_PROJECT_MODIFY)); }},
    {"SiteCalibration", false, [](CMainFrame* f) { EXPECT_TRUE(ChooseMenuItem(f, CBrelmontDoc::CMD_SITE_CALIBRATION)); }},
    {"DoubleGpsWork", true, [](CMainFrame* f) { EXPECT_TRUE(ChooseMenuItem(f, ID_SET_DOUBLEGPS)); }},
};

class LineCommandTest : public TransitionTest, public ::testing::WithParamInterface<LineCommand> {
protected:
    bool English() const override { return GetParam().english; }
};

TEST_P(LineCommandTest, IsRefusedUntilTheLineIsStoppedAndTheSavedTrackHoldsEveryFix) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(m_fix++)));
    ASSERT_NO_FATAL_FAILURE(StartLine("L1"));
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(RecordedFix());
    const CString project = Doc()->GetPathName();
    const CString recordFile = Doc()->m_strRecFileHigh;
    const double north = g_dPosX, east = g_dPosY;
    const int gpsPort = m_frame->m_nGpsPort, mask = m_frame->m_nPortMask;

    // The command while the line records: "Please stop record", and nothing else opens.
    const size_t dialogs = platform::test::ModalDialogs().size();
    GetParam().give(m_frame);
    Pump();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, CString(English() ? "Please stop record" : "请停止记录"));
    EXPECT_EQ(platform::test::ModalDialogs().size(), dialogs);
    EXPECT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kRecording);
    EXPECT_EQ(Doc()->GetPathName(), project);
    EXPECT_EQ(m_frame->m_nGpsPort, gpsPort);
    EXPECT_EQ(m_frame->m_nPortMask, mask);

    // The line goes on in the same project and grid, the fixes a step apart.
    for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(RecordedFix());
    EXPECT_LT(std::hypot(g_dPosX - north, g_dPosY - east), 3.0);
    EXPECT_EQ(Doc()->m_strRecFileHigh, recordFile);
    platform::test::KeyPress(VK_F3);
    ASSERT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kStopped);
    ASSERT_EQ(Lines(testing_support::ReadBytes(platform::NativePath(recordFile))).size(), 6u);
    ASSERT_NO_FATAL_FAILURE(ExpectFixesAreTheTrack("L1"));

    // Saved and opened again once the line is stopped: the project's track has every fix.
    platform::test::KeyChord('S', true);
    platform::test::QueueFileDialogAnswer(std::string(project));
    platform::test::KeyChord('O', true);
    ASSERT_EQ(Doc()->GetPathName(), project);
    ASSERT_NE(Track("L1"), nullptr) << "the line is missing from the saved project";
    EXPECT_EQ(Track("L1")->GetVertexCount(), 6);
    EXPECT_FALSE(Doc()->m_fileRecHigh.IsOpen());
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, LineCommandTest, ::testing::ValuesIn(kLineCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ devices that go and come back

TEST_P(LanguageTransitionTest, AReceiverAndASounderThatGoAwayMidLineComeBackByThemselves) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(m_fix++)));
    ASSERT_EQ(m_sounder->Send("DT 001234\r"), 10u);
    ASSERT_TRUE(PumpUntil([] { return std::fabs(g_dDepth - 12.34) < 1e-9; }, 2000));
    ASSERT_NO_FATAL_FAILURE(StartLine("R1"));
    for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(RecordedFix());

    // The receiver is unplugged: one message says which device on which port went, and that it
    // is taken up again.
    m_gps->Unplug();
    ASSERT_TRUE(PumpUntil([] { return !MessageBoxes().empty(); }, 5000)) << "nothing said the receiver went";
    Pump(2500);  // tried again meanwhile, without a word
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text,
              CString(English() ? "The GPS receiver on COM5 was lost: it was unplugged or switched off. It is taken "
                                  "up again by itself as soon as it returns."
                                : "定位仪（COM5）已断开：设备被拔出或已关闭。设备恢复后程序会自动重新连接，无需操作。"));
    EXPECT_EQ(m_view->m_modes.m_nRecordState, SurveyModes::kRecording);

    // Plugged in again behind the same path: its positions are read within two seconds.
    ASSERT_TRUE(m_gps->Plug());
    const std::string back = EastwardGga(m_fix++);
    const std::string body = back.substr(0, back.size() - 2);
    const double gpsBack = SendUntilRead(
        *m_gps, back, [&] { return std::string(g_strLastGpsLine).rfind(body, 0) == 0; }, 2.0);
    EXPECT_LE(gpsBack, 2.0) << "the receiver was not read again";
    for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(RecordedFix());

    // The sounder likewise: one message, and its depths are read again within two seconds.
    m_sounder->Unplug();
    ASSERT_TRUE(PumpUntil([] { return MessageBoxes().size() == 2; }, 5000)) << "nothing said the sounder went";
    Pump(1500);
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[1].text,
              CString(English() ? "The echo sounder on COM6 was lost: it was unplugged or switched off. It is taken "
                                  "up again by itself as soon as it returns."
                                : "测深仪（COM6）已断开：设备被拔出或已关闭。设备恢复后程序会自动重新连接，无需操作。"));
    ASSERT_TRUE(m_sounder->Plug());
    const double sounderBack =
        SendUntilRead(*m_sounder, "DT 004321\r", [] { return std::fabs(g_dDepth - 43.21) < 1e-9; }, 2.0);
    EXPECT_LE(sounderBack, 2.0) << "the sounder was not read again";
    ASSERT_NO_FATAL_FAILURE(RecordedFix());
    platform::test::KeyPress(VK_F3);

    // Every fix of the line is a fix line and a vertex of its track; the last has the new depth.
    std::vector<DepthRecord> fixes;
    ASSERT_TRUE(ReadDepthRecords(Doc()->m_strRecFileHigh, fixes));
    ASSERT_EQ(fixes.size(), 5u);
    EXPECT_NEAR(std::atof(fixes.back().depth), 43.21, 1e-9);
    EXPECT_NEAR(std::atof(fixes.front().depth), 12.34, 1e-9);
    ASSERT_NO_FATAL_FAILURE(ExpectFixesAreTheTrack("R1"));
    EXPECT_EQ(MessageBoxes().size(), 2u);
}

TEST_F(TransitionTest, TheAttitudeSensorAndTheOutputPortComeBackByThemselves) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(m_fix++)));
    const struct {
        shell_test::PluggableLine* line;
        const char* text;
    } devices[] = {
        {m_pose.get(), "姿态仪（COM7）已断开：设备被拔出或已关闭。设备恢复后程序会自动重新连接，无需操作。"},
        {m_output.get(), "数据输出端口（COM8）已断开：设备被拔出或已关闭。设备恢复后程序会自动重新连接，无需操作。"},
    };
    for (const auto& d : devices) {
        const size_t before = MessageBoxes().size();
        d.line->Unplug();
        ASSERT_TRUE(PumpUntil([&] { return MessageBoxes().size() == before + 1; }, 5000)) << d.text;
        EXPECT_EQ(MessageBoxes().back().text, CString(d.text));
        ASSERT_TRUE(d.line->Plug());
    }
    // The heading is read again, and the output sentence arrives again.
    const std::string heading = WithChecksum("$HEHDT,271.5,T");
    EXPECT_LE(SendUntilRead(*m_pose, heading, [] { return std::fabs(g_dSensorHeading - 271.5) < 1e-9; }, 2.0), 2.0);
    std::string sent;
    EXPECT_TRUE(PumpUntil(
        [&] {
            sent += m_output->Received();
            return sent.find('#') != std::string::npos;
        },
        3000))
        << "no output sentence after the output port came back";
    EXPECT_EQ(MessageBoxes().size(), 2u);
}

// ------------------------------------------------------------------ the output sentence

TEST_F(TransitionTest, TheOutputSentenceGoesOutAtItsIntervalOnTheEnabledOutputPort) {
    // Settings > Data format settings, the output page: boat 7, every 2 s, the grid format.
    QueueDialogScript([](DialogDriver& d) {
        auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
        sheet->SetActivePage(3);
        d.SetText(IDC_OUTPUT_ID, "007");
        d.SetText(IDC_OUTPUT_INTERVAL, "2");
        d.SelectComboIndex(IDC_OUTPUT_FORMAT, 0);
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_SET_DATAFORMAT));
    ASSERT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(m_fix++)));
    ASSERT_EQ(m_sounder->Send("DT 001234\r"), 10u);
    ASSERT_TRUE(PumpUntil([] { return std::fabs(g_dDepth - 12.34) < 1e-9; }, 2000));
    m_output->Received();

    // What arrives on the output port: whole sentences of the position and depth, 2 s apart.
    std::string sent;
    std::vector<double> at;
    const auto start = std::chrono::steady_clock::now();
    while (Seconds(start) < 7.5) {
        Pump(20);
        const std::string got = m_output->Received();
        for (char c : got)
            if (c == '#') at.push_back(Seconds(start));
        sent += got;
    }
    char expected[128];
    std::snprintf(expected, sizeof expected, "$,007,0,%.4f,%.4f,%.3f,12.340,#", g_dPosX, g_dPosY, g_dSurfaceH);
    ASSERT_GE(at.size(), 3u) << sent;
    EXPECT_LE(at.size(), 4u) << sent;
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 2.0, 0.5) << sent;
    EXPECT_EQ(sent.substr(0, std::strlen(expected)), expected);
    EXPECT_EQ(sent.size() % std::strlen(expected), 0u) << sent;
}

// ------------------------------------------------------------------ double-GPS work

TEST_F(TransitionTest, DoubleGpsWorkKeepsTheSounderAndTheOutputAndEndsWithTheReceiversBefore) {
    CSerialPort* sounder = m_frame->m_pSounderPort;
    CSerialPort* output = m_frame->m_pOutputPort;
    const auto doubleGps = [&](bool on) {
        QueueDialogScript([on](DialogDriver& d) {
            DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
            if (page.IsChecked(IDC_MGPS_DOUBLE) != on) page.Click(IDC_MGPS_DOUBLE);
            if (on) {
                page.SelectComboString(IDC_MGPS_PORT1, "COM5");
                page.SelectComboString(IDC_MGPS_PORT2, "COM7");
            }
            d.Ok();
        });
        ASSERT_TRUE(ChooseMenuItem(m_frame, ID_SET_DOUBLEGPS));
        ASSERT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    };
    const auto sounderDelivers = [&](const char* telegram, double depth) {
        return SendUntilRead(*m_sounder, telegram, [depth] { return std::fabs(g_dDepth - depth) < 1e-9; }, 2.0) <= 2.0;
    };

    ASSERT_NO_FATAL_FAILURE(doubleGps(true));
    EXPECT_EQ(m_frame->m_nGpsWork, 3);
    EXPECT_EQ(m_frame->m_nPortMask, kPortGps | kPortSounder | kPortPose | kPortOutput);
    EXPECT_EQ(m_frame->m_pSounderPort, sounder) << "the sounder was closed";
    EXPECT_EQ(m_frame->m_pOutputPort, output) << "the output was closed";
    EXPECT_TRUE(sounderDelivers("DT 001111\r", 11.11));
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(m_fix++)));

    ASSERT_NO_FATAL_FAILURE(doubleGps(false));
    EXPECT_EQ(m_frame->m_nGpsWork, 0);
    EXPECT_EQ(m_frame->m_nPortMask, kPortGps | kPortSounder | kPortPose | kPortOutput);
    EXPECT_EQ(m_frame->m_nGpsPort, 5);
    EXPECT_EQ(m_frame->m_nPosePort, 7);
    EXPECT_EQ(m_frame->m_pSounderPort, sounder);
    EXPECT_NE(m_frame->m_pGpsPort, nullptr);
    EXPECT_NE(m_frame->m_pPosePort, nullptr);
    EXPECT_TRUE(sounderDelivers("DT 002222\r", 22.22));
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(m_fix++)));
    const std::string heading = WithChecksum("$HEHDT,123.5,T");
    EXPECT_LE(SendUntilRead(*m_pose, heading, [] { return std::fabs(g_dSensorHeading - 123.5) < 1e-9; }, 2.0), 2.0);
    EXPECT_TRUE(MessageBoxes().empty());
}

// ------------------------------------------------------------------ the information bar after a new project

TEST_P(LanguageTransitionTest, ANewProjectShowsTheLastFixInItsOwnGridAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(0)));
    const double oldNorth = g_dPosX, oldEast = g_dPosY;
    // Another project, whose grid has its meridian at Greenwich.
    ASSERT_NO_FATAL_FAILURE(NewProject("greenwich", nullptr));
    const double north = g_dPosX, east = g_dPosY;
    EXPECT_GT(std::hypot(north - oldNorth, east - oldEast), 1000.0) << "the bar still shows the old grid";
    // The same fix again gives the same place: the bar showed the new grid's position at once.
    g_strLastGpsLine = "";
    ASSERT_NO_FATAL_FAILURE(Fix(EastwardGga(0)));
    EXPECT_NEAR(g_dPosX, north, 0.001);
    EXPECT_NEAR(g_dPosY, east, 0.001);
}

// ------------------------------------------------------------------ smaller

TEST_F(TransitionTest, ApplyInTheSystemSettingsTakesEffectWithTheSheetStillOpen) {
    // Settings > Other settings: knots on the fourth page, Apply.
    bool open = false, applyOffered = false;
    QueueDialogScript([&](DialogDriver& d) {
        static_cast<CPropertySheet*>(d.Dialog())->SetActivePage(3);
        d.SelectComboIndex(IDC_GLOBAL_VUNITS, 3);
        applyOffered = d.IsEnabled(ID_APPLY_NOW);
        d.Click(ID_APPLY_NOW);
        open = d.Dialog()->IsWindowVisible() && g_nSpeedUnit == 3 && !d.IsEnabled(ID_APPLY_NOW);
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_SET_OTHER));
    EXPECT_TRUE(applyOffered) << "the change did not offer Apply";
    EXPECT_TRUE(open) << "Apply did not take the speed unit while the sheet was open";
    EXPECT_EQ(g_nSpeedUnit, 3);

    // Settings > View settings: the grid switched off, Apply: the chart has no grid at once.
    const int grid = m_view->m_bShowGrid;
    int shown = grid;
    QueueDialogScript([&](DialogDriver& d) {
        d.Click(IDC_GLOBAL_GRID);
        d.Click(ID_APPLY_NOW);
        shown = m_view->m_bShowGrid;
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_SET_VIEW));
    EXPECT_EQ(shown, !grid);
    EXPECT_EQ(m_view->m_bShowGrid, !grid);
    g_nSpeedUnit = 1;
}

TEST_P(LanguageTransitionTest, TheSavePromptSaysWhichProjectInWordsOfTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(StartLine("P1"));
    platform::test::KeyPress(VK_F3);
    ASSERT_TRUE(Doc()->IsModified());
    platform::test::QueueMessageBoxAnswer(IDCANCEL);
    platform::test::KeyChord('O', true);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, CString(English() ? "day.svp has been modified. Do you want to save it?"
                                                        : "day.svp已被修改，是否保存？"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTransitionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
