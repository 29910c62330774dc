// Modal dialogs from templates: data exchange both ways, refusals, notifications, dialog keys,
// subclassed controls and the harness's answers.
#include "ErrorBoxQueue.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "UiTestResources.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::test::DialogDriver;

// Most tests queue a script and then call DoModal, which does not return until the dialog closes;
// the script runs in between and works the controls through DialogDriver. Members are checked
// after DoModal, once the exchange has written them back. Reset clears what an earlier test left
// in the harness, and TearDown fails a test whose script ended without closing its dialog.
class DialogTest : public ::testing::Test {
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

// An edit that takes no digits: it swallows them in its own WM_CHAR handler.
class CNoDigitsEdit : public CEdit {
public:
    int swallowed = 0;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        // Returning without calling the base class is what drops the character; anything else goes
        // on to CEdit and is entered normally.
        if (nChar >= '0' && nChar <= '9') {
            ++swallowed;
            return;
        }
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNoDigitsEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

class CDataDlg : public CDialog {
public:
    CDataDlg() : CDialog(300) {}
    int m_number = 45;
    double m_real = 12.5;
    CString m_name = "原名";
    UINT m_count = 7;
    int m_show = 1;
    // The index counts within the radio group from 0: control 1005 is 0, 1006 is 1 and 1007 is 2.
    int m_radio = 1;
    int m_kind = 1;
    CString m_listText;
    CNoDigitsEdit m_upper;
    int nameChanges = 0, showClicks = 0, kindChanges = 0, listChanges = 0;
    CWnd* itemSeenInInit = nullptr;

