// The menus and tool bars of the running program as a user meets them, in both languages: every
// pop-up of the menu bar opened as a click opens it (the frame's update route runs for it), every
// button of the shown tool bars after the idle update, in the states a survey passes through; the
// commands chosen from the menus and clicked on the tool bars with the mouse; and the tool bars
// inside the editor dialogs clicked through the toolkit.
#include "ProgramSandbox.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DealEditSSDlg.h"
#include "DiyShipDlg.h"
#include "MainFrm.h"
#include "RealTimeState.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::test::DialogDriver;
using platform::test::ShownMenuItem;

// What the test has brought the program to; the expected menu state follows from it alone.
struct State {
    bool english = false;
    bool project = false;
    int mode = 0;    // work mode: 1 measurement, 2 drawing, 3 demo
    int tool = 0;    // chart tool: 4 edit, 5 pan, 6 zoom window, 10 distance, 11 area
    int step = 0;    // sub-state of the edit tool
    int record = 3;  // 1 recording, 2 paused, 3 stopped
    bool navigating = false;
    bool undo = false;     // deleted objects can be restored
    bool numbered = true;  // first line numbered, or no line at all
};

struct Shown {
    bool enabled = false;
    bool checked = false;
};

// The enabling and the check mark each command has by the rules of the program.
Shown Expected(UINT id, const State& s, CMainFrame* frame) {
    const bool live = s.mode == 1 || s.mode == 3;
    const bool drawing = s.mode == 2;
    const bool editing = s.tool == 4;
    const auto visible = [](CWnd& w) { return w.GetSafeHwnd() && w.IsWindowVisible(); };
    switch (id) {
    // work modes and recording
    case ID_MODE_MEASURE: return {true, s.mode == 1};
    case ID_MODE_DRAW: return {true, s.mode == 2};
    case ID_MODE_DEMO: return {true, s.mode == 3};
    case ID_RECORD_START: return {live, s.record == 1};
    case ID_RECORD_STOP: return {live && (s.record == 1 || s.record == 2), s.record == 3};
    case ID_RECORD_SWITCH:
    case ID_VIEW_SHOWBOAT:
    case ID_NAV_POINT: return {live, false};
    case ID_NAV_STOP:
    case ID_NAV_SHOWINFO:
    case ID_NAV_SETTINGS: return {s.navigating, false};
    // chart tools
    case ID_TOOL_NONE: return {true, s.tool == 0};
    case ID_TOOL_LINE: return {drawing, s.tool == 1};
    case ID_TOOL_POINT: return {drawing, s.tool == 2};
    case ID_TOOL_LABEL: return {drawing, s.tool == 3};
    case ID_EDIT_CHART: return {drawing, editing};
    case ID_LINES_REGION: return {drawing, false};
    case ID_LINES_MAP: return {drawing, false};  // the map border is on (its start value)
    case ID_EDIT_ADDPOINT: return {editing, s.step == 2};
    case ID_EDIT_MOVEPOINT: return {editing, s.step == 3};
    case ID_EDIT_DELPOINT: return {editing, s.step == 4};
    case ID_EDIT_DELLINE: return {editing, s.step == 5};
    case ID_EDIT_DELALL: return {editing, s.step == 6};
    case ID_CHART_PROPERTY: return {editing, s.step == 7};
    case ID_EDIT_UNDO_DELETE: return {editing && s.undo, false};
    case ID_CALC_DISTANCE: return {true, s.tool == 10};
    case ID_CALC_AREA: return {true, s.tool == 11};
    case ID_VIEW_PAN: return {true, s.tool == 5};
    case ID_VIEW_ZOOMWINDOW: return {true, s.tool == 6};
    case ID_VIEW_GRID:
    case ID_VIEW_SCALE: return {true, true};  // grid and ruler start shown
    case ID_SHOW_POINTNUM: return {true, s.numbered};
    case ID_HIDE_POINTNUM: return {true, !s.numbered};
    // bars and panes: checked while shown
    case ID_VIEW_TOOLBAR: return {true, visible(frame->m_wndToolBarFile)};
    case ID_VIEW_STATUS_BAR: return {true, visible(frame->m_wndStatusBar)};
    case ID_VIEW_BROWSEBAR: return {true, visible(frame->m_wndToolBarView)};
    case ID_VIEW_CONTROLBAR: return {true, visible(frame->m_wndToolBarControl)};
    case ID_VIEW_DRAWBAR: return {true, visible(frame->m_wndToolBarDraw)};
    case ID_VIEW_ASSISTBAR: return {true, visible(frame->m_wndToolBarTools)};
    case ID_VIEW_INFOLEFT: return {true, visible(frame->m_wndViewLeft)};
    case ID_VIEW_INFORIGHT: return {true, visible(frame->m_wndViewRight)};
    case ID_VIEW_YAW: return {true, visible(frame->m_wndYawBar)};
    // the antenna correction waits for single-GPS work
    case ID_REVISE_ANTENNA: return {frame->m_nGpsWork != 3, false};
    // the English file tool bar's clipboard buttons have no command in this program
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE: return {false, false};
    default: return {true, false};
    }
}

