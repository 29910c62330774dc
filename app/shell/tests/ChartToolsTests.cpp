// The chart tools driven as a user drives them: mouse gestures and keys through the platform's
// input, dialogs answered by scripts, a real project document that is saved and read back, and
// the window's picture checked for rubber bands left behind.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "ChartToolIds.h"
#include "ChartCommands.h"
#include "ChartTools.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "XYDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::ClientPoint;
using platform::test::DialogDriver;

// Client size of the test window in pixels. At one pixel per metre the height also turns a client
// row into a north coordinate, so a click at row 250 means north 300 - 250 = 50. A different
// height would shift the north values the tests expect.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A window that hosts the tools over a project document as the chart view does: its messages go
// to the tool handlers, its painting draws the document's objects and the band in progress.
class ToolWindow : public CWnd, public CChartCommands {
public:
    // A member by value, so the array addresses that GetChartObjects hands to the tools stay valid
    // for as long as the window object lives.
    CBrelmontDoc doc;
    MapWindow mw;  // one pixel per metre: client (px, py) shows north 300 - py, east px
    // Counted apart from editedMarks, so a test can tell which of the two notifications a gesture
    // caused and how often.
    int modifiedMarks = 0;
    int editedMarks = 0;

    // The map is built from the constants before any window exists, so the coordinates do not
    // depend on what size the window gets. Work mode 2 is the mode in which the drawing commands
    // are enabled; the menu test switches to 1 to see them disabled.
    ToolWindow() {
        const RECT rc{0, 0, kWidth, kHeight};
        mw = MakeInitialMapWindow(&rc);
        m_nWorkMode = 2;
    }
    // The window is destroyed here, while the overrides and the document still exist, because
    // messages sent during destruction are dispatched to this class. The handle is null when Make
    // was not called or failed.
    ~ToolWindow() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    // A popup without caption or border has a client area as large as the window itself, so the
    // size given here is also the client size that the map and the mouse positions rely on.
    bool Make() {
        return CreateEx(0, nullptr, "chart", WS_POPUP | WS_VISIBLE, 10, 10, kWidth, kHeight, nullptr, nullptr);
    }

    // The caller gets a copy and nothing in this class alters mw after construction, so the scale
    // stays at one pixel per metre throughout a test. The out pointer is written without a check
    // and must not be null.
    void GetMapWindow(MapWindow* out) const override { *out = mw; }
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override { return 0; }

    // A WM_COMMAND sent to the window is routed through here. The message map below has no command
    // entries, so without this override the tool commands would find no handler; ids the chart
    // commands decline go on to CWnd.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override {
        if (OnChartCmdMsg(nID, nCode, pExtra)) return TRUE;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    // The order matters: lines, points and texts in use, then the deleted lines, points and texts
    // in the same sequence. These are addresses of the document's own arrays, so what a tool adds
    // or removes changes the document directly.
    ChartObjectArrays GetChartObjects() override {
        return {&doc.m_arrPline, &doc.m_arrPoint, &doc.m_arrText, &doc.m_arrDelPline, &doc.m_arrDelPoint,
                &doc.m_arrDelText};
    }
    // Also sets the document's modified flag, which the first test reads back with IsModified.
    void MarkDocumentModified() override {
        ++modifiedMarks;
        doc.SetModifiedFlag(TRUE);
    }
    // Goes through SetModified, a different call from the SetModifiedFlag used above, so the two
    // kinds of change stay distinguishable in the document as well as in the counters.
    void MarkDocumentEdited() override {
        ++editedMarks;
        doc.SetModified(TRUE);
    }
    void PurgeDeletedGraphs() override { doc.PurgeDeletedGraphs(); }
    // These values fill the settings dialog unless the program's ini file has its own, as the
    // settings test checks with 7 against 9.
    BOOL GetOtherSettings(OtherSettings* out) override {
        *out = other;
        return TRUE;
    }
    // Counting the calls lets a test tell a cancelled dialog, which makes no call, from an OK that
    // hands back unchanged values.
    void ApplyOtherSettings(const OtherSettings& in) override {
        other = in;
        ++otherApplied;
    }

public:
    // Written by a test before the dialog opens and read again after it closes, so it is both the
    // input and the result of the settings command.
    OtherSettings other;
    int otherApplied = 0;

protected:
    // Draws the objects alone, without the white background and the band that OnPaint adds around
    // them.
    void DrawChartObjects(CDC* pDC) override { doc.DrawGraphs(pDC, this); }

    // The order is background, objects, overlay. The fill has to cover the whole client area
    // because nothing else erases it; otherwise stray band pixels would survive a repaint and
    // Repainted would be no reference. The overlay comes last so that a repaint during a gesture
    // shows the band again on top of the objects.
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        doc.DrawGraphs(&dc, this);
        DrawToolOverlay(&dc);
    }
    // Reporting the background as erased leaves all painting to OnPaint, where the fill happens.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // This and the handlers below pass the message on unchanged and do not call the CWnd versions,
    // so the effect of a gesture is decided by the tools alone.
    afx_msg void OnLButtonDown(UINT f, CPoint p) { OnToolLButtonDown(f, p); }
    afx_msg void OnLButtonUp(UINT f, CPoint p) { OnToolLButtonUp(f, p); }
    afx_msg void OnMouseMove(UINT f, CPoint p) { OnToolMouseMove(f, p); }
    afx_msg void OnRButtonDown(UINT f, CPoint p) { OnToolRButtonDown(f, p); }
    afx_msg void OnLButtonDblClk(UINT f, CPoint p) { OnToolLButtonDblClk(f, p); }
    afx_msg void OnKeyDown(UINT c, UINT r, UINT f) { OnToolKeyDown(c, r, f); }
    DECLARE_MESSAGE_MAP()
};

