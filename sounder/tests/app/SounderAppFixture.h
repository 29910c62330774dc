// The echo-sounder program running in the test: its application object, frame, view and monitor
// window made as at start, with the program folder, configuration and runtime folders in a
// temporary folder, and everything closed again at the end.
#pragma once

#include "MainFrame.h"
#include "SounderApp.h"
#include "SounderGlobals.h"
#include "See.h"
#include "SounderView.h"
#include "resource.h"

#include "EchoSimulator.h"
#include "SoundRecord.h"

#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Bound of a wait for work of the processing thread or of another program: reached only when the
// work never comes, so it is loose enough for a sanitized build on a busy machine.
constexpr int kThreadWaitMs = 120000;

class SounderAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        m_oldProgram = platform::ProgramDir();
        m_oldConfig = platform::ConfigDir();
        m_oldRuntime = platform::RuntimeDir();
        platform::SetProgramDir((m_dir.dir() + "/").c_str());
        platform::SetConfigDir(m_dir.dir().c_str());
        platform::SetRuntimeDir(m_dir.dir().c_str());
        // The recordings' folder is proposed in the home folder.
        const char* home = std::getenv("HOME");
        m_oldHome = home ? home : "";
        setenv("HOME", m_dir.dir().c_str(), 1);
    }

    void TearDown() override {
        CloseProgram();
        platform::SetProgramDir(m_oldProgram);
        platform::SetConfigDir(m_oldConfig);
        platform::SetRuntimeDir(m_oldRuntime);
        setenv("HOME", m_oldHome.c_str(), 1);
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }

    // Starts the program as its entry does.
    void StartProgram() {
        m_app = std::make_unique<CSounderApp>();
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE(Frame(), nullptr);
        ASSERT_NE(View(), nullptr);
        platform::test::Pump();
    }

    // Ends the program's windows the way closing the main window does (without the quit).
    void CloseProgram() {
        platform::test::Pump();
        if (m_app) {
            CWnd* main = m_app->m_pMainWnd;
            m_app->m_pMainWnd = nullptr;
            if (main && main->IsWindow()) main->DestroyWindow();
            platform::test::Pump();
            m_app->ExitInstance();
            m_app.reset();
        }
        platform::test::Pump();
    }

    CMainFrame* Frame() const { return m_app ? static_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr; }
    CSounderView* View() const { return Frame() ? Frame()->GetSounderView() : nullptr; }
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id, 0); }
    std::string Ini() const { return m_dir.file("Sounder.ini"); }
    CString IniValue(const char* section, const char* key) const {
        char buf[260] = {};
        GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, Ini().c_str());
        return buf;
    }
    CString PaneText(UINT id) {
        CStatusBar& bar = Frame()->StatusBar();
        return bar.GetPaneText(bar.CommandToIndex(id));
    }

    // The tool tips of the tool bar's buttons, in their order (separators left out).
    std::vector<CString> ToolTips() {
        std::vector<CString> tips;
        auto* bar = static_cast<CToolBar*>(Frame()->GetControlBar(AFX_IDW_TOOLBAR));
        if (!bar) return tips;
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (bar->GetButtonStyle(i) & TBBS_SEPARATOR) continue;
            CRect r;
            bar->GetItemRect(i, &r);
            tips.push_back(platform::test::ToolTipAt(platform::test::ClientPoint(bar, r.CenterPoint().x, r.CenterPoint().y)));
        }
        return tips;
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<CSounderApp> m_app;
    CString m_oldProgram, m_oldConfig, m_oldRuntime;
    std::string m_oldHome;
};

// A recording of n pings over a flat bottom, one second apart from 1700000000 on, written as the
// recorder writes it.
inline void WriteRecording(const std::string& base, int n, double depth) {
    EchoSimSettings cfg;
    cfg.depth = depth;
    EchoSimulator sim(cfg);
    CFile sd((base + ".sd").c_str(), CFile::modeCreate | CFile::modeWrite);
    std::vector<DWORD> offsets;
    for (int i = 0; i < n; ++i) {
        std::vector<std::uint8_t> frame = sim.NextFrame();
        SoundRecord rec;
        rec.frameLength = static_cast<DWORD>(frame.size() - SounderFrame::kTrailerBytes);
        std::copy(frame.begin(), frame.begin() + rec.frameLength, rec.frame);
        rec.soundSpeed = 1500;
        rec.draft = 0.5;
        rec.time = 1700000000 + i;
        std::string bytes = rec.Encode();
        offsets.push_back(static_cast<DWORD>(sd.GetPosition()));
        sd.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    sd.Close();
    RecordIndex::Write((base + ".idx").c_str(), offsets.data(), static_cast<DWORD>(offsets.size()));
}
