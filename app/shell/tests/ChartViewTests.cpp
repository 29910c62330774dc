// The chart view in the running program: zoom and pan through the mouse and the commands, zoom
// to extents over objects and a real DXF background, the ship moved over the painted chart, and
// the printed chart.
#include "ProgramSandbox.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DxfDraw.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// The folder is fixed when the tests are built. Tests that need a drawing from it skip themselves
// when the file is not there.
const std::string kDxfDir = std::string(SUITE_TESTDATA_DIR) + "/dxf/";

// Runs the whole program inside a temporary folder. A test writes its display settings to the ini
// file first and then calls Start, because the view takes them over when it loads the project
// display; a value written later has no effect until the view loads again.
class ChartViewTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    // These three are set by Start and null before it. They point to objects of the running
    // program and are not deleted here; TearDown closes the program and leaves them dangling.
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;
    CBrelmontDoc* m_doc = nullptr;

    void SetUp() override {
        // The folder returned is joined directly with the ini file's name in Ini, so it has to end
        // in a separator.
        m_program = shell_test::EnterProgramSandbox(m_dir);
        WriteIni("Global Setting", "Start", "0");
    }

    // Also runs for tests that were skipped before Start; they have no main window, and the
    // shutdown part is passed over. Language, ini path, resource handle and directories are global
    // to the process and are reset in either case, so that the next test starts from the same
    // state.
    void TearDown() override {
        if (theApp.m_pMainWnd) {
            HWND main = theApp.m_pMainWnd->m_hWnd;
            // MFC posts a quit message when the window held in m_pMainWnd is destroyed. Clearing
            // the pointer first keeps that message away from the next test.
            theApp.m_pMainWnd = nullptr;
            theApp.CloseAllDocuments(FALSE);
            // Closing the documents may already have destroyed the frame, so the saved handle is
            // checked before it is used.
            if (main && ::IsWindow(main)) ::DestroyWindow(main);
            theApp.ExitInstance();
        }
        theApp.m_nLanguage = 0;
        theApp.m_strIniFile.Empty();
        // The program may have switched resources to a language module; lookups go back to the
        // program itself.
        AfxSetResourceHandle(AfxGetInstanceHandle());
        platform::SetProgramDir(nullptr);
        platform::SetModuleDir(nullptr);
        platform::SetConfigDir(nullptr);
        platform::SetRuntimeDir(nullptr);
    }

    std::string Ini() const { return m_program + "Quorvane.ini"; }
    void WriteIni(const char* section, const char* key, const char* value) {
        WritePrivateProfileString(section, key, value, Ini().c_str());
    }

    // The program started, a project open, the view reset from the settings file.
    void Start() {
        // A failed ASSERT leaves this method but not the test that called it, so the pointers may
        // still be null afterwards.
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_view = dynamic_cast<CBrelmontView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        m_doc = m_view->GetDocument();
        ASSERT_NE(m_doc, nullptr);
        // Set by hand, so no project file is needed. Without the flag the view paints plain grey
        // instead of a chart. The display is loaded after it and the pump lets the resulting paint
        // happen before a test looks at the picture.
        m_frame->m_bProjectOpen = TRUE;
        m_view->LoadProjectDisplay();
        platform::test::Pump();
    }

    CRect Client() const {
        CRect rc;
        m_view->GetClientRect(&rc);
        return rc;
    }

    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }

    // Coordinates are given north first, then east, as the vertices hold them. The document's
    // array takes the line over, and the returned pointer is for inspection or changes, not for
    // deleting.
    CPline* AddLine(double n1, double e1, double n2, double e2, COLORREF colour) {
        auto* line = new CPline(colour, 1, PS_SOLID);
        line->m_bCurrent = FALSE;  // the current survey line is drawn red
        line->m_arrVertex.Add(CFloatPoint(n1, e1, 0));
        line->m_arrVertex.Add(CFloatPoint(n2, e2, 0));
        m_doc->m_arrPline.Add(line);
        return line;
    }

    platform::Image Capture() { return platform::test::CaptureWindow(m_view); }
};

