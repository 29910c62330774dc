// sounder_screenshots FRAMEBUFFER LANGUAGE(0 Chinese|1 English) OUTDIR
// Starts the echo-sounder program in a scratch program folder and opens its dialogs through their
// commands, writing a picture of each to OUTDIR/zh-sounder-NAME.png or OUTDIR/en-sounder-NAME.png.
// Runs under a virtual display with a window manager whose framebuffer file is FRAMEBUFFER:
// tools/screenshot/dialogs.sh sets that up.
#include "MainFrame.h"
#include "PlatformUi.h"
#include "ScreenGrab.h"
#include "SET.h"
#include "See.h"
#include "SetMeasure.h"
#include "SetPlus.h"
#include "SounderApp.h"
#include "SounderGlobals.h"
#include "TestHarness.h"
#include "resource.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {
namespace fs = std::filesystem;
}

// Returns 2 for wrong arguments, 1 when the scratch folder can't be made, the program doesn't
// start or a picture fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FRAMEBUFFER LANGUAGE(0|1) OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string language = argv[2];
    // Made absolute at once, so a later change of the working directory can't send the pictures
    // elsewhere.
    const std::string outDir = fs::absolute(argv[3]).string();
    fs::create_directories(outDir);
    shots::Grabber grab(argv[1], outDir, language == "1" ? "en-sounder" : "zh-sounder");

    platform::EnsureUiRuntime();
    char scratch[] = "/tmp/soundershots-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    const fs::path dir(scratch);
    for (const char* sub : {"program", "config", "run", "home"}) fs::create_directories(dir / sub);
    // Replaces the mode that the umask gave, so group and others have no access to the runtime
    // folder.
    fs::permissions(dir / "run", fs::perms::owner_all);
    // The closing slash matters: the ini path below is made by appending the file name directly.
    const std::string program = (dir / "program").string() + "/";
    platform::SetProgramDir(program.c_str());
    platform::SetModuleDir(SUITE_BIN_DIR);
    platform::SetConfigDir((dir / "config").string().c_str());
    platform::SetRuntimeDir((dir / "run").string().c_str());
    // The recordings' folder is proposed in the home folder.
    setenv("HOME", (dir / "home").string().c_str(), 1);
    // Has to be written before InitInstance, so that the setting is already there when the program
    // starts.
    WritePrivateProfileString("Other", "Language", language.c_str(), (program + "Sounder.ini").c_str());

    int rc = 1;
    auto app = std::make_unique<CSounderApp>();
    if (app->InitInstance()) {
        auto* frame = static_cast<CMainFrame*>(app->m_pMainWnd);
        // SendMessage returns only once the handler has finished. For a modal dialog that means
        // after it has closed, for a modeless one while it is still open, and the two helpers
        // below are ordered accordingly.
        auto command = [&](UINT id) {
            frame->SendMessage(WM_COMMAND, id, 0);
            platform::test::Pump(300);
            platform::test::Reset();
        };
        // A modal dialog of the command.
        auto dialog = [&](const std::string& name, UINT id) {
            // Queued before the command, because the command blocks until the dialog is gone. The
            // script runs later, so it holds its own copy of the name.
            platform::test::QueueDialogScript([&grab, name](platform::test::DialogDriver& d) {
                platform::test::Pump(500);
                grab.Shot(name, d.Dialog());
            });
            platform::test::QueueFileDialogCancel();
            command(id);
        };
        // A modeless dialog of the command, hidden again after its picture.
        auto modeless = [&](const std::string& name, UINT id, CWnd* (*window)()) {
            command(id);
            platform::test::Pump(500);
            // The window is asked for only now, through a function, because the global pointer may
            // be set by the command itself.
            if (CWnd* dlg = window ? window() : nullptr) {
                grab.Shot(name, dlg);
                dlg->ShowWindow(SW_HIDE);
            } else {
                // With no getter the active window is pictured. It is hidden afterwards unless it
                // is the main frame, which the next commands still need.
                grab.ShotActive(name);
                if (CWnd* active = CWnd::GetActiveWindow(); active && active != frame) active->ShowWindow(SW_HIDE);
            }
            platform::test::Pump(300);
        };

        platform::test::Pump(1500);
        grab.Shot("frame", frame);
        grab.Shot("depth-window", g_pSeeDlg);
        modeless("parameters", ID_SET_PARAM, []() -> CWnd* { return g_pSetDlg; });
        modeless("gain", ID_SET_PLUS, []() -> CWnd* { return g_pPlusDlg; });
        modeless("range", ID_SET_MEASURE, []() -> CWnd* { return g_pMeasureDlg; });
        modeless("anti-interference", ID_SET_DISTURB, nullptr);
        dialog("draft", ID_SET_EATWATER);
        dialog("sound-speed", ID_SET_SPEED);
        dialog("com", ID_SET_COM);
        dialog("color", ID_SET_COLOR);
        dialog("about", ID_APP_ABOUT);
        // The command is passed as a callback, since sending it here directly would block before a
        // picture could be taken.
        grab.ShotModalBox("record-file-dialog", [&] { frame->SendMessage(WM_COMMAND, ID_RECORD_START, 0); });
        platform::test::Pump(300);
        rc = grab.Failed() == 0 ? 0 : 1;
    }
    platform::test::Pump();
    CWnd* main = app->m_pMainWnd;
    // Cleared before the window is destroyed, so the application doesn't keep a pointer to a dead
    // window while messages are pumped and ExitInstance runs.
    app->m_pMainWnd = nullptr;
    if (main && main->IsWindow()) main->DestroyWindow();
    platform::test::Pump();
    app->ExitInstance();
    app.reset();
    // With an error code remove_all doesn't throw, so a leftover scratch folder doesn't change the
    // exit status.
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("%d pictures, %d failed\n", grab.Written(), grab.Failed());
    return rc;
}
