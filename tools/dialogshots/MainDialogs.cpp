// dialog_screenshots FRAMEBUFFER LANGUAGE(0 Chinese|1 English) OUTDIR
// Starts the main program in a scratch program folder and opens its dialogs one by one through
// their commands, as the menus send them, writing a picture of each (every tab of a sheet, both
// states of a folding dialog) to OUTDIR/zh-NAME.png or OUTDIR/en-NAME.png. Runs under a virtual
// display with a window manager whose framebuffer file is FRAMEBUFFER:
// tools/screenshot/dialogs.sh sets that up.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "CoorMgrDlg.h"
#include "CoorMgrFirstPage.h"
#include "MainFrm.h"
#include "PointCheckDlg.h"
#include "PlatformUi.h"
#include "ScreenGrab.h"
#include "TestHarness.h"
#include "resource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using platform::test::DialogDriver;

constexpr UINT kFoldButton = 1091;  // "自动测定" of the fixed deviation correction
constexpr UINT kProjectName = 1017;  // the new-project sheet's first page
constexpr UINT kProjectFolder = 1018;

// Every data file of the build's program folder (not its programs and libraries).
void CopyDataFiles(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const bool program = (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (name.rfind("lib", 0) == 0 || program) continue;
        fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing, ec);
    }
}

class Session {
public:
    Session(shots::Grabber& grab, CWnd* frame) : m_grab(grab), m_frame(frame) {}

    // The command as its menu item sends it; any file dialog or message box on the way is answered
    // (cancelled / its default), so that only the dialog of the command waits for the script.
    void Command(UINT id) {
        platform::test::QueueFileDialogCancel();
        m_frame->SendMessage(WM_COMMAND, id, 0);
        platform::test::Pump(300);
        platform::test::Reset();
    }

    // The dialog the command opens; a property sheet tab by tab.
    void Dialog(const std::string& name, UINT id) {
        platform::test::QueueDialogScript([this, name](DialogDriver& d) {
            platform::test::Pump(500);
            auto* tabs = dynamic_cast<CTabCtrl*>(d.Item(AFX_IDC_TAB_CONTROL));
            const int count = tabs ? tabs->GetItemCount() : 0;
            if (count == 0) {
                m_grab.Shot(name, d.Dialog());
                return;
            }
            for (int i = 0; i < count; ++i) {
                d.SelectTab(AFX_IDC_TAB_CONTROL, i);
                m_grab.Shot(name + "-" + std::to_string(i + 1), d.Dialog());
            }
        });
        Command(id);
    }

    // A dialog shot, then worked by `work`, then shot again, and so on.
    void Dialog(const std::string& name, UINT id, const std::function<void(DialogDriver&)>& work, int steps) {
        platform::test::QueueDialogScript([this, name, work, steps](DialogDriver& d) {
            platform::test::Pump(500);
            for (int i = 0; i < steps; ++i) {
                if (i) work(d);
                m_grab.Shot(name + "-" + std::to_string(i + 1), d.Dialog());
            }
        });
        Command(id);
    }

    // A command that waits in a message box or a file dialog of the toolkit.
    void Box(const std::string& name, const std::function<void()>& action) {
        m_grab.ShotModalBox(name, action);
        platform::test::Pump(300);
        platform::test::Reset();
    }

    void Frame(const std::string& name) {
        platform::test::Pump(800);
        m_grab.Shot(name, m_frame);
    }

private:
    shots::Grabber& m_grab;
    CWnd* m_frame;
};