// The last entry binds a member of CChartTools directly, so a point entered in the keyed dialog
// reaches the tools without a forwarding method in this class.
BEGIN_MESSAGE_MAP(ToolWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_XY_ENTER_POINT, &CChartTools::OnXYEnterPoint)
END_MESSAGE_MAP()

class ChartToolsTest : public ::testing::Test {
protected:
    // The UI runtime has to exist before the harness is reset and the window is made. The label
    // parameters are static and outlive a test, so they are put back to their defaults; otherwise
    // a label made earlier could change the height 16 and width 6 expected later. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        CChartTools::s_LabelParams = CChartTools::LabelParams();
        ASSERT_TRUE(w.Make());
        platform::test::Pump(20);
    }
    // SendMessage returns after the handler has finished. A modal dialog opened by the command
    // therefore runs to its end inside this call, and its script must be queued beforehand.
    void Command(UINT id) { w.SendMessage(WM_COMMAND, id, 0); }
    // Positions are client pixels: (x, y) lies at east x and north 300 - y. Like a command, a
    // click returns after any dialog it opened has closed.
    void Click(int x, int y) { platform::test::MouseClick(ClientPoint(&w, x, y)); }
    void Move(int x, int y) { platform::test::MouseMove(ClientPoint(&w, x, y)); }
    void Down(int x, int y) { platform::test::MouseDown(ClientPoint(&w, x, y)); }
    void Up(int x, int y) { platform::test::MouseUp(ClientPoint(&w, x, y)); }
    // What the window shows, and what a full repaint of the document shows.
    platform::Image Shown() {
        // Pending messages are handled first, so a paint that is already due is part of the
        // picture.
        platform::test::Pump(10);
        return platform::test::CaptureWindow(&w);
    }
    // Paints everything anew, the band in progress included, and so wipes any stray strokes. A
    // picture meant to reveal such strokes must be taken with Shown before this is called.
    platform::Image Repainted() {
        w.Invalidate(FALSE);
        w.UpdateWindow();
        return Shown();
    }
    // Counts the pixels that differ in the area both images share; rows or columns beyond the
    // smaller image are not compared and do not raise the count.
    static int Differences(const platform::Image& a, const platform::Image& b) {
        int n = 0;
        for (int y = 0; y < a.Height() && y < b.Height(); ++y)
            for (int x = 0; x < a.Width() && x < b.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    // A designed line through client points, finished.
    void DrawLine(std::initializer_list<POINT> points) {
        // Each click adds one vertex, and the move before it brings the cursor there as a real
        // mouse would. Finish ends the tool, so two calls in a row give two separate lines.
        Command(ID_TOOL_LINE_CMD);
        for (POINT p : points) {
            Move(p.x, p.y);
            Click(p.x, p.y);
        }
        Command(ID_DRAW_FINISH_CMD);
    }

    // The framework builds a new fixture for each test, so the document starts empty and the
    // counters start at zero. Declared before dir, the window is destroyed after it.
    ToolWindow w;
    testing_support::TempDir dir;
};

TEST_F(ChartToolsTest, DrawnObjectsAreMarkedAndComeBackFromTheProjectFile) {
    // A designed line of three vertices: each click marks the document modified, not edited.
    DrawLine({{50, 250}, {150, 250}, {150, 150}});
    // An ASSERT rather than an EXPECT, because the next line indexes the array and would read past
    // its end if no line had been made.
    ASSERT_EQ(w.doc.m_arrPline.GetSize(), 1);
    const CPline* line = w.doc.m_arrPline[0];
    ASSERT_EQ(line->GetVertexCount(), 3);
    EXPECT_DOUBLE_EQ(line->m_arrVertex[0].x, 50.0);  // north 300 - 250
    // In a vertex x is north and y is east, the reverse of the screen's order: the client column
    // 50 arrives unchanged in y.
    EXPECT_DOUBLE_EQ(line->m_arrVertex[0].y, 50.0);
    EXPECT_DOUBLE_EQ(line->m_arrVertex[2].x, 150.0);
    EXPECT_DOUBLE_EQ(line->m_arrVertex[2].y, 150.0);
    // Three clicks give three marks, so Finish itself adds none.
    EXPECT_EQ(w.modifiedMarks, 3);
    EXPECT_EQ(w.editedMarks, 0);
    EXPECT_EQ(w.m_nTool, 0) << "Finish ends the tool";
    // A capture that was kept would go on drawing mouse input to this window after the line is
    // done, away from the dialogs that follow.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(w.doc.IsModified());

    // A survey point, named after it is placed.
    w.m_bNameAfterFinish = TRUE;
    Command(ID_TOOL_POINT_CMD);
    // Queued before the click because the name dialog runs inside it; the click returns once the
    // script has pressed OK.
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(IDC_CHART_NAME, "P7");
        d.Ok();
    });
    Click(300, 100);
    ASSERT_EQ(w.doc.m_arrPoint.GetSize(), 1);
    const CSurveyPoint* pt = w.doc.m_arrPoint[0];
    // The click at client (300, 100) gives north 300 - 100 = 200 in m_dX and east 300 in m_dY.
    EXPECT_DOUBLE_EQ(pt->m_dX, 200.0);
    EXPECT_DOUBLE_EQ(pt->m_dY, 300.0);
    EXPECT_EQ(pt->m_nSize, 8);
    // A COLORREF keeps red in its lowest byte, so this value is pure red; the 0xFF0000 expected
    // for the label further down is blue.
    EXPECT_EQ(pt->m_crPoint, 0x0000FFu);
    EXPECT_EQ(pt->m_strName, CString("P7"));
    EXPECT_TRUE(pt->m_bShowName);

    // A label: the dialog starts from the defaults (height 16, width 6) and the click's place.
    Command(ID_TOOL_LABEL_CMD);
    CString shownX, shownHeight, shownWidth;
    // The captures by reference hold because the script runs inside the click below, while the
    // three strings are still in scope.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        shownX = d.Text(IDC_CHART_TEXT_X);
        shownHeight = d.Text(IDC_LABEL_HEIGHT);
        shownWidth = d.Text(IDC_LABEL_WIDTH);
        d.SetText(IDC_CHART_TEXT, "Pier");
        d.Ok();
    });
    Click(200, 200);  // clear of the keyed-point dialog
    // The dialog's X is the north coordinate: client row 200 gives 300 - 200 = 100, shown with six
    // decimals.
    EXPECT_EQ(shownX, CString("100.000000"));
    EXPECT_EQ(shownHeight, CString("16"));
    EXPECT_EQ(shownWidth, CString("6"));
    ASSERT_EQ(w.doc.m_arrText.GetSize(), 1);
    const CText* label = w.doc.m_arrText[0];
    EXPECT_EQ(label->m_strText, CString("Pier"));
    EXPECT_DOUBLE_EQ(label->m_dX, 100.0);
    EXPECT_DOUBLE_EQ(label->m_dY, 200.0);
    EXPECT_DOUBLE_EQ(label->m_dHeight, 16.0);
    EXPECT_DOUBLE_EQ(label->m_dWidth, 6.0);
    EXPECT_EQ(label->m_crText, 0xFF0000u);
    EXPECT_EQ(w.editedMarks, 0);

    // A cancelled label creates nothing.
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    // No tool command is sent again, so this relies on the label tool staying chosen after the
    // first label was placed.
    Click(220, 200);
    EXPECT_EQ(w.doc.m_arrText.GetSize(), 1);

    // Save and open again.
    const std::string path = dir.file("drawn.svp");
    ASSERT_TRUE(w.doc.OnSaveDocument(path.c_str()));
    // A second document object, so the values compared below can only come from the file and not
    // from the objects still in memory.
    CBrelmontDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    ASSERT_EQ(reopened.m_arrPline.GetSize(), 1);
    ASSERT_EQ(reopened.m_arrPline[0]->GetVertexCount(), 3);
    // The middle vertex has north 50 and east 150, so a file that swapped the two coordinates
    // would be noticed here.
    EXPECT_DOUBLE_EQ(reopened.m_arrPline[0]->m_arrVertex[1].y, 150.0);
    ASSERT_EQ(reopened.m_arrPoint.GetSize(), 1);
    EXPECT_EQ(reopened.m_arrPoint[0]->m_strName, CString("P7"));
    ASSERT_EQ(reopened.m_arrText.GetSize(), 1);
    EXPECT_EQ(reopened.m_arrText[0]->m_strText, CString("Pier"));
}

