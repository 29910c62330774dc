// The receiver's ports as a surveyor meets them, with real captures written into pseudo-terminals
// mapped to COM ports: the port page's communication test shows the chosen port's own data, and
// before any project the information bar's grid rows say that no project is open.
#include "ProgramSandbox.h"
#include "PseudoTerminal.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "MainFrm.h"
#include "RealTimeState.h"
#include "ScreenNoteIds.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

std::string Trimmed(const CString& line) {
    std::string text(line.GetString());
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// The program started as a user left it: the receiver enabled on COM5 at 4800 baud, COM5 and COM6
// mapped to pseudo-terminals.
class ReceiverPortTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    shell_test::PseudoTerminal m_com5, m_com6;
    CMainFrame* m_frame = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        ASSERT_FALSE(m_com5.Path().empty());
        ASSERT_FALSE(m_com6.Path().empty());
        testing_support::WriteBytes(m_program + "Platform.ini", "[Serial Devices]\r\nCOM5=" + m_com5.Path() +
                                                                    "\r\nCOM6=" + m_com6.Path() + "\r\n");
        m_frame = shell_test::StartProgram(m_program, std::string(shell_test::kQuietStart) +
                                                          "[DevCom Setting]\r\nGPS=COM5\r\nGPS_B=4800\r\nSTATUS=1\r\n");
        ASSERT_NE(m_frame, nullptr);
        m_frame->ShowWindow(SW_SHOW);
    }

    void TearDown() override {
        shell_test::LeaveProgramSandbox();
        g_strLastGpsLine = "";
        g_dLatNmea = g_dLonNmea = 0.0;
        g_strLatitude = g_strLongitude = "";
        g_dPosX = g_dPosY = 0.0;
    }

    void NewProject() { ASSERT_TRUE(shell_test::NewProject(m_frame, m_dir.dir())); }
};

// What the monitor showed: its lines and its note.
struct Monitored {
    std::vector<std::string> lines;
    CString note;
};

}  // namespace

// The receiver runs on COM5 and COM6 is chosen in the port page: the communication test opens
// COM6 itself and lists COM6's sentences, never the receiver's; back on COM5 it lists the
// receiver's records and says whose they are.
TEST_F(ReceiverPortTest, CommunicationTestShowsTheChosenPortsOwnSentences) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    const std::vector<std::string> receiver = shell_test::CaptureSentences(testing_support::TestDataDir() + "/gnss/bu353s4.log");
    const std::vector<std::string> other = shell_test::CaptureSentences(testdata_path);
    ASSERT_FALSE(receiver.empty());
    ASSERT_FALSE(other.empty());
    NewProject();

    size_t sent = 0;
    // Both captures run while the monitor is open, a sentence into each port per step.
    auto monitor = [&](Monitored& out) {
        QueueDialogScript([&](DialogDriver& m) {
            m.Click(IDC_MONITOR_START);
            platform::test::PumpUntil(
                [&] {
                    m_com5.Send(receiver[sent % receiver.size()]);
                    m_com6.Send(other[sent % other.size()]);
                    ++sent;
                    platform::test::Pump(20);
                    int filled = 0;
                    for (const CString& line : m.ListItems(IDC_MONITOR_LIST)) filled += !line.IsEmpty();
                    return filled >= 6;
                },
                8000);
            for (const CString& line : m.ListItems(IDC_MONITOR_LIST))
                if (!line.IsEmpty()) out.lines.push_back(Trimmed(line));
            out.note = m.Text(IDC_MONITOR_NOTE);
            m.Cancel();
        });
    };
    Monitored com6, com5;
    QueueDialogScript([&](DialogDriver& d) {
        DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        page.SelectComboString(IDC_COM_PORT, "COM6");
        monitor(com6);
        page.Click(IDC_COM_TEST);
        page.SelectComboString(IDC_COM_PORT, "COM5");
        monitor(com5);
        page.Click(IDC_COM_TEST);
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_SET_COM));

    std::set<std::string> fromReceiver, fromOther;
    for (const std::string& s : receiver) fromReceiver.insert(s.substr(0, s.size() - 2));
    for (const std::string& s : other) fromOther.insert(s.substr(0, s.size() - 2));
    ASSERT_GE(com6.lines.size(), 6u);
    for (const std::string& line : com6.lines) {
        EXPECT_TRUE(fromOther.count(line)) << line;
        EXPECT_FALSE(fromReceiver.count(line)) << line;
    }
    EXPECT_EQ(com6.note, "显示 COM6 收到的原始数据（本窗口打开了该串口）。");
    ASSERT_GE(com5.lines.size(), 6u);
    for (const std::string& line : com5.lines) EXPECT_TRUE(fromReceiver.count(line)) << line;
    EXPECT_EQ(com5.note, "显示 COM5 上定位仪的记录（程序正在使用该串口）。");
}

// Before any project the receiver enabled earlier runs at once; its positions are in no grid of
// the user's, and the bar's north and east rows say that no project is open. With a project
// they show the grid numbers.
TEST_F(ReceiverPortTest, WithoutAProjectTheBarSaysSoInsteadOfGridNumbers) {
    REQUIRE_TESTDATA("gnss/hemi.log");
    ASSERT_FALSE(m_frame->m_bProjectOpen);
    ASSERT_NE(m_frame->m_pGpsPort, nullptr);
    const std::vector<std::string> capture = shell_test::CaptureSentences(testdata_path);
    auto feedUntilPosition = [&] {
        for (const std::string& sentence : capture) {
            m_com5.Send(sentence);
            platform::test::Pump(5);
            if (sentence.compare(3, 3, "GGA") == 0 && sentence[7] != ',') break;  // the first fix
        }
        ASSERT_TRUE(platform::test::PumpUntil([] { return g_dLatNmea > 42.0; }, 5000));
    };
    feedUntilPosition();
    ASSERT_NE(g_dPosX, 0.0);  // the default system's numbers exist, but are not shown

    // The bar as the screen shows it: the north and east rows' value cells.
    const int row = 18, top = 2 + 10, valueLeft = 2 + 66;
    auto cell = [&](const platform::Image& bar, int j) {
        std::vector<COLORREF> pixels;
        for (int y = top + row * j + 1; y < top + row * (j + 1); ++y)
            for (int x = valueLeft; x < bar.Width() - 3; ++x) pixels.push_back(bar.Pixel(x, y));
        return pixels;
    };
    // The same text drawn as the bar draws its values.
    auto written = [&](const CString& text, int width, int height) {
        platform::ImageDC dc(width, height);
        dc.FillSolidRect(CRect(0, 0, width, height), 0xF8F8F8);
        CFont font;
        font.CreateFont(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(0x804000);
        dc.TextOut(valueLeft + 9, 2 + 12 + row * 6, text);
        dc.SelectObject(old);
        return dc.Capture();
    };
    platform::test::Pump(150);
    platform::Image bar = platform::test::CaptureWindow(&m_frame->m_wndViewLeft);
    ASSERT_FALSE(bar.IsNull());
    const platform::Image expected = written("未打开工程", bar.Width(), bar.Height());
    const std::vector<COLORREF> noProject = cell(expected, 6);
    EXPECT_TRUE(cell(bar, 6) == noProject);
    EXPECT_TRUE(cell(bar, 7) == noProject);

    // With a project open the rows show the project's grid.
    NewProject();
    feedUntilPosition();
    platform::test::Pump(150);
    bar = platform::test::CaptureWindow(&m_frame->m_wndViewLeft);
    EXPECT_FALSE(cell(bar, 6) == noProject);
    EXPECT_FALSE(cell(bar, 6) == cell(bar, 7));
}