CString Describe(UINT id, const State& s, const char* where) {
    CString text;
    text.Format("%s command %u (%s, project %d, mode %d, tool %d, step %d, record %d, navigating %d)", where, id,
                s.english ? "English" : "Chinese", s.project, s.mode, s.tool, s.step, s.record, s.navigating);
    return text;
}

// The centre of a tool-bar button on the screen.
POINT ButtonPoint(CToolBar* bar, UINT id) {
    CRect r;
    bar->GetItemRect(bar->CommandToIndex(id), &r);
    return platform::test::ClientPoint(bar, r.CenterPoint().x, r.CenterPoint().y);
}

// Clicks a tool-bar button with the mouse, as a user does.
void ClickButton(CToolBar* bar, UINT id) {
    ASSERT_GE(bar->CommandToIndex(id), 0) << id;
    const POINT at = ButtonPoint(bar, id);
    platform::test::MouseMove(at);
    platform::test::MouseClick(at);
    platform::test::Pump();
}

class MenuTest : public ::testing::TestWithParam<bool> {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    CMainFrame* m_frame = nullptr;
    CBrelmontView* m_view = nullptr;
    State m_state;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        CreateDirectory((m_dir.dir() + "projects").c_str(), nullptr);
        const std::string ini = m_program + "Quorvane.ini";
        WritePrivateProfileString("Global Setting", "Start", "0", ini.c_str());
        WritePrivateProfileString("Day Tips", "Startup", "0", ini.c_str());
        WritePrivateProfileString("MainApp", "Language", GetParam() ? "1" : "0", ini.c_str());
        m_state.english = GetParam();
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_view = dynamic_cast<CBrelmontView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        platform::test::Pump(20);
    }

    void TearDown() override {
        if (m_view) m_view->m_live.OnStopRecord();
        HWND main = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
        theApp.m_pMainWnd = nullptr;
        theApp.CloseAllDocuments(FALSE);
        if (main && ::IsWindow(main)) ::DestroyWindow(main);
        theApp.ExitInstance();
        theApp.m_strIniFile.Empty();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
        g_nWorkMode = 0;
        g_strTimeStamp = g_strLineName = "";
        platform::SetProgramDir(nullptr);
        platform::SetModuleDir(nullptr);
        platform::SetConfigDir(nullptr);
        platform::SetRuntimeDir(nullptr);
    }

    // A new project through Project > New project and its wizard.
    void NewProject() {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Harbour");
            d.SetText(CTaskNewPage::IDC_SAVE_PATH, (m_dir.dir() + "projects/").c_str());
            d.Ok();
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_FILE_NEW));
        m_state.project = true;
        ASSERT_TRUE(m_frame->m_wndToolBarDraw.IsWindowVisible());
    }

    // Every item of every pop-up of the menu bar, opened as a user opens them, against the rules.
    // Returns the commands seen.
    std::set<UINT> CheckMenus() {
        std::set<UINT> seen;
        CMenu* menu = m_frame->GetMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu bar";
            return seen;
        }
        const int count = static_cast<int>(menu->GetMenuItemCount());
        for (int top = 0; top < count; ++top) CheckPopup({top}, &seen);
        return seen;
    }

    void CheckPopup(const std::vector<int>& path, std::set<UINT>* seen) {
        const std::vector<ShownMenuItem> items = platform::test::OpenMenuBarPath(m_frame, path);
        EXPECT_FALSE(items.empty()) << "pop-up " << path[0];
        for (size_t i = 0; i < items.size(); ++i) {
            const ShownMenuItem& item = items[i];
            if (item.separator) continue;
            if (item.popup) {
                std::vector<int> sub = path;
                sub.push_back(static_cast<int>(i));
                CheckPopup(sub, seen);
                continue;
            }
            seen->insert(item.id);
            const Shown want = Expected(item.id, m_state, m_frame);
            EXPECT_EQ(item.enabled, want.enabled) << Describe(item.id, m_state, "menu") << " " << item.text;
            EXPECT_EQ(item.checked, want.checked) << Describe(item.id, m_state, "menu check") << " " << item.text;
        }
    }

    // The idle update of the program, then every button of every shown tool bar.
    std::set<UINT> CheckToolBars() {
        std::set<UINT> seen;
        theApp.OnIdle(0);
        for (CToolBar* bar : {&m_frame->m_wndToolBarFile, &m_frame->m_wndToolBarView, &m_frame->m_wndToolBarDraw,
                              &m_frame->m_wndToolBarControl, &m_frame->m_wndToolBarTools}) {
            if (!bar->IsWindowVisible()) continue;
            for (int i = 0; i < bar->GetCount(); ++i) {
                const UINT style = bar->GetButtonStyle(i);
                if (style & TBBS_SEPARATOR) continue;
                const UINT id = bar->GetItemID(i);
                seen.insert(id);
                const Shown want = Expected(id, m_state, m_frame);
                EXPECT_EQ((style & TBBS_DISABLED) == 0, want.enabled) << Describe(id, m_state, "button");
                EXPECT_EQ((style & TBBS_CHECKED) != 0, want.checked) << Describe(id, m_state, "button check");
            }
        }
        return seen;
    }

    void CheckAll(const char* stage) {
        SCOPED_TRACE(stage);
        CheckMenus();
        CheckToolBars();
    }
};

