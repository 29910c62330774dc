// The tip of the day over a real tip file, and the record settings with their globals and section.
#include "AboutDlg.h"
#include "BrelmontAppBase.h"
#include "RecordSet.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "TipDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::test::DialogDriver;
using testing_support::TempDir;

CString Setting(const std::string& ini, const char* section, const char* key) {
    char buffer[260] = {};
    GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, ini.c_str());
    return CString(buffer);
}

// The program folder and the settings file both point into a temporary folder, so a test sees only
// the tips and settings it wrote itself.
class ShellDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        platform::SetProgramDir(tmp.dir().c_str());
        ini = tmp.file("Quorvane.ini");
        // The file is made empty but present, because the record settings are not stored when it
        // does not exist.
        testing_support::WriteBytes(ini, "");
        // theApp is shared by the whole test program, so its path is kept here and put back in
        // TearDown.
        savedIni = theApp.m_strIniFile;
        theApp.m_strIniFile = ini.c_str();
    }
    void TearDown() override {
        theApp.m_strIniFile = savedIni;
        platform::SetProgramDir(nullptr);
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
    void WriteTips(const std::string& text) { testing_support::WriteBytes(tmp.file("Quorvane.tip"), text); }

    // The tips the dialog shows: the first one and then one per "Next tip", closed with Close.
    std::vector<CString> ShowTips(int nextClicks, bool tickStartup = false) {
        std::vector<CString> shown;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // The state is noted before any click, so startupChecked tells what the dialog opened
            // with.
            startupChecked = d.IsChecked(IDC_TIP_STARTUP);
            shown.push_back(d.Text(IDC_TIP_STRING));
            for (int i = 0; i < nextClicks; ++i) {
                d.Click(IDC_TIP_NEXT);
                shown.push_back(d.Text(IDC_TIP_STRING));
            }
            if (tickStartup) d.Click(IDC_TIP_STARTUP);
            d.Ok();
        });
        // Each call builds a new dialog, so the place in the tip file is carried from one call to
        // the next by the settings file alone. The constructor already reads the first tip.
        CTipDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        return shown;
    }

    TempDir tmp;
    std::string ini;
    CString savedIni;
    bool startupChecked = false;
};

// Three of these lines are tips. Empty lines and lines that begin with a semicolon, a space or a
// tab are passed over, and a line ending in \r\n is shown with a plain \n.
const char* const kTips =
    "; tips of the suite\n"
    "Press F1 to start recording.\n"
    "\n"
    "   an indented line is a comment too\n"
    "Press F3 to stop recording.\r\n"
    "\tand so is a tabbed one\n"
    "F4 switches to the next line.\n";

TEST_F(ShellDialogTest, TipsFollowOneAnotherAndWrapAtTheEndOfTheFile) {
    WriteTips(kTips);
    // Three clicks after the first tip make four texts, and the fourth is the first tip again.
    std::vector<CString> shown = ShowTips(3);
    // A fresh installation asks for no tips at start.
    EXPECT_FALSE(startupChecked);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Press F1 to start recording.\n");
    EXPECT_EQ(shown[1], "Press F3 to stop recording.\n");
    EXPECT_EQ(shown[2], "F4 switches to the next line.\n");
    EXPECT_EQ(shown[3], "Press F1 to start recording.\n");
    EXPECT_EQ(Setting(ini, "Day Tips", "Startup"), "0");
    EXPECT_NE(Setting(ini, "Day Tips", "TimeStamp"), "<none>");
}

