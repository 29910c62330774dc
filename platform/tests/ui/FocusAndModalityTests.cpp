// Where the keys go and what a modal window blocks: the frame's view hears the keys wherever the
// user left the focus (the frame active, after a click in the view, after a modal dialog); the
// toolkit's own dialogs keep their keys and disable the window beneath them; no window is made
// larger than the screen's work area.
#include "FrameTestApp.h"

namespace frame_test {
namespace {

class FocusTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        Frame()->ShowWindow(SW_SHOWNORMAL);
        Frame()->SetActiveWindow();
        platform::test::Pump();
    }
    // Presses the key on the focus window, through the toolkit; true when the view heard it.
    bool ViewHears(UINT vk) {
        View()->keys.clear();
        platform::test::KeyPress(vk);
        return View()->keys == std::vector<UINT>{vk};
    }
};

TEST_F(FocusTest, KeysReachTheViewAtTheStartAfterAClickInItAndAfterAModalDialog) {
    // The active frame hands its focus on to its view.
    EXPECT_TRUE(ViewHears(VK_F1));

    // With the focus in an edit field on the tool bar, a click in the view brings it back.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(2, 2, 60, 20),
                            &Frame()->m_wndToolBar, 4711));
    edit.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    EXPECT_FALSE(ViewHears(VK_SPACE));
    platform::test::MouseClick(platform::test::ClientPoint(View(), 30, 30));
    EXPECT_TRUE(ViewHears(VK_SPACE));

    // A modal dialog takes the focus from the frame it disables; once it is closed the keys go to
    // the view again.
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) { d.Ok(); });
    CDialog ask(IDD_ASK, Frame());
    EXPECT_EQ(ask.DoModal(), IDOK);
    platform::test::Pump();
    EXPECT_TRUE(ViewHears(VK_F3));
}

TEST_F(FocusTest, AToolkitFileDialogKeepsItsKeysAndBlocksTheDialogBeneath) {
    testing_support::TempDir dir;
    CString chosen;
    INT_PTR fileResult = 0;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        CWnd* beneath = d.Dialog();
        // While the file dialog is up, the dialog beneath is disabled: a click on its default
        // button does nothing. Enter in the file dialog answers the file dialog.
        platform::test::QueueFileDialogTyping(dir.file("picked"), [&] {
            EXPECT_FALSE(beneath->IsWindowEnabled());
            platform::test::MouseClick(platform::test::ClientPoint(beneath->GetDlgItem(IDOK), 5, 5));
        });
        CFileDialog file(TRUE, "sec", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "剖面(*.sec)|*.sec||", beneath);
        fileResult = file.DoModal();
        chosen = file.GetPathName();
        EXPECT_TRUE(beneath->IsWindowEnabled());
        d.Cancel();
    });
    CDialog ask(IDD_ASK, Frame());
    EXPECT_EQ(ask.DoModal(), IDCANCEL);
    EXPECT_EQ(fileResult, IDOK);
    EXPECT_EQ(chosen, CString(dir.file("picked.sec")));
    // Back in the frame, the view has the keys.
    platform::test::Pump();
    EXPECT_TRUE(ViewHears(VK_SPACE));
}

TEST_F(FocusTest, AWindowThatOpensOrTakesTheFocusEndsTheCapture) {
    // A modal dialog opened while the view holds the mouse takes the click on its button.
    View()->SetCapture();
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) { d.Ok(); });
    CDialog ask(IDD_ASK, Frame());
    EXPECT_EQ(ask.DoModal(), IDOK);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // A message box, the same.
    View()->SetCapture();
    ::MessageBox(Frame()->m_hWnd, "note", "Tester", MB_OK);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Another window of the program activated: the frame loses the focus, and the mouse.
    View()->SetCapture();
    ASSERT_EQ(CWnd::GetCapture(), View());
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 30, 200, 100, nullptr,
                               nullptr));
    other.SetActiveWindow();
    platform::test::Pump();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    other.DestroyWindow();
}

TEST_F(FocusTest, AWindowIsNeverMadeLargerThanTheScreensWorkArea) {
    const int workWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int workHeight = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    Frame()->SetWindowPos(nullptr, 0, 0, 2000, 2000, SWP_NOZORDER);
    CRect r;
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), workWidth);
    EXPECT_EQ(r.Height(), workHeight);
    // A size that fits stays as asked; a child window and a fixed pop-up (a dialog made from a
    // large template) keep theirs.
    Frame()->MoveWindow(10, 20, 400, 300);
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(10, 20, 410, 320));
    View()->MoveWindow(0, 0, 3000, 3000);
    View()->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 3000);
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_CAPTION, 0, 0, workWidth + 100, 200, Frame()->m_hWnd,
                               nullptr));
    popup.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), workWidth + 100);
    popup.DestroyWindow();
}

}  // namespace
}  // namespace frame_test