// ------------------------------------------------------------------ enabling

TEST_P(MenuTest, EveryItemAndButtonIsEnabledAndCheckedAsTheSurveyStateSays) {
    // Without a project: the short menu and the file tool bar.
    const std::set<UINT> shortMenu = CheckMenus();
    EXPECT_EQ(shortMenu, (std::set<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
                                         ID_VIEW_INFOVIEW, ID_APP_ABOUT}));
    const std::set<UINT> fileBar = CheckToolBars();
    EXPECT_EQ(fileBar.size(), GetParam() ? 8u : 3u);
    EXPECT_FALSE(m_frame->m_wndToolBarDraw.IsWindowVisible());

    NewProject();
    const std::set<UINT> fullMenu = CheckMenus();
    EXPECT_GE(fullMenu.size(), 110u);
    const std::set<UINT> buttons = CheckToolBars();
    for (UINT id : {ID_EDIT_UNDO_DELETE, ID_MODE_DRAW, ID_NAV_SHOWINFO, ID_VIEW_SHOWBOAT}) EXPECT_TRUE(buttons.count(id)) << id;

    // Drawing mode from its button; a designed line from the line button and three clicks on the
    // chart, finished from the context menu.
    ClickButton(&m_frame->m_wndToolBarControl, ID_MODE_DRAW);
    m_state.mode = 2;
    CheckAll("drawing mode");
    ClickButton(&m_frame->m_wndToolBarDraw, ID_TOOL_LINE);
    m_state.tool = 1;
    CheckAll("designed line tool");
    for (POINT p : {POINT{300, 500}, POINT{400, 500}, POINT{400, 400}}) {
        platform::test::MouseMove(platform::test::ClientPoint(m_view, p.x, p.y));
        platform::test::MouseClick(platform::test::ClientPoint(m_view, p.x, p.y));
    }
    platform::test::QueuePopupMenuAnswer(ID_DRAW_FINISH_CMD);
    platform::test::MouseClick(platform::test::ClientPoint(m_view, 450, 350), 1);
    ASSERT_EQ(m_view->GetDocument()->m_arrPline.GetSize(), 1);
    EXPECT_EQ(m_view->GetDocument()->m_arrPline[0]->GetVertexCount(), 3);
    m_state.tool = 0;
    m_state.numbered = m_view->GetDocument()->m_arrPline[0]->m_bNumbering != 0;
    CheckAll("project with a line");

    // Edit, Delete Line, a rectangle around the line: the undo button comes alive and brings the
    // line back.
    ClickButton(&m_frame->m_wndToolBarDraw, ID_EDIT_CHART);
    m_state.tool = 4;
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_EDIT_DELLINE));
    m_state.step = 5;
    CheckAll("edit tool, delete line");
    platform::test::MouseDown(platform::test::ClientPoint(m_view, 250, 350));
    platform::test::MouseMove(platform::test::ClientPoint(m_view, 450, 550));
    platform::test::MouseUp(platform::test::ClientPoint(m_view, 450, 550));
    CPline* line = m_view->GetDocument()->m_arrPline[0];
    ASSERT_TRUE(line->IsDeleted());
    m_state.undo = true;
    CheckAll("a line deleted");
    ClickButton(&m_frame->m_wndToolBarDraw, ID_EDIT_UNDO_DELETE);
    EXPECT_FALSE(line->IsDeleted());
    m_state.undo = false;
    CheckAll("deletion undone");
    ClickButton(&m_frame->m_wndToolBarDraw, ID_EDIT_CHART);
    m_state.tool = 0;
    m_state.step = 0;

    // Demo mode and recording.
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_MODE_DEMO));
    m_state.mode = 3;
    CheckAll("demo mode");
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(IDC_SURY_NAME, "L1");
        d.Ok();
    });
    ClickButton(&m_frame->m_wndToolBarControl, ID_RECORD_START);
    m_state.record = 1;
    CheckAll("recording");

    // Point navigation to a typed target: its commands come alive; the information pane shown
    // from the menu closes again with Stop navigation.
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.Click(IDC_NAV_CUSTOM);
        d.SetText(IDC_NAV_X, "100");
        d.SetText(IDC_NAV_Y, "200");
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_NAV_POINT));
    m_state.navigating = true;
    CheckAll("navigating");
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_NAV_SHOWINFO));
    EXPECT_TRUE(m_frame->m_wndNavInfoBar.IsWindowVisible());
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_NAV_STOP));
    EXPECT_FALSE(m_frame->m_wndNavInfoBar.IsWindowVisible()) << "the navigation pane closes with the navigation";
    m_state.navigating = false;
    CheckAll("navigation stopped");

    ClickButton(&m_frame->m_wndToolBarControl, ID_RECORD_STOP);
    m_state.record = 3;
    CheckAll("recording stopped");
}