TEST_F(ShellDialogTest, TheBuiltProgramFolderHoldsTipsInBothLanguages) {
    const std::string installed = testing_support::ReadBytes(std::string(SUITE_BIN_DIR) + "/Quorvane.tip");
    ASSERT_FALSE(installed.empty()) << "the build puts Quorvane.tip beside the program";
    std::vector<std::string> lines;
    for (size_t at = 0; at < installed.size();) {
        size_t end = installed.find('\n', at);
        // A last line without a line break ends at the end of the file, and at then moves past the
        // size and stops the loop.
        if (end == std::string::npos) end = installed.size();
        std::string line = installed.substr(at, end - at);
        // The lines are sorted by the rules the dialog follows, and the line break that find cut
        // off is put back for the comparison.
        if (!line.empty() && line[0] != ';' && line[0] != ' ' && line[0] != '\t') lines.push_back(line + "\n");
        at = end + 1;
    }
    ASSERT_GE(lines.size(), 5u);
    WriteTips(installed);
    // One click per tip goes once round the file, so five tips would give six texts with the last
    // equal to the first.
    const std::vector<CString> shown = ShowTips(static_cast<int>(lines.size()));
    ASSERT_EQ(shown.size(), lines.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(shown[i], lines[i].c_str());
        // Every tip reads in Chinese and in English, and fits the 1000-character reading buffer.
        EXPECT_NE(lines[i].find(" / "), std::string::npos) << lines[i];
        EXPECT_LT(lines[i].size(), 999u) << lines[i];
    }
    EXPECT_EQ(shown.back(), shown.front());
}

TEST_F(ShellDialogTest, TheNextDialogContinuesWhereTheLastStoppedUnlessTheFileWasReplaced) {
    WriteTips(kTips);
    // This shows the first and the second tip and leaves the stored position before the third.
    ShowTips(1);
    // As after a restart: the same file continues with its third tip.
    EXPECT_EQ(ShowTips(0).front(), "F4 switches to the next line.\n");
    // A file of another time stamp starts again at its first tip.
    WritePrivateProfileString("Day Tips", "TimeStamp", "Mon Jan  1 00:00:00 2001", ini.c_str());
    EXPECT_EQ(ShowTips(0).front(), "Press F1 to start recording.\n");
}

TEST_F(ShellDialogTest, CloseKeepsWhetherTipsAreWantedAtStart) {
    WriteTips(kTips);
    // The box opens unticked, so one click ticks it, and closing with Ok stores "1".
    ShowTips(0, true);
    EXPECT_EQ(Setting(ini, "Day Tips", "Startup"), "1");
    ShowTips(0);
    EXPECT_TRUE(startupChecked);
    // Leaving with Escape writes nothing of the check box.
    platform::test::QueueDialogScript([](DialogDriver& d) {
        // The click takes the tick off in the dialog only. Cancel does not store it, so the
        // setting stays "1".
        d.Click(IDC_TIP_STARTUP);
        d.Cancel();
    });
    CTipDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Setting(ini, "Day Tips", "Startup"), "1");
}

TEST_F(ShellDialogTest, AFileOfCommentsOnlyGivesAnEmptyTip) {
    WriteTips("; only\n; comments\n\n");
    // The tip is read while the dialog is constructed, so it need not be opened. A file without a
    // tip must end the search with an empty text and not send it round the file for ever.
    CTipDlg dlg;
    EXPECT_EQ(dlg.m_strTip, "");
}

TEST_F(ShellDialogTest, WithoutATipFileTheDialogSaysSoAndWritesNothing) {
    platform::test::QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_TIP_STRING), "目标目录中没有每日提示文件");
        EXPECT_FALSE(d.IsEnabled(IDC_TIP_NEXT));
        d.Cancel();
    });
    {
        // The dialog is gone before the settings are read, so a write made in its destructor would
        // be noticed as well.
        CTipDlg dlg;
        dlg.DoModal();
    }
    EXPECT_EQ(Setting(ini, "Day Tips", "FilePos"), "<none>");
    EXPECT_EQ(Setting(ini, "Day Tips", "TimeStamp"), "<none>");
}

TEST_F(ShellDialogTest, AnUnreachablePositionIsReported) {
    WriteTips(kTips);
    {
        // The stored time stamp has to match the file, since with another one the dialog would
        // start at the first tip and ignore the position set below. The scope ends before that
        // position is written, so this dialog cannot overwrite it.
        CTipDlg dlg;  // stores the file's time stamp
    }
    // No file has a place 40 bytes before its start, so the seek fails.
    WritePrivateProfileString("Day Tips", "FilePos", "-40", ini.c_str());
    CTipDlg dlg;
    // The message comes from the constructor, as the dialog is never opened. The count is asserted
    // first because the next line reads element 0.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "读每日提示文件时出错");
    EXPECT_EQ(dlg.m_strTip, "");
}

