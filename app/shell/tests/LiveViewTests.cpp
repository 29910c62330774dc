// The live survey in the running program: its menu commands reach the chart view, demo mode moves
// the ship on the view's timer, keys steer it, and recording by distance writes the fix lines.
#include "ProgramSandbox.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DealEditSSDlg.h"
#include "MainFrm.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ViewLeft.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

class LiveViewTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        CreateDirectory((m_dir.dir() + "data").c_str(), nullptr);
        WritePrivateProfileString("Global Setting", "Start", "0", (m_program + "Quorvane.ini").c_str());
        WritePrivateProfileString("Record Setting", "Rec Type", "1", (m_program + "Quorvane.ini").c_str());
        WritePrivateProfileString("Record Setting", "Rec Dis", "5", (m_program + "Quorvane.ini").c_str());
        WritePrivateProfileString("MainApp", "Language", Language(), (m_program + "Quorvane.ini").c_str());
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_view = dynamic_cast<CBrelmontView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(m_frame->SwitchMenu(TRUE));
        m_frame->m_bProjectOpen = TRUE;
        m_view->GetDocument()->m_strRecordDir = (m_dir.dir() + "data").c_str();
    }

    void TearDown() override {
        if (m_view) m_view->m_live.OnStopRecord();
        g_nRecType = 0;
        g_dRecDis = 5.0;
        g_nWorkMode = 0;
        g_strTimeStamp = g_strLineName = "";
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }

    virtual const char* Language() const { return "0"; }

    // Demo mode, line R1 recorded from the menu until its file holds two records.
    void StartDemoRecording(CString& path) {
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeDemo));
        QueueDialogScript([](DialogDriver& d) {
            d.SetText(IDC_SURY_NAME, "R1");
            d.Ok();
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdStartRecord));
        path = m_view->GetDocument()->m_strRecFileHigh;
        ASSERT_TRUE(platform::test::PumpUntil([&] { return Lines(path).size() >= 2; }, 10000));
    }

    std::vector<std::string> Lines(const CString& path) const {
        std::vector<std::string> out;
        std::istringstream in(testing_support::ReadBytes(platform::NativePath(path)));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

class LiveViewLanguageTest : public LiveViewTest, public ::testing::WithParamInterface<bool> {
protected:
    const char* Language() const override { return GetParam() ? "1" : "0"; }
};

// A button of a dialog's tool bar clicked with the mouse.
void ClickDialogButton(DialogDriver& d, UINT id) {
    auto* bar = dynamic_cast<CToolBar*>(d.Dialog()->GetDescendantWindow(AFX_IDW_TOOLBAR));
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->CommandToIndex(id), 0) << id;
    CRect r;
    bar->GetItemRect(bar->CommandToIndex(id), &r);
    const POINT at = platform::test::ClientPoint(bar, r.CenterPoint().x, r.CenterPoint().y);
    platform::test::MouseMove(at);
    platform::test::MouseClick(at);
    platform::test::Pump();
}

}  // namespace

TEST_F(LiveViewTest, DemoModeMovesTheShipOnTheTimerAndRecordsByDistance) {
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeDemo));
    EXPECT_EQ(m_view->m_nWorkMode, 3);
    EXPECT_EQ(g_nWorkMode, 3);
    // From 4 m/s, Shift+W three times: 13 m/s, 1.3 m a step of 100 ms.
    for (int i = 0; i < 3; ++i) platform::test::KeyChord('W', false, true);
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoSpeed, 13.0);
    platform::test::KeyPress('D');
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoHeading, 5.0);

    QueueDialogScript([](DialogDriver& d) {
        d.SetText(IDC_SURY_NAME, "D1");
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdStartRecord));
    EXPECT_STREQ(g_strLineName, "D1");
    const CString path = m_view->GetDocument()->m_strRecFileHigh;
    EXPECT_NE(path.Find("D1-"), -1);
    const double startX = g_dPosX;
    ASSERT_TRUE(platform::test::PumpUntil([&] { return Lines(path).size() >= 3; }, 10000));
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdStopRecord));
    EXPECT_FALSE(m_view->GetDocument()->m_fileRecHigh.IsOpen());
    EXPECT_GT(g_dPosX - startX, 10.0);  // northwards, nearly

    const auto lines = Lines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("N" + std::to_string(i + 1) + "D", 0), 0u) << lines[i];
        const double depth = std::atof(lines[i].substr(lines[i].find('S') + 1).c_str());
        EXPECT_GE(depth, 1.0);
        EXPECT_LT(depth, 5.0);
    }
    // The ship moves on the chart: its drawing changes the view's picture from step to step.
    platform::test::Pump(150);
    const platform::Image before = platform::test::CaptureWindow(m_view);
    platform::test::Pump(350);
    EXPECT_GT(platform::test::CaptureWindow(m_view).CountDifferences(before), 10);
}

