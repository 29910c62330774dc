// Work modes, their menu states, the fix gate and the record files, on a real chart window.
#include "ChartViewBase.h"
#include "RealTimeState.h"
#include "RecordFiles.h"
#include "SurveyModes.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the mode and record commands of SurveyModes against a real window that is also the chart
// view, so the demo timer and the map arithmetic have something to act on. The tests compare a
// command's results in several places: the view's mode and tool, the shared g_nWorkMode and
// g_nFixNumber, the Work key of a temporary settings file and the message boxes noted by the test
// platform. SetUp needs its order: the window before its client size, the settings file before any
// command. The fix gate and RecordFiles are tested without this window.
class ChartWindow : public CWnd, public CChartViewBase {
public:
    MapWindow map = MakeInitialMapWindow(nullptr);
    int timerTicks = 0;
    void GetMapWindow(MapWindow* out) const override { *out = map; }
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override { return 0; }

protected:
    // Other timers are not counted, so the tick checks speak for the demo timer alone.
    afx_msg void OnTimer(UINT_PTR id) {
        if (id == kDemoTimerId) ++timerTicks;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChartWindow, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class SurveyModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        RECT rc;
        m_view.GetClientRect(&rc);
        m_view.map = MakeInitialMapWindow(&rc);
        m_view.map.dMinX = 1000.0;  // north at the bottom edge
        m_view.map.dMinY = 500.0;   // east at the left edge
        m_view.map.dZoom = 2.0;
        m_iniPath = m_dir.file("Quorvane.ini");
        // The file has to be there already, because a mode is saved only into an existing settings
        // file.
        testing_support::WriteBytes(m_iniPath, "[Global Setting]\r\nWork=0\r\n");
        m_modes.m_strIniPath = m_iniPath.c_str();
        g_nWorkMode = 0;
        g_nFixNumber = 0;
    }
    void TearDown() override {
        m_view.DestroyWindow();
        g_nWorkMode = 0;
        g_nFixNumber = 0;
    }

    int SavedWork() const { return GetPrivateProfileInt("Global Setting", "Work", -1, m_iniPath.c_str()); }

    testing_support::TempDir m_dir;
    std::string m_iniPath;
    ChartWindow m_view;
    // Built from m_view, so it stays below it: members are made in this order and destroyed in
    // reverse.
    SurveyModes m_modes{m_view};
};

}  // namespace

TEST(FixGate, AcceptsTheQualitiesOfEachLimit) {
    // The limits are not a simple minimum: limit 5 lets 4 through but limit 4 refuses 5, and limit
    // 2 refuses 3. Limits 0, 3 and 6 accept nothing.
    const struct {
        int limit;
        std::vector<int> accepted;
    } cases[] = {{1, {1, 2, 4, 5}}, {2, {2, 4, 5}}, {4, {4}}, {5, {4, 5}}, {0, {}}, {3, {}}, {6, {}}};
    for (const auto& c : cases)
        for (int quality = 0; quality <= 9; ++quality) {
            const bool expected = std::find(c.accepted.begin(), c.accepted.end(), quality) != c.accepted.end();
            EXPECT_EQ(SurveyModes::PassesFixGate(c.limit, quality) != FALSE, expected)
                << "limit " << c.limit << " quality " << quality;
        }
}

TEST_F(SurveyModesTest, MeasurementModeSavesTheProjectEndsEditingAndIsAllowedWhileRecording) {
    int saves = 0, editEnds = 0;
    m_modes.m_fnSaveModifiedDocument = [&] { ++saves; };
    m_modes.m_fnEndEditTool = [&] { ++editEnds; };
    // Tool 4 is the edit tool, so leaving it calls m_fnEndEditTool. The non-zero values here let
    // the resets to 0 show.
    m_view.m_nTool = 4;
    m_view.m_nToolStep = 2;
    m_modes.m_nShipDrawn = 5;
    m_modes.m_nRecordState = SurveyModes::kRecording;

    m_modes.OnMeasureMode();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(editEnds, 1);
    EXPECT_EQ(m_view.m_nWorkMode, 1);
    EXPECT_EQ(g_nWorkMode, 1);
    EXPECT_EQ(m_view.m_nTool, 0);
    EXPECT_EQ(m_view.m_nToolStep, 0);
    EXPECT_EQ(m_modes.m_nShipDrawn, 0);
    EXPECT_EQ(m_modes.m_nRecordState, SurveyModes::kRecording);
    EXPECT_EQ(SavedWork(), 1);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());

    m_view.m_nTool = 1;  // not the edit tool
    m_modes.OnMeasureMode();
    EXPECT_EQ(editEnds, 1);
}

