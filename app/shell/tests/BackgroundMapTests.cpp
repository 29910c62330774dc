// The chart's DXF background as a user meets it: set by hand in the settings file, loaded when the
// program starts and when a project opens, drawn where it lies on the chart's own background, and
// moved by a pan and a zoom; a drawing that is incomplete or cannot be read is reported.
#include "ProgramSandbox.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "ChartCommands.h"
#include "DxfDraw.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::test::DialogDriver;

const std::string kDxfDir = std::string(SUITE_TESTDATA_DIR) + "/dxf/";

class BackgroundMapTest : public ::testing::TestWithParam<int> {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;

    void SetUp() override { m_program = shell_test::EnterProgramSandbox(m_dir); }
    void TearDown() override {
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
    }

    std::string Ini() const { return m_program + "Quorvane.ini"; }
    void WriteIni(const char* section, const char* key, const char* value) {
        WritePrivateProfileString(section, key, value, Ini().c_str());
    }

    void Launch() {
        WriteIni("MainApp", "Language", GetParam() ? "1" : "0");
        WriteIni("Global Setting", "Start", "0");
        WriteIni("Day Tips", "Startup", "0");
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_view = dynamic_cast<CBrelmontView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        platform::test::Pump();
    }
    void Quit() {
        if (theApp.m_pMainWnd) shell_test::QuitProgram();
        m_frame = nullptr;
        m_view = nullptr;
    }
    // A command as the menu sends it.
    void Command(UINT id) {
        m_frame->SendMessage(WM_COMMAND, id, 0);
        platform::test::Pump();
    }

    // A project made with the wizard and saved, the program closed: the project file.
    std::string MakeProject() {
        Launch();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Harbour");
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, m_dir.dir().c_str());
            d.Ok();
        });
        Command(CBrelmontDoc::CMD_PROJECT_NEW);
        Command(CBrelmontDoc::CMD_PROJECT_SAVE);
        Quit();
        return m_dir.dir() + "Harbour/Harbour.svp";
    }
    // The program started again with the background set by hand, and the project opened.
    void OpenWithBackground(const std::string& project, const std::string& dxf) {
        WriteIni("Global Setting", "DxfPath", dxf.c_str());
        WriteIni("Global Setting", "DxfShow", "1");
        Launch();
        platform::test::QueueFileDialogAnswer(project);
        Command(CBrelmontDoc::CMD_PROJECT_OPEN);
        ASSERT_TRUE(m_frame->m_bProjectOpen);
    }

    platform::Image Capture() { return platform::test::CaptureWindow(m_view); }

    // Pixels of the picture within two pixels of the world point (north, east) that are not the
    // chart's background.
    int DrawnNear(const platform::Image& image, double north, double east) {
        const CPoint p = m_view->WorldToScreen(north, east);
        int drawn = 0;
        for (int y = p.y - 2; y <= p.y + 2; ++y)
            for (int x = p.x - 2; x <= p.x + 2; ++x)
                if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height() &&
                    image.Pixel(x, y) != m_view->m_crBackground)
                    ++drawn;
        return drawn;
    }
};

// Midpoints (east, north) of the two lines of ASCII_R12.dxf, on its layer of colour 7.
const double kLines[2][2] = {{(10.510590 + 17.119423) / 2, (14.999415 + 19.616496) / 2},
                             {(17.119423 + 17.428608) / 2, (19.616496 + 12.758483) / 2}};