// Within one pixel: the mapping truncates once per coordinate.
void ExpectNear(CPoint actual, CPoint expected) {
    EXPECT_LE(std::abs(actual.x - expected.x), 1) << actual.x << " vs " << expected.x;
    EXPECT_LE(std::abs(actual.y - expected.y), 1) << actual.y << " vs " << expected.y;
}

// Bounding box of the pixels of one colour.
CRect ExtentOf(const platform::Image& image, COLORREF colour) {
    // The box starts inverted, so the first matching pixel sets all four sides.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Pixel(x, y) == colour) {
                box.left = std::min<int>(box.left, x);
                box.top = std::min<int>(box.top, y);
                // Right and bottom are one past the last pixel, as usual for a rectangle, so that
                // Width and Height give the number of pixels covered.
                box.right = std::max<int>(box.right, x + 1);
                box.bottom = std::max<int>(box.bottom, y + 1);
            }
    return box;
}

TEST_F(ChartViewTest, TheMapWindowStartsFromTheClientRectangleAndFollowsAResize) {
    Start();
    const CRect rc = Client();
    // Guards against a layout that leaves the chart almost no room, in which the comparisons below
    // would say little.
    ASSERT_GT(rc.Width(), 100);
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    EXPECT_EQ(mw.rcClient.right, rc.Width());
    EXPECT_EQ(mw.rcClient.bottom, rc.Height());
    // At the initial scale of one pixel per metre the east range equals the width and the north
    // range the height.
    EXPECT_DOUBLE_EQ(mw.dMaxY, rc.Width());
    EXPECT_DOUBLE_EQ(mw.dMaxX, rc.Height());
    // Survey (0, 0) is the bottom-left corner.
    EXPECT_EQ(m_view->WorldToScreen(0, 0), CPoint(0, rc.Height()));

    // A resize keeps the bottom-left survey point and the scale.
    m_view->ZoomAboutCentre(2.0);
    m_view->GetMapWindow(&mw);
    const double minY = mw.dMinY, minX = mw.dMinX;
    m_frame->MoveWindow(0, 0, 900, 700);
    platform::test::Pump();
    // The 900 by 700 is the frame's outer size. What the chart gets after bars and borders has to
    // be asked for again.
    const CRect after = Client();
    MapWindow resized;
    m_view->GetMapWindow(&resized);
    EXPECT_EQ(resized.rcClient.right, after.Width());
    EXPECT_DOUBLE_EQ(resized.dMinY, minY);
    EXPECT_DOUBLE_EQ(resized.dMinX, minX);
    EXPECT_DOUBLE_EQ(resized.dZoom, 2.0);
    // The metres shown are pixels divided by zoom: at 2.0 a chart 800 pixels wide shows 400
    // metres.
    EXPECT_DOUBLE_EQ(resized.dMaxY - resized.dMinY, after.Width() / 2.0);
}

