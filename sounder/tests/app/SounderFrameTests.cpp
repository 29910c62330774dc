// The program's frame and view: the settings file, the status panes, the messages of the main
// program, the layouts, the live echogram from a simulated sounder on a pseudo-terminal with its
// depth telegrams reaching a second program, and the echogram printed from a replay.
#include "SounderAppFixture.h"

#include "EchoSimPty.h"
#include "EchoSimulator.h"
#include "SET.h"
#include "SoundRecord.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::test::MessageBoxes;
using platform::test::PumpUntil;

CString TopMenuText(CWnd* frame, int index) {
    CString text;
    frame->GetMenu()->GetMenuString(static_cast<UINT>(index), text, MF_BYPOSITION);
    return text;
}

TEST_F(SounderAppTest, AFreshStartUsesTheDefaultsAndWritesThemAllAtExit) {
    StartProgram();
    // The settings file is made empty at start.
    ASSERT_TRUE(std::filesystem::exists(Ini()));
    EXPECT_EQ(std::filesystem::file_size(Ini()), 0u);
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Fennick");
    EXPECT_NE(g_pSeeDlg, nullptr);
    EXPECT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 5u);

    // Every tool-bar button has its tip.
    const std::vector<CString> tips = ToolTips();
    ASSERT_EQ(tips.size(), 19u);
    EXPECT_EQ(tips[0], "连接");
    EXPECT_EQ(tips[17], "关于");
    for (const CString& tip : tips) EXPECT_FALSE(tip.IsEmpty());

    // The status panes follow the settings every 100 ms.
    TheSound().m_nBottomMode = 1;
    TheSound().m_dFixDepth = 12.5;
    ASSERT_TRUE(PumpUntil([&] { return PaneText(ID_INDICATOR_DISTURB) == "抗干扰:定深12.5m"; }));
    EXPECT_EQ(PaneText(ID_INDICATOR_SPEED), "声速:1500.0");
    EXPECT_EQ(PaneText(ID_INDICATOR_PLUS), "增益:自动");
    EXPECT_EQ(PaneText(ID_INDICATOR_RANGE), "量程:自动");
    EXPECT_EQ(PaneText(ID_INDICATOR_EATWATER), "吃水:0.50");
    EXPECT_EQ(PaneText(ID_INDICATOR_DEPOUT), "水深输出：关闭");
    TheSound().m_nBottomMode = 0;

    CloseProgram();
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"SET_A", "EatWater", "0.50"}, {"SET_A", "Speed", "1500.000000"}, {"SET_A", "PlusMod", "1"},
        {"SET_A", "Plus", "-15"},      {"SET_A", "RangeMod", "1"},        {"SET_A", "RangIdx", "0"},
        {"SET_A", "RangeOffset", "0"}, {"SET_A", "DisturbMod", "0"},      {"SET_A", "FixDep", "12.5"},
        {"SET_C", "Back", "12412928"}, {"SET_C", "WaveL1", "255"},        {"SET_C", "Desk", "6566450"},
        {"SET_C", "Line1", "3340900"}, {"SET_C", "Line2", "3328050"},     {"SET_C", "SeeBack", "9868950"},
        {"SET_C", "SeeEdit", "2631880"}, {"Other", "Language", "0"},      {"Other", "ComNumIdx", "0"},
        {"Other", "ComBaudIdx", "0"},  {"Other", "DepType", "0"},
    };
    for (const auto& e : expected) EXPECT_EQ(IniValue(e.section, e.key), e.value) << e.section << " " << e.key;
}