// ------------------------------------------------------------------ commands that open dialogs

TEST_P(MenuTest, EveryDialogCommandOfTheMenusOpensItsDialog) {
    // Without a project.
    for (UINT id : {ID_FILE_NEW, ID_APP_ABOUT}) {
        SCOPED_TRACE(id);
        const size_t before = platform::test::ModalDialogs().size();
        platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, id));
        EXPECT_EQ(platform::test::ModalDialogs().size(), before + 1);
    }
    NewProject();
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_MODE_DEMO));

    const UINT dialogs[] = {
        ID_FILE_NEW,           ID_PROJECT_MODIFY,      ID_PROJECT_REUSE_TEMPLATE, ID_SET_COM,
        ID_SET_DATAFORMAT,     ID_SET_RECORD,          ID_SET_DOUBLEGPS,          ID_SET_DGPS,
        ID_MONITOR_GPS,        ID_MONITOR_SOUNDER,     ID_MONITOR_POSE,           ID_SET_RECLIMIT,
        ID_REVISE_ANTENNA,     ID_REVISE_FIXED,        ID_REVISE_DELAY,           ID_SELECT_BOAT,
        ID_CUSTOM_BOAT,        ID_SET_YAW,             ID_SET_DGPS_VIEW,          ID_SET_CUSTOMVIEW,
        ID_SET_VIEW,           ID_SET_OTHER,           ID_EDIT_BATCH_LINES,       ID_EDIT_BATCH_POINTS,
        ID_EDIT_BATCH_LABELS,  ID_RECORD_START,        ID_CONTROL_HEADING,        ID_NAV_POINT,
        ID_COORD_LIBRARY,      ID_COORD_DRAWING,       ID_DRAW_AXES,              ID_LINES_MANAGER,
        ID_DRAW_DEPTHFILE,     ID_IMAGE_IMPORT,        ID_IMAGE_INTERACT,         ID_CONTROL_POINT_ADJUST,
        ID_DEAL_REVISE_POS,    ID_DEAL_REVISE_DEPTH,   ID_DEAL_REVISE_SAMPLE,     ID_DEAL_EDIT_POS,
        ID_DEAL_EDIT_DEPTH,    ID_DEAL_PRINT_POS,      ID_DEAL_SAMPLE,            ID_DEAL_SPARSE,
        ID_DEAL_SOUNDER_ADJUST, ID_DEAL_WATERLINE_ADJUST, ID_DEAL_TIDE_EDIT,      ID_DEAL_TIDE_ADJUST,
        ID_DEAL_FILE_CONVERT,  ID_DEAL_SECTION_DATA,   ID_DEAL_SECTION,           ID_DEAL_CUBAGE,
        ID_TIP_OF_THE_DAY,     ID_APP_ABOUT,
    };
    for (UINT id : dialogs) {
        SCOPED_TRACE(testing::Message() << "command " << id);
        const size_t before = platform::test::ModalDialogs().size();
        platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, id)) << "greyed";
        EXPECT_EQ(platform::test::ModalDialogs().size(), before + 1) << "no dialog opened";
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
    // Open project asks for the file; Calculate area says what to do.
    const size_t files = platform::test::CommonDialogs().size();
    platform::test::QueueFileDialogCancel();
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_FILE_OPEN));
    EXPECT_EQ(platform::test::CommonDialogs().size(), files + 1);
    const size_t boxes = platform::test::MessageBoxes().size();
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_CALC_AREA));
    EXPECT_EQ(platform::test::MessageBoxes().size(), boxes + 1);

    // Navigation settings once navigation runs.
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.Click(IDC_NAV_CUSTOM);
        d.Ok();
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_NAV_POINT));
    const size_t before = platform::test::ModalDialogs().size();
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_NAV_SETTINGS));
    EXPECT_EQ(platform::test::ModalDialogs().size(), before + 1);
    EXPECT_TRUE(platform::test::UnscriptedDialogs().empty());
}