// One edit session in order: move a vertex, press on empty space, delete a point, leave edit mode
// so that the deletion takes effect, then enter again to see what the sub-state switches remember.
TEST_F(ChartToolsTest, EditToolMovesAVertexDeletesAPointAndMarksTheDocumentEdited) {
    DrawLine({{50, 250}, {150, 250}});
    Command(ID_TOOL_POINT_CMD);
    Click(300, 100);
    Command(ID_TOOL_NONE_CMD);
    ASSERT_EQ(w.doc.m_arrPoint.GetSize(), 1);

    Command(ID_EDIT_CHART_CMD);
    EXPECT_EQ(w.m_nTool, 4);
    // Entering edit mode also sets the flag on the existing line, not just the tool number.
    EXPECT_TRUE(w.doc.m_arrPline[0]->m_bEdit);

    // Move the second vertex 30 pixels up.
    Command(ID_EDIT_MOVEPOINT_CMD);
    EXPECT_EQ(w.m_nToolStep, 3);
    // Taken after edit mode and the move sub-state are on, so marks caused by those commands do
    // not enter the count.
    const int edited = w.editedMarks;
    // The press is exactly on the second vertex. The stop at row 235 makes the drag draw at one
    // place and then leave it, which is where a stroke could stay behind. The release at row 220
    // gives north 300 - 220 = 80, with east 150 unchanged.
    Down(150, 250);
    Move(150, 235);
    Move(150, 220);
    Up(150, 220);
    const CPline* line = w.doc.m_arrPline[0];
    EXPECT_DOUBLE_EQ(line->m_arrVertex[1].x, 80.0);
    EXPECT_DOUBLE_EQ(line->m_arrVertex[1].y, 150.0);
    EXPECT_EQ(w.editedMarks, edited + 2) << "the press and the release mark the document edited";
    {
        // Kept in a variable first: function arguments have no fixed order of evaluation, and a
        // repaint that ran earlier would wipe the strokes looked for.
        const platform::Image shown = Shown();
        EXPECT_EQ(Differences(shown, Repainted()), 0) << "no stroke of the drag stays behind";
    }

    // A press on empty space in the move sub-state still marks it edited.
    Click(380, 20);
    // The click is a press and a release and adds two marks to the two of the drag, although no
    // vertex was hit.
    EXPECT_EQ(w.editedMarks, edited + 4);

    // Delete the point with a click: flagged, then purged when edit mode ends.
    Command(ID_EDIT_DELPOINT_CMD);
    EXPECT_EQ(w.m_nToolStep, 4);
    Click(300, 100);
    // A deleted object stays in its array with a flag until edit mode ends, which is why it can
    // still be indexed here.
    EXPECT_TRUE(w.doc.m_arrPoint[0]->IsDeleted());
    // The same command that entered edit mode also leaves it, and the purge runs then: the flagged
    // point goes and the unflagged line remains.
    Command(ID_EDIT_CHART_CMD);
    EXPECT_EQ(w.m_nTool, 0);
    EXPECT_EQ(w.doc.m_arrPoint.GetSize(), 0);
    EXPECT_EQ(w.doc.m_arrPline.GetSize(), 1);

    // The sub-state switches keep their own state across uses.
    Command(ID_EDIT_CHART_CMD);
    Command(ID_EDIT_ADDPOINT_CMD);  // its switch was never used: on
    EXPECT_EQ(w.m_nToolStep, 2);
    Command(ID_EDIT_MOVEPOINT_CMD);  // was on from above: off
    // The step falls to 0 although the switch for adding points is still on; the step follows the
    // command used last and does not fall back to another switch.
    EXPECT_EQ(w.m_nToolStep, 0);
    Command(ID_EDIT_ADDPOINT_CMD);  // was on: off
    EXPECT_EQ(w.m_nToolStep, 0);
}

