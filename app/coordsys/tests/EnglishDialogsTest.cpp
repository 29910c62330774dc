// The coordinate dialogs with the English resource library as the resource module and the
// English language flag: texts built in code and messages come out in English.
#include "CoorMgrDlg.h"
#include "CoordSysUiTest.h"
#include "ParamImport.h"
#include "TaskProjPage.h"
#include "ToolCalDlg.h"

namespace {

using platform::test::DialogDriver;

// Runs the manager, the projection page and the calculator with an English resource library and
// the language flag set to 1. The library is loaded once for the suite, while each test switches
// the resource handle and the application's language on in SetUp and back in TearDown. Both
// settings are needed together, because texts come from resources as well as from code.
class EnglishDialogsTest : public CoordSysUiTest {
protected:
    // The module folder is redirected only for this load and reset straight after. A failed load
    // is reported by SetUp.
    static void SetUpTestSuite() {
        platform::EnsureUiRuntime();
        platform::SetModuleDir(SUITE_BIN_DIR);
        s_english = LoadLibrary("Ostrelle.dll");
        platform::SetModuleDir(nullptr);
    }
    static void TearDownTestSuite() {
        if (s_english) FreeLibrary(s_english);
        s_english = nullptr;
    }
    // The base version must run first: it sets the language to 0 and clears m_hResDll, which would
    // undo the English settings.
    void SetUp() override {
        CoordSysUiTest::SetUp();
        ASSERT_NE(s_english, nullptr) << "libOstrelle.so is built into the program folder of the build";
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(s_english);
        theApp.m_hResDll = s_english;
        theApp.m_nLanguage = 1;
    }
    // Undoes the switch before the base class cleans up, so later suites start with the previous
    // resource handle.
    void TearDown() override {
        AfxSetResourceHandle(m_previous);
        theApp.m_hResDll = nullptr;
        theApp.m_nLanguage = 0;
        CoordSysUiTest::TearDown();
    }
    static inline HINSTANCE s_english = nullptr;
    HINSTANCE m_previous = nullptr;
};

}  // namespace

TEST_F(EnglishDialogsTest, ManagerSummaryMessagesAndCaptionAreEnglish) {
    CDatumParamArray sets;
    CDatumParam set;
    SetParamName(set, "Harbour");
    sets.Add(set);
    ASSERT_TRUE(WriteDatumFile(theApp.m_strDatumFile, sets));
    CCoorMgrDlg dlg;
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "Coordinates parameter");
        // Nothing is chosen yet, so this click brings up the refusal whose English text is checked
        // at the end.
        d.Click(CCoorMgrDlg::IDC_PARAM_REUSE);
        d.SelectListIndex(CCoorMgrDlg::IDC_PARAM_LIST, 0);
        EXPECT_EQ(d.Text(CCoorMgrDlg::IDC_PARAM_INFO).Find("Para.Name:Harbour\r\n\r\nCoordinate Sys.:"), 0);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please select parameter you want to use!"}));
}

TEST_F(EnglishDialogsTest, ProjectionNamesAndCalculatorLabelsAreEnglish) {
    // The sheet keeps a pointer to the page, so the page is declared first and destroyed last.
    CTaskProjPage page;
    CPropertySheet sheet("Project");
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(CTaskProjPage::IDC_PROJ_LIST),
                  (std::vector<CString>{"Gauss-Kruger", "Transverse Mercator", "Universal Transverse Mercator (UTM)"}));
        d.Cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);

    CToolCalDlg calc;
    platform::test::QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_LABEL_START_X), "From X (M)");
        // Choosing the other system relabels the fields, so the end label now names B instead of
        // X.
        d.SelectComboIndex(CToolCalDlg::IDC_SYSTEM, 1);
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_LABEL_END_X), "To   B (D)");
        d.Cancel();
    });
    EXPECT_EQ(calc.DoModal(), IDCANCEL);
}
