// Every dialog of the program, opened through its command in Chinese and in English: each label
// has room for its text in the dialog's font.
#include "SounderAppFixture.h"

#include "LabelRoom.h"
#include "ResourceData.h"
#include "SET.h"
#include "SetDisturb.h"
#include "SetMeasure.h"
#include "SetPlus.h"

#include <functional>

namespace {

using platform::test::DialogDriver;

using testing_support::ClippedLabels;

// Each test runs once per parameter: 0 starts the program in Chinese, 1 in English.
class SounderLayoutTest : public SounderAppTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SounderAppTest::SetUp();
        // The language goes into the ini file before StartProgram, because the start below has to
        // pick it up.
        WritePrivateProfileString("Other", "Language", GetParam() ? "1" : "0", Ini().c_str());
        const CString oldModules = platform::ModuleDir();
        platform::SetModuleDir(SUITE_BIN_DIR);
        StartProgram();
        // Put back before the assertion: a failed ASSERT returns from SetUp at once and would
        // leave the changed directory to later tests.
        platform::SetModuleDir(oldModules);
        ASSERT_EQ(m_app->m_hEnglish != nullptr, GetParam() == 1);
    }

    // The dialog's labels against the template it was made from, in the module in use.
    void Check(const char* name, UINT templateId, CWnd* dialog) {
        // A failed ASSERT leaves only Check, not the calling test, so the remaining dialogs are
        // still examined.
        ASSERT_NE(dialog, nullptr) << name;
        const auto* t = platform::res::FindDialog(m_app->m_hEnglish, MAKEINTRESOURCE(templateId));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(ClippedLabels(static_cast<CDialog*>(dialog), *t), "") << name;
        ++m_checked;
    }
    void CheckModal(const char* name, UINT templateId, UINT command) {
        // The script is queued first because a modal dialog holds Command until it closes. It
        // captures the parameters by reference, so it has to run before CheckModal returns.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            Check(name, templateId, d.Dialog());
            // Reached even when Check gives up early; otherwise the dialog would stay open and
            // Command would not return.
            d.Cancel();
        });
        Command(command);
    }

    // Counts completed comparisons, so a queued script that never ran shows up as a shortfall.
    int m_checked = 0;
};

TEST_P(SounderLayoutTest, EveryLabelOfEveryDialogHasRoomForItsText) {
    Check("monitor", IDD_SEE, g_pSeeDlg);
    Command(ID_SET_PARAM);
    Check("parameters", IDD_SET, g_pSetDlg);
    Command(ID_SET_PLUS);
    Check("gain", IDD_SET_PLUS, g_pPlusDlg);
    Command(ID_SET_MEASURE);
    Check("range", IDD_SET_MEASURE, g_pMeasureDlg);
    Command(ID_SET_DISTURB);
    Check("anti-interference", IDD_SET_DISTURB, Frame()->DisturbDialog());
    CheckModal("draft", IDD_SET_EATWT, ID_SET_EATWATER);
    CheckModal("sound speed", IDD_SET_SPEED, ID_SET_SPEED);
    CheckModal("communication", IDD_SET_COM, ID_SET_COM);
    CheckModal("colours", IDD_COLOR, ID_SET_COLOR);
    CheckModal("about", IDD_ABOUTBOX, ID_APP_ABOUT);
    // The time search opens with a replay.
    const std::string base = m_dir.file("replay");
    WriteRecording(base, 5, 4.0);
    platform::test::QueueFileDialogAnswer(base + ".sd");
    CheckModal("time search", IDD_SEARCH, ID_PLAY_OPEN);
    Command(ID_PLAY_END);
    // Five dialogs checked directly, five through CheckModal and the time search: 5 + 5 + 1 = 11.
    EXPECT_EQ(m_checked, 11);
}

// The time search's calendar drop-down names months and days in the program's language.
TEST_P(SounderLayoutTest, TheCalendarDropDownSpeaksTheProgramsLanguage) {
    const std::string base = m_dir.file("replay");
    WriteRecording(base, 5, 4.0);
    CString shown;
    platform::test::QueueFileDialogAnswer(base + ".sd");
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        SYSTEMTIME day{};
        day.wYear = 2026;
        day.wMonth = 12;
        day.wDay = 14;
        d.SetDateTime(1036, day);
        // Copied out while the dialog is open; the assertions run after the replay has ended.
        shown = d.CalendarTexts(1036);
        d.Cancel();
    });
    Command(ID_PLAY_OPEN);
    Command(ID_PLAY_END);
    if (GetParam() == 1) {
        // "December 2026" is 8 + 1 + 4 = 13 characters.
        EXPECT_EQ(shown.Left(13), CString("December 2026")) << shown.GetString();
        EXPECT_NE(shown.Find("Mon"), -1) << shown.GetString();
    } else {
        // Left counts bytes: three characters of three bytes each in UTF-8 make 9.
        EXPECT_EQ(shown.Left(9), CString("十二月")) << shown.GetString();
        EXPECT_NE(shown.Find("周一"), -1) << shown.GetString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SounderLayoutTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