TEST_F(SounderAppTest, TheMainProgramsMessagesMarkAndSwitchTheLayout) {
    StartProgram();
    HWND self = ::FindWindowA(nullptr, kSounderTitle);
    ASSERT_EQ(self, Frame()->GetSafeHwnd());
    auto send = [&](const std::string& text) {
        COPYDATASTRUCT cds{0, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
        ::SendMessage(self, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    };
    XSound& s = TheSound();

    send("ZV-Piling-00042");
    EXPECT_EQ(s.m_nMarkNo, 42u);
    EXPECT_EQ(s.m_bMark, 1);
    // During a replay a fix mark is ignored.
    s.m_bMark = 0;
    s.m_nPlayState = XSound::playReplaying;
    send("ZV-Piling-00043");
    s.m_nPlayState = XSound::playLive;
    EXPECT_EQ(s.m_nMarkNo, 42u);
    EXPECT_EQ(s.m_bMark, 0);

    // Compact: the file, view and help menus go, the monitor window closes.
    send("ZV-Usual");  // already normal: nothing changes
    EXPECT_EQ(s.m_nDisplayWidth, 800);
    send("ZV-Simple");
    EXPECT_EQ(s.m_nDisplayWidth, 150);
    ASSERT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 2u);
    EXPECT_EQ(TopMenuText(Frame(), 0), "控制[&C]");
    platform::test::Pump();
    EXPECT_EQ(g_pSeeDlg, nullptr);
    CRect r;
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 160);
    EXPECT_EQ(s.m_nWriteColumn, 150);
    send("ZV-Simple");  // already compact
    EXPECT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 2u);

    // Normal again: the three menus come back in their places, and the monitor window.
    send("ZV-Usual");
    EXPECT_EQ(s.m_nDisplayWidth, 800);
    ASSERT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 5u);
    const char* tops[] = {"文件(&F)", "查看(&V)", "控制[&C]", "设置[&S]", "帮助(&H)"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TopMenuText(Frame(), i), tops[i]);
    EXPECT_NE(g_pSeeDlg, nullptr);

    // The menu command toggles the same way.
    Command(ID_COMPACT_VIEW);
    EXPECT_EQ(s.m_nDisplayWidth, 150);
    Command(ID_COMPACT_VIEW);
    EXPECT_EQ(s.m_nDisplayWidth, 800);
}

TEST_F(SounderAppTest, InEnglishMenusLayoutsStatusAndMessagesComeFromTheEnglishLibrary) {
    WritePrivateProfileString("Other", "Language", "1", Ini().c_str());
    const CString oldModules = platform::ModuleDir();
    platform::SetModuleDir(SUITE_BIN_DIR);
    StartProgram();
    platform::SetModuleDir(oldModules);
    ASSERT_NE(m_app->m_hEnglish, nullptr);
    EXPECT_EQ(TopMenuText(Frame(), 0), "File(&F)");
    Command(ID_SET_PARAM);
    ASSERT_NE(g_pSetDlg, nullptr);
    CString caption;
    g_pSetDlg->GetWindowText(caption);
    EXPECT_EQ(caption, "Parameters");
    g_pSetDlg->DestroyWindow();

    // The compact layout takes away the English file, view and help menus; the normal layout
    // puts them back under their English names.
    HWND self = Frame()->GetSafeHwnd();
    auto send = [&](const std::string& text) {
        COPYDATASTRUCT cds{0, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
        ::SendMessage(self, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    };
    send("ZV-Simple");
    EXPECT_EQ(TheSound().m_nDisplayWidth, 150);
    ASSERT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 2u);
    send("ZV-Usual");
    ASSERT_EQ(Frame()->GetMenu()->GetMenuItemCount(), 5u);
    EXPECT_EQ(TopMenuText(Frame(), 0), "File(&F)");
    EXPECT_EQ(TopMenuText(Frame(), 1), "View(&V)");
    EXPECT_EQ(TopMenuText(Frame(), 4), "Help(&H)");
    // The status panes in English.
    TheSound().m_bAutoGain = 0;
    ASSERT_TRUE(PumpUntil([&] { return PaneText(ID_INDICATOR_PLUS) == "Gain: Manual"; }));
    EXPECT_EQ(PaneText(ID_INDICATOR_RANGE), "Range: Auto");
    EXPECT_EQ(PaneText(ID_INDICATOR_DEPOUT), "Depth output: off");
    // The tool tips.
    const std::vector<CString> tips = ToolTips();
    ASSERT_EQ(tips.size(), 19u);
    EXPECT_EQ(tips[0], "Connect");
    EXPECT_EQ(tips[18], "Parameters");
    for (const CString& tip : tips) EXPECT_EQ(std::string(tip).find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9"), std::string::npos) << tip;

    // Messages made in code.
    const std::string base = m_dir.file("survey");
    platform::test::QueueFileDialogAnswer(base + ".sd");
    Command(ID_RECORD_START);
    ASSERT_TRUE(TheSound().m_bRecording);
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back().text, "Please stop recording first");
    Command(ID_RECORD_STOP);
    Frame()->ShowMessage(SounderNotice::OutOfTimeRange);
    EXPECT_EQ(MessageBoxes().back().text, "The time is out of range");
    Command(ID_LANGUAGE_CHINESE);
    EXPECT_EQ(MessageBoxes().back().text, "Please restart the software!");
    // A value typed that the program cannot use.
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        d.SetText(1002, "99999");
        d.Ok();
        EXPECT_EQ(MessageBoxes().back().text,
                  "The sound speed must be a number from 1300 to 1700 m/s. The previous value is kept.");
        d.Cancel();
    });
    Command(ID_SET_SPEED);
    EXPECT_DOUBLE_EQ(TheSound().m_dSoundSpeed, 1500);
    for (const auto& box : MessageBoxes()) EXPECT_EQ(std::string(box.text).find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9"), std::string::npos) << box.text;
}

