// Lines started as the surveyor starts them (Control > Start record, the line-name dialog) while a
// receiver capture arrives through a pseudo-terminal on the receiver port: the names the lines
// get, and what the one-second record rule writes at each line's start.
#include "ProgramSandbox.h"
#include "PseudoTerminal.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "LiveSurvey.h"
#include "MainFrm.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

class SurveyLineTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    shell_test::PseudoTerminal m_receiver;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        ASSERT_FALSE(m_receiver.Path().empty());
        // The receiver on COM5; a fix recorded at most once a second.
        testing_support::WriteBytes(m_program + "Platform.ini",
                                    "[Serial Devices]\r\nCOM5=" + m_receiver.Path() + "\r\n");
        m_frame = shell_test::StartProgram(m_program, std::string(shell_test::kQuietStart) +
                                                          "[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\nSTATUS=1\r\n"
                                                          "[Record Setting]\r\nRec Type=0\r\nRec Time=1\r\n");
        ASSERT_NE(m_frame, nullptr);
        m_view = dynamic_cast<CBrelmontView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(shell_test::NewProject(m_frame, m_dir.dir()));
        ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    }

    void TearDown() override {
        if (m_view) m_view->m_live.OnStopRecord();
        g_nRecType = 0;
        g_nRecTime = 0;
        g_nWorkMode = 0;
        g_strTimeStamp = g_strLineName = "";
        g_dLatNmea = g_dLonNmea = 0.0;
        g_strLatitude = g_strLongitude = "";
        shell_test::LeaveProgramSandbox();
    }

    CString RecordFile() { return m_view->GetDocument()->m_strRecFileHigh; }
};

// The "T" field of each fix line of a record file.
std::vector<std::string> RecordTimes(const std::string& path) {
    std::vector<std::string> times;
    size_t at = 0;
    const std::string text = testing_support::ReadBytes(path);
    while ((at = text.find('T', at)) != std::string::npos) {
        times.push_back(text.substr(at + 1, 8));
        at = text.find('\n', at);
    }
    return times;
}

}  // namespace

// Auto name ticked in the line-name dialog for the first line: the line is named from the
// prefix, number and postfix at once, not left without a name.
TEST_F(SurveyLineTest, TheFirstAutomaticLineNameIsBuiltFromItsFields) {
    QueueDialogScript([](DialogDriver& d) {
        d.Click(IDC_SURY_AUTO);
        d.SetText(IDC_SURY_HEAD, "L");
        d.SetText(IDC_SURY_NUMB, "7");
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStartRecord));
    EXPECT_EQ(g_strLineName, "L7");
    const CString record = RecordFile();
    EXPECT_EQ(record.Mid(record.ReverseFind('/') + 1, 3), "L7-");
}

// With the one-second rule every fix line of a line carries a second of its own, also at the
// line's start while the receiver's sentences come faster than once a second.
TEST_F(SurveyLineTest, TheOneSecondRuleNeverStampsTwoFixesInOneSecond) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    std::vector<std::string> gga;
    for (const std::string& s : shell_test::CaptureSentences(testdata_path))
        if (s.compare(3, 3, "GGA") == 0) gga.push_back(s);
    ASSERT_FALSE(gga.empty());
    using Clock = std::chrono::system_clock;
    auto millisecond = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count() % 1000;
    };
    size_t sent = 0;
    std::vector<std::string> records;
    for (int line = 1; line <= 3; ++line) {
        // Each line starts just after the clock's second turned, fixes arriving every 25 ms.
        while (millisecond() > 50) platform::test::Pump(2);
        QueueDialogScript([line](DialogDriver& d) {
            d.SetText(IDC_SURY_NAME, ("R" + std::to_string(line)).c_str());
            d.Ok();
        });
        ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStartRecord));
        records.emplace_back(RecordFile().GetString());
        const auto end = Clock::now() + std::chrono::milliseconds(1300);
        while (Clock::now() < end) {
            m_receiver.Send(gga[sent++ % gga.size()]);
            platform::test::Pump(25);
        }
        ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStopRecord));
    }
    for (const std::string& path : records) {
        const std::vector<std::string> times = RecordTimes(path);
        EXPECT_GE(times.size(), 1u) << path;
        EXPECT_EQ(std::set<std::string>(times.begin(), times.end()).size(), times.size()) << path;
    }
}
