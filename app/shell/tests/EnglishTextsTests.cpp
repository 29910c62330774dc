// The English program as a user meets it: the lists, units and headings its dialogs show, and
// the restart note's button, are English where the program has English texts for them.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "LiveSurvey.h"
#include "SurveyModes.h"
#include "MainFrm.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

bool HasChinese(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0xE3 && static_cast<unsigned char>(text[i]) <= 0xE9) return true;
    return false;
}

class EnglishTextsTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    std::string m_program;
    CMainFrame* m_frame = nullptr;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
        m_frame = shell_test::StartProgram(m_program, std::string("[MainApp]\r\nLanguage=1\r\n") + shell_test::kQuietStart);
        ASSERT_TRUE(shell_test::NewProject(m_frame, m_dir.dir()));
        platform::test::Reset();
    }

    void TearDown() override {
        shell_test::LeaveProgramSandbox();
        theApp.m_nLanguage = 0;
        AfxSetResourceHandle(AfxGetInstanceHandle());
    }
};

}  // namespace

TEST_F(EnglishTextsTest, LineHeadingsAndLineNamingAreEnglishTheSettingsListsAsInChinese) {
    // Settings > System settings: the boat shape size and screen shift lists, the map's unit.
    std::vector<CString> ship, screen, unit;
    QueueDialogScript([&](DialogDriver& d) {
        auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
        sheet->SetActivePage(0);
        DialogDriver settings(sheet->GetActivePage());
        ship = settings.ComboItems(IDC_GLOBAL_SHIP);
        screen = settings.ComboItems(IDC_GLOBAL_SCREEN);
        sheet->SetActivePage(2);
        unit = DialogDriver(sheet->GetActivePage()).ComboItems(IDC_GLOBAL_UNIT);
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_SET_OTHER));
    // These lists and the unit are the same in both languages.
    EXPECT_EQ(ship, (std::vector<CString>{"实际", "屏幕", "固定"}));
    EXPECT_EQ(screen, (std::vector<CString>{"自动", "手动", "随鼠标"}));
    EXPECT_EQ(unit, std::vector<CString>{"米"});

    // Draw > Lines manager: the table's column headings.
    std::vector<CString> headings;
    QueueDialogScript([&](DialogDriver& d) {
        auto* list = static_cast<CListCtrl*>(d.Item(IDC_CHART_LIST));
        ASSERT_NE(list, nullptr);
        for (int c = 0; c < 7; ++c) {
            char text[64] = {};
            LVCOLUMN column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            list->GetColumn(c, &column);
            headings.emplace_back(text);
        }
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_LINES_MANAGER));
    EXPECT_EQ(headings, (std::vector<CString>{"Type", "Name", "Points", "Start X", "Start Y", "End X", "End Y"}));

    // Control > Start record: the line-name dialog's numbering list.
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdModeMeasure));
    std::vector<CString> numbering;
    QueueDialogScript([&](DialogDriver& d) {
        numbering = d.ComboItems(IDC_SURY_OPTI);
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(m_frame, kIdStartRecord));
    EXPECT_EQ(numbering, (std::vector<CString>{"Increase", "Decrease", "Fixed"}));
    for (const auto& texts : {headings, numbering})
        for (const CString& text : texts) EXPECT_FALSE(HasChinese(text)) << text;
}

// Settings > Language > Chinese in the English program, and English in the Chinese one: the
// restart note is English, its button too.
TEST_F(EnglishTextsTest, TheRestartNoteIsEnglishWithItsButton) {
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_LANGUAGE_CHINESE));
    shell_test::QuitProgram();
    WritePrivateProfileString("MainApp", "Language", "0", (m_program + "Quorvane.ini").c_str());
    theApp.m_nLanguage = 0;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    ASSERT_TRUE(theApp.InitInstance());
    m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_TRUE(shell_test::NewProject(m_frame, m_dir.dir()));
    ASSERT_TRUE(ChooseMenuItem(m_frame, ID_LANGUAGE_ENGLISH));
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "You will need to exit and restart Altmere applications before changes will take effect.");
        EXPECT_EQ(box.buttons, std::vector<CString>{"OK"});
    }
}