TEST_F(SurveyModesTest, DrawingAndDemoAreRefusedWhileRecordingOrPaused) {
    // Puts a mode in place that the refused commands must leave alone, in the view, the shared
    // value and the file.
    m_modes.OnMeasureMode();
    for (int state : {SurveyModes::kRecording, SurveyModes::kPaused}) {
        m_modes.m_nRecordState = state;
        m_modes.OnDrawMode();
        m_modes.OnDemoMode();
    }
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    for (const auto& box : boxes) {
        EXPECT_STREQ(box.text, "请停止记录");
        EXPECT_STREQ(box.caption, "Altmere");
    }
    EXPECT_EQ(m_view.m_nWorkMode, 1);
    EXPECT_EQ(g_nWorkMode, 1);
    EXPECT_EQ(SavedWork(), 1);
    // OnDemoMode sets the fix number to 1 when it starts, so 0 shows it was turned back before
    // that step.
    EXPECT_EQ(g_nFixNumber, 0);
}

TEST_F(SurveyModesTest, DemoStartsAtTheChartCentreWithItsTimerAndDrawingModeStopsIt) {
    m_modes.m_nRecordState = SurveyModes::kStopped;
    m_modes.OnDemoMode();
    EXPECT_EQ(m_view.m_nWorkMode, 3);
    EXPECT_EQ(g_nWorkMode, 3);
    EXPECT_EQ(g_nFixNumber, 1);
    EXPECT_EQ(SavedWork(), 3);
    // 400 x 300 pixels at 2 pixels a metre from (1000, 500): the centre is 75 m north, 100 m east.
    EXPECT_DOUBLE_EQ(m_modes.m_dDemoX, 1075.0);
    EXPECT_DOUBLE_EQ(m_modes.m_dDemoY, 600.0);
    EXPECT_DOUBLE_EQ(m_modes.m_dDemoHeading, 0.0);
    EXPECT_TRUE(platform::test::PumpUntil([&] { return m_view.timerTicks >= 2; }, 2000));

    m_modes.OnDrawMode();
    EXPECT_EQ(m_view.m_nWorkMode, 2);
    EXPECT_EQ(SavedWork(), 2);
    // Lets a timer message already under way arrive before the count is taken; after that, 300 ms
    // without a tick means the timer is stopped.
    platform::test::Pump(50);
    const int ticks = m_view.timerTicks;
    platform::test::Pump(300);
    EXPECT_EQ(m_view.timerTicks, ticks);
}

TEST_F(SurveyModesTest, TheModeIsNotWrittenWithoutASettingsFile) {
    // Windows' profile writing creates a missing file, so the path has to be checked first; the
    // mode itself changes all the same.
    m_modes.m_strIniPath = m_dir.file("absent.ini").c_str();
    m_modes.OnDrawMode();
    EXPECT_EQ(m_view.m_nWorkMode, 2);
    EXPECT_FALSE(PathFileExists(m_dir.file("absent.ini").c_str()));
}