TEST_F(ChartToolsTest, RectangleDeletionCanBeUndone) {
    DrawLine({{50, 250}, {150, 250}});
    Command(ID_EDIT_CHART_CMD);
    Command(ID_EDIT_DELLINE_CMD);
    // The rectangle spans columns 40 to 100 and rows 240 to 270. It encloses the line's first
    // vertex (50, 250) but not the second at column 150, so covering part of a line is enough to
    // delete it.
    Down(40, 240);
    Move(100, 270);
    Up(100, 270);
    EXPECT_TRUE(w.doc.m_arrPline[0]->IsDeleted());
    // The line is now in two places: still in the main array with its flag set, and recorded in
    // the deleted array, from which undo works.
    EXPECT_EQ(w.doc.m_arrDelPline.GetSize(), 1);
    EXPECT_EQ(w.m_bEditDeleted, 1);
    // Undo has to come before edit mode ends, since the purge at that point takes flagged objects
    // out of the main array.
    Command(ID_EDIT_UNDO_DELETE_CMD);
    EXPECT_FALSE(w.doc.m_arrPline[0]->IsDeleted());
    EXPECT_EQ(w.doc.m_arrDelPline.GetSize(), 0);
    // No band is left on the chart.
    const platform::Image shown = Shown();
    EXPECT_EQ(Differences(shown, Repainted()), 0);
}

TEST_F(ChartToolsTest, TakingBackAVertexAndTypedPoints) {
    Command(ID_TOOL_LINE_CMD);
    for (POINT p : {POINT{50, 250}, POINT{100, 200}, POINT{200, 200}}) {
        Move(p.x, p.y);
        Click(p.x, p.y);
    }
    // Gives the band a free end before the vertex is withdrawn, so there is an old stroke from the
    // third vertex that has to disappear.
    Move(250, 150);
    Command(ID_WITHDRAW_POINT_CMD);
    ASSERT_EQ(w.doc.m_arrPline.GetSize(), 1);
    EXPECT_EQ(w.doc.m_arrPline[0]->GetVertexCount(), 2);
    // The band now runs from the new last vertex; moving on leaves nothing behind.
    Move(260, 140);
    // Both pictures contain the band in progress, since OnPaint draws it too, so a difference
    // points to strokes left from an earlier position.
    const platform::Image shown = Shown();
    const platform::Image again = Repainted();
    EXPECT_EQ(Differences(shown, again), 0);

    // "Next point" of the keyed dialog appends; its OK ends the line.
    POINT typed{300, 100};
    // The point is passed by address and must live until the handler is done, so the message is
    // sent and not posted. With a first parameter of 1 the point is appended and the line goes on;
    // with 0 the line ends, and the count staying at 3 shows that the point is not added a second
    // time.
    w.SendMessage(WM_XY_ENTER_POINT, 1, reinterpret_cast<LPARAM>(&typed));
    EXPECT_EQ(w.doc.m_arrPline[0]->GetVertexCount(), 3);
    w.SendMessage(WM_XY_ENTER_POINT, 0, reinterpret_cast<LPARAM>(&typed));
    EXPECT_EQ(w.doc.m_arrPline[0]->GetVertexCount(), 3);
    // With no current object left, the finished line is no longer the one being drawn.
    EXPECT_EQ(w.m_pCurGraph, nullptr);
}