TEST_F(ChartViewTest, OpeningAProjectResetsTheChartAndLoadsTheBackground) {
    const std::string dxf = kDxfDir + "ASCII_R12.dxf";
    if (!PathFileExists(dxf.c_str())) GTEST_SKIP() << "test data not found: " << dxf;
    Start();
    // Marks the project as closed again, so that the flag checked after the command was set by the
    // opening itself.
    m_frame->m_bProjectOpen = FALSE;
    const std::string project = m_dir.file("bay.svp");
    {
        // This document exists just to write the project file and is gone before the program opens
        // it.
        CBrelmontDoc scratch;
        scratch.m_strProjectName = "Bay";
        ASSERT_TRUE(scratch.OnSaveDocument(project.c_str()));
    }
    // Makes the zoom differ from 1.0, so the value checked at the end shows that opening reset it.
    Command(ID_VIEW_ZOOMIN);
    // Written while the program is already running: the background settings have to be read when
    // the project opens, not just at program start.
    WriteIni("Global Setting", "DxfPath", dxf.c_str());
    WriteIni("Global Setting", "DxfShow", "1");
    // The file dialog appears while the open command is handled, so the answer is queued first.
    platform::test::QueueFileDialogAnswer(project);
    m_frame->SendMessage(WM_COMMAND, CBrelmontDoc::CMD_PROJECT_OPEN, 0);
    platform::test::Pump();
    EXPECT_TRUE(m_frame->m_bProjectOpen);
    EXPECT_EQ(m_doc->m_strProjectName, "Bay");
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    EXPECT_DOUBLE_EQ(mw.dZoom, 1.0);
    EXPECT_EQ(mw.rcClient.right, Client().Width());
    EXPECT_TRUE(m_view->IsBackgroundShown());
}