TEST_F(SounderAppTest, TheMonitorWindowStandsBesideTheEchogramWhereThereIsRoom) {
    StartProgram();
    ASSERT_NE(g_pSeeDlg, nullptr);
    // Above its own frame only: the settings dialogs and other programs may cover it.
    EXPECT_EQ(g_pSeeDlg->GetExStyle() & WS_EX_TOPMOST, 0u);
    auto place = [&](int width, int height) {
        Frame()->ShowWindow(SW_RESTORE);
        platform::test::Pump();  // restored before it is moved
        Frame()->MoveWindow(0, 0, width, height);
        platform::test::Pump();
        CRect view, see;
        View()->GetClientRect(&view);
        View()->ClientToScreen(&view);
        g_pSeeDlg->GetWindowRect(&see);
        return std::pair<CRect, CRect>(view, see);
    };
    // A wide screen (the tests' screen is 1280 x 800): right of the 800 pixels of the echogram, at its top.
    auto [view, see] = place(1280, 800);
    EXPECT_GE(see.left, view.left + 800) << see.left << " " << view.left;
    EXPECT_LE(see.right, view.right);
    EXPECT_EQ(see.top, view.top + 8);
    // An 800 x 600 screen has no room beside it: over its lower left.
    std::tie(view, see) = place(808, 608);
    EXPECT_EQ(see.TopLeft(), CPoint(0, 412));
}

TEST_F(SounderAppTest, ClosingIsRefusedWhileRecordingAndTheLanguageChoiceWaitsForARestart) {
    StartProgram();
    const std::string base = m_dir.file("survey");
    platform::test::QueueFileDialogAnswer(base + ".sd");
    Command(ID_RECORD_START);
    ASSERT_TRUE(TheSound().m_bRecording);
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "请先结束存储");
    EXPECT_TRUE(Frame()->IsWindow());
    Command(ID_RECORD_STOP);
    EXPECT_FALSE(TheSound().m_bRecording);

    // The program's language stays until the next start, and so do its messages.
    Command(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(MessageBoxes().back().text, "请重启软件");
    EXPECT_EQ(g_nLanguage, 1);
    Command(ID_LANGUAGE_CHINESE);
    EXPECT_EQ(MessageBoxes().back().text, "请重启软件");
    EXPECT_EQ(g_nLanguage, 0);
}

// The main program's window as the echo-sounder program meets it: it takes each depth telegram
// and answers 1, or 2 while a line it records takes the depths.
class MainWindowStandIn : public CWnd {
public:
    LRESULT answer = 1;
    int telegrams = 0;

protected:
    afx_msg BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) {
        ++telegrams;
        return static_cast<BOOL>(answer);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindowStandIn, CWnd)
    ON_WM_COPYDATA()
END_MESSAGE_MAP()