TEST_F(ChartToolsTest, EscapeRightClickAndToolChangeLeaveNoHalfObjectNorBand) {
    // The picture of the bare chart serves as reference for the first three cases, which must
    // leave no object behind. The last case keeps its line and is compared with a repaint instead.
    const platform::Image empty = Repainted();

    // Esc after the first click of a line: no one-vertex line, no band, no capture.
    Command(ID_TOOL_LINE_CMD);
    Move(50, 250);
    Click(50, 250);
    Move(120, 200);
    Move(140, 180);
    // Makes sure that the picture can show a band at all; without this the zero differences
    // further down would prove nothing.
    EXPECT_GT(Differences(Shown(), empty), 0) << "the band is drawn";
    // Key presses go to the window that has the focus, so it is set before Escape is pressed.
    w.SetFocus();
    platform::test::KeyPress(VK_ESCAPE);
    EXPECT_EQ(w.doc.m_arrPline.GetSize(), 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(Differences(Shown(), empty), 0);

    // A tool change after one click: the same.
    Move(60, 240);
    Click(60, 240);
    Move(200, 100);
    Command(ID_TOOL_POINT_CMD);
    EXPECT_EQ(w.doc.m_arrPline.GetSize(), 0);
    EXPECT_EQ(Differences(Shown(), empty), 0);

    // A right click during a distance drag ends the drag and its band.
    Command(ID_TOOL_NONE_CMD);
    Command(ID_CALC_DISTANCE_CMD);
    Down(50, 50);
    Move(150, 150);
    // The popup menu opens inside the right click, so its answer has to be waiting before the
    // click. The trailing 1 in the click selects the right button.
    platform::test::QueuePopupMenuCancel();
    platform::test::MouseClick(ClientPoint(&w, 150, 150), 1);
    // The left button is released after the drag has already been ended by the right click; this
    // late release must not draw the band again.
    Up(150, 150);
    EXPECT_EQ(Differences(Shown(), empty), 0);

    // A line of two vertices survives Esc and its band goes.
    Command(ID_TOOL_LINE_CMD);
    Move(50, 250);
    Click(50, 250);
    Move(150, 250);
    Click(150, 250);
    Move(200, 150);
    w.SetFocus();
    platform::test::KeyPress(VK_ESCAPE);
    ASSERT_EQ(w.doc.m_arrPline.GetSize(), 1);
    EXPECT_EQ(w.doc.m_arrPline[0]->GetVertexCount(), 2);
    const platform::Image shown = Shown();
    EXPECT_EQ(Differences(shown, Repainted()), 0);
}

TEST_F(ChartToolsTest, ContextMenuOfTheLineBeingDrawnFinishesIt) {
    Command(ID_TOOL_LINE_CMD);
    Move(50, 250);
    Click(50, 250);
    Move(150, 250);
    Click(150, 250);
    Move(150, 200);
    platform::test::QueuePopupMenuAnswer(ID_DRAW_CLOSURE_CMD);
    platform::test::MouseClick(ClientPoint(&w, 150, 200), 1);
    ASSERT_FALSE(platform::test::PopupMenus().empty());
    // Finish as the first entry shows that the menu of the line in progress was opened.
    EXPECT_EQ(platform::test::PopupMenus().back().items.front().id, ID_DRAW_FINISH_CMD);
    ASSERT_EQ(w.doc.m_arrPline.GetSize(), 1);
    EXPECT_TRUE(w.doc.m_arrPline[0]->m_bClosed);
    EXPECT_EQ(w.m_nTool, 1) << "Closure keeps the tool for the next line";
    EXPECT_EQ(w.m_pCurGraph, nullptr);
}

TEST_F(ChartToolsTest, RegionalDeploymentByClickingTheOutline) {
    // A 100 x 100 square, south-west corner at north 50, east 50.
    DrawLine({{50, 250}, {150, 250}, {150, 150}, {50, 150}});
    Command(ID_LINES_REGION_CMD);
    // The command alone deploys nothing; step 10 waits for a click on an outline.
    EXPECT_EQ(w.m_nToolStep, 10);
    CString caption;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Dialog()->GetWindowText(caption);
        d.SetText(IDC_CHART_ANGLE, "90");
        d.SetText(IDC_CHART_SPACE, "50");
        d.SetText(IDC_NAME_PREFIX, "S");
        d.Ok();
    });
    // The baseline is taken just before the click. The whole deployment adds a single mark, not
    // one for each line made.
    const int modified = w.modifiedMarks;
    Click(100, 250);  // on the south side
    EXPECT_EQ(caption, CString("区域布线参数设置"));
    // The outline plus two deployed lines: 50 metres of spacing across the 100 metre square give
    // S1 and S2, each as long as the square's side.
    ASSERT_EQ(w.doc.m_arrPline.GetSize(), 3);
    EXPECT_EQ(w.doc.m_arrPline[1]->m_strName, CString("S1"));
    EXPECT_EQ(w.doc.m_arrPline[2]->m_strName, CString("S2"));
    EXPECT_DOUBLE_EQ(w.doc.m_arrPline[1]->GetLength(), 100.0);
    EXPECT_EQ(w.modifiedMarks, modified + 1);
    // The next free number, after 1 and 2 were used for the names.
    EXPECT_EQ(w.m_nDeployNextShown, 3);
    // A deployed line has two vertices: a click on it opens no dialog.
    Click(100, 220);
    // No script was queued for this click, so a dialog opened by it would be listed as unscripted.
    EXPECT_EQ(platform::test::UnscriptedDialogs().size(), 0u);
}

TEST_F(ChartToolsTest, DeleteAllAsksPerObjectAndOneYesIsEnough) {
    DrawLine({{50, 250}, {150, 150}});
    DrawLine({{50, 150}, {150, 250}});
    Command(ID_TOOL_POINT_CMD);
    // Both lines run diagonally through (100, 200), the middle of each, so one click there hits
    // three objects.
    Click(100, 200);  // where the two lines cross
    Command(ID_TOOL_NONE_CMD);
    Command(ID_EDIT_CHART_CMD);
    Command(ID_EDIT_DELALL_CMD);
    // Three answers for three objects. The lines are asked about first and the point last, so the
    // single yes falls on the point; another order would delete a line and fail the checks below.
    platform::test::QueueMessageBoxAnswer(IDNO);
    platform::test::QueueMessageBoxAnswer(IDNO);
    platform::test::QueueMessageBoxAnswer(IDYES);
    // Only the boxes of this click are to be counted, so the number already recorded is noted
    // first.
    const size_t before = platform::test::MessageBoxes().size();
    Click(100, 200);
    ASSERT_EQ(platform::test::MessageBoxes().size(), before + 3);
    EXPECT_FALSE(w.doc.m_arrPline[0]->IsDeleted());
    EXPECT_FALSE(w.doc.m_arrPline[1]->IsDeleted());
    EXPECT_TRUE(w.doc.m_arrPoint[0]->IsDeleted());
    EXPECT_EQ(w.doc.m_arrDelPoint.GetSize(), 1);
}

