// Property sheets and wizards: activation, apply of the pages shown, refusals and wizard moves.
#include "PlatformUi.h"
#include "TestHarness.h"
#include "UiTestResources.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

// Runs property sheets and wizards modally and checks which pages were activated, applied or left,
// and which values they kept. A script queued before DoModal works the controls while the sheet is
// open, and the checks after DoModal read the page objects. The pages write their calls to one
// shared log, so the order of events can be compared as a whole. Teardown checks that no script
// left a dialog open.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ui_test::RegisterTestResources();
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
};

// Shared by the pages of all tests here, so each test clears it first.
std::vector<std::string> g_log;

class CNumberPage : public CPropertyPage {
public:
    explicit CNumberPage(const char* name, UINT id = 310) : CPropertyPage(id), m_name(name) {}
    std::string m_name;
    int m_value = 5;
    // What the page answers to Next: 0 goes on to the following page, -1 stays, and a template id
    // such as 311 jumps to that page.
    LRESULT nextResult = 0;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1001, m_value);
        // The range check has to follow the exchange of the same control. 7 passes; 12 lies
        // outside 1 to 9, brings up a message box and holds the page.
        DDV_MinMaxInt(pDX, m_value, 1, 9);
    }
    BOOL OnSetActive() override {
        g_log.push_back("active " + m_name);
        // The button state is posted, not sent, so it takes effect after the activation is over. A
        // script must pump messages before it reads the buttons.
        if (auto* sheet = static_cast<CPropertySheet*>(GetParent()); sheet && (sheet->m_psh.dwFlags & 0x2020))
            sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override {
        g_log.push_back("apply " + m_name);
        return CPropertyPage::OnApply();
    }
    LRESULT OnWizardNext() override {
        // Stores the edit's text in m_value before the move, which is how the 8 typed in the
        // wizard test is kept.
        UpdateData(TRUE);
        g_log.push_back("next " + m_name);
        return nextResult;
    }
};

class CCheckPage : public CPropertyPage {
public:
    CCheckPage() : CPropertyPage(311) {}
    int m_check = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 1004, m_check); }
    BOOL OnSetActive() override {
        g_log.push_back("active check");
        // As the wizard's last page it offers Finish in place of Next.
        if (auto* sheet = static_cast<CPropertySheet*>(GetParent()); sheet && sheet->IsWizard())
            sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override {
        g_log.push_back("apply check");
        return CPropertyPage::OnApply();
    }
    // Marking the page as modified is what enables the Apply button.
    afx_msg void OnClicked() { SetModified(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCheckPage, CPropertyPage)
    ON_BN_CLICKED(1004, &CCheckPage::OnClicked)
END_MESSAGE_MAP()

TEST_F(SheetTest, OkAppliesOnlyThePagesThatWereShown) {
    g_log.clear();
    CNumberPage first("first");
    CCheckPage second;
    CPropertySheet sheet(43296);
    // The pages are added by address and live on the test's stack, so they outlast DoModal. The
    // order of adding gives the index, starting at 0.
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Queued first, because DoModal does not return until the script has closed the sheet.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "系统设置");
        CTabCtrl* tab = sheet.GetTabControl();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->GetItemCount(), 2);
        TCITEM item{};
        char text[32];
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        tab->GetItem(1, &item);
        EXPECT_STREQ(text, "第二页");
        EXPECT_EQ(d.Text(1001), "5");
        d.SetText(1001, "7");
        sheet.SetTitle("新标题");  // titles change at run time
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "新标题");
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.m_value, 7);
    // The second page was added but not activated, so it has neither an "active" nor an "apply"
    // entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{"active first", "apply first"}));
    // The page's window is gone with the sheet, while its value stays in the object.
    EXPECT_EQ(first.m_hWnd, nullptr);
}

TEST_F(SheetTest, ARefusedValueKeepsThePageAndApplyFollowsModifiedPages) {
    g_log.clear();
    CNumberPage first("first");
    CCheckPage second;
    CPropertySheet sheet("设置");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Meant for the message box that the refused 12 brings up.
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(1001, "12");
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);  // leaving the page checks its values
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
        d.SetText(1001, "3");
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // The number page does not mark itself as modified, so editing its value leaves Apply
        // disabled.
        EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
        CWnd* check = d.Item(1004);
        ASSERT_NE(check, nullptr);
        POINT pt = platform::test::ClientPoint(check, 5, 5);
        // The check box must be the topmost window at that point, with no tab control or other
        // page lying over it.
        EXPECT_EQ(CWnd::WindowFromPoint(pt), check);
        d.Click(1004);
        EXPECT_TRUE(d.IsChecked(1004));
        EXPECT_TRUE(d.IsEnabled(ID_APPLY_NOW));
        d.Click(ID_APPLY_NOW);
        EXPECT_FALSE(d.IsEnabled(ID_APPLY_NOW));
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.Cancel();
    });
    // The result is still IDCANCEL, but Cancel does not take back what Apply stored: 3 and 1
    // remain.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(first.m_value, 3);
    EXPECT_EQ(second.m_check, 1);
    // The refused move adds no second "active first". Apply reaches both pages, though only the
    // second was marked as modified.
    EXPECT_EQ(g_log, (std::vector<std::string>{"active first", "active check", "apply first", "apply check"}));
}

TEST_F(SheetTest, WizardMovesWithNextAndBackAndEndsWithFinish) {
    g_log.clear();
    CNumberPage a("a"), b("b");
    CCheckPage last;
    CPropertySheet sheet("向导");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    // The second page will refuse Next until this is changed.
    b.nextResult = -1;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(sheet.GetTabControl(), nullptr);
        platform::test::Pump();  // the page's posted button state arrives
        EXPECT_TRUE(d.IsEnabled(ID_WIZNEXT));
        EXPECT_FALSE(d.IsVisible(ID_WIZFINISH));
        d.SetText(1001, "8");
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        d.Click(ID_WIZNEXT);  // the page refuses
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        d.Click(ID_WIZBACK);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(d.Text(1001), "8");
        a.nextResult = 311;  // straight to the page of template 311
        d.Click(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        // Lets the last page's posted button state arrive before Finish is looked for.
        platform::test::Pump();
        EXPECT_TRUE(d.IsVisible(ID_WIZFINISH));
        EXPECT_FALSE(d.IsVisible(ID_WIZNEXT));
        d.Click(ID_WIZFINISH);
    });
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(a.m_value, 8);
    // Follows the moves: a to b, b refuses, back to a, then a jumps to the check page. The refused
    // "next b" is logged without a new activation, and Finish adds no "apply" entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{"active a", "next a", "active b", "next b", "active a", "next a",
                                               "active check"}));
}

}  // namespace