TEST_F(ShellDialogTest, TheAboutBoxShowsItsPictureAndTheVersion) {
    platform::test::QueueDialogScript([](DialogDriver& d) {
        platform::test::Pump(50);
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "关于 Quorvane");
        // The picture's red cabin is on screen.
        platform::Image shot = platform::test::CaptureWindow(d.Dialog());
        EXPECT_GT(shot.CountColor(RGB(255, 0, 0)), 50);
        d.Ok();
    });
    CAboutDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// ------------------------------------------------------------------ record settings

class RecordSetTest : public ShellDialogTest {
protected:
    void SetUp() override {
        // The base fixture comes first, as it sets up the settings file. The globals outlive a
        // test, so each one starts by setting them to known values.
        ShellDialogTest::SetUp();
        g_nRecType = 0;
        g_nRecTime = 1;
        g_dRecDis = 5.0;
    }
};

TEST_F(RecordSetTest, DistanceIsShownWholeAndStoredWithTwoDecimals) {
    g_nRecType = 1;
    // The distance is cut and not rounded, so 7.9 is shown as "7". Ok reads the box back even when
    // it was not touched, which turns the global into 7.0 and the stored text into "7.00".
    g_dRecDis = 7.9;
    platform::test::QueueDialogScript([](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(IDC_REC_BYDIS));
        EXPECT_EQ(d.Text(IDC_REC_DIS), "7");
        EXPECT_EQ(d.Text(IDC_REC_TIME), "1");
        // The time is taken over and stored although recording goes by distance.
        d.SetText(IDC_REC_TIME, "30");
        d.Ok();
    });
    CRecordSet dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_nRecType, 1);
    EXPECT_EQ(g_nRecTime, 30);
    EXPECT_EQ(g_dRecDis, 7.0);
    EXPECT_EQ(Setting(ini, "Record Setting", "Rec Type"), "1");
    EXPECT_EQ(Setting(ini, "Record Setting", "Rec Time"), "30");
    EXPECT_EQ(Setting(ini, "Record Setting", "Rec Dis"), "7.00");
}

TEST_F(RecordSetTest, ManualRecordingKeepsTimeAndDistance) {
    g_nRecTime = 12;
    g_dRecDis = 25.0;
    platform::test::QueueDialogScript([](DialogDriver& d) {
        // Manual recording is type 2. The time and distance keep their values and are still
        // written to the settings file.
        d.Click(IDC_REC_MANUAL);
        d.Ok();
    });
    CRecordSet dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_nRecType, 2);
    EXPECT_EQ(g_nRecTime, 12);
    EXPECT_EQ(g_dRecDis, 25.0);
    EXPECT_EQ(Setting(ini, "Record Setting", "Rec Time"), "12");
    EXPECT_EQ(Setting(ini, "Record Setting", "Rec Dis"), "25.00");
}

TEST_F(RecordSetTest, ANegativeOrNonNumberIsRefusedAndNothingChanges) {
    for (const char* bad : {"-3", "abc"}) {
        // Resetting on each pass makes the message count below belong to one bad value.
        platform::test::Reset();
        platform::test::QueueMessageBoxAnswer(IDOK);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(IDC_REC_DIS, bad);
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindowVisible()) << bad;  // still open
            // The refused Ok left the dialog open, so Cancel has to end it. Neither the global nor
            // the settings file has been touched by then.
            d.Cancel();
        });
        CRecordSet dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u) << bad;
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请输入一个正整数。");
        EXPECT_EQ(g_dRecDis, 5.0);
        EXPECT_EQ(Setting(ini, "Record Setting", "Rec Dis"), "<none>");
    }
}

TEST_F(RecordSetTest, WithoutASettingsFileOnlyTheGlobalsChange) {
    // WritePrivateProfileString creates a file that is missing, so the final check holds only if
    // the dialog does not write at all.
    std::filesystem::remove(ini);
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(IDC_REC_TIME, "4");
        d.Ok();
    });
    CRecordSet dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_nRecTime, 4);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

}  // namespace