TEST_F(ChartToolsTest, MenuStatesFollowTheModeAndTool) {
    // Records what a command handler asks for instead of changing a menu. The starting values mean
    // that a handler which sets nothing reads as enabled and unchecked.
    struct Probe : CCmdUI {
        BOOL enabled = TRUE;
        int checked = 0;
        void Enable(BOOL on = TRUE) override { enabled = on; }
        void SetCheck(int check = 1) override { checked = check; }
    };
    // Sends the update notification straight to the tools, as the framework does before a menu is
    // shown. The cast is needed because the constant is unsigned and the parameter is an int.
    const auto state = [&](UINT id) {
        Probe p;
        p.m_nID = id;
        w.OnToolCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &p);
        return std::make_pair(p.enabled, p.checked);
    };
    EXPECT_EQ(state(ID_TOOL_LINE_CMD), std::make_pair(TRUE, 0));
    EXPECT_EQ(state(ID_EDIT_ADDPOINT_CMD).first, FALSE);
    EXPECT_EQ(state(ID_SHOW_POINTNUM_CMD).second, 1) << "checked with no lines";
    Command(ID_EDIT_CHART_CMD);
    EXPECT_EQ(state(ID_EDIT_CHART_CMD), std::make_pair(TRUE, 1));
    EXPECT_EQ(state(ID_EDIT_ADDPOINT_CMD).first, TRUE);
    // Nothing has been deleted in this session, so there is nothing to undo.
    EXPECT_EQ(state(ID_EDIT_UNDO_DELETE_CMD).first, FALSE);
    w.m_nWorkMode = 1;
    EXPECT_EQ(state(ID_TOOL_LINE_CMD).first, FALSE);
    // Distance from edit mode keeps the edit switch: the next Edit ends edit mode.
    w.m_nWorkMode = 2;
    Command(ID_CALC_DISTANCE_CMD);
    EXPECT_EQ(w.m_nTool, 10);
    Command(ID_EDIT_CHART_CMD);
    EXPECT_EQ(w.m_nTool, 0);
}

TEST_F(ChartToolsTest, KeysOfMeasurementAndDemoMode) {
    w.SetFocus();
    // Less than one step above zero, so the later press of S has to stop at 0 instead of going
    // negative; W then shows the full step, from 0 to 1.
    w.m_dDemoSpeed = 0.5;
    platform::test::KeyPress('S');
    EXPECT_EQ(w.m_dDemoSpeed, 0.5) << "drawing mode: keys do nothing";
    w.m_nWorkMode = 1;
    platform::test::KeyPress('S');
    EXPECT_EQ(w.m_dDemoSpeed, 0.0) << "not below 0";
    platform::test::KeyPress('D');
    EXPECT_EQ(w.m_dDemoHeading, 5.0);
    platform::test::KeyPress('W');
    EXPECT_EQ(w.m_dDemoSpeed, 1.0);
}

TEST_F(ChartToolsTest, CoordinateDrawingTakesTheRangeOfLibraryPoints) {
    CLibUnitArray points;
    // Four points from (0, 0) to (30, 60), named K1 to K4. The names follow the position counted
    // from 1, as the ranges below do.
    for (int i = 0; i < 4; ++i) {
        LibUnit u;
        u.nIndex = i + 1;
        u.x = 10.0 * i;
        u.y = 20.0 * i;
        u.strText.Format("K%d", i + 1);
        points.Add(u);
    }
    struct Case {
        int from, to, method, made, lines, pts, labels;
    };
    // Method 0 makes one polyline, 1 makes points and 2 makes labels. The last three columns are
    // totals, since the cases share one document: the range 1 to 10 is cut to four points and
    // raises the total from 1 to 5. The made column counts objects, not library points, so 2 to 4
    // as a polyline gives 1.
    const Case cases[] = {
        {3, 3, 0, 0, 0, 0, 0},   // a polyline needs two points
        {3, 3, 1, 1, 0, 1, 0},   // one point
        {1, 10, 1, 4, 0, 5, 0},  // stops at the last library point
        {0, 2, 1, 0, 0, 5, 0},   // starts before the first
        {3, 2, 2, 0, 0, 5, 0},   // ends before it starts
        {5, 6, 2, 0, 0, 5, 0},   // starts after the last
        {2, 4, 0, 1, 1, 5, 0},
        {1, 2, 2, 2, 1, 5, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.DrawLibraryPoints(points, c.from, c.to, c.method), c.made) << c.from << "-" << c.to;
        EXPECT_EQ(w.doc.m_arrPline.GetSize(), c.lines);
        EXPECT_EQ(w.doc.m_arrPoint.GetSize(), c.pts);
        EXPECT_EQ(w.doc.m_arrText.GetSize(), c.labels);
    }
    // Library points 2, 3 and 4 became the vertices of that single polyline.
    EXPECT_EQ(w.doc.m_arrPline[0]->GetVertexCount(), 3);
    EXPECT_EQ(w.doc.m_arrText[1]->m_strText, CString("K2"));
    EXPECT_DOUBLE_EQ(w.doc.m_arrText[1]->m_dWidth, 6.4);
    EXPECT_EQ(w.m_pCurGraph, nullptr);
}