// Writes the text into the file.
void WriteText(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// The office dialogs with files open in them: a recorded line in the depth editor and in the
// sampling, a section computed and drawn, and its volume reported. The files are made in the
// project's data folder.
void WorkedOfficeDialogs(shots::Grabber& grab, CWnd* frame, const std::string& folder) {
    // The command as its menu item sends it; the script answers the file dialogs on the way.
    const auto command = [frame](UINT id) {
        frame->SendMessage(WM_COMMAND, id, 0);
        platform::test::Pump(300);
        platform::test::Reset();
    };
    std::string fixes, scatter;
    char line[160];
    for (int i = 0; i < 24; ++i) {
        std::snprintf(line, sizeof line, "N%dD12-18-2024T10:20:%02dB%dL43200000S%.3fE0H1.500\r\n", i + 1, 10 + 2 * i,
                      10892050 + 20 * i, 12.0 + 0.4 * (i % 5));
        fixes += line;
    }
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            std::snprintf(line, sizeof line, "%d,%d,%.2f\r\n", 5 * i, 5 * j, -0.5 * j - 0.2 * (i % 3));
            scatter += line;
        }
    const std::string depth = folder + "L1-2024-12-18.dep", xyz = folder + "bed.xyz", sdb = folder + "lines.sdb",
                      sec = folder + "bed.sec";
    WriteText(depth, fixes);
    WriteText(xyz, scatter);
    WriteText(sdb, "S1,0,0,1,0,100,2,25,S2\r\nS2,25,0,1,25,100,2,0,NULL\r\n");

    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump(500);
        platform::test::QueueFileDialogAnswer(depth);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        platform::test::Pump(500);
        grab.Shot("edit-water-depth-file-opened", d.Dialog());
    });
    command(ID_DEAL_EDIT_DEPTH);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump(500);
        platform::test::QueueFileDialogAnswer(depth);
        d.Click(IDC_SAMP_OPEN);
        platform::test::Pump(500);
        grab.Shot("water-depth-sample-opened", d.Dialog());
    });
    command(ID_DEAL_SAMPLE);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump(500);
        platform::test::QueueFileDialogAnswer(xyz);
        d.Click(IDC_SEC_OPEN_SCATTER);
        platform::test::QueueFileDialogAnswer(sdb);
        d.Click(IDC_SEC_OPEN_LINES);
        platform::test::QueueFileDialogAnswer(sec);
        d.Click(IDC_SEC_SAVE_PATH);
        d.SetText(IDC_SEC_SAMPLES, "20");
        d.SelectListIndex(IDC_SEC_LIST, 0);
        platform::test::QueueMessageBoxAnswer(IDOK);
        d.Click(IDC_SEC_START);
        platform::test::Pump(500);
        grab.Shot("cross-section-drawn", d.Dialog());
    });
    command(ID_DEAL_SECTION);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump(500);
        platform::test::QueueFileDialogAnswer(sec);
        d.Click(IDC_CUB_CHOOSE);
        d.Click(IDOK);
        platform::test::Pump(500);
        grab.Shot("storage-capacity-calculated", d.Dialog());
    });
    command(ID_DEAL_CUBAGE);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FRAMEBUFFER LANGUAGE(0|1) OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string language = argv[2];
    const std::string outDir = fs::absolute(argv[3]).string();
    fs::create_directories(outDir);
    shots::Grabber grab(argv[1], outDir, language == "1" ? "en" : "zh");

    platform::EnsureUiRuntime();
    // Named as the program's entry names it: message boxes carry the name as their caption.
    static CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) theApp.m_pszAppName = title.GetString();
    char scratch[] = "/tmp/dialogshots-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    const fs::path dir(scratch);
    for (const char* sub : {"program", "config", "run", "data"}) fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    CopyDataFiles(SUITE_BIN_DIR, dir / "program");
    const std::string program = (dir / "program").string() + "/";
    platform::SetProgramDir(program.c_str());
    platform::SetModuleDir(SUITE_BIN_DIR);
    platform::SetConfigDir((dir / "config").string().c_str());
    platform::SetRuntimeDir((dir / "run").string().c_str());
    const std::string ini = program + "Quorvane.ini";
    WritePrivateProfileString("MainApp", "Language", language.c_str(), ini.c_str());
    WritePrivateProfileString("Global Setting", "Start", "0", ini.c_str());
    WritePrivateProfileString("Day Tips", "Startup", "0", ini.c_str());
    const std::string projectFolder = (dir / "data").string() + "/";

    int rc = 1;
    if (theApp.InitInstance()) {
        auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        auto* view = frame ? dynamic_cast<CBrelmontView*>(frame->GetActiveView()) : nullptr;
        CBrelmontDoc* doc = view ? view->GetDocument() : nullptr;
        if (frame && doc) {
            platform::test::Pump(1500);
            Session s(grab, frame);
            // Without a project: the short menu and tool bar, About, the open dialog, a new project.
            s.Frame("no-project-frame");
            s.Dialog("no-project-about", ID_APP_ABOUT);
            s.Box("file-dialog-open", [&] { frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0); });
            s.Dialog("new-project", ID_FILE_NEW);

            // A new project made through the same sheet.
            platform::test::QueueDialogScript([projectFolder](DialogDriver& d) {
                d.SelectTab(AFX_IDC_TAB_CONTROL, 0);
                d.SetText(kProjectName, "demo");
                d.SetText(kProjectFolder, projectFolder.c_str());
                d.Ok();
            });
            s.Command(ID_FILE_NEW);
            s.Frame("project-frame");
            s.Dialog("about", ID_APP_ABOUT);
            s.Dialog("modify-project", ID_PROJECT_MODIFY);
            s.Dialog("record-control", ID_SET_RECORD);
            s.Dialog("fixed-deviation", ID_REVISE_FIXED, [](DialogDriver& d) { d.Click(kFoldButton); }, 3);
            s.Dialog("yaw-settings", ID_SET_YAW);
            s.Dialog("system-settings", ID_SET_OTHER);
            s.Dialog("view-settings", ID_SET_VIEW);
            s.Dialog("drawing-exchange", ID_IMAGE_INTERACT);
            s.Dialog("edit-positioning-file", ID_DEAL_EDIT_POS);
            s.Dialog("edit-water-depth-file", ID_DEAL_EDIT_DEPTH);
            s.Dialog("print-positioning-file", ID_DEAL_PRINT_POS);
            s.Dialog("water-depth-sample", ID_DEAL_SAMPLE);
            s.Dialog("water-depth-sparse", ID_DEAL_SPARSE);
            s.Dialog("tide-gauges-edit", ID_DEAL_TIDE_EDIT);
            s.Dialog("tide-gauges-adjustment", ID_DEAL_TIDE_ADJUST);
            s.Dialog("water-file-conversion", ID_DEAL_FILE_CONVERT);
            s.Dialog("section-data", ID_DEAL_SECTION_DATA);
            s.Dialog("cross-section", ID_DEAL_SECTION);
            s.Dialog("storage-capacity", ID_DEAL_CUBAGE);
            WorkedOfficeDialogs(grab, frame, projectFolder);

            // The settings, navigation and drawing dialogs of the other menus.
            const std::pair<const char*, UINT> more[] = {
                {"com-configuration", ID_SET_COM},          {"data-format", ID_SET_DATAFORMAT},
                {"double-gps-mode", ID_SET_DOUBLEGPS},      {"double-gps-settings", ID_SET_DGPS},
                {"port-monitor", ID_MONITOR_GPS},           {"records-limitation", ID_SET_RECLIMIT},
                {"antenna-deviation", ID_REVISE_ANTENNA},   {"positioning-delay", ID_REVISE_DELAY},
                {"select-boat", ID_SELECT_BOAT},            {"custom-boat", ID_CUSTOM_BOAT},
                {"double-gps-view", ID_SET_DGPS_VIEW},      {"custom-view", ID_SET_CUSTOMVIEW},
                {"batch-lines", ID_EDIT_BATCH_LINES},       {"batch-points", ID_EDIT_BATCH_POINTS},
                {"batch-labels", ID_EDIT_BATCH_LABELS},     {"control-heading", ID_CONTROL_HEADING},
                {"point-navigation", ID_NAV_POINT},         {"navigation-info-settings", ID_NAV_SETTINGS},
                {"coordinates-library", ID_COORD_LIBRARY},  {"coordinate-drawing", ID_COORD_DRAWING},
                {"coordinate-axes", ID_DRAW_AXES},          {"lines-manager", ID_LINES_MANAGER},
                {"control-point-adjust", ID_CONTROL_POINT_ADJUST}, {"tip-of-the-day", ID_TIP_OF_THE_DAY},
            };
            for (const auto& [name, id] : more) s.Dialog(name, id);

            // The site calibration solved over three points that do not fit (its warning, the
            // residual columns filled, the question before Use). The point file is read from the
            // current folder.
            fs::current_path(dir / "data");
            {
                std::ofstream points("chkpt.dat", std::ios::binary);
                points << "A,30°00′00.00000″,120°00′00.00000″,20.0,3320000.0,500000.0,10.0\r\r\n"
                          "B,30°00′00.00000″,120°00′18.70000″,21.0,3320000.0,505000.0,11.0\r\r\n"
                          "C,30°00′16.20000″,120°00′00.00000″,22.0,3320500.0,500000.0,12.5\r\r\n";
            }
            platform::test::QueueDialogScript([&grab](DialogDriver& d) {
                platform::test::Pump(500);
                d.Click(CPointCheckDlg::IDC_H_CHECK);
                d.Click(CPointCheckDlg::IDC_V_CHECK);
                grab.ShotModalBox("control-point-adjust-warning", [&d] { d.Click(CPointCheckDlg::IDC_SOLVE); }, "Return");
                platform::test::Pump(300);
                grab.Shot("control-point-adjust-solved", d.Dialog());
                grab.ShotModalBox("control-point-adjust-use", [&d] { d.Ok(); });
                platform::test::Pump(300);
            });
            s.Command(ID_CONTROL_POINT_ADJUST);

            // The parameter manager and its wizard, page by page.
            platform::test::QueueDialogScript([&grab](DialogDriver& d) {
                platform::test::Pump(500);
                grab.Shot("coordinate-manager", d.Dialog());
                platform::test::QueuePopupMenuAnswer(ID_PARAM_NEW);
                platform::test::QueueDialogScript([&grab](DialogDriver& w) {
                    platform::test::Pump(500);
                    w.SetText(CCoorMgrFirstPage::IDC_PARAM_NAME, "demo");
                    for (int page = 1; page <= 6; ++page) {
                        platform::test::Pump(300);
                        grab.Shot("parameter-wizard-" + std::to_string(page), w.Dialog());
                        if (page < 6) w.Click(ID_WIZNEXT);
                    }
                });
                d.Click(CCoorMgrDlg::IDC_PARAM_ADD);
                platform::test::Pump(500);
            });
            s.Command(ID_PROJECT_REUSE_TEMPLATE);

            // The data-processing menu, opened from the tool menu beside it.
            RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            grab.ShotAfterKeys("data-processing-menu", "alt+t Right", screen, "Escape Escape Escape");

            // The program's own question before a new project, then the layer's on closing.
            doc->SetModifiedFlag(TRUE);
            s.Box("save-prompt-program", [&] { frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0); });
            doc->SetModifiedFlag(TRUE);
            s.Box("save-prompt-layer", [&] { frame->SendMessage(WM_CLOSE, 0, 0); });
            doc->SetModifiedFlag(FALSE);
            rc = grab.Failed() == 0 ? 0 : 1;
        }
        HWND main = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
        theApp.m_pMainWnd = nullptr;
        theApp.CloseAllDocuments(FALSE);
        if (main && ::IsWindow(main)) ::DestroyWindow(main);
        theApp.ExitInstance();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("%d pictures, %d failed\n", grab.Written(), grab.Failed());
    return rc;
}
