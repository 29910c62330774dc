// The depth, section, sampling and drawing exchange dialogs with the English resource library as
// the resource module: captions, menus, table headers and texts built in code come out in English.
#include "CubageDlg.h"
#include "DealSampDlg.h"
#include "DealXyzDlg.h"
#include "DrawExportDlg.h"
#include "DrawImportDlg.h"
#include "DrawNavDepDlg.h"
#include "DrawTransDlg.h"
#include "PostProcessCommands.h"
#include "SecViewSetDlg.h"
#include "SectionDlg.h"
#include "SectionLineDlg.h"
#include "SectionSetDlg.h"
#include "ToolPlusDlg.h"
#include "TransDepDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

#include <functional>
#include <memory>

namespace {

using platform::test::DialogDriver;
using postproc_test::MessageTexts;

// Loads the English resource library once for the whole suite and makes it the resource module for
// the length of each test. The handle in use before is kept in m_previous and put back afterwards,
// so suites sharing the process see their own resources again.
class EnglishDialogTest : public postproc_test::DialogTest {
protected:
    // The module folder points at the suite's program folder just around LoadLibrary, because the
    // library is named without a path. A failed load leaves s_english null and is reported by the
    // assertion in SetUp.
    static void SetUpTestSuite() {
        platform::EnsureUiRuntime();
        platform::SetModuleDir(SUITE_BIN_DIR);
        s_english = LoadLibrary("Ostrelle.dll");
        platform::SetModuleDir(nullptr);
    }
    static void TearDownTestSuite() {
        // The handle is null when the load failed, and then there is nothing to free.
        if (s_english) FreeLibrary(s_english);
        s_english = nullptr;
    }
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_NE(s_english, nullptr) << "libOstrelle.so is built into the program folder of the build";
        m_previous = AfxGetResourceHandle();
        // Both handles are switched before a test constructs its first dialog: the framework's,
        // through which dialog templates are found, and the application's own m_hResDll. Language
        // 1 goes with them for the texts that code chooses by language.
        AfxSetResourceHandle(s_english);
        theApp.m_hResDll = s_english;
        theApp.m_nLanguage = 1;
    }
    void TearDown() override {
        AfxSetResourceHandle(m_previous);
        theApp.m_hResDll = nullptr;
        DialogTest::TearDown();
    }
    static inline HINSTANCE s_english = nullptr;
    HINSTANCE m_previous = nullptr;
};

TEST_F(EnglishDialogTest, DialogCaptionsAreEnglish) {
    struct Case {
        const char* caption;
        // A factory instead of a finished dialog: each one is constructed in its own round, after
        // SetUp has switched the resources, and destroyed before the next is made.
        std::function<std::unique_ptr<CDialog>()> make;
    };
    const Case cases[] = {
        {"Water depth sparse point", [] { return std::make_unique<CDealXyzDlg>(); }},
        {"Section map", [] { return std::make_unique<CSectionDlg>(); }},
        {"Advanced settings", [] { return std::make_unique<CSectionSetDlg>(); }},
        {"Show settings", [] { return std::make_unique<CSecViewSetDlg>(); }},
        {"Storage capacity calculation", [] { return std::make_unique<CCubageDlg>(); }},
        {"Water depth sample", [] { return std::make_unique<CDealSampDlg>(); }},
        {"Water depth file conversion", [] { return std::make_unique<CTransDepDlg>(); }},
        {"Image interaction", [] { return std::make_unique<CDrawTransDlg>(); }},
        {"Export image", [] { return std::make_unique<CDrawExportDlg>(); }},
        {"Import image", [] { return std::make_unique<CDrawImportDlg>(); }},
        {"Import water depth file", [] { return std::make_unique<CDrawNavDepDlg>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<CDialog> dlg = c.make();
        CString caption;
        // The script has to be queued first, because DoModal returns only once the dialog is
        // closed, which the script does with Cancel. The caption is copied into a local since the
        // window no longer exists when it is compared.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.Dialog()->GetWindowText(caption);
            d.Cancel();
        });
        dlg->DoModal();
        EXPECT_EQ(caption, CString(c.caption));
    }
}

TEST_F(EnglishDialogTest, SectionTableHeadersAndMenuAreEnglish) {
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& grid = dlg.Grid();
        const char* const headers[] = {"Serial number", "Section name", "Start point X", "Start point Y",
                                       "Start point H", "End point X",  "End point Y",  "End point H",
                                       "Adjacent section interval", "Adjacent section"};
        // Row 0 is the grid's header row. The column number is added to the failure output because
        // one line checks ten cells.
        for (int col = 0; col < 10; ++col) EXPECT_EQ(grid.GetItemText(0, col), CString(headers[col])) << col;
        CMenu* menu = d.Dialog()->GetMenu();
        ASSERT_NE(menu, nullptr);
        CString text;
        // MF_BYCOMMAND finds an item by its command ID, so moving it to another place in the menu
        // does not break the check.
        menu->GetMenuString(ID_SDB_NEW, text, MF_BYCOMMAND);
        EXPECT_EQ(text, CString("Create"));
        menu->GetMenuString(ID_SDB_EXIT, text, MF_BYCOMMAND);
        EXPECT_EQ(text, CString("Exit"));
        EXPECT_EQ(d.Text(IDC_SDB_ADD), CString("Add"));
        d.Cancel();
    });
    dlg.DoModal();
}