TEST_F(ChartToolsTest, ImageImportJoinsRowsByMarkAndSkipsLeadingLines) {
    const std::string path = dir.file("image.txt");
    testing_support::WriteBytes(path, "header\r\nskip,me\r\n1,2,L1,A\r\n3,4,L2,B\r\n5,6,L3,A\r\n");
    CChartCommands::ImageImport in;
    in.path = path.c_str();
    // Lines count from 1 and columns from 0, so import starts at the row "1,2,L1,A" and takes its
    // coordinates from the first two fields.
    in.startLine = 3;
    in.xColumn = 0;
    in.yColumn = 1;
    in.nameColumn = 2;
    in.markColumn = 3;
    // The result counts rows, not lines. Rows 1 and 3 share mark A and become one line even though
    // the B row stands between them; that row gives a line with a single vertex.
    EXPECT_EQ(w.ImportImage(in), 3);
    ASSERT_EQ(w.doc.m_arrPline.GetSize(), 2);
    EXPECT_EQ(w.doc.m_arrPline[0]->m_strName, CString("L1"));
    EXPECT_EQ(w.doc.m_arrPline[0]->GetVertexCount(), 2);
    // The 6 comes from the third data row, which shows that it was joined to the first.
    EXPECT_DOUBLE_EQ(w.doc.m_arrPline[0]->m_arrVertex[1].y, 6.0);
    EXPECT_EQ(w.doc.m_arrPline[1]->GetVertexCount(), 1);
    // Survey points and labels from the same rows.
    in.type = 1;
    EXPECT_EQ(w.ImportImage(in), 3);
    EXPECT_EQ(w.doc.m_arrPoint[2]->m_strName, CString("L3"));
    in.type = 2;
    EXPECT_EQ(w.ImportImage(in), 3);
    EXPECT_EQ(w.doc.m_arrText[0]->m_strText, CString("L1"));
    EXPECT_DOUBLE_EQ(w.doc.m_arrText[0]->m_dHeight, 16.0);
    // A file that cannot be opened imports nothing.
    in.path = dir.file("missing.txt").c_str();
    EXPECT_EQ(w.ImportImage(in), 0);
}

TEST_F(ChartToolsTest, LatitudeAndLongitudeFormsBecomeDegreesAndMinutes) {
    struct Case {
        const char* field;
        int format;
        double nmea;
    };
    // The result has the form of degrees times 100 plus minutes. Decimal degrees 30.5 are 30
    // degrees 30 minutes, so 3030.0; the packed 303030.0 has 30 seconds, half a minute, so 3030.5;
    // 1203015 has three digits of degrees and 15 seconds, so 12030.25. With -120.25 the sign
    // belongs to the whole value: -12015.
    const Case cases[] = {{"3030.5", 2, 3030.5},  {"30.5", 1, 3030.0},     {"303030.0", 3, 3030.5},
                          {"30:30:30", 4, 3030.5}, {"-120.25", 1, -12015.0}, {"1203015", 3, 12030.25}};
    for (const Case& c : cases)
        EXPECT_NEAR(std::atof(CChartCommands::ToNmeaAngle(c.field, c.format)), c.nmea, 1e-9) << c.field;
    EXPECT_TRUE(CChartCommands::ToNmeaAngle("", 1).IsEmpty());
}

TEST_F(ChartToolsTest, WaterDepthLabelsFromTextAndDxf) {
    const std::string text = dir.file("depth.txt");
    // One row ends in CR LF and the other in LF alone; both have to be read.
    testing_support::WriteBytes(text, "100.5,200.25,3.456\r\n10,20,7.25\n");
    CChartCommands::DepthImport in;
    in.path = text.c_str();
    // 3.456 lies below the threshold and gets the low colour; 7.25 lies above it and gets the high
    // one. The text is rounded to one decimal, so 3.456 becomes 3.5.
    in.threshold = 5.0;
    in.low = RGB(255, 0, 0);
    in.high = RGB(0, 255, 0);
    EXPECT_EQ(w.ImportDepthFile(in), 2);
    const CText* a = w.doc.m_arrText[0];
    EXPECT_EQ(a->m_strText, CString("3.5"));
    EXPECT_EQ(a->m_crText, RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(a->m_dX, 100.5);
    EXPECT_DOUBLE_EQ(a->m_dY, 200.25);
    EXPECT_DOUBLE_EQ(a->m_dHeight, 16.0);
    EXPECT_DOUBLE_EQ(a->m_dWidth, 5.6);
    EXPECT_EQ(a->m_nDrawStyle, 1);
    EXPECT_EQ(w.doc.m_arrText[1]->m_crText, RGB(0, 255, 0));

    const std::string dxf = dir.file("depth.dxf");
    // DXF is a sequence of line pairs, a group code and then its value. In a TEXT entity the codes
    // 10 and 20 hold the position, 40 the text height and 1 the text, here the depth 6.8.
    testing_support::WriteBytes(dxf,
                                "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n30.0\n 20\n40.0\n 40\n2.5\n"
                                "  1\n6.8\n  0\nENDSEC\n  0\nEOF\n");
    in.path = dxf.c_str();
    in.fileType = 1;
    EXPECT_EQ(w.ImportDepthFile(in), 1);
    // The two labels of the text file are still in the document, so the new one is the third.
    ASSERT_EQ(w.doc.m_arrText.GetSize(), 3);
    EXPECT_EQ(w.doc.m_arrText[2]->m_strText, CString("6.8"));
}

// A DXF depth drawing that is cut short or has lines lost is read as far as it can be trusted, and
// the user is told, as the command runs from the menu.
TEST_F(ChartToolsTest, WaterDepthDrawingCutShortOrDamagedIsReported) {
    // Builds one complete TEXT entity, so that the cases below can be cut or damaged at a known
    // place.
    const auto text = [](const char* x, const char* y, const char* depth) {
        return std::string("  0\nTEXT\n  8\n0\n 10\n") + x + "\n 20\n" + y + "\n 40\n2.5\n  1\n" + depth + "\n";
    };
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n", tail = "  0\nENDSEC\n  0\nEOF\n";
    const std::string first = text("30.0", "40.0", "6.8"), second = text("50.0", "60.0", "2.1");
    std::string lost = first;
    // Without its code the value 40.0 stands where a code is expected, so the pairs after it are
    // out of step within that entity.
    lost.erase(lost.find(" 20\n"), 4);  // the group code of y lost
    const struct {
        const char* name;
        std::string bytes;
        int labels;
        // The cases differ in what survives. A cut inside the second entity keeps the first label;
        // a missing end mark keeps both; a damaged first entity is dropped while the second is
        // still read.
        const char* message;  // none: no message
    } cases[] = {
        {"whole", head + first + second + tail, 2, nullptr},
        {"cut in an entity", head + first + second.substr(0, second.find(" 40")), 1, "在结尾之前中断"},
        {"no end mark", head + first + second + "  0\nENDSEC\n", 2, "在结尾之前中断"},
        {"line lost", head + lost + second + tail, 1, "缺少或重复的行"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message boxes of the previous case, so the count of one below belongs to this
        // case. The document is not cleared, which is why the number of labels is noted before the
        // import.
        platform::test::Reset();
        const std::string path = dir.file("depth.dxf");
        testing_support::WriteBytes(path, c.bytes);
        const INT_PTR before = w.doc.m_arrText.GetSize();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SelectComboIndex(IDC_NAVDEP_TYPE, 1);
            d.SetText(IDC_NAVDEP_PATH, path.c_str());
            d.Ok();
        });
        Command(ID_DRAW_DEPTHFILE_CMD);
        EXPECT_EQ(w.doc.m_arrText.GetSize() - before, c.labels);
        const auto& boxes = platform::test::MessageBoxes();
        if (!c.message) {
            EXPECT_TRUE(boxes.empty());
            // There is no box to look into, and the checks below read the first one.
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.Find(c.message), -1) << boxes[0].text.GetString();
        // Find returns -1 when the text is absent, so this requires the message to name the file.
        EXPECT_NE(boxes[0].text.Find(path.c_str()), -1);
    }
}

TEST_F(ChartToolsTest, OtherSettingsShowTheViewsValuesUnlessTheIniHasThem) {
    // The ini path is global to the program and is put back at the end. The checks in between are
    // EXPECTs, which do not leave the test early, so that last line is reached even when one
    // fails.
    const CString savedIni = theApp.m_strIniFile;
    theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
    w.other.nSpeedInterval = 7;
    w.other.dHeadingDistance = 2.5;
    CString shown;
    const auto readOtherPage = [&](DialogDriver& d) {
        // Pages count from 0, so this is the fourth. A property page gets its window when it is
        // first shown, so it has to be active before its controls can be read or set.
        static_cast<CPropertySheet*>(d.Dialog())->SetActivePage(3);
        shown = d.Text(1281);
        d.SetText(1282, "4.25");
        d.Ok();
    };
    platform::test::QueueDialogScript(readOtherPage);
    Command(ID_SET_OTHER_CMD);
    EXPECT_EQ(shown, CString("7")) << "no main ini: the view's own value";
    EXPECT_EQ(w.otherApplied, 1);
    EXPECT_DOUBLE_EQ(w.other.dHeadingDistance, 4.25);

    // Now the file exists and its 9 stands against the 7 still held by the view. OK then carries
    // the 9 into the view's settings as well.
    testing_support::WriteBytes(dir.file("Quorvane.ini"), "[Global Setting]\r\nVFreq=9\r\n");
    platform::test::QueueDialogScript(readOtherPage);
    Command(ID_SET_OTHER_CMD);
    EXPECT_EQ(shown, CString("9")) << "the ini wins";
    EXPECT_EQ(w.other.nSpeedInterval, 9);

    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    Command(ID_SET_OTHER_CMD);
    EXPECT_EQ(w.otherApplied, 2) << "Cancel changes nothing";
    theApp.m_strIniFile = savedIni;
}

TEST_F(ChartToolsTest, CopyCoordinatesPutsTheRightClickPositionOnTheClipboard) {
    // With no tool active the right click opens the general menu rather than ending a gesture.
    Command(ID_TOOL_NONE_CMD);
    platform::test::QueuePopupMenuAnswer(ID_COPY_XY_CMD);
    platform::test::MouseClick(ClientPoint(&w, 120, 100), 1);
    CString text;
    // From here to the closing call nothing may leave the test early, or the clipboard would stay
    // open; the check of the text therefore comes after it.
    ASSERT_TRUE(::OpenClipboard(w.GetSafeHwnd()));
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        // The text is copied into the string while the memory is locked. The handle belongs to the
        // clipboard and is not freed here.
        text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    // North comes first: the click at client (120, 100) is north 300 - 100 = 200 and east 120,
    // each with four decimals.
    EXPECT_EQ(text, CString("200.0000,120.0000"));
}

}  // namespace