TEST_F(SounderAppTest, ClosingWhileItsDepthsFeedARecordingLineAsksAndDepthOutputFollowsTheMainProgram) {
    StartProgram();
    auto main = std::make_unique<MainWindowStandIn>();
    ASSERT_TRUE(main->CreateEx(0, nullptr, "Altmere", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    TheSound().m_dAvgDepth = 7.5;

    // Depths taken by a main program that records no line: output on, closing needs no question.
    Frame()->SendDepthTelegram();
    ASSERT_EQ(main->telegrams, 1);
    EXPECT_TRUE(PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == "水深输出：打开"; }));

    // Taken into a line that records: the close button asks, and No keeps the program.
    main->answer = 2;
    Frame()->SendDepthTelegram();
    platform::test::QueueMessageBoxAnswer(IDNO);
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text,
              "主程序正在用本程序的水深记录测线，关闭后该测线将不再有水深。确定要关闭吗？");
    EXPECT_EQ(MessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindow());

    // The main program ends: depth output goes off within a few seconds, and so does the question.
    main->DestroyWindow();
    main.reset();
    Frame()->SendDepthTelegram();
    EXPECT_TRUE(PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == "水深输出：关闭"; }, 5000))
        << PaneText(ID_INDICATOR_DEPOUT);
    // Closed as its close button closes it; the application lets go of the window first, so that
    // the end of the program does not end the test's own.
    const HWND window = Frame()->GetSafeHwnd();
    m_app->m_pMainWnd = nullptr;
    ::SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(MessageBoxes().size(), 1u);
    EXPECT_FALSE(::IsWindow(window)) << "the program did not close";
}

TEST_F(SounderAppTest, StartRecordingTakesANewNameAndMakesTheFolderOnlyWhenItStarts) {
    StartProgram();
    const std::string folder = m_dir.file("Sounder用户数据");
    platform::test::QueueFileDialogCancel();
    Command(ID_RECORD_START);
    EXPECT_FALSE(TheSound().m_bRecording);
    EXPECT_FALSE(PathFileExists(folder.c_str()));  // cancelled: nothing made
    // A save dialog in the data folder, today's date proposed as the name.
    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    const platform::test::CommonDialogRecord& asked = platform::test::CommonDialogs()[0];
    EXPECT_EQ(asked.kind, platform::test::CommonDialogKind::FileSave);
    EXPECT_EQ(std::filesystem::path(asked.initialDir.str()).lexically_normal(),
              std::filesystem::path(folder).lexically_normal());
    EXPECT_EQ(asked.initialName, CTime::GetCurrentTime().Format("%Y%m%d"));
    EXPECT_EQ(asked.defaultExt, "sd");

    // The toolkit's dialog itself, with a new name typed in the proposed folder.
    platform::test::QueueFileDialogTyping(folder + "/harbour");
    Command(ID_RECORD_START);
    ASSERT_TRUE(TheSound().m_bRecording);
    EXPECT_TRUE(PathFileExists((folder + "/harbour.sd").c_str()));
    Command(ID_RECORD_STOP);

    // An empty file of the name holds nothing to continue: a new recording starts in it.
    testing_support::WriteBytes(folder + "/empty.sd", "");
    platform::test::QueueFileDialogAnswer(folder + "/empty.sd");
    Command(ID_RECORD_START);
    EXPECT_TRUE(TheSound().m_bRecording);
    Command(ID_RECORD_STOP);
    EXPECT_EQ(MessageBoxes().size(), 0u);
}

