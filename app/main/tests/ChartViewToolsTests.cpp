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
};

TEST_F(ChartViewToolsTest, MenusReachTheToolsAndGesturesDrawIntoTheDocument) {
    ASSERT_TRUE(theApp.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SwitchMenu(TRUE));
    frame->m_bProjectOpen = TRUE;
    auto* view = dynamic_cast<CBrelmontView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CBrelmontDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    view->m_nWorkMode = 2;
    platform::test::Pump(20);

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

}  // namespace