    // The same calls serve both directions: they fill the controls when the dialog opens and read
    // them back on OK. A DDV check has to follow directly after the DDX of its own control, since
    // a refusal returns the focus to the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, 1011, m_upper);
        DDX_Text(pDX, 1001, m_number);
        DDV_MinMaxInt(pDX, m_number, 1, 360);
        DDX_Text(pDX, 1002, m_real);
        DDX_Text(pDX, 1003, m_name);
        DDV_MaxChars(pDX, m_name, 12);
        DDX_Text(pDX, 1010, m_count);
        DDX_Check(pDX, 1004, m_show);
        DDX_Radio(pDX, 1005, m_radio);
        DDX_CBIndex(pDX, 1008, m_kind);
        DDX_LBString(pDX, 1009, m_listText);
    }
    BOOL OnInitDialog() override {
        // The list is filled before the base class runs, because CDialog::OnInitDialog performs
        // the first exchange, and DDX_LBString can select m_listText only among items that are
        // already there.
        auto* list = static_cast<CListBox*>(GetDlgItem(1009));
        list->AddString("b");
        list->AddString("a");
        list->AddString("c");
        CDialog::OnInitDialog();
        itemSeenInInit = GetDlgItem(1011);
        return TRUE;
    }
    afx_msg void OnNameChange() { ++nameChanges; }
    afx_msg void OnShow() { ++showClicks; }
    afx_msg void OnKind() { ++kindChanges; }
    afx_msg void OnList() { ++listChanges; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDataDlg, CDialog)
    ON_EN_CHANGE(1003, &CDataDlg::OnNameChange)
    ON_BN_CLICKED(1004, &CDataDlg::OnShow)
    ON_CBN_SELCHANGE(1008, &CDataDlg::OnKind)
    ON_LBN_SELCHANGE(1009, &CDataDlg::OnList)
END_MESSAGE_MAP()

TEST_F(DialogTest, DataExchangeMovesMembersIntoControlsAndBack) {
    CDataDlg dlg;
    dlg.m_listText = "c";
    // Queued before DoModal, since the test itself is blocked there while the dialog is open. The
    // captured references stay valid because dlg outlives the call.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetDlgItem(1011), &dlg.m_upper);  // DDX_Control subclassed the control
        EXPECT_EQ(d.Text(1001), "45");
        EXPECT_EQ(d.Text(1002), "12.5");
        EXPECT_EQ(d.Text(1003), "原名");
        EXPECT_TRUE(d.IsChecked(1004));
        EXPECT_FALSE(d.IsChecked(1005));
        EXPECT_TRUE(d.IsChecked(1006));
        EXPECT_EQ(d.ComboItems(1008), (std::vector<CString>{"点", "线", "面"}));
        EXPECT_EQ(d.ComboIndex(1008), 1);
        EXPECT_EQ(d.ListItems(1009), (std::vector<CString>{"a", "b", "c"}));  // sorted list
        EXPECT_EQ(d.ListIndex(1009), 2);
        EXPECT_EQ(dlg.nameChanges, 0);  // the exchange's own changes do not notify

        // 360 is the upper limit of the range check, so this also shows that the limit itself is
        // accepted.
        d.SetText(1001, "360");
        // Spaces around a number are ignored when it is read into a double.
        d.SetText(1002, " -0.25 ");
        d.SetText(1003, "新名");
        d.SetText(1010, "12");
        d.Click(1004);
        // The third button of the group, which comes back as index 2 in m_radio.
        d.Click(1007);
        d.SelectComboIndex(1008, 2);
        d.SelectListIndex(1009, 0);
        EXPECT_FALSE(d.IsChecked(1006));  // one radio of the group at a time
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_number, 360);
    EXPECT_DOUBLE_EQ(dlg.m_real, -0.25);
    EXPECT_EQ(dlg.m_name, "新名");
    EXPECT_EQ(dlg.m_count, 12u);
    EXPECT_EQ(dlg.m_show, 0);
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_EQ(dlg.m_kind, 2);
    EXPECT_EQ(dlg.m_listText, "a");
    // At least one, because the number of change notifications that a single SetText causes is
    // left open; the clicks and selections below must each notify exactly once.
    EXPECT_GE(dlg.nameChanges, 1);
    EXPECT_EQ(dlg.showClicks, 1);
    EXPECT_EQ(dlg.kindChanges, 1);
    EXPECT_EQ(dlg.listChanges, 1);
    // Closing destroys the window and detaches both the dialog and the subclassed edit from their
    // handles, though the C++ objects live on.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_upper.m_hWnd, nullptr);
    EXPECT_EQ(platform::test::ModalDialogs(), std::vector<CString>{"#300"});
}

// One bad entry: the control it goes into, the text, and the message expected in reply. Two tests
// share it, with their own tables.
struct Refusal {
    int control;
    const char* text;
    const char* message;
};

TEST_F(DialogTest, OutOfRangeOrUnreadableValuesAreRefusedAndTheDialogStaysOpen) {
    // The table covers values past either end of the range, trailing letters, empty text, a second
    // decimal point and a minus sign for an unsigned value. The long name has just nine characters
    // and is still refused at a limit of 12, so the limit does not count whole characters; in
    // UTF-8 the name takes 27 bytes.
    const Refusal cases[] = {
        {1001, "400", "Please enter an integer between 1 and 360."},
        {1001, "0", "Please enter an integer between 1 and 360."},
        {1001, "12abc", "Please enter an integer."},
        {1001, "", "Please enter an integer."},
        {1002, "1.5.2", "Please enter a number."},
        {1010, "-3", "Please enter a positive integer."},
        {1003, "这是一个很长的名字", "Please enter no more than 12 characters."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the boxes recorded for the previous case, so that each one can expect exactly one
        // message.
        platform::test::Reset();
        CDataDlg dlg;
        dlg.m_number = 10;
        bool stayedOpen = false;
        platform::test::QueueMessageBoxAnswer(IDOK);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(c.control, c.text);
            // The refusal happens inside this call: the exchange fails, the message box is shown
            // and answered, and control comes back here with the dialog still open.
            d.Ok();
            stayedOpen = d.Dialog()->IsWindow() && d.Dialog()->IsWindowVisible();
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.control));  // focus back on the refused control
            // A refused OK does not end the modal loop, so the script has to cancel or DoModal
            // would not return.
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(platform::test::MessageBoxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}

// Numbers a dialog keeps as text (its opener's format): checked as numbers, kept as typed.
class CTextNumberDlg : public CDialog {
public:
    CTextNumberDlg() : CDialog(300) {}
    // Both starting values pass their checks, so each case below breaks just the one field it
    // changes and gets a single message.
    CString m_depth = "12.50";
    CString m_count = "3";
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, 1003, m_depth);
        // DDV_Number only derives a value for the range check; m_depth keeps its characters. That
        // is why " 7.250 " comes back with its spaces and its last zero.
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_depth), 0.0, 100.0);
        DDX_Text(pDX, 1001, m_count);
        // 2.5 lies between 1 and 9 but is refused before the range is looked at, because
        // DDV_Integer does not accept a fraction.
        DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_count), 1, 9);
    }
};