TEST_F(ChartViewTest, AddAxisLaysOutPlannedLinesWithAClosingLineWhenTheSpacingFallsShort) {
    Start();
    struct Case {
        double toX;
        const char* nameRule;  // "BNRule"
        const char* integer;
        double fromX;
        int lines;              // axis included
        const char* firstName;  // of the first planned line
        int lastKind;
    };
    const Case cases[] = {
        {100, "0", "0", 0, 6, "A_1", 3},           // 0, 30, 60, 90 m, then the end point as station 5
        {90, "0", "0", 0, 5, "A_1", 0},            // 0, 30, 60, 90 m: no closing line
        {3556.78, "1", "1", 3456.78, 6, "A_3456", 3},
        {3556.78, "1", "0", 3456.78, 6, "A_3456.780", 3},
    };
    for (const Case& c : cases) {
        // The cases share one document, so the lines of the previous case have to go before the
        // new ones are counted.
        m_doc->DeleteAllGraphs();
        char value[64];
        WriteIni("Axes Setting", "Name", "A");
        std::snprintf(value, sizeof value, "%.3f", c.fromX);
        // The dialog takes its fields from the ini file. Each case is set up there, and the script
        // accepts the values unchanged.
        WriteIni("Axes Setting", "FromX", value);
        WriteIni("Axes Setting", "FromY", "0");
        std::snprintf(value, sizeof value, "%.3f", c.toX);
        WriteIni("Axes Setting", "ToX", value);
        WriteIni("Axes Setting", "ToY", "0");
        WriteIni("Axes Setting", "More", "1");
        WriteIni("Axes Setting", "CDP", "1");
        WriteIni("Axes Setting", "Space", "30");
        WriteIni("Axes Setting", "Distance", "50");
        WriteIni("Axes Setting", "Angle", "90");
        WriteIni("Axes Setting", "BNRule", c.nameRule);
        WriteIni("Axes Setting", "NRule", "1");
        WriteIni("Axes Setting", "Integer", c.integer);
        platform::test::QueueDialogScript([](platform::test::DialogDriver& d) { d.Ok(); });
        Command(ID_DRAW_AXES);
        ASSERT_EQ(m_doc->m_arrPline.GetSize(), c.lines) << c.toX;
        // The axis is stored first and the planned lines follow it, so the first planned line has
        // index 1 and the last c.lines - 1.
        CPline* axis = m_doc->m_arrPline.GetAt(0);
        EXPECT_EQ(axis->m_nKind, CPline::kAxis);
        EXPECT_EQ(axis->m_strName, "A");
        CPline* first = m_doc->m_arrPline.GetAt(1);
        EXPECT_EQ(first->m_strName, c.firstName);
        EXPECT_EQ(first->m_nKind, CPline::kPlanned);
        // Planned lines stand at right angles east of the axis, 50 m long.
        EXPECT_NEAR(first->m_arrVertex[1].y - first->m_arrVertex[0].y, 50.0, 1e-9);
        CPline* last = m_doc->m_arrPline.GetAt(c.lines - 1);
        EXPECT_EQ(last->m_nKind, c.lastKind);
        // A closing line starts at the end of the axis, 100 metres along; without one the last
        // line is the regular station at 90.
        EXPECT_NEAR(last->m_arrVertex[0].x - c.fromX, c.lastKind == 3 ? c.toX - c.fromX : 90.0, 1e-6);
        if (c.lastKind == 3 && c.nameRule[0] == '0') {
            // Four regular stations use the numbers 1 to 4, so the closing line continues with 5,
            // although it is nearer than a full spacing.
            EXPECT_EQ(last->m_strName, "A_5");
        }
        EXPECT_EQ(m_view->m_pCurGraph, nullptr);
    }
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(ChartViewTest, WheelZoomKeepsTheWorldPointUnderTheCursorAndZoomCommandsAreBounded) {
    Start();
    const CPoint cursor(137, 211);
    double n = 0, e = 0;
    // The point under the cursor is noted before the zoom, so it can be looked for again
    // afterwards.
    m_view->ScreenToWorld(cursor.x, cursor.y, &n, &e);
    // Each notch of 120 multiplies the zoom by 1.5, so three give 1.5 * 1.5 * 1.5 = 3.375. The
    // notch back further down divides by the same factor and gives 2.25.
    for (int i = 0; i < 3; ++i) platform::test::MouseWheel(platform::test::ClientPoint(m_view, cursor.x, cursor.y), 120);
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    EXPECT_NEAR(mw.dZoom, 3.375, 1e-12);
    ExpectNear(m_view->WorldToScreen(n, e), cursor);
    EXPECT_NEAR(mw.dMaxY - mw.dMinY, Client().Width() / 3.375, 1e-9);

    platform::test::MouseWheel(platform::test::ClientPoint(m_view, cursor.x, cursor.y), -120);
    m_view->GetMapWindow(&mw);
    EXPECT_NEAR(mw.dZoom, 2.25, 1e-12);
    ExpectNear(m_view->WorldToScreen(n, e), cursor);

    // Zoom in then out about the centre restores the record.
    MapWindow before;
    m_view->GetMapWindow(&before);
    Command(ID_VIEW_ZOOMIN);
    Command(ID_VIEW_ZOOMOUT);
    m_view->GetMapWindow(&mw);
    // Compared with a tolerance, since multiplying and dividing the zoom can leave a rounding
    // error in the last digits.
    EXPECT_NEAR(mw.dMinY, before.dMinY, 1e-9);
    EXPECT_NEAR(mw.dMinX, before.dMinX, 1e-9);
    EXPECT_NEAR(mw.dZoom, before.dZoom, 1e-12);

    // The zoom stops at its bounds instead of running to zero or infinity.
    for (int i = 0; i < 200; ++i) Command(ID_VIEW_ZOOMOUT);
    m_view->GetMapWindow(&mw);
    EXPECT_GT(mw.dZoom, 0.0);
    EXPECT_TRUE(std::isfinite(mw.dMinY));
    // Twice as many steps as were taken outwards, so that the zoom gets from the lower bound past
    // its starting value and on towards the upper one.
    for (int i = 0; i < 400; ++i) Command(ID_VIEW_ZOOMIN);
    m_view->GetMapWindow(&mw);
    EXPECT_TRUE(std::isfinite(mw.dZoom));
    EXPECT_TRUE(std::isfinite(mw.dMaxY));
}

TEST_F(ChartViewTest, PanAndZoomWindowFollowTheMouse) {
    Start();
    Command(ID_VIEW_PAN);
    EXPECT_EQ(m_view->m_nTool, 5);
    const CPoint from(300, 300), to(420, 250);
    double n = 0, e = 0;
    // Noted before the drag, since the pan moves the map and the same pixel then shows another
    // place.
    m_view->ScreenToWorld(from.x, from.y, &n, &e);
    platform::test::MouseDown(platform::test::ClientPoint(m_view, from.x, from.y));
    // The button flag marks the move as part of a drag. The stop on the way shows that the pan
    // adds up correctly over several moves.
    platform::test::MouseMove(platform::test::ClientPoint(m_view, 350, 280), MK_LBUTTON);
    platform::test::MouseMove(platform::test::ClientPoint(m_view, to.x, to.y), MK_LBUTTON);
    platform::test::MouseUp(platform::test::ClientPoint(m_view, to.x, to.y));
    // The world point grabbed is now under the release point; the tool stays.
    ExpectNear(m_view->WorldToScreen(n, e), to);
    EXPECT_EQ(m_view->m_nTool, 5);
    // The same command switches the pan tool off again.
    Command(ID_VIEW_PAN);
    EXPECT_EQ(m_view->m_nTool, 0);

    // A zoom window dragged from bottom-right to top-left fits that area.
    Command(ID_VIEW_ZOOMWINDOW);
    EXPECT_EQ(m_view->m_nTool, 6);
    double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
    // The corners are kept as world positions, because the pixels mean something else once the
    // zoom has changed.
    m_view->ScreenToWorld(100, 100, &n1, &e1);
    m_view->ScreenToWorld(300, 200, &n2, &e2);
    // The press is at the lower right and the release at the upper left, so the rectangle arrives
    // with its corners reversed and has to be put in order.
    platform::test::MouseDown(platform::test::ClientPoint(m_view, 300, 200));
    platform::test::MouseMove(platform::test::ClientPoint(m_view, 100, 100), MK_LBUTTON);
    platform::test::MouseUp(platform::test::ClientPoint(m_view, 100, 100));
    const CRect rc = Client();
    const CPoint a = m_view->WorldToScreen(n1, e1), b = m_view->WorldToScreen(n2, e2);
    // The fit leaves a margin of 10 pixels on each side. The limit is 9 because the mapping to
    // whole pixels can be off by one.
    EXPECT_GE(std::min(a.x, b.x), 9);
    EXPECT_LE(std::max(a.x, b.x), rc.right - 9);
    EXPECT_GE(std::min(a.y, b.y), 9);
    EXPECT_LE(std::max(a.y, b.y), rc.bottom - 9);
    // The tighter axis touches its margins.
    EXPECT_TRUE(std::abs(std::min(a.x, b.x) - 10) <= 1 || std::abs(std::min(a.y, b.y) - 10) <= 1);

    // A click without movement changes nothing.
    MapWindow before, after;
    m_view->GetMapWindow(&before);
    platform::test::MouseClick(platform::test::ClientPoint(m_view, 50, 50));
    m_view->GetMapWindow(&after);
    EXPECT_EQ(before.dZoom, after.dZoom);
    EXPECT_EQ(before.dMinY, after.dMinY);
}

TEST_F(ChartViewTest, ZoomToExtentsShowsEveryObjectAndTheDxfBackground) {
    const std::string dxf = kDxfDir + "issue1106.dxf";
    if (!PathFileExists(dxf.c_str())) GTEST_SKIP() << "test data not found: " << dxf;
    WriteIni("Global Setting", "DxfPath", dxf.c_str());
    WriteIni("Global Setting", "DxfShow", "1");
    // Grid and ruler would add pixels of their own to the counts taken from the picture.
    WriteIni("Global Setting", "Grid", "0");
    WriteIni("Global Setting", "Ruler", "0");
    // A sea-blue chart: a light one, on which the drawing's colour 7 is drawn black.
    WriteIni("Global Setting", "BColor", "16771280");  // RGB(208, 232, 255)
    Start();
    ASSERT_TRUE(m_view->IsBackgroundShown());
    tag_REALRECT bound{};
    // The drawing's bounds come from the background itself and are used below both for the extents
    // and as the area to look at.
    ASSERT_TRUE(m_view->m_pDxfDraw->GetZoomBound(&bound));

    // Objects at negative coordinates, away from the drawing.
    const COLORREF blue = RGB(0, 0, 255);
    AddLine(-5000, -3000, -4000, -2500, blue);
    auto* point = new CSurveyPoint();
    point->m_dX = -4500;
    point->m_dY = -2000;
    m_doc->m_arrPoint.Add(point);

    Command(ID_VIEW_ZOOMALL);
    const CRect rc = Client();
    auto inside = [&](double n, double e) {
        const CPoint p = m_view->WorldToScreen(n, e);
        EXPECT_TRUE(p.x >= 0 && p.x <= rc.right && p.y >= 0 && p.y <= rc.bottom) << n << ", " << e;
    };
    inside(-5000, -3000);
    inside(-4000, -2500);
    inside(-4500, -2000);
    // Top and bottom of the bounds are north values, left and right are east values, so the first
    // argument is the vertical one.
    inside(bound.dTop, bound.dLeft);
    inside(bound.dBottom, bound.dRight);

    // The picture shows the line and the drawing (anything but the chart's colour and the line's
    // blue inside the drawing's bounds).
    const platform::Image image = Capture();
    EXPECT_GT(image.CountColor(blue), 10);
    const CPoint tl = m_view->WorldToScreen(bound.dTop, bound.dLeft);
    const CPoint br = m_view->WorldToScreen(bound.dBottom, bound.dRight);
    // One pixel more on the right and at the bottom, since a rectangle does not include those
    // edges.
    const RECT area{tl.x, tl.y, br.x + 1, br.y + 1};
    const int pixels = (area.right - area.left) * (area.bottom - area.top);
    // If background and line colour together do not fill the area, something else was painted
    // there, which is the drawing.
    EXPECT_LT(image.CountColor(RGB(208, 232, 255), area) + image.CountColor(blue, area), pixels);

    // Hidden, the drawing gives no bounds: extents frame the objects alone.
    m_view->m_nDisplayFlags &= ~kDxfShown;
    Command(ID_VIEW_ZOOMALL);
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    // North runs from -5000 to -4000 with its middle at -4500. East runs from the line's -3000 to
    // the point's -2000 with its middle at -2500, so the point counts towards the extents too.
    EXPECT_NEAR(mw.dMinX + (mw.dMaxX - mw.dMinX) / 2, -4500, 1e-6);
    EXPECT_NEAR(mw.dMinY + (mw.dMaxY - mw.dMinY) / 2, -2500, 1e-6);
}

TEST_F(ChartViewTest, AChartOfTwentyPixelsOrLessStillGetsAPositiveZoom) {
    Start();
    CRect placed;
    m_view->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates while MoveWindow expects those of the parent, so they
    // are converted before the view is shrunk in place.
    m_frame->ScreenToClient(&placed);
    // The usual margins of 10 pixels on both sides take 20, more than the 18 by 12 given here.
    // Subtracting them would leave a negative size and with it a negative zoom.
    m_view->MoveWindow(placed.left, placed.top, 18, 12);
    platform::test::Pump();
    ASSERT_LE(Client().Width(), 20);
    m_view->ZoomToRect(0, 0, 100, 200, 1);
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    EXPECT_GT(mw.dZoom, 0.0);
    // The whole rectangle is inside the tiny area.
    const CPoint a = m_view->WorldToScreen(0, 0), b = m_view->WorldToScreen(100, 200);
    EXPECT_GE(std::min(a.x, b.x), 0);
    EXPECT_LE(std::max(a.x, b.x), Client().right);
}

TEST_F(ChartViewTest, ZoomToExtentsOfASinglePointOrNothingLeavesTheView) {
    Start();
    MapWindow before, after;
    m_view->GetMapWindow(&before);
    // The document is still empty, so there are no extents to fit.
    Command(ID_VIEW_ZOOMALL);
    m_view->GetMapWindow(&after);
    EXPECT_EQ(before.dZoom, after.dZoom);
    // A single point has extents of zero width and height, for which no zoom can be worked out.
    auto* point = new CSurveyPoint();
    point->m_dX = 10;
    point->m_dY = 20;
    m_doc->m_arrPoint.Add(point);
    Command(ID_VIEW_ZOOMALL);
    m_view->GetMapWindow(&after);
    EXPECT_EQ(before.dZoom, after.dZoom);
    EXPECT_EQ(before.dMinY, after.dMinY);
}

TEST_F(ChartViewTest, GridRulerAndNoProjectPicture) {
    WriteIni("Global Setting", "Space", "1");
    Start();
    // One metre at one pixel per metre: the step is 50 pixels.
    const platform::Image grid = Capture();
    EXPECT_NE(grid.Pixel(50, 7), RGB(255, 255, 255));
    EXPECT_NE(grid.Pixel(100, 7), RGB(255, 255, 255));
    // Both commands are toggles and both displays were on. With them off and no objects, each
    // pixel has to be the white background.
    Command(ID_VIEW_GRID);
    Command(ID_VIEW_SCALE);
    EXPECT_FALSE(m_view->m_bShowGrid);
    EXPECT_FALSE(m_view->m_bShowRuler);
    const platform::Image plain = Capture();
    EXPECT_EQ(plain.CountColor(RGB(255, 255, 255)), plain.Width() * plain.Height());

    // The flag alone does not repaint the view; the refresh does, and it shows the grey of a
    // program without a project.
    m_frame->m_bProjectOpen = FALSE;
    m_view->OnViewRefresh();
    const platform::Image grey = Capture();
    EXPECT_EQ(grey.CountColor(RGB(128, 128, 128)), grey.Width() * grey.Height());
}

TEST_F(ChartViewTest, EveryToolHasItsProgramCursor) {
    Start();
    for (UINT id : {104u, 188u, 189u, 190u, 191u, 192u, 193u, 194u, 195u, 196u})
        EXPECT_NE(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id)), nullptr) << id;
    // The English resource module does not carry them: the view loads them from the program.
    Command(ID_VIEW_PAN);
    // A result other than zero means that the view has set a cursor itself. The hit code says that
    // the mouse is over the client area.
    EXPECT_TRUE(m_view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_view->m_hWnd), HTCLIENT));
}