TEST_F(LiveViewTest, TheSpeedKeysOfMeasurementModeCarryIntoTheDemoWhichShowsItsSpeedInTheBarsUnit) {
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeMeasure));
    m_view->SetFocus();
    platform::test::KeyPress('W');
    platform::test::KeyPress('W');
    platform::test::KeyPress('S');
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoSpeed, 5.0);
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeDemo));
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoSpeed, 5.0);
    platform::test::KeyChord('S', false, true);
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoSpeed, 2.0);
    platform::test::KeyPress('A');
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoHeading, -5.0);

    // The bar shows the demo speed (metres per second) in the chosen unit.
    const struct {
        short unit;
        double shown;
    } units[] = {{0, 2.0}, {1, 7.2}, {2, 7.2 / 1.852}, {3, 7.2 / 1.852}};
    for (const auto& u : units) {
        m_view->m_nSpeedUnit = u.unit;
        g_nSpeedUnit = u.unit;
        m_view->DemoStep();
        EXPECT_NEAR(g_dSpeed, u.shown, 1e-9) << u.unit;
    }
    g_nSpeedUnit = 1;
}

TEST_F(LiveViewTest, TheSurveyKeysReachTheChartAfterADialogAMenuAndAClick) {
    // The record rule "manual (Space)" chosen in its dialog, then demo mode.
    QueueDialogScript([](DialogDriver& d) {
        d.Click(IDC_REC_MANUAL);
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_RECORD_SETTINGS));
    ASSERT_EQ(g_nRecType, 2);
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeDemo));
    m_frame->SetActiveWindow();

    // F1 opens the line-name dialog and starts recording.
    bool named = false;
    QueueDialogScript([&](DialogDriver& d) {
        named = true;
        d.SetText(IDC_SURY_NAME, "K1");
        d.Ok();
    });
    platform::test::KeyPress(VK_F1);
    ASSERT_TRUE(named);
    CBrelmontDoc* doc = m_view->GetDocument();
    const CString path = doc->m_strRecFileHigh;
    ASSERT_TRUE(doc->m_fileRecHigh.IsOpen());
    // Each Space records one fix at the demo's next step: after that dialog, after a menu, after
    // a click on the chart.
    auto spaceRecords = [&](size_t lines) {
        platform::test::KeyPress(VK_SPACE);
        return platform::test::PumpUntil([&] { return Lines(path).size() >= lines; }, 3000);
    };
    EXPECT_TRUE(spaceRecords(1));
    const BOOL grid = m_view->m_bShowGrid;
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_VIEW_GRID));
    EXPECT_TRUE(spaceRecords(2));
    platform::test::MouseClick(platform::test::ClientPoint(m_view, 200, 150));
    EXPECT_TRUE(spaceRecords(3));
    // Ctrl+G is the grid's accelerator; the demo keys steer; F3 stops recording.
    platform::test::KeyChord('G', true);
    EXPECT_EQ(m_view->m_bShowGrid, grid);
    const double speed = m_view->m_live.m_dDemoSpeed;
    platform::test::KeyPress('W');
    EXPECT_DOUBLE_EQ(m_view->m_live.m_dDemoSpeed, speed + 1.0);
    platform::test::KeyPress(VK_F3);
    EXPECT_FALSE(doc->m_fileRecHigh.IsOpen());
    platform::test::Pump(300);
    EXPECT_EQ(Lines(path).size(), 3u);
}

TEST_F(LiveViewTest, NavigationCommandsOpenTheirDialogsAndDataOutputSwitches) {
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdModeMeasure));
    std::vector<CString> opened;
    auto cancel = [&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        opened.push_back(caption);
        d.Cancel();
    };
    QueueDialogScript(cancel);
    EXPECT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdControlHeading));
    QueueDialogScript(cancel);
    EXPECT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdPointNavigation));
    EXPECT_EQ(m_view->m_Navigation.m_bNavigating, 0);
    QueueDialogScript(cancel);
    EXPECT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdRecordsLimitation));
    // The depth chart and the sky plot have no menu item; their commands reach the view.
    QueueDialogScript(cancel);
    m_frame->SendMessage(WM_COMMAND, kIdDepthChart, 0);
    QueueDialogScript(cancel);
    m_frame->SendMessage(WM_COMMAND, kIdSkyPlot, 0);
    EXPECT_EQ(opened.size(), 5u);
    // Stop navigation and the navigation information settings wait for navigation.
    EXPECT_FALSE(platform::test::ChooseMenuItem(m_frame, kIdStopNavigation));
}