TEST_F(DialogTest, NumbersKeptAsTextAreRefusedLikeNumbersAndKeptAsTyped) {
    const Refusal cases[] = {
        {1003, "abc", "Please enter a number."},
        {1003, "", "Please enter a number."},
        {1003, "100.5", "Please enter a number between 0 and 100."},
        {1001, "2.5", "Please enter an integer."},
        {1001, "10", "Please enter an integer between 1 and 9."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.text);
        platform::test::Reset();
        CTextNumberDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(c.control, c.text);
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindow() && d.Dialog()->IsWindowVisible());
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.control));
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
    }
    // Removes the last refusal's box, so that the empty list at the end speaks for the accepted
    // values alone.
    platform::test::Reset();
    CTextNumberDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1003), "12.50");
        d.SetText(1003, " 7.250 ");
        d.SetText(1001, "9");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_depth, " 7.250 ");
    EXPECT_EQ(dlg.m_count, "9");
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(DialogTest, ReturnAndEscapeReachTheDefaultAndCancelButtons) {
    {
        CDataDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(1001, "99");
            // The key goes to the edit and not to a button, so the dialog has to turn Return into
            // a press of its default button.
            d.PressKey(1001, VK_RETURN);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_number, 99);
    }
    {
        CDataDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(1001, "98");
            d.PressKey(1001, VK_ESCAPE);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Cancelling skips the exchange back into the members: 98 was in the edit, but the member
        // keeps its initial 45.
        EXPECT_EQ(dlg.m_number, 45);
    }
}

// Return in an open drop-down list chooses the item and closes the list; the dialog stays open
// until Return is pressed again.
TEST_F(DialogTest, ReturnInAnOpenDropDownListOnlyChoosesTheItem) {
    CDataDlg dlg;
    bool openAfterChoice = false, listShown = false;
    // Starts at a value that is no valid choice, so a script that stopped early cannot pass for a
    // selection.
    int chosen = -1;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CWnd* combo = d.Item(1008);
        ASSERT_NE(combo, nullptr);
        CRect rc;
        combo->GetWindowRect(&rc);
        // The list is opened by a real click in the middle of the control, and the messages are
        // pumped before its state is read.
        platform::test::MouseClick(POINT{rc.CenterPoint().x, rc.CenterPoint().y});
        platform::test::Pump();
        listShown = static_cast<CComboBox*>(combo)->GetDroppedState() != FALSE;
        // The selection starts at index 1, so one step down leads to 2, the last of the three
        // items.
        platform::test::KeyPress(VK_DOWN);
        platform::test::KeyPress(VK_RETURN);
        platform::test::Pump();
        openAfterChoice = d.Dialog()->IsWindow() && d.Dialog()->IsWindowVisible();
        chosen = d.ComboIndex(1008);
        // With the list closed, this Return reaches the default button and ends DoModal with IDOK.
        // It is sent only while the dialog is still there to receive it.
        if (openAfterChoice) platform::test::KeyPress(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(openAfterChoice);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dlg.m_kind, 2);
}

TEST_F(DialogTest, ASubclassedControlHandlesItsMessagesFirst) {
    CDataDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // The text arrives as typed characters and so passes through OnChar: 1 and 2 are
        // swallowed, leaving "abc" and a count of 2.
        d.SetText(1011, "a1b2c");
        EXPECT_EQ(d.Text(1011), "abc");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_upper.swallowed, 2);
}

class CLateSubclassDlg : public CDialog {
public:
    CLateSubclassDlg() : CDialog(300) {}
    CNoDigitsEdit m_edit;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Attaches after the base class has run, when the control already exists as a plain edit.
        // From then on GetDlgItem returns m_edit for 1003, and its OnChar filters the input.
        EXPECT_TRUE(m_edit.SubclassDlgItem(1003, this));
        return TRUE;
    }
};

