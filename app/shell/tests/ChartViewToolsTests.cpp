// The chart tools in the running program: the menus of the main frame reach the view's tools,
// gestures on the real chart view draw into the project document, and the context menu ends a
// line.
#include "ProgramSandbox.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "ChartCommands.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "XYDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::ClientPoint;

class ChartViewToolsTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;

    void SetUp() override {
        const std::string program = shell_test::EnterProgramSandbox(m_dir);
        WritePrivateProfileString("Global Setting", "Start", "0", (program + "Quorvane.ini").c_str());
    }

    void TearDown() override {
        shell_test::LeaveProgramSandbox();
    }

    // The program started with the full menu, a project open and the view in drawing mode.
    void StartDrawing() {
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->SwitchMenu(TRUE));
        frame->m_bProjectOpen = TRUE;
        view = dynamic_cast<CBrelmontView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        doc = view->GetDocument();
        ASSERT_NE(doc, nullptr);
        view->m_nWorkMode = 2;
        platform::test::Pump(20);
    }
    CMainFrame* frame = nullptr;
    CBrelmontView* view = nullptr;
    CBrelmontDoc* doc = nullptr;
};

TEST_F(ChartViewToolsTest, MenusReachTheToolsAndGesturesDrawIntoTheDocument) {
    StartDrawing();
    if (HasFatalFailure()) return;

    // The designed-line tool from the main menu; three clicks; Finish from the context menu.
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_TOOL_LINE_CMD));
    EXPECT_EQ(view->m_nTool, 1);
    for (POINT p : {POINT{300, 500}, POINT{400, 500}, POINT{400, 400}}) {
        platform::test::MouseMove(ClientPoint(view, p.x, p.y));
        platform::test::MouseClick(ClientPoint(view, p.x, p.y));
    }
    platform::test::QueuePopupMenuAnswer(ID_DRAW_FINISH_CMD);
    platform::test::MouseClick(ClientPoint(view, 450, 350), 1);
    ASSERT_EQ(doc->m_arrPline.GetSize(), 1);
    EXPECT_EQ(doc->m_arrPline[0]->GetVertexCount(), 3);
    EXPECT_EQ(view->m_nTool, 0);
    EXPECT_TRUE(doc->IsModified());

    // The edit tool and its sub-states are reached from the menus too.
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_EDIT_CHART_CMD));
    EXPECT_EQ(view->m_nTool, 4);
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_EDIT_MOVEPOINT_CMD));
    EXPECT_EQ(view->m_nToolStep, 3);
    doc->SetModifiedFlag(FALSE);  // as after a save
    platform::test::MouseDown(ClientPoint(view, 400, 400));
    platform::test::MouseMove(ClientPoint(view, 420, 390));
    platform::test::MouseUp(ClientPoint(view, 420, 390));
    double north = 0.0, east = 0.0;
    view->ScreenToWorld(420, 390, &north, &east);
    EXPECT_DOUBLE_EQ(doc->m_arrPline[0]->m_arrVertex[2].x, north);
    EXPECT_DOUBLE_EQ(doc->m_arrPline[0]->m_arrVertex[2].y, east);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title.Right(1), CString("*")) << "the edit marks the title";
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_EDIT_CHART_CMD));
    EXPECT_EQ(view->m_nTool, 0);
}

TEST_F(ChartViewToolsTest, TypedPointsOfADesignedLineKeepTheirWorldCoordinates) {
    StartDrawing();
    if (HasFatalFailure()) return;
    platform::test::DialogDriver xy(&view->m_dlgXY);
    const auto type = [&](const char* x, const char* y) {
        xy.SetText(IDC_SHIFT_X, x);
        xy.SetText(IDC_SHIFT_Y, y);
    };

    // One point and OK make no line, and the user is told why.
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_TOOL_LINE_CMD));
    ASSERT_TRUE(view->m_dlgXY.IsWindowVisible());
    type("4660900", "414480");
    xy.Click(IDC_XY_NEXT);
    xy.Ok();
    EXPECT_EQ(doc->m_arrPline.GetSize(), 0);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find("两个点"), -1);

    // Two points, each with "Next point", then OK: the line has the typed coordinates exactly.
    platform::test::Reset();
    ASSERT_TRUE(platform::test::ChooseMenuItem(frame, ID_TOOL_LINE_CMD));
    type("4660900", "414480");
    xy.Click(IDC_XY_NEXT);
    type("4660950.125", "414530.375");
    xy.Click(IDC_XY_NEXT);
    // What is no number is refused and adds nothing.
    type("4660990m", "414580");
    xy.Click(IDC_XY_NEXT);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请输入一个数。");
    xy.Ok();  // refused again: the dialog stays
    EXPECT_TRUE(view->m_dlgXY.IsWindowVisible());
    type("4660990", "414580");
    xy.Ok();
    EXPECT_FALSE(view->m_dlgXY.IsWindowVisible());
    ASSERT_EQ(doc->m_arrPline.GetSize(), 1);
    CPline* line = doc->m_arrPline[0];
    ASSERT_EQ(line->GetVertexCount(), 2);  // OK ends the line; its own point is not added
    EXPECT_EQ(line->m_arrVertex[0].x, 4660900.0);
    EXPECT_EQ(line->m_arrVertex[0].y, 414480.0);
    EXPECT_EQ(line->m_arrVertex[1].x, 4660950.125);
    EXPECT_EQ(line->m_arrVertex[1].y, 414530.375);
}

TEST_F(ChartViewToolsTest, TheRecordsLimitationSheetHasItsCaption) {
    StartDrawing();
    if (HasFatalFailure()) return;
    CString caption;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        d.Dialog()->GetWindowText(caption);
        d.Cancel();
    });
    frame->SendMessage(WM_COMMAND, ID_SET_RECLIMIT);
    EXPECT_EQ(caption, "记录限制");
}

}  // namespace