// A second program with a window titled "Altmere" that writes each copy-data text it gets.
class MainProgramPeer {
public:
    MainProgramPeer(const std::string& runtimeDir, const std::string& outFile) : m_out(outFile) {
        std::string peer = std::string(SUITE_BIN_DIR) + "/../tools/copydata_peer";
        m_pid = fork();
        if (m_pid == 0) {
            execl(peer.c_str(), peer.c_str(), runtimeDir.c_str(), "serve", "Altmere", outFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~MainProgramPeer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }

private:
    std::string m_out;
    pid_t m_pid = -1;
};

// The program with the sounder simulator on COM1 and the main program's window beside it.
class SounderLiveTest : public SounderAppTest {
protected:
    // Puts the simulated sounder (bottom at depth) on COM1 and starts the main program's window;
    // before the program starts.
    void PrepareLine(double depth) {
        m_settings.depth = depth;
        m_sim = std::make_unique<EchoSimulator>(m_settings);
        m_line = std::make_unique<EchoSimPty>(*m_sim);
        ASSERT_TRUE(m_line->Open());
        WritePrivateProfileString("Serial Devices", "COM1", m_line->SlavePath().c_str(),
                                  m_dir.file("Platform.ini").c_str());
        m_telegrams = m_dir.file("telegram.txt");
        m_peer = std::make_unique<MainProgramPeer>(m_dir.dir(), m_telegrams);
        ASSERT_TRUE(m_peer->Started());
        ASSERT_TRUE(PumpUntil([] { return ::FindWindowA(nullptr, "Altmere") != nullptr; }, kThreadWaitMs));
    }

    // Connects through the command and lets the sounder run until `columns` columns are drawn and
    // the main program got a telegram.
    void Sound(int columns) {
        Command(ID_CONNECT);
        ASSERT_NE(g_pSounderPort, nullptr);
        std::thread sounder([&] { m_line->Run(30); });  // until stopped: a slow (sanitized) build drops frames
        const int start = TheSound().m_nWriteColumn;
        const bool drawn = PumpUntil([&] { return TheSound().m_nWriteColumn >= start + columns; }, kThreadWaitMs);
        const bool told = PumpUntil([&] { return std::filesystem::exists(m_telegrams); }, kThreadWaitMs);
        m_line->Stop();
        sounder.join();
        ASSERT_TRUE(drawn) << "columns drawn: " << TheSound().m_nWriteColumn - start;
        ASSERT_TRUE(told);
    }

    // The depth (m) in the telegram the main program got last, in the layout "DT %.6d\r\n".
    double TelegramDepth() {
        std::string text = testing_support::ReadBytes(m_telegrams);
        std::smatch m;
        if (!std::regex_match(text, m, std::regex(R"(DT (\d{6})\r\n)"))) {
            ADD_FAILURE() << text;
            return -1;
        }
        return std::atoi(m[1].str().c_str()) / 100.0;
    }

    EchoSimSettings m_settings;
    std::unique_ptr<EchoSimulator> m_sim;
    std::unique_ptr<EchoSimPty> m_line;
    std::unique_ptr<MainProgramPeer> m_peer;
    std::string m_telegrams;
};

// "Sounder.ini" as users write it by hand: what the program starts with, that it sounds, draws
// and sends depths with it, and what it writes back at exit.
struct SettingsFileCase {
    const char* name;
    const char* text;  // null: no file
    bool english;
    double draft, speed;
    int gain, autoGain, autoRange, range;
    COLORREF back, echo;
    int depType;
    // Keys as written back at exit (besides these, every key of the file is there).
    std::vector<std::pair<const char*, const char*>> written;
};

void PrintTo(const SettingsFileCase& c, std::ostream* os) { *os << c.name; }

const SettingsFileCase kSettingsFiles[] = {
    // The README's advice to an English user.
    {"OneKey", "[Other]\nLanguage=1\n", true, 0.5, 1500, -15, 1, 1, 0, 0xBD6800, 0x0000FF, 0,
     {{"EatWater", "0.50"}, {"Speed", "1500.000000"}, {"PlusMod", "1"}, {"RangeMod", "1"}, {"DisturbMod", "0"},
      {"Back", "12412928"}, {"WaveL1", "255"}, {"Desk", "6566450"}, {"SeeEdit", "2631880"}, {"Language", "1"},
      {"DepType", "0"}}},
    // Sections and keys in another order, blanks around "=", small letters, Windows line ends.
    {"KeysInAnotherOrder",
     "[Other]\r\nDepType=1\r\nlanguage=0\r\n\r\n[SET_C]\r\nWaveL1 = 65280\r\nBack=8421504\r\n[SET_A]\r\nFixDep=2.5\r\n"
     "RangeMod=0\r\nRangIdx=1\r\nspeed = 1480\r\nPlusMod=0\r\nPlus=236\r\nEatWater=1.25\r\n",
     false, 1.25, 1480, -20, 0, 0, 1, 0x808080, 0x00FF00, 1,
     {{"EatWater", "1.25"}, {"Speed", "1480.000000"}, {"PlusMod", "0"}, {"Plus", "-20"}, {"RangeMod", "0"},
      {"RangIdx", "1"}, {"FixDep", "2.5"}, {"Back", "8421504"}, {"WaveL1", "65280"}, {"Desk", "6566450"},
      {"Language", "0"}, {"DepType", "1"}}},
    // Values the program cannot use are left for the defaults.
    {"UnusableValues",
     "[SET_A]\nSpeed=99999\nEatWater=-3\nRangIdx=7\nPlus=120\nPlusMod=abc\n[SET_C]\nBack=-1\nWaveL1=\n[Other]\n"
     "DepType=5\nLanguage=0\n",
     false, 0.5, 1500, -15, 1, 1, 0, 0xBD6800, 0x0000FF, 0,
     {{"EatWater", "0.50"}, {"Speed", "1500.000000"}, {"PlusMod", "1"}, {"Back", "12412928"}, {"WaveL1", "255"},
      {"DepType", "0"}}},
    // Just beyond the limits that protect a recording: the defaults.
    {"JustBeyondTheLimits", "[SET_A]\nSpeed=1700.5\nEatWater=100.01\n[Other]\nLanguage=0\n", false, 0.5, 1500, -15, 1, 1,
     0, 0xBD6800, 0x0000FF, 0, {{"EatWater", "0.50"}, {"Speed", "1500.000000"}}},
    {"NoFile", nullptr, false, 0.5, 1500, -15, 1, 1, 0, 0xBD6800, 0x0000FF, 0,
     {{"EatWater", "0.50"}, {"Speed", "1500.000000"}, {"Back", "12412928"}, {"Language", "0"}}},
};

class SounderSettingsFileTest : public SounderLiveTest, public ::testing::WithParamInterface<SettingsFileCase> {};

TEST_P(SounderSettingsFileTest, TheProgramStartsSoundsAndWritesBackEveryKey) {
    const SettingsFileCase& c = GetParam();
    if (c.text) testing_support::WriteBytes(Ini(), c.text);
    // The transducer where the settings say, in water of their sound speed.
    m_settings.draft = c.draft;
    m_settings.soundSpeed = c.speed;
    PrepareLine(3.0);
    const CString oldModules = platform::ModuleDir();
    platform::SetModuleDir(SUITE_BIN_DIR);
    StartProgram();
    platform::SetModuleDir(oldModules);
    if (!c.text) {
        EXPECT_EQ(std::filesystem::file_size(Ini()), 0u);
    }

    XSound& s = TheSound();
    EXPECT_DOUBLE_EQ(s.m_dDraft, c.draft);
    EXPECT_DOUBLE_EQ(s.m_dSoundSpeed, c.speed);
    EXPECT_EQ(s.m_nGain, c.gain);
    EXPECT_EQ(s.m_bAutoGain, c.autoGain);
    EXPECT_EQ(s.m_bAutoRange, c.autoRange);
    EXPECT_EQ(s.m_nRangeReq, c.range);
    EXPECT_EQ(s.m_crBack, c.back);
    EXPECT_EQ(s.m_crWaveL1, c.echo);
    EXPECT_EQ(s.m_crDesk, 0x643232u);
    EXPECT_EQ(g_nLanguage, c.english ? 1 : 0);
    EXPECT_EQ(m_app->m_hEnglish != nullptr, c.english);
    EXPECT_EQ(g_nDepType, c.depType);
    const char* const outputOff = c.english ? "Depth output: off" : "水深输出：关闭";
    const char* const outputOn = c.english ? "Depth output: on" : "水深输出：打开";
    EXPECT_TRUE(PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == outputOff; }));