// Set by hand to a real drawing whose layer has colour 7 (white or black, as the chart's background
// asks), the background is drawn on the white chart where its lines lie, and moves with the chart.
TEST_P(BackgroundMapTest, ARealDrawingIsDrawnWhereItLiesAndFollowsPanAndZoom) {
    const std::string dxf = kDxfDir + "ASCII_R12.dxf";
    if (!PathFileExists(dxf.c_str())) GTEST_SKIP() << "test data not found: " << dxf;
    const std::string project = MakeProject();
    OpenWithBackground(project, dxf);
    ASSERT_TRUE(m_view->IsBackgroundShown());
    EXPECT_EQ(m_view->m_crBackground, RGB(255, 255, 255));
    EXPECT_TRUE(platform::test::MessageBoxes().empty());

    // Zoom all frames the drawing.
    Command(ID_VIEW_ZOOMALL);
    platform::Image image = Capture();
    for (const auto& line : kLines) EXPECT_GE(DrawnNear(image, line[1], line[0]), 1) << line[0];

    // Panned by a drag: drawn where the lines now lie, and no longer where they were.
    const CPoint before = m_view->WorldToScreen(kLines[0][1], kLines[0][0]);
    Command(ID_VIEW_PAN);
    const CPoint from(300, 300), to(240, 330);
    platform::test::MouseDown(platform::test::ClientPoint(m_view, from.x, from.y));
    platform::test::MouseMove(platform::test::ClientPoint(m_view, to.x, to.y), MK_LBUTTON);
    platform::test::MouseUp(platform::test::ClientPoint(m_view, to.x, to.y));
    Command(ID_VIEW_PAN);
    image = Capture();
    const CPoint after = m_view->WorldToScreen(kLines[0][1], kLines[0][0]);
    EXPECT_EQ(after.x - before.x, to.x - from.x);
    EXPECT_EQ(DrawnNear(image, kLines[0][1] + 0.6, kLines[0][0] - 0.9), 0);  // beside the line
    for (const auto& line : kLines) EXPECT_GE(DrawnNear(image, line[1], line[0]), 1) << line[0];

    // Zoomed in by the wheel over the first line: still drawn where it lies, now larger.
    platform::test::MouseWheel(platform::test::ClientPoint(m_view, after.x, after.y), 120);
    platform::test::Pump();
    image = Capture();
    EXPECT_GE(DrawnNear(image, kLines[0][1], kLines[0][0]), 1);
    int drawn = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) drawn += image.Pixel(x, y) != m_view->m_crBackground;
    EXPECT_GT(drawn, 100);
}

// A background that is cut short, damaged or missing is reported in the program's language, once
// for the start and the project's opening together; what could be read is drawn.
TEST_P(BackgroundMapTest, AnIncompleteOrMissingDrawingIsReported) {
    const std::string dxf = kDxfDir + "ASCII_R12.dxf";
    if (!PathFileExists(dxf.c_str())) GTEST_SKIP() << "test data not found: " << dxf;
    const std::string whole = testing_support::ReadBytes(dxf);
    const size_t lostLine = whole.find("\n", whole.find("ENTITIES")) + 1;  // the 0 before the first entity
    const bool english = GetParam() == 1;
    const struct {
        const char* name;
        std::string bytes;  // none: no file
        const char* message;
        bool drawn;  // the first line (the cut falls in the last)
    } cases[] = {
        {"cut", whole.substr(0, whole.size() - 40), english ? "The drawing is incomplete" : "图形不完整", true},
        {"damaged", whole.substr(0, lostLine) + whole.substr(whole.find("\n", lostLine) + 1),
         english ? "missing or repeated lines" : "缺少或重复的行", true},
        {"missing", {}, english ? "cannot be read" : "无法读入背景图", false},
    };
    const std::string project = MakeProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quit();
        const std::string path = m_dir.file(std::string(c.name) + ".dxf");
        if (!c.bytes.empty()) testing_support::WriteBytes(path, c.bytes);
        platform::test::Reset();
        OpenWithBackground(project, path);
        const auto& boxes = platform::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.Find(c.message), -1) << boxes[0].text.GetString();
        EXPECT_NE(boxes[0].text.Find(path.c_str()), -1);
        EXPECT_EQ(m_view->IsBackgroundShown() != FALSE, c.drawn);
        if (c.drawn) {
            Command(ID_VIEW_ZOOMALL);
            EXPECT_GE(DrawnNear(Capture(), kLines[0][1], kLines[0][0]), 1);
        }
    }
}