TEST_F(ChartViewTest, TheShipMovesOverThePaintedChartWithoutARepaint) {
    WriteIni("Global Setting", "Grid", "0");
    WriteIni("Global Setting", "Ruler", "0");
    Start();
    AddLine(100, 100, 400, 600, RGB(0, 0, 0));
    m_view->OnViewRefresh();
    // The chart without a ship, the reference for the rest of the test.
    const platform::Image chart = Capture();

    m_view->UpdateShip(CFloatPoint(300, 300, 0), 45);
    const platform::Image one = Capture();
    EXPECT_GT(one.CountDifferences(chart), 20);
    // Second position, 200 metres east and 100 metres south of the first. At one pixel per metre
    // it lies outside the 80 pixel square compared below.
    m_view->UpdateShip(CFloatPoint(200, 500, 0), 90);
    const platform::Image two = Capture();
    // The first symbol is gone: the chart around it is as painted.
    const CPoint first = m_view->WorldToScreen(300, 300);
    // The square is taken around the first position, large enough to hold the whole symbol, so any
    // pixel of it left behind stops the test.
    const RECT around{first.x - 40, first.y - 40, first.x + 40, first.y + 40};
    for (int y = around.top; y < around.bottom; ++y)
        for (int x = around.left; x < around.right; ++x) ASSERT_EQ(two.Pixel(x, y), chart.Pixel(x, y)) << x << "," << y;
    // Counts the updates since the last full repaint; the refresh at the end of the test sets it
    // back to 0.
    EXPECT_EQ(m_view->m_ShipTracker.m_nShipDrawn, 2);

    // A rubber band drawn twice leaves the chart as it was.
    m_view->DrawRubberRect(CPoint(10, 10), CPoint(200, 150));
    m_view->DrawRubberRect(CPoint(10, 10), CPoint(200, 150));
    // Compared with the picture that has the second ship in it, so the band must restore the
    // symbol as well as the chart.
    EXPECT_EQ(Capture().CountDifferences(two), 0);

    // A repaint wipes the symbol; the next update draws without erasing.
    m_view->OnViewRefresh();
    // The same as the picture before the ship came, so the repaint has drawn the chart without it.
    EXPECT_EQ(Capture().CountDifferences(chart), 0);
    EXPECT_EQ(m_view->m_ShipTracker.m_nShipDrawn, 0);
}

