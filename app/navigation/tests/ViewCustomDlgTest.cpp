// The custom view dialog: its section read and written key by key, the two lists moved by the
// buttons, the defaults button, the preview, and the refusals (Cancel, no settings file).
#include "BrelmontAppBase.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ViewCustomDlg.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// Control ids written as plain numbers, so they must match those of the dialog. The two "one"
// buttons act on the selection of the list an item leaves.
constexpr int kHidden = 1112, kShown = 1113, kShowAll = 1114, kShowOne = 1115, kHideOne = 1116, kHideAll = 1117;
constexpr int kRestore = 1123, kSize = 1129, kFace = 1131, kFrame = 1061;

// Each test gets its own settings file in a temporary directory. The dialog takes the path from
// theApp, so SetUp redirects that global and TearDown puts it back for later tests.
class ViewCustomDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
    }
    void TearDown() override {
        platform::test::Pump();
        // EXPECT rather than ASSERT, so the path below is restored even when a script left a
        // dialog open.
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
    }
    void WriteIni(const char* text) { testing_support::WriteBytes(dir.file("Quorvane.ini"), text); }
    CString Ini(const char* key) {
        char buffer[MAX_PATH] = {};
        GetPrivateProfileString("Customize View", key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    static int IndexOf(const std::vector<CString>& items, const char* text) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == text) return static_cast<int>(i);
        return -1;
    }

    testing_support::TempDir dir;
    CString savedIni;
};

TEST_F(ViewCustomDlgTest, ShortUnitsHideOnlyTheirItemsAndHidingDepthIsSavedInItsPosition) {
    WriteIni("[Customize View]\r\nBack=255\r\nSize=16\r\nUnits=01\r\n");
    CViewCustomDlg dlg;
    // The script must be queued before DoModal, which blocks until the script closes the dialog.
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(kHidden), std::vector<CString>{"测线名"});
        const auto shown = d.ListItems(kShown);
        // A failed ASSERT here leaves only the lambda, before shown[17] could read past the end.
        ASSERT_EQ(shown.size(), 18u);
        EXPECT_EQ(shown[0], "记录号");
        EXPECT_EQ(shown[17], "终点距");
        EXPECT_EQ(d.ComboItems(kSize).size(), 11u);
        EXPECT_EQ(d.ComboIndex(kSize), 6);  // "16"
        ASSERT_EQ(IndexOf(shown, "水 深"), 13);
        // Item 0 is already hidden, so row 13 of the shown list is item 14, and position 14 of the
        // saved Units turns to 0.
        d.SelectListIndex(kShown, 13);
        EXPECT_EQ(d.ListIndex(kShown), 13);
        d.Click(kHideOne);
        EXPECT_EQ(d.ListItems(kHidden), (std::vector<CString>{"测线名", "水 深"}));
        d.SelectComboString(kSize, "20");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The two characters read come back as 19, one per item; positions missing from "01" count as
    // shown.
    EXPECT_EQ(Ini("Units"), "0111111111111101111");
    EXPECT_EQ(Ini("Back"), "255");
    EXPECT_EQ(Ini("Size"), "20");
    // Keys absent from the file come back with their read defaults, not the constructor's.
    EXPECT_EQ(Ini("Out"), "16760960");
    EXPECT_EQ(Ini("Name"), "16777215");
    EXPECT_EQ(Ini("Data"), "33023");
    EXPECT_EQ(dlg.m_clrData, RGB(255, 128, 0));
}

TEST_F(ViewCustomDlgTest, ListButtonsMoveItemsAndDefaultsKeepTheHiddenOnes) {
    WriteIni("[Customize View]\r\nBack=255\r\nSize=9\r\nUnits=0000000000000000000\r\n");
    CViewCustomDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(kHidden).size(), 19u);
        EXPECT_TRUE(d.ListItems(kShown).empty());
        d.Click(kShowOne);  // nothing selected: only refills
        EXPECT_EQ(d.ListItems(kHidden).size(), 19u);
        d.SelectListIndex(kHidden, 4);  // "高 度"
        d.Click(kShowOne);
        EXPECT_EQ(d.ListItems(kShown), std::vector<CString>{"高 度"});
        d.Click(kShowAll);
        EXPECT_EQ(d.ListItems(kShown).size(), 19u);
        d.Click(kHideAll);
        EXPECT_EQ(d.ListItems(kHidden).size(), 19u);
        // Hiding all refilled the list in item order, so row 0 is the first item again.
        d.SelectListIndex(kHidden, 0);
        d.Click(kShowOne);
        d.Click(kRestore);
        EXPECT_EQ(d.ComboIndex(kSize), 3);  // "12"
        EXPECT_EQ(d.ListItems(kShown), std::vector<CString>{"测线名"});
        EXPECT_EQ(d.ListItems(kHidden).size(), 18u);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Ini("Units"), "1000000000000000000");
    // Colours are stored as COLORREF decimals with red in the low byte: 94 + 94*256 + 94*65536 =
    // 6184542.
    EXPECT_EQ(Ini("Back"), "6184542");
    EXPECT_EQ(Ini("Out"), "13160660");
    EXPECT_EQ(Ini("Data"), "13421823");
    EXPECT_EQ(Ini("Size"), "12");
}

TEST_F(ViewCustomDlgTest, PreviewFillsTheFrameWithBorderAndBackground) {
    WriteIni("[Customize View]\r\nBack=255\r\nOut=65280\r\n");
    CViewCustomDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump(50);
        CRect rc;
        d.Item(kFrame)->GetWindowRect(&rc);
        // The captured image is indexed from the dialog's client origin, so the frame's screen
        // rectangle is converted first.
        d.Dialog()->ScreenToClient(&rc);
        const platform::Image img = platform::test::CaptureWindow(d.Dialog());
        // Two pixels inside the corner lies the border, Out=65280 (pure green); the next point is
        // further in, on the background, Back=255 (pure red).
        EXPECT_EQ(img.Pixel(rc.left + 2, rc.top + 2), RGB(0, 255, 0));
        EXPECT_EQ(img.Pixel(rc.right - 20, rc.bottom - 8), RGB(255, 0, 0));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ViewCustomDlgTest, CancelAndAMissingFileStoreNothing) {
    WriteIni("[Customize View]\r\nUnits=1\r\n");
    {
        CViewCustomDlg dlg;
        QueueDialogScript([](DialogDriver& d) {
            d.Click(kHideAll);
            d.SelectComboString(kSize, "24");
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The short value stays as typed; saving would have widened it to 19 digits.
        EXPECT_EQ(Ini("Units"), "1");
        EXPECT_EQ(Ini("Size"), "<none>");
    }
    // The path stays set but the file is gone, so the second dialog starts with every item shown
    // and its built-in colours.
    DeleteFile(theApp.m_strIniFile);
    CViewCustomDlg dlg;
    QueueDialogScript([](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(kShown).size(), 19u);
        EXPECT_EQ(d.ComboIndex(kSize), 3);
        EXPECT_TRUE(d.Has(kFace));
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_clrBack, RGB(94, 94, 94));
    EXPECT_EQ(dlg.m_clrOut, RGB(212, 208, 200));
    // OK still returns IDOK, but the dialog must not create the file.
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

}  // namespace