TEST_F(DialogTest, SubclassDlgItemAttachesADerivedControlInInitialisation) {
    CLateSubclassDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Item(1003), &dlg.m_edit);
        d.Type(1003, "x9");
        EXPECT_EQ(d.Text(1003), "x");
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, AMissingTemplateFailsAndAnUnscriptedDialogIsCancelled) {
    CDialog missing(999);
    // Without a template no window is created, and -1 sets this apart from any button's result.
    EXPECT_EQ(missing.DoModal(), -1);
    CDataDlg dlg;
    // No script is queued, so the harness cancels the dialog itself instead of leaving the test
    // waiting for input. It records the template, which is how a forgotten script can be noticed.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(platform::test::UnscriptedDialogs(), std::vector<CString>{"#300"});
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
    CDataDlg dlg;
    ASSERT_TRUE(dlg.Create(300));
    EXPECT_TRUE(dlg.IsWindow());
    // The initial 45 has two digits, so the exchange into the controls has already happened when
    // Create returns.
    EXPECT_EQ(dlg.GetDlgItem(1001)->GetWindowTextLength(), 2);
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "数据");
    // No modal loop ends this dialog; it stays until it is destroyed explicitly.
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(DialogTest, DialogUnitsFollowTheDialogFont) {
    CDataDlg dlg;
    ASSERT_TRUE(dlg.Create(300));
    // Four horizontal and eight vertical units make up one average character of the dialog font,
    // so this rectangle maps to the base unit itself.
    CRect r(0, 0, 4, 8);
    dlg.MapDialogRect(&r);
    EXPECT_GT(r.right, 3);
    EXPECT_GT(r.bottom, 9);
    // The edit's template position and size (40, 10, 60 x 14), each in pixels of this dialog.
    CRect edit(40, 10, 60, 14);
    dlg.MapDialogRect(&edit);
    CRect actual;
    dlg.GetDlgItem(1001)->GetWindowRect(&actual);
    // GetWindowRect answers in screen coordinates, while template positions count from the
    // dialog's client area.
    dlg.ScreenToClient(&actual);
    EXPECT_EQ(actual, CRect(edit.left, edit.top, edit.left + edit.right, edit.top + edit.bottom));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxesTakeQueuedAnswersOrTheirDefaultButton) {
    // No is not the first box's default button, so getting it back proves that the queued answer
    // was used. The next two boxes find the queue empty and take their defaults: the second
    // button, then the first.
    platform::test::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "保存吗？", "Altmere", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "第二个", "Altmere", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "第三个", nullptr, MB_OKCANCEL), IDOK);
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "保存吗？");
    EXPECT_EQ(boxes[0].caption, "Altmere");
    EXPECT_TRUE(boxes[0].answered);
    EXPECT_FALSE(boxes[1].answered);
    // A null caption is recorded as "Error", the standard title of a message box without one.
    EXPECT_EQ(boxes[2].caption, "Error");
    CString s;
    // The number is a string resource, which is looked up for the box's text.
    EXPECT_EQ(AfxMessageBox(43296), IDOK);
    EXPECT_EQ(platform::test::MessageBoxes().back().text, "系统设置");
}

// A port's worker thread that keeps meeting the same failure while its error box is open adds no
// second box for it; another text gets its own, and the same text again once the box is closed.
TEST_F(DialogTest, TheErrorBoxQueueShowsATextOnceWhileItsBoxIsOpen) {
    CErrorBoxQueue queue;
    ASSERT_TRUE(queue.CreateHidden());
    // The thread is joined at once, so Queue has to return without waiting for the box to be shown
    // or closed; otherwise the window's own thread would block here.
    const auto fromWorker = [&](const char* text) {
        std::thread worker([&] { queue.Queue(text); });
        worker.join();
    };
    const char* const failed = "WARNING:  WaitCommEvent() Failed with the following error: \nPort: 3\n";
    // The function runs while the first box is open. It reports the same failure twice and a new
    // one once, of which only the new one may lead to another box.
    platform::test::QueueMessageBoxAnswer(IDOK, [&] {
        fromWorker(failed);
        fromWorker(failed);
        fromWorker("WARNING:  ReadFile() Failed");
    });
    fromWorker(failed);
    // A reference to the harness's own list, so the size tested while pumping grows as boxes
    // appear.
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_TRUE(platform::test::PumpUntil([&] { return boxes.size() >= 2; }));
    // Allows time for a surplus box to turn up before the exact count is checked.
    platform::test::Pump(50);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, failed);
    EXPECT_EQ(boxes[0].caption, "Application Error");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(boxes[1].text, "WARNING:  ReadFile() Failed");
    // The first box is closed by now, so the same text counts as new and is shown a third time in
    // all.
    fromWorker(failed);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return boxes.size() >= 3; }));
    EXPECT_EQ(boxes[2].text, failed);
    queue.DestroyWindow();
}