TEST_F(SurveyModesTest, MenuStatesFollowTheModeAndTheRecording) {
    struct Case {
        int mode, record;
        UINT id;
        BOOL enabled, checked;
    };
    // Record 1 checks Start, 2 checks Pause and 3 checks Stop. Modes 1 and 3 allow the record
    // commands; in modes 0 and 2 they are grey even with record 1, as {0, 1, kIdRecordStop} shows.
    // Pausing needs record 1, so {1, 2, kIdRecordPause} is checked but grey.
    const Case cases[] = {
        {0, 3, kIdModeMeasure, TRUE, FALSE}, {1, 3, kIdModeMeasure, TRUE, TRUE},
        {2, 3, kIdModeDraw, TRUE, TRUE},     {3, 3, kIdModeDemo, TRUE, TRUE},
        {2, 3, kIdRecordStart, FALSE, FALSE}, {1, 3, kIdRecordStart, TRUE, FALSE},
        {3, 1, kIdRecordStart, TRUE, TRUE},  {1, 3, kIdRecordPause, FALSE, FALSE},
        {1, 1, kIdRecordPause, TRUE, FALSE}, {1, 2, kIdRecordPause, FALSE, TRUE},
        {2, 1, kIdRecordPause, FALSE, FALSE}, {1, 2, kIdRecordStop, TRUE, FALSE},
        {3, 1, kIdRecordStop, TRUE, FALSE},  {1, 3, kIdRecordStop, FALSE, TRUE},
        {0, 1, kIdRecordStop, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        m_view.m_nWorkMode = c.mode;
        m_modes.m_nRecordState = c.record;
        // -1 equals neither TRUE nor FALSE, so an output left unwritten fails the comparison.
        BOOL enabled = -1, checked = -1;
        ASSERT_TRUE(m_modes.GetMenuState(c.id, &enabled, &checked));
        EXPECT_EQ(enabled, c.enabled) << c.id << " mode " << c.mode << " record " << c.record;
        EXPECT_EQ(checked, c.checked) << c.id << " mode " << c.mode << " record " << c.record;
    }
    // An id it does not handle returns FALSE without writing through either pointer, so null is
    // allowed here.
    EXPECT_FALSE(m_modes.GetMenuState(33262, nullptr, nullptr));

    m_view.m_nWorkMode = 1;
    m_modes.m_nRecordState = SurveyModes::kRecording;
    m_modes.OnPauseRecord();
    EXPECT_EQ(m_modes.m_nRecordState, SurveyModes::kPaused);
}

TEST(RecordFilesTest, OpensBothFilesOfADualFrequencySounderAndClosesThem) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    testing_support::TempDir dir;
    RecordFiles files;
    files.m_strRecFileHigh = dir.file("L1_H.dep").c_str();
    files.m_strRecFileLow = dir.file("L1_L.dep").c_str();
    ASSERT_TRUE(files.OpenRecordFiles(TRUE));
    files.m_fileRecHigh.WriteString("N1 S12.34\n");
    files.m_fileRecLow.WriteString("N1 S12.80\n");
    // Closing writes out what is still buffered, so the files are read only after it. They are
    // written in text mode, which puts a carriage return before each line feed.
    files.CloseRecordFiles(TRUE);
    EXPECT_FALSE(files.m_fileRecHigh.IsOpen());
    EXPECT_FALSE(files.m_fileRecLow.IsOpen());
    EXPECT_EQ(testing_support::ReadBytes(dir.file("L1_H.dep")), "N1 S12.34\r\n");
    EXPECT_EQ(testing_support::ReadBytes(dir.file("L1_L.dep")), "N1 S12.80\r\n");

    // Single frequency: only the high-frequency file is made.
    RecordFiles single;
    single.m_strRecFileHigh = dir.file("L2_H.dep").c_str();
    // The low-frequency name is set as well, so the file's absence comes from the FALSE and not
    // from an empty name.
    single.m_strRecFileLow = dir.file("L2_L.dep").c_str();
    ASSERT_TRUE(single.OpenRecordFiles(FALSE));
    single.CloseRecordFiles(FALSE);
    EXPECT_TRUE(PathFileExists(dir.file("L2_H.dep").c_str()));
    EXPECT_FALSE(PathFileExists(dir.file("L2_L.dep").c_str()));
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST(RecordFilesTest, AFileThatCannotBeMadeIsReportedAndTheOtherStillOpens) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    testing_support::TempDir dir;
    RecordFiles files;
    // Opening does not create folders, so this path fails.
    files.m_strRecFileHigh = dir.file("no such folder/L1_H.dep").c_str();
    files.m_strRecFileLow = dir.file("L1_L.dep").c_str();
    // FALSE means that a file failed, not that none is open, so the caller still has to close.
    EXPECT_FALSE(files.OpenRecordFiles(TRUE));
    EXPECT_FALSE(files.m_fileRecHigh.IsOpen());
    EXPECT_TRUE(files.m_fileRecLow.IsOpen());
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_STREQ(platform::test::MessageBoxes()[0].text, "文件路径错误");
    files.CloseRecordFiles(TRUE);  // closing a file that never opened is harmless
    EXPECT_FALSE(files.m_fileRecLow.IsOpen());
}
