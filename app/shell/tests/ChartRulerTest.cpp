// What the open project's windows show whole: each north label of the chart's ruler sits on the
// grid line whose north it gives, and the navigation window shows its distances without cutting
// them.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "RealTimeState.h"
#include "SurveyModes.h"
#include "SurveyPoint.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

}  // namespace

TEST(ChartRuler, EachNorthLabelIsCentredOnItsGridLine) {
    testing_support::TempDir dir;
    const std::string program = shell_test::EnterProgramSandbox(dir);
    // A red grid and a black ruler on white, the grid every 50 pixels.
    CMainFrame* frame = shell_test::StartProgram(
        program, "[Global Setting]\r\nStart=0\r\nGColor=255\r\nRColor=0\r\n[Day Tips]\r\nStartup=0\r\n");
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(shell_test::NewProject(frame, dir.dir()));
    auto* view = dynamic_cast<CBrelmontView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    platform::test::Pump(100);
    const platform::Image chart = platform::test::CaptureWindow(view);
    ASSERT_FALSE(chart.IsNull());
    const int step = 50;
    int lines = 0;
    for (int y = step; y + step < chart.Height(); y += step) {
        // The label's ink in the ruler strip near this line: it reaches both sides of the line.
        int top = -1, bottom = -1;
        for (int row = y - step / 2 + 1; row < y + step / 2; ++row)
            for (int x = 3; x < 16; ++x)
                if (const COLORREF c = chart.Pixel(x, row); GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110) {
                    if (top < 0) top = row;
                    bottom = row;
                }
        ASSERT_GE(top, 0) << y;
        EXPECT_LT(top, y - 2) << y;
        EXPECT_GT(bottom, y + 2) << y;
        ++lines;
    }
    EXPECT_GE(lines, 5);
    shell_test::LeaveProgramSandbox();
}

// Whatever the window's size, no ruler label is cut at its edge: on a chart of real grid
// coordinates (seven-digit labels), with the last grid lines a few pixels inside the bottom and the
// right side, the north labels end above the bottom and the east labels before the right side.
TEST(ChartRuler, NoLabelIsCutAtTheWindowsEdge) {
    testing_support::TempDir dir;
    const std::string program = shell_test::EnterProgramSandbox(dir);
    CMainFrame* frame = shell_test::StartProgram(
        program, "[Global Setting]\r\nStart=0\r\nGColor=255\r\nRColor=0\r\n[Day Tips]\r\nStartup=0\r\n");
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(shell_test::NewProject(frame, dir.dir()));
    auto* view = dynamic_cast<CBrelmontView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    for (const double north : {4919400.0, 4921400.0}) {
        auto* point = new CSurveyPoint();
        point->m_dX = north;
        point->m_dY = 1500000.0 + (north - 4919400.0);
        view->GetDocument()->m_arrPoint.Add(point);
    }
    ASSERT_TRUE(ChooseMenuItem(frame, ID_VIEW_ZOOMALL));
    MapWindow mw;
    view->GetMapWindow(&mw);
    const int step = std::max(50, static_cast<int>(mw.Scale() * view->m_nGridSpace));
    CRect client, window;
    view->GetClientRect(&client);
    frame->GetWindowRect(&window);
    frame->SetWindowPos(nullptr, 0, 0, window.Width() - (client.Width() - 12) % step,
                        window.Height() - (client.Height() - 6) % step, SWP_NOMOVE | SWP_NOZORDER);
    platform::test::Pump(100);
    view->GetClientRect(&client);
    ASSERT_EQ(client.Width() % step, 12);
    ASSERT_EQ(client.Height() % step, 6);
    const platform::Image chart = platform::test::CaptureWindow(view);
    ASSERT_FALSE(chart.IsNull());
    const auto ink = [&](int x, int y) {
        const COLORREF c = chart.Pixel(x, y);
        return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110;
    };
    int north = 0, east = 0;
    for (int y = 0; y < chart.Height(); ++y)
        for (int x = 0; x < 16; ++x) north += ink(x, y) ? 1 : 0;
    for (int y = chart.Height() - 16; y < chart.Height(); ++y)
        for (int x = 16; x < chart.Width(); ++x) east += ink(x, y) ? 1 : 0;
    ASSERT_GT(north, 0);
    ASSERT_GT(east, 0);
    for (int y = chart.Height() - 3; y < chart.Height(); ++y)
        for (int x = 0; x < 16; ++x) EXPECT_FALSE(ink(x, y)) << "a north label cut at " << x << "," << y;
    for (int y = chart.Height() - 16; y < chart.Height(); ++y)
        for (int x = chart.Width() - 3; x < chart.Width(); ++x)
            EXPECT_FALSE(ink(x, y)) << "an east label cut at " << x << "," << y;
    shell_test::LeaveProgramSandbox();
}

// Control > Point navigation to a target far off, then the navigation information window: its
// distances end inside the window.
TEST(NavigationWindow, ShowsItsDistancesWhole) {
    testing_support::TempDir dir;
    const std::string program = shell_test::EnterProgramSandbox(dir);
    CMainFrame* frame = shell_test::StartProgram(program, shell_test::kQuietStart);
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(shell_test::NewProject(frame, dir.dir()));
    ASSERT_TRUE(ChooseMenuItem(frame, kIdModeMeasure));
    QueueDialogScript([](DialogDriver& d) {
        d.Click(IDC_NAV_CUSTOM);
        d.SetText(IDC_NAV_X, "-4567890.5");
        d.SetText(IDC_NAV_Y, "-7654321.5");
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(frame, ID_NAV_POINT));
    ASSERT_TRUE(ChooseMenuItem(frame, ID_NAV_SHOWINFO));
    platform::test::Pump(200);
    const platform::Image panel = platform::test::CaptureWindow(&frame->m_dlgNavInfo);
    ASSERT_FALSE(panel.IsNull());
    // The text right of the compass: its last inked column stays clear of the window's edge.
    const COLORREF background = panel.Pixel(panel.Width() - 1, panel.Height() - 1);
    int last = -1;
    for (int x = 160; x < panel.Width(); ++x)
        for (int y = 10; y < 120; ++y)
            if (panel.Pixel(x, y) != background) last = x;
    ASSERT_GT(last, 160);
    EXPECT_LT(last, panel.Width() - 3);
    frame->ShowNavInfoBar(FALSE);
    g_dNavTargetX = g_dNavTargetY = 0.0;
    g_nWorkMode = 0;
    shell_test::LeaveProgramSandbox();
}