    // The bottom at 3 m shows in the echo colour below the draft line, and its depth reaches the
    // main program (with no depth-output port open: the status says so) and the monitor window.
    Sound(40);
    const int span = s.m_RangeTable[s.m_nRange].span;
    const int draftRow = static_cast<int>(s.m_dDraft * CSounderView::kRows / span);
    const int x = s.m_nWriteColumn - 1;
    EXPECT_NE(View()->StripPixel(1, x, draftRow), s.m_crBack);
    int firstEcho = -1;
    for (int y = draftRow + 3; y < CSounderView::kRows && firstEcho < 0; ++y)
        if (View()->StripPixel(1, x, y) != s.m_crBack) firstEcho = y;
    EXPECT_NEAR(firstEcho, 3.0 * CSounderView::kRows / span, 4);
    const COLORREF echo = View()->StripPixel(1, x, firstEcho + 2);
    EXPECT_EQ(GetRValue(echo) > 0, GetRValue(c.echo) > 0) << std::hex << echo;
    EXPECT_EQ(GetGValue(echo) > 0, GetGValue(c.echo) > 0) << std::hex << echo;
    EXPECT_EQ(GetBValue(echo) > 0, GetBValue(c.echo) > 0) << std::hex << echo;
    EXPECT_NEAR(TelegramDepth(), 3.0, 0.05);
    CString shown;
    g_pSeeDlg->GetDlgItemText(IDC_DEPTH_FIELD, shown);
    EXPECT_NEAR(std::atof(shown), 3.0, 0.05);
    EXPECT_EQ(g_pOutPort, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return PaneText(ID_INDICATOR_DEPOUT) == outputOn; })) << PaneText(ID_INDICATOR_DEPOUT);
    Command(ID_DISCONNECT);
    EXPECT_EQ(g_pSounderPort, nullptr);

    const int gain = s.m_nGain;
    CloseProgram();
    const char* keys[][2] = {
        {"SET_A", "EatWater"}, {"SET_A", "Speed"},   {"SET_A", "PlusMod"},     {"SET_A", "Plus"},
        {"SET_A", "RangeMod"}, {"SET_A", "RangIdx"}, {"SET_A", "RangeOffset"}, {"SET_A", "DisturbMod"},
        {"SET_A", "FixDep"},   {"SET_C", "Back"},    {"SET_C", "WaveL1"},      {"SET_C", "Desk"},
        {"SET_C", "Line1"},    {"SET_C", "Line2"},   {"SET_C", "SeeBack"},     {"SET_C", "SeeEdit"},
        {"Other", "Language"}, {"Other", "ComNumIdx"}, {"Other", "ComBaudIdx"}, {"Other", "DepType"},
    };
    for (const auto& k : keys) {
        const CString value = IniValue(k[0], k[1]);
        EXPECT_NE(value, "<none>") << k[1];
        for (const auto& [key, expected] : c.written)
            if (std::string(key) == k[1]) {
                EXPECT_EQ(value, expected) << k[1];
            }
    }
    // The gain the automatic gain left.
    EXPECT_EQ(std::atoi(IniValue("SET_A", "Plus")), gain);
}