// At the start the view loads the background before the main window is shown: the report on a
// drawing cut short comes once the window is there, over it.
TEST_P(BackgroundMapTest, TheReportAtTheStartComesOverTheShownMainWindow) {
    const std::string dxf = kDxfDir + "ASCII_R12.dxf";
    if (!PathFileExists(dxf.c_str())) GTEST_SKIP() << "test data not found: " << dxf;
    const std::string whole = testing_support::ReadBytes(dxf);
    const std::string path = m_dir.file("cut.dxf");
    testing_support::WriteBytes(path, whole.substr(0, whole.size() - 40));
    WriteIni("Global Setting", "DxfPath", path.c_str());
    WriteIni("Global Setting", "DxfShow", "1");
    WriteIni("MainApp", "Language", GetParam() ? "1" : "0");
    WriteIni("Global Setting", "Start", "0");
    WriteIni("Day Tips", "Startup", "0");
    platform::test::Reset();
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(theApp.m_pMainWnd->IsWindowVisible());
    EXPECT_TRUE(platform::test::MessageBoxes().empty()) << "shown before the main window";
    platform::test::Pump();
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(path.c_str()), -1) << boxes[0].text.GetString();
}

// The background set in Settings > Other settings acts on OK: a new path loads its drawing in
// place of the one shown, unticking "Show background" hides it and ticking it again shows the
// drawing of the path then set.
TEST_P(BackgroundMapTest, OtherSettingsLoadTheDrawingOfANewPathOnOk) {
    const std::string first = kDxfDir + "ASCII_R12.dxf", second = kDxfDir + "issue1106.dxf";
    if (!PathFileExists(first.c_str()) || !PathFileExists(second.c_str())) GTEST_SKIP() << "test data not found";
    const auto boundOf = [](const std::string& path) {
        CDxfDraw drawing;
        drawing.Create();
        EXPECT_TRUE(drawing.LoadDxfFile(path.c_str(), nullptr));
        tag_REALRECT bound{};
        drawing.GetZoomBound(&bound);
        drawing.Destroy();
        return bound;
    };
    const auto shownBound = [&] {
        tag_REALRECT bound{};
        if (m_view->m_pDxfDraw) m_view->m_pDxfDraw->GetZoomBound(&bound);
        return bound;
    };
    const tag_REALRECT firstBound = boundOf(first), secondBound = boundOf(second);
    ASSERT_NE(firstBound.dRight, secondBound.dRight);
    OpenWithBackground(MakeProject(), first);
    ASSERT_TRUE(m_view->IsBackgroundShown());
    EXPECT_DOUBLE_EQ(shownBound().dRight, firstBound.dRight);

    const auto settings = [&](const std::string& path, bool show) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            static_cast<CPropertySheet*>(d.Dialog())->SetActivePage(2);
            d.SetText(IDC_GLOBAL_PATH, path.c_str());
            if (d.IsChecked(IDC_GLOBAL_DXFSHOW) != show) d.Click(IDC_GLOBAL_DXFSHOW);
            d.Ok();
        });
        Command(ID_SET_OTHER_CMD);
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    };
    settings(second, true);
    EXPECT_TRUE(m_view->IsBackgroundShown());
    EXPECT_DOUBLE_EQ(shownBound().dRight, secondBound.dRight) << "the old drawing stayed";
    EXPECT_DOUBLE_EQ(shownBound().dTop, secondBound.dTop);

    settings(second, false);
    EXPECT_FALSE(m_view->IsBackgroundShown());
    settings(first, true);
    EXPECT_TRUE(m_view->IsBackgroundShown());
    EXPECT_DOUBLE_EQ(shownBound().dRight, firstBound.dRight);
    // Drawn where its lines lie.
    Command(ID_VIEW_ZOOMALL);
    for (const auto& line : kLines) EXPECT_GE(DrawnNear(Capture(), line[1], line[0]), 1) << line[0];
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, BackgroundMapTest, ::testing::Values(0, 1));

}  // namespace