TEST_F(ChartViewTest, ThePrintedChartFillsThePrintableArea) {
    // A chart colour other than white sets the chart's area apart from the paper, so ExtentOf can
    // find it on the page.
    WriteIni("Global Setting", "BColor", "8454143");  // RGB(255, 255, 128)
    Start();
    // A frame of red lines along the visible area, 2 metres inside its edges.
    MapWindow mw;
    m_view->GetMapWindow(&mw);
    const COLORREF red = RGB(255, 0, 0);
    // North limits come from X and east limits from Y. The 2 metres keep the lines from being
    // clipped at the edge of the visible area.
    const double n0 = mw.dMinX + 2, n1 = mw.dMaxX - 2, e0 = mw.dMinY + 2, e1 = mw.dMaxY - 2;
    AddLine(n0, e0, n0, e1, red);
    AddLine(n0, e1, n1, e1, red);
    AddLine(n1, e1, n1, e0, red);
    AddLine(n1, e0, n0, e0, red);

    Command(ID_FILE_PRINT_PREVIEW);
    platform::test::Pump();
    // The preview replaces the chart as the active view, so it is fetched from the frame and must
    // differ from m_view.
    CView* preview = m_frame->GetActiveView();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview, m_view);
    ASSERT_EQ(platform::test::PreviewPageCount(preview), 1);
    const platform::Image page = platform::test::CapturePreviewPage(preview, 1);
    ASSERT_FALSE(page.IsNull());
    const CRect paper = ExtentOf(page, RGB(255, 255, 128));
    const CRect drawn = ExtentOf(page, red);
    ASSERT_GT(paper.Width(), 0);
    ASSERT_GT(drawn.Width(), 0);
    // The chart is scaled to the page, not drawn at screen-pixel size: the frame spans the
    // printable area along its tighter axis and is centred along the other.
    const double fillW = static_cast<double>(drawn.Width()) / paper.Width();
    const double fillH = static_cast<double>(drawn.Height()) / paper.Height();
    EXPECT_GT(std::max(fillW, fillH), 0.95);
    // Two percent of the paper's size is allowed for the frame's inset and rounding.
    EXPECT_NEAR(drawn.CenterPoint().x, paper.CenterPoint().x, paper.Width() * 0.02);
    EXPECT_NEAR(drawn.CenterPoint().y, paper.CenterPoint().y, paper.Height() * 0.02);
    // Ends the preview before the chart view is asked to print, and the chart has to be the active
    // view again.
    m_frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    platform::test::Pump();
    EXPECT_EQ(m_frame->GetActiveView(), m_view);

    // Printing to a PDF file writes a document.
    const std::string pdf = m_dir.file("chart.pdf");
    // The answer sends the output to a file in the temporary folder instead of a printer.
    platform::test::QueuePrintDialogAnswer("file:" + pdf);
    Command(ID_FILE_PRINT);
    platform::test::Pump();
    const std::string bytes = testing_support::ReadBytes(pdf);
    // Checked first, since an empty or missing file has no beginning to compare. The four
    // characters after it are the signature at the start of a PDF file.
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

}  // namespace