INSTANTIATE_TEST_SUITE_P(Users, SounderSettingsFileTest, ::testing::ValuesIn(kSettingsFiles),
                         [](const ::testing::TestParamInfo<SettingsFileCase>& info) {
                             return std::string(info.param.name);
                         });

// The sounder unplugged while it sounds, in either language: one box says it was lost and that it
// is taken up again, and once the sounder is plugged in again behind the same port the echogram
// goes on by itself, without Connect and without a further word.
class SounderUnplugTest : public SounderLiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SounderUnplugTest, ASounderThatGoesAwayIsTakenUpAgainWhenItReturns) {
    const bool english = GetParam();
    if (english) WritePrivateProfileString("Other", "Language", "1", Ini().c_str());
    PrepareLine(3.0);
    // COM1 is a link to the line, so that the same port reaches the sounder plugged in again.
    const std::string link = m_dir.file("ttySounder");
    std::filesystem::create_symlink(m_line->SlavePath(), link);
    WritePrivateProfileString("Serial Devices", "COM1", link.c_str(), m_dir.file("Platform.ini").c_str());
    const CString oldModules = platform::ModuleDir();
    platform::SetModuleDir(SUITE_BIN_DIR);
    StartProgram();
    platform::SetModuleDir(oldModules);
    XSound& s = TheSound();
    // Connect and Disconnect as the control menu shows them.
    const auto shown = [&](UINT id) {
        for (const auto& item : platform::test::OpenMenuBarPopup(Frame(), 2))
            if (item.id == id) return item.enabled;
        ADD_FAILURE() << "no menu item " << id;
        return false;
    };

