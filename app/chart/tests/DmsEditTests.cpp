// The angle entry: what typing lets through, and the conversion when the focus leaves.
#include "DmsEdit.h"
#include "ColorPicker.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

TEST(DmsConversion, TypedAnglesBecomeDegreesMinutesAndSeconds) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"12.3", "12°30′00.00000″"},    {"12.345678", "12°34′56.78000″"}, {"12", "12°00′00.00000″"},
        {"-0.3", "-0°30′00.00000″"},    {"12.7530", "13°15′30.00000″"},   {".5", "0°50′00.00000″"},
        {"", "0°00′00.00000″"},         {"-112.0559", "-112°05′59.00000″"}, {"1.0000001", "1°00′00.00100″"},
    };
    for (const Case& c : cases) EXPECT_EQ(CDmsEdit::ConvertTypedAngle(c.typed), c.shown) << c.typed;
}

class CAngleDlg : public CDialog {
public:
    CAngleDlg() : CDialog(9001) {}
    CDmsEdit m_latitude;
    CString m_text;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1501, m_latitude);
        DDX_Text(pDX, 1501, m_text);
    }
};

class DmsEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
    }
};

TEST_F(DmsEditTest, OnlyDigitsSignAndOnePointAreTyped) {
    CAngleDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Focus(1501);
        d.Type(1501, "1a2. 3.4x");
        EXPECT_EQ(d.Text(1501), "12.34");
        d.PressKey(1501, VK_BACK);
        d.PressKey(1501, VK_BACK);
        d.PressKey(1501, VK_BACK);  // the trailing point goes, so another may be typed
        EXPECT_EQ(d.Text(1501), "12");
        d.Type(1501, ".5-");
        EXPECT_EQ(d.Text(1501), "12.5");  // the sign goes in front only
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DmsEditTest, LeavingConvertsAndEnteringKeepsAConvertedTextButEmptiesAPlainOne) {
    CAngleDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Focus(1501);
        d.Type(1501, "12.3");
        d.Focus(1502);
        EXPECT_EQ(d.Text(1501), "12°30′00.00000″");
        d.Focus(1501);
        EXPECT_EQ(d.Text(1501), "12°30′00.00000″");
        d.Focus(1502);
        EXPECT_EQ(d.Text(1501), "12°30′00.00000″");  // stays through later focus changes
        // A plain text is emptied for a new entry; left without a key, it comes back converted.
        d.Item(1501)->SetWindowText("45");
        d.Focus(1501);
        EXPECT_EQ(d.Text(1501), "");
        d.Focus(1502);
        EXPECT_EQ(d.Text(1501), "45°00′00.00000″");
        // Erased by the user, it stays empty for its owner to refuse: no angle is not 0°.
        d.Click(1501);
        platform::test::KeyPress(VK_BACK);
        d.Focus(1502);
        EXPECT_EQ(d.Text(1501), "");
        d.Item(1501)->SetWindowText("45");
        d.Click(1501);
        platform::test::TypeText("1");
        platform::test::KeyPress(VK_BACK);
        d.Focus(1502);
        EXPECT_EQ(d.Text(1501), "");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_text, "");
}

// Keys as a user presses them into a field: a click into a shown angle, Ctrl+A, typing, Tab.
TEST_F(DmsEditTest, TypingASignedAngleGivesThatAngle) {
    struct Case {
        const char* shown;  // what the field shows before
        bool selectAll;     // Ctrl+A after the click
        const char* keys;
        const char* typed;  // the text while the field has the focus
        const char* result; // once the focus left
    };
    const Case cases[] = {
        {"0°00′00.00000″", false, "-87", "-87", "-87°00′00.00000″"},
        {"117°30′00.00000″", true, "87W", "87W", "-87°00′00.00000″"},
        {"", false, "-87.3015", "-87.3015", "-87°30′15.00000″"},
        {"", false, "37:30s", "37:30s", "-37°30′00.00000″"},
        {"", false, "-37:30:15.5", "-37:30:15.5", "-37°30′15.50000″"},
        {"", false, "8-7W", "87W", "-87°00′00.00000″"},  // one sign, in front
        // A letter not at the end: no angle, left as typed for the owner to refuse.
        {"", false, "1e400", "1e400", "1e400"},
        {"", false, "87W5E", "87W5", "87W5"},
        {"", false, "W1:2:3:4", "1:2:34", "1°02′34.00000″"},
        {"", false, "12.5959999999", "12.5959999999", "13°00′00.00000″"},  // never 60 seconds
    };
    CAngleDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        for (const Case& c : cases) {
            d.Item(1501)->SetWindowText(c.shown);
            d.Click(1501);
            if (c.selectAll) platform::test::KeyChord('A', true);
            platform::test::TypeText(c.keys);
            EXPECT_EQ(d.Text(1501), c.typed) << c.keys;
            platform::test::KeyPress(VK_TAB);
            EXPECT_EQ(d.Text(1501), c.result) << c.keys;
        }
        // Ctrl+A selects the shown angle; Backspace and Delete empty it for a new entry.
        d.Click(1501);
        platform::test::KeyChord('A', true);
        int start = -1, end = -1;
        static_cast<CEdit*>(d.Item(1501))->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, d.Text(1501).GetLength());
        platform::test::KeyPress(VK_BACK);
        EXPECT_EQ(d.Text(1501), "");
        d.Item(1501)->SetWindowText("-87°00′00.00000″");
        d.Click(1501);
        platform::test::KeyPress(VK_DELETE);
        EXPECT_EQ(d.Text(1501), "");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