// ------------------------------------------------------------------ tool bars inside dialogs

CToolBar* DialogToolBar(DialogDriver& d) { return dynamic_cast<CToolBar*>(d.Dialog()->GetDescendantWindow(AFX_IDW_TOOLBAR)); }

TEST_P(MenuTest, ToolBarsInsideTheEditorDialogsReachTheirHandlers) {
    const char header[] = "Harbour,2021-03-15,L07,3456000.0,512000.0\r\n";
    const std::string pos = m_dir.file("line.pos");
    testing_support::WriteBytes(pos, std::string(header) + "7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n" +
                                         "8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n");
    const std::string dep = m_dir.file("line.dep");
    testing_support::WriteBytes(dep, "N1D03-15-2021T08:30:00B11111111L43200000S12.340E0H1.200\r\n"
                                     "N2D03-15-2021T08:30:01B11111112L43200001S12.350E0H1.200\r\n");
    const std::string hull = m_dir.file("hull.shp");
    testing_support::WriteBytes(hull, "version:1\r\npline:3\r\n0.000,30.000\r\n-10.000,-30.000\r\n10.000,-30.000\r\n");
    const std::string bow = m_dir.file("bow.shp");
    testing_support::WriteBytes(bow, "version:1\r\npline:2\r\n0.000,10.000\r\n1.000,-10.000\r\n");
    NewProject();

    // Edit positioning file: Open and Exit are buttons of its bar.
    bool ran = false;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CToolBar* bar = DialogToolBar(d);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(platform::test::ToolTipAt(ButtonPoint(bar, ID_DEALEDIT_OPEN)).IsEmpty());
        platform::test::QueueFileDialogAnswer(pos);
        ClickButton(bar, ID_DEALEDIT_OPEN);
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST).size(), 2u);
        EXPECT_EQ(d.Text(IDC_EDITDAT_TASK), "Harbour");
        ClickButton(bar, IDCANCEL);
        ran = true;
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_DEAL_EDIT_POS));
    EXPECT_TRUE(ran);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0) << "Exit on the bar closes the editor";

    // Edit water depth file: Open from its bar fills the table.
    ran = false;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* editor = dynamic_cast<CDealEditSSDlg*>(d.Dialog());
        ASSERT_NE(editor, nullptr);
        platform::test::QueueFileDialogAnswer(dep);
        ClickButton(DialogToolBar(d), ID_DEALEDIT_OPEN);
        EXPECT_EQ(editor->m_Grid.GetRowCount(), 3);
        ClickButton(DialogToolBar(d), IDCANCEL);
        ran = true;
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_DEAL_EDIT_DEPTH));
    EXPECT_TRUE(ran);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);

    // Custom boat shape: an existing boat file opens from the bar and from the editor's menu; the
    // pick and zoom buttons switch the editor and show its state.
    ran = false;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* editor = dynamic_cast<CDiyShipDlg*>(d.Dialog());
        ASSERT_NE(editor, nullptr);
        CToolBar* bar = DialogToolBar(d);
        ASSERT_NE(bar, nullptr);
        platform::test::QueueFileDialogAnswer(hull);
        ClickButton(bar, ID_DIY_OPEN);
        EXPECT_EQ(d.ListItems(IDC_DIY_POINTS).size(), 3u);
        EXPECT_EQ(editor->m_strPath, CString(hull.c_str()));

        ClickButton(bar, ID_DIY_PICK);
        EXPECT_TRUE(editor->m_bPickMode);
        EXPECT_TRUE(bar->GetButtonStyle(bar->CommandToIndex(ID_DIY_PICK)) & TBBS_CHECKED);
        ClickButton(bar, ID_DIY_ZOOMIN);
        EXPECT_DOUBLE_EQ(editor->m_dZoom, 1.2);
        EXPECT_FALSE(editor->m_bPickMode) << "zooming ends pick mode";
        EXPECT_FALSE(bar->GetButtonStyle(bar->CommandToIndex(ID_DIY_PICK)) & TBBS_CHECKED);
        for (int i = 0; i < 20 && editor->m_bZoomInAllowed; ++i) ClickButton(bar, ID_DIY_ZOOMIN);
        EXPECT_TRUE(bar->GetButtonStyle(bar->CommandToIndex(ID_DIY_ZOOMIN)) & TBBS_DISABLED);
        ClickButton(bar, ID_DIY_ZOOMOUT);
        EXPECT_FALSE(bar->GetButtonStyle(bar->CommandToIndex(ID_DIY_ZOOMIN)) & TBBS_DISABLED);

        platform::test::QueueFileDialogAnswer(bow);
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_DIY_OPEN));
        EXPECT_EQ(d.ListItems(IDC_DIY_POINTS).size(), 2u);
        EXPECT_EQ(editor->m_strPath, CString(bow.c_str()));
        ran = true;
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_CUSTOM_BOAT));
    EXPECT_TRUE(ran);

    // Coordinates library: the single-point button asks for a row first.
    ran = false;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        const size_t boxes = platform::test::MessageBoxes().size();
        ClickButton(DialogToolBar(d), ID_LIB_SINGLE_POINT);
        EXPECT_EQ(platform::test::MessageBoxes().size(), boxes + 1);
        ran = true;
    });
    ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, ID_COORD_LIBRARY));
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MenuTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