// Another failure met while a box is open, and nothing else: it gets its box once the first is
// closed; the text of the open box stays queued until then, not in place of the new one.
TEST_F(DialogTest, TheErrorBoxQueueShowsAnotherTextQueuedWhileABoxIsOpen) {
    CErrorBoxQueue queue;
    ASSERT_TRUE(queue.CreateHidden());
    const auto fromWorker = [&](const char* text) {
        std::thread worker([&] { queue.Queue(text); });
        worker.join();
    };
    // The new text is queued while the first is still showing, and no later report comes along to
    // trigger its box; the queue must go on by itself after the first is closed.
    platform::test::QueueMessageBoxAnswer(IDOK, [&] { fromWorker("WARNING:  ReadFile() Failed"); });
    fromWorker("WARNING:  WaitCommEvent() Failed");
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_TRUE(platform::test::PumpUntil([&] { return boxes.size() >= 2; }));
    platform::test::Pump(50);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "WARNING:  WaitCommEvent() Failed");
    EXPECT_EQ(boxes[1].text, "WARNING:  ReadFile() Failed");
    queue.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(DialogTest, AMenuBarAddsToTheDialogAndLeavesItsTemplateSizedClient) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(300, nullptr));
    CRect before;
    dlg.GetClientRect(&before);
    CMenu menu, popup;
    ASSERT_TRUE(menu.CreateMenu());
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 2, "退出");
    // Detach hands the popup over to the menu bar, which destroys its submenus along with itself.
    // Left attached, the local CMenu would destroy the popup a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "文件");
    dlg.SetMenu(&menu);
    // Likewise, the window owns its menu bar once it is set and destroys it with itself.
    menu.Detach();
    // Still hidden, as in OnInitDialog where bars are placed at the client's bottom.
    CRect hidden;
    dlg.GetClientRect(&hidden);
    // The bar must not take its height out of the client area; the window has to grow by it
    // instead, even before it is shown.
    EXPECT_EQ(hidden.Height(), before.Height());
    dlg.ShowWindow(SW_SHOW);
    platform::test::Pump();
    CRect after;
    dlg.GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());
    dlg.DestroyWindow();
}

}  // namespace

namespace {

// A dialog whose template names its menu: the menu bar is there when OnInitDialog runs, the client
// keeps the template's size, and the menu's commands reach the dialog.
class CTemplateMenuDlg : public CDialog {
public:
    CTemplateMenuDlg() : CDialog(302) {}
    HMENU menuInInit = nullptr;
    CRect clientInInit, templateRect{0, 0, 200, 100};
    int opened = 0;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        menuInInit = ::GetMenu(m_hWnd);
        GetClientRect(&clientInInit);
        // Converts the template's 200 x 100 units to pixels in place. It is done here because the
        // conversion needs the dialog's font, and so a living window.
        MapDialogRect(&templateRect);
        return TRUE;
    }
    afx_msg void OnOpen() { ++opened; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTemplateMenuDlg, CDialog)
    ON_COMMAND(40001, &CTemplateMenuDlg::OnOpen)
END_MESSAGE_MAP()

TEST_F(DialogTest, TheTemplatesMenuIsTheDialogsMenuBar) {
    CTemplateMenuDlg dlg;
    std::vector<platform::test::ShownMenuItem> items;
    bool chosen = false;
    CRect shown;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // Results go into variables declared outside the script, so that they can be checked after
        // DoModal has returned.
        items = platform::test::OpenMenuBarPopup(d.Dialog(), 0);
        // Choosing the item sends command 40001, which the message map passes to OnOpen; `opened`
        // confirms that it arrived once.
        chosen = platform::test::ChooseMenuItem(d.Dialog(), 40001);
        d.Dialog()->GetClientRect(&shown);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(dlg.menuInInit, nullptr);
    EXPECT_EQ(dlg.clientInInit.Height(), dlg.templateRect.Height());
    EXPECT_EQ(shown.Height(), dlg.templateRect.Height());
    // Stops the test before items[0] is read if the popup turned out to be empty.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].text, "打开");
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dlg.opened, 1);
}

}  // namespace