// The depth-file shift from the menu while the line is recorded: the file the recorder writes is
// refused with a message and keeps growing untouched; once recording stopped it can be shifted.
TEST_F(LiveViewTest, TheDepthFileShiftRefusesTheRecordFileWhileItIsRecorded) {
    CString path;
    ASSERT_NO_FATAL_FAILURE(StartDemoRecording(path));

    auto shift = [&](bool refused) {
        QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
            ASSERT_NE(sheet, nullptr);
            DialogDriver page(sheet->GetActivePage());
            EXPECT_EQ(page.Text(IDC_REVI_PATH), path);
            page.SetText(IDC_REVI_DN, "10");
            if (!refused) platform::test::QueueMessageBoxAnswer(IDYES);
            d.Ok();
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_SHIFT_DEPTH_FILE));
    };
    shift(true);
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);  // no question: refused at once
    EXPECT_EQ(boxes[0].text, path + " 正在记录中，请先停止记录再改正：文件未被改动。");
    EXPECT_FALSE(PathFileExists(path + ".bak"));
    const size_t before = Lines(path).size();
    ASSERT_TRUE(platform::test::PumpUntil([&] { return Lines(path).size() >= before + 2; }, 10000));
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdStopRecord));
    const auto recorded = Lines(path);
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(recorded[i].rfind("N" + std::to_string(i + 1) + "D", 0), 0u) << recorded[i];

    // Stopped: the question, then the shift.
    shift(false);
    EXPECT_TRUE(PathFileExists(path + ".bak"));
    EXPECT_EQ(Lines(path + ".bak"), recorded);
}

// The depth-file editor opened on the file being recorded: Save on its bar is refused with the
// shift's message in the program's language, the file keeps its records and the table its edit;
// saving at Exit is refused the same way and the editor stays open with the table.
TEST_P(LiveViewLanguageTest, TheDepthFileEditorDoesNotSaveOverTheFileBeingRecorded) {
    CString path;
    ASSERT_NO_FATAL_FAILURE(StartDemoRecording(path));
    // The editor names the file as its file dialog gave it.
    const CString opened = platform::NativePath(path).c_str();
    const CString refused = GetParam() ? opened + " is being recorded. Stop recording before saving over it: the file "
                                                  "was not changed."
                                       : opened + " 正在记录中，请先停止记录再保存：文件未被改动。";

    bool ran = false;
    QueueDialogScript([&](DialogDriver& d) {
        auto* editor = dynamic_cast<CDealEditSSDlg*>(d.Dialog());
        ASSERT_NE(editor, nullptr);
        platform::test::QueueFileDialogAnswer(std::string(opened));
        ClickDialogButton(d, ID_DEALEDIT_OPEN);
        const int rows = editor->m_Grid.GetRowCount();
        ASSERT_GE(rows, 3);
        d.Click(IDC_EDITSS_ADD);
        ASSERT_EQ(editor->m_Grid.GetRowCount(), rows + 1);

        ClickDialogButton(d, ID_DEALEDIT_SAVE);
        const auto& boxes = platform::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, refused);
        EXPECT_EQ(editor->m_Grid.GetRowCount(), rows + 1);
        EXPECT_TRUE(editor->m_bModified);

        // Exit, yes to saving: refused, the editor stays with its table.
        platform::test::QueueMessageBoxAnswer(IDYES);
        ClickDialogButton(d, IDCANCEL);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[2].text, refused);
        EXPECT_TRUE(::IsWindow(editor->m_hWnd));
        EXPECT_EQ(editor->m_Grid.GetRowCount(), rows + 1);

        // No to saving closes it.
        platform::test::QueueMessageBoxAnswer(IDNO);
        ClickDialogButton(d, IDCANCEL);
        ran = true;
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_EDIT_DEPTH_FILE));
    EXPECT_TRUE(ran);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);

    // The recorder went on writing its numbered records into the file, none replaced.
    const size_t before = Lines(path).size();
    ASSERT_TRUE(platform::test::PumpUntil([&] { return Lines(path).size() >= before + 1; }, 10000));
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, kIdStopRecord));
    const auto recorded = Lines(path);
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(recorded[i].rfind("N" + std::to_string(i + 1) + "D", 0), 0u) << recorded[i];
}

INSTANTIATE_TEST_SUITE_P(Languages, LiveViewLanguageTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });
