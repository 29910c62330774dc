// chart_screenshot LANGUAGE(0 Chinese|1 English) DXF OUT.png
// Starts the main program in a scratch program folder with the DXF file as the chart's
// background, opens a project of survey lines, runs the ship along a line with its track, and
// writes a picture of the main window. Run it under a display (xvfb-run) or QT_QPA_PLATFORM=offscreen.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "DxfDraw.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "Pline.h"
#include "TestHarness.h"
#include "resource.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s LANGUAGE(0|1) DXF OUT.png\n", argv[0]);
        return 2;
    }
    const std::string language = argv[1];
    const std::string dxf = std::filesystem::absolute(argv[2]).string();
    const std::string out = argv[3];
    if (!std::filesystem::exists(dxf)) {
        std::fprintf(stderr, "no such DXF file: %s\n", dxf.c_str());
        return 1;
    }

    platform::EnsureUiRuntime();
    char scratch[] = "/tmp/chartshot-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    const std::filesystem::path dir(scratch);
    for (const char* sub : {"program", "config", "run"}) std::filesystem::create_directories(dir / sub);
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    const std::string program = (dir / "program").string() + "/";
    platform::SetProgramDir(program.c_str());
    platform::SetModuleDir(SUITE_BIN_DIR);
    platform::SetConfigDir((dir / "config").string().c_str());
    platform::SetRuntimeDir((dir / "run").string().c_str());
    const std::string ini = program + "Quorvane.ini";
    auto set = [&](const char* section, const char* key, const char* value) {
        WritePrivateProfileString(section, key, value, ini.c_str());
    };
    set("MainApp", "Language", language.c_str());
    set("Global Setting", "Start", "0");
    set("Global Setting", "DxfPath", dxf.c_str());
    set("Global Setting", "DxfShow", "1");
    set("Global Setting", "BColor", "16771280");  // sea blue: a light chart, on which colour 7 is drawn black
    set("Global Setting", "Work", "1");
    set("Global Setting", "Ship", "1");  // the boat drawn at screen size, whatever the zoom
    set("Day Tips", "Startup", "0");

    int rc = 1;
    if (theApp.InitInstance()) {
        auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        auto* view = frame ? dynamic_cast<CBrelmontView*>(frame->GetActiveView()) : nullptr;
        CBrelmontDoc* doc = view ? view->GetDocument() : nullptr;
        if (doc) {
            // Without a window manager nothing maximises the window: it takes the screen itself.
            frame->MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            frame->m_bProjectOpen = TRUE;
            frame->ShowToolBars(TRUE);
            frame->SwitchMenu(TRUE);
            platform::test::Pump(300);
            view->LoadProjectDisplay();

            // Survey lines across the drawing, ten of them, named and numbered like an axis layout.
            tag_REALRECT bound{0, 0, 0, 0};
            if (!view->m_pDxfDraw || !view->m_pDxfDraw->GetZoomBound(&bound)) bound = {100, 0, 0, 100};
            const double n0 = bound.dBottom, n1 = bound.dTop, e0 = bound.dLeft, e1 = bound.dRight;
            const double height = n1 - n0, width = e1 - e0;
            for (int i = 0; i < 10; ++i) {
                auto* line = new CPline(RGB(0, 128, 0), 1, PS_SOLID);
                line->m_bCurrent = FALSE;
                line->m_bShowName = TRUE;
                line->m_strName.Format("L%02d", i + 1);
                const double e = e0 + width * (0.05 + 0.1 * i);
                line->m_arrVertex.Add(CFloatPoint(n0 - 0.05 * height, e, 0));
                line->m_arrVertex.Add(CFloatPoint(n1 + 0.05 * height, e, 0));
                doc->m_arrPline.Add(line);
            }
            view->SendMessage(WM_COMMAND, ID_VIEW_ZOOMALL, 0);
            platform::test::Pump(300);

            // The ship runs up line 4 with a little wander; its track is extended at each fix.
            auto* track = new CPline(0xFF0000, 2, PS_SOLID);
            track->m_nKind = CPline::kTrack;
            track->m_bCurrent = FALSE;
            doc->m_arrPline.Add(track);
            const double e = e0 + width * 0.35;
            const int fixes = 40;
            for (int i = 0; i <= fixes; ++i) {
                const double n = n0 + height * 0.1 + height * 0.6 * i / fixes;
                const double east = e + width * 0.01 * std::sin(i * 0.4);
                view->UpdateShip(CFloatPoint(n, east, 0), 0.0);
                view->ExtendTrack(track, n, east, 0);
                platform::test::Pump(10);
            }
            view->ShowCursorPosition(CPoint(200, 200));
            platform::test::Pump(500);
            const platform::Image shot = platform::test::CaptureWindow(frame);
            rc = !shot.IsNull() && shot.SavePng(out.c_str()) ? 0 : 1;
        }
        HWND main = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
        theApp.m_pMainWnd = nullptr;
        theApp.CloseAllDocuments(FALSE);
        if (main && ::IsWindow(main)) ::DestroyWindow(main);
        theApp.ExitInstance();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (rc == 0) std::printf("%s\n", out.c_str());
    return rc;
}
