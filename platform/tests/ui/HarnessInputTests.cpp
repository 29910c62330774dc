// The harness's mouse as a person's: a click gives the focus to what takes it by clicks, so the
// keys that follow go there.
#include "PlatformUi.h"
#include "TestHarness.h"
#include "UiTestResources.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

POINT CentreOf(CWnd* wnd) {
    CRect r;
    wnd->GetClientRect(&r);
    return platform::test::ClientPoint(wnd, r.Width() / 2, r.Height() / 2);
}

class CFocusDlg : public CDialog {
public:
    CFocusDlg() : CDialog(300) {}
    int numberLostFocus = 0;
    afx_msg void OnNumberKillFocus() { ++numberLostFocus; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFocusDlg, CDialog)
    ON_EN_KILLFOCUS(1001, &CFocusDlg::OnNumberKillFocus)
END_MESSAGE_MAP()

}  // namespace

TEST(HarnessInput, AClickFocusesAnEditAndTheKeysThatFollowGoThere) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    ui_test::RegisterTestResources();
    CFocusDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Focus(1001);
        // Into the name field: the number field loses the focus, the typing lands in the name.
        platform::test::MouseClick(CentreOf(d.Item(1003)));
        EXPECT_EQ(CWnd::GetFocus(), d.Item(1003));
        EXPECT_EQ(dlg.numberLostFocus, 1);
        platform::test::TypeText("ab");
        EXPECT_EQ(d.Text(1003), "ab");
        // A disabled edit takes no focus.
        d.Item(1002)->EnableWindow(FALSE);
        platform::test::MouseClick(CentreOf(d.Item(1002)));
        EXPECT_NE(CWnd::GetFocus(), d.Item(1002));
        // A button takes it, as on the desktop.
        d.Click(1004);
        EXPECT_EQ(CWnd::GetFocus(), d.Item(1004));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