    ASSERT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_CONNECT));
    std::thread first([&] { m_line->Run(30); });
    EXPECT_TRUE(PumpUntil([&] { return s.m_nWriteColumn >= 10; }, kThreadWaitMs));
    m_line->Stop();
    first.join();

    m_line->Unplug();
    std::filesystem::remove(link);
    ASSERT_TRUE(PumpUntil([] { return !MessageBoxes().empty(); }, kThreadWaitMs));
    platform::test::Pump(2500);  // tried again meanwhile, without a word
    ASSERT_EQ(MessageBoxes().size(), 1u) << MessageBoxes().back().text.GetString();
    EXPECT_EQ(MessageBoxes()[0].text,
              english ? "The echo sounder on COM1 was lost: it was unplugged or switched off. It is taken up again by "
                        "itself as soon as it returns."
                      : "测深仪（COM1）已断开：设备被拔出或已关闭。设备恢复后程序会自动重新连接，无需操作。");
    EXPECT_EQ(g_pSounderPort, nullptr);
    EXPECT_TRUE(shown(ID_DISCONNECT));  // the wait can be given up

    // Plugged in again: the port is open within two seconds and the echogram goes on.
    EchoSimulator sim(m_settings);
    EchoSimPty again(sim);
    ASSERT_TRUE(again.Open());
    std::filesystem::create_symlink(again.SlavePath(), link);
    EXPECT_TRUE(PumpUntil([] { return g_pSounderPort != nullptr; }, 2000)) << "the sounder was not taken up again";
    const int start = s.m_nWriteColumn;
    std::thread sounder([&] { again.Run(30); });
    EXPECT_TRUE(PumpUntil([&] { return s.m_nWriteColumn >= start + 10; }, kThreadWaitMs));
    again.Stop();
    sounder.join();
    EXPECT_EQ(MessageBoxes().size(), 1u);
    EXPECT_FALSE(shown(ID_CONNECT));
    Command(ID_DISCONNECT);
}

INSTANTIATE_TEST_SUITE_P(Languages, SounderUnplugTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "English" : "Chinese");
                         });

TEST_F(SounderAppTest, PrintingAForwardReplayWritesTheHeaderAndOneBandEvery24Pings) {
    const std::string base = m_dir.file("replay");
    const int records = 24 * 2 + 2;
    WriteRecording(base, records, 4.0);
    const std::string printed = m_dir.file("printer.bin");
    WritePrivateProfileString("Other", "Printer", ("file:" + printed).c_str(), Ini().c_str());
    StartProgram();
    TheSound().m_nSpeedIdx = 6;

    // The replay starts paused in the time search, from its first record, printing.
    platform::test::QueueFileDialogAnswer(base + ".sd");
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(1002), CTime(1700000000).Format("%Y年%m月%d日        %H:%M:%S"));
        Command(ID_PLAY_PAUSE);
        d.Cancel();
    });
    Command(ID_PLAY_OPEN);
    ASSERT_EQ(TheSound().m_nPlayState, XSound::playPaused);
    TheSound().m_nCursor = 0;
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_PRINT_START));
    EXPECT_TRUE(View()->IsPrinting());
    TheSound().m_nSpeedIdx = 0;
    Command(ID_PLAY_PAUSE);
    ASSERT_TRUE(PumpUntil([&] { return TheSound().m_nCursor >= static_cast<DWORD>(records - 1); }, kThreadWaitMs));
    platform::test::Pump(50);
    Command(ID_PRINT_STOP);
    Command(ID_PLAY_END);
    EXPECT_EQ(TheSound().m_nPlayState, XSound::playLive);

    // First ping: its one-row band at once, then the header; then a band every 24 pings.
    std::string job = testing_support::ReadBytes(printed);
    const std::string band("\x1B\x2A\x21\xB8\x03", 5);
    const std::string header("\x1C\x26\x1C\x2D\x01", 5);
    ASSERT_GE(job.size(), 5u + 2856 + 5);
    EXPECT_EQ(job.substr(0, 5), band);
    EXPECT_EQ(job.substr(5 + 2856, 5), std::string("\x1B\x33\x17\x0D\x0A", 5));
    EXPECT_EQ(job.substr(5 + 2856 + 5, 5), header);
    int bands = 0;
    for (size_t p = job.find(band); p != std::string::npos; p = job.find(band, p + 1)) ++bands;
    EXPECT_EQ(bands, 1 + (records - 2) / 24);
    // The header's scale labels of range 0: 0 to 5, each ending 21 characters after the last.
    std::string labels = std::string("\x1C\x26", 2) + "0" + std::string(20, ' ') + "1";
    EXPECT_NE(job.find(labels), std::string::npos);
}

TEST_F(SounderAppTest, APrinterThatCannotBeOpenedSaysSo) {
    WritePrivateProfileString("Other", "Printer", "no such queue here", Ini().c_str());
    StartProgram();
    Command(ID_PRINT_START);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "打印错误");
    EXPECT_FALSE(View()->IsPrinting());
}

}  // namespace