TEST_F(EnglishDialogTest, ImportInstructionsAndColumnCaptionAreEnglish) {
    CDrawImportDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* list = static_cast<CListCtrl*>(d.Item(IDC_DRAWIMP_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemText(0, 1), CString("Operation comments"));
        EXPECT_EQ(list->GetItemText(4, 1), CString("In this demo,this list at most display 400 rows data."));
        EXPECT_EQ(d.Text(IDC_DRAWIMP_NAMELABEL), CString("Name"));
        // Choosing the entry at index 2 must change the label from "Name" to "Text". Reading it
        // before and after covers both the starting caption and the one set on selection.
        d.SelectComboIndex(IDC_DRAWIMP_TYPE, 2);
        EXPECT_EQ(d.Text(IDC_DRAWIMP_NAMELABEL), CString("Text"));
        d.Cancel();
    });
    dlg.DoModal();
}

// Texts the section map and the column conversion build in code.
TEST_F(EnglishDialogTest, SectionMessagesAndThePreviewsCornerHeaderAreEnglish) {
    CSectionDlg sections;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // No scatter file has been chosen, so the click has to end in exactly one message.
        d.Click(IDC_SEC_START);
        d.Cancel();
    });
    sections.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Please choose the scatter file!"});

    const std::string input = File("in.txt");
    testing_support::WriteBytes(input, "1,2,3\r\n4,5,6\r\n");
    CToolPlusDlg plus;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // The click below opens the file dialog, so its answer must already be waiting.
        platform::test::QueueFileDialogAnswer(input);
        d.Click(IDC_PLUS_BROWSEIN);
        auto* list = static_cast<CListCtrl*>(d.Item(IDC_PLUS_PREVIEW));
        ASSERT_NE(list, nullptr);
        char text[64] = {};
        LVCOLUMN column{};
        // GetColumn fills only what the mask asks for, and copies the text into a buffer the
        // caller supplies together with its size.
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(list->GetColumn(0, &column));
        EXPECT_STREQ(text, "Row\\Col");
        d.Cancel();
    });
    plus.DoModal();
}

// The shift of a sample file in English: the refusal of a shift that is no number, the question
// before the file is rewritten and the report after it.
TEST_F(EnglishDialogTest, ShiftRefusalQuestionAndReportAreEnglish) {
    const std::string zsm = File("a.zsm");
    testing_support::WriteBytes(zsm, "1,03-15-2021,08:30:00,3456789.1234,512345.6789,5.00,0.00\r\n");
    // theApp outlives the test, so its parameter file path is put back as soon as the command
    // returns.
    const CString savedPar = theApp.m_strParFile;
    theApp.m_strParFile = File("Quorvane.par").c_str();
    testing_support::WriteBytes(File("Quorvane.par"), "");
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
        ASSERT_NE(sheet, nullptr);
        // OK belongs to the sheet while the shift fields belong to its active page, hence two
        // drivers.
        DialogDriver page(sheet->GetActivePage());
        platform::test::QueueFileDialogAnswer(zsm);
        page.Click(IDC_REVI_BROWSE);
        // A word in place of a number is refused and the sheet stays open, which lets the same
        // script correct the field and press OK a second time.
        page.SetText(IDC_REVI_DN, "one");
        d.Ok();
        page.SetText(IDC_REVI_DN, "1.5");
        page.SetText(IDC_REVI_DE, "0");
        // Queued only now, after the refusal has been shown, so that the Yes goes to the question
        // about rewriting the file.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    RunSystemShiftCommand(2, CString());
    theApp.m_strParFile = savedPar;
    // The north shift moves the fourth field, 3456789.1234 + 1.5 = 3456790.6234. The fifth is
    // shifted by 0, and the remaining fields come back unchanged to the last digit.
    EXPECT_EQ(testing_support::ReadBytes(zsm), "1,03-15-2021,08:30:00,3456790.6234,512345.6789,5.00,0.00\r\n");
    // The order matters: refusal, question, report. The question repeats the shifts as typed, and
    // both later texts name the backup, which is the file's path with .bak added.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "Please enter a number.",
                                  "This rewrites the file in place:\n" + zsm +
                                      "\nShifts: ΔN=1.5  ΔE=0\nThe original will be kept as " + zsm + ".bak.\n\nGo on?",
                                  zsm + " rewritten: 1 records shifted.\nThe original is kept as " + zsm + ".bak.",
                              }));
}

}  // namespace
