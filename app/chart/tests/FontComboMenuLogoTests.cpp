// The font picker with its recently-used block and preview tip, the logo sheet and the owner-drawn
// menu, on real widgets under the offscreen platform.
#include "FontCombo.h"
#include "MenuEx.h"
#include "PropertySheetWithLogoDlg.h"
#include "TestHarness.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using platform::test::DialogDriver;

// Dialog tests queue a script and then call DoModal; the script acts as the user while the dialog
// is open and must end it with Ok or Cancel, or DoModal would not return. Scripts work on the
// control through the dialog driver and also look straight into the combo's members. Logo and menu
// tests turn what is drawn into pictures and check single pixels or count colours in an area,
// which leaves room for differences in the text's shape.
constexpr int kHostDialog = 9101;
constexpr int kCombo = 1510;
constexpr int kOther = 1511;

class CFontHostDlg : public CDialog {
public:
    CFontHostDlg() : CDialog(kHostDialog) {}
    CFontCombo m_combo;
    // The order matters: the base class call comes first, then the combo is attached to its
    // window, and only then can Initialize fill the list.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_combo.SubclassDlgItem(kCombo, this);
        m_combo.Initialize();
        return TRUE;
    }
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
    }
    void TearDown() override {
        // Pending messages are handled first, so that a dialog still closing is not counted as
        // left open.
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
};

std::vector<CString> Items(CComboBox& combo) {
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString s;
        combo.GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}

// The recently-used block at the top of the list.
std::vector<CString> RecentBlock(CComboBox& combo) {
    std::vector<CString> out;
    // Item data 1 marks an entry of the block. The loop ends at the first entry without it, so a
    // marked entry further down the list would not be found.
    for (int i = 0; i < combo.GetCount() && combo.GetItemData(i) == 1; ++i) {
        CString s;
        combo.GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}

int FontTypeCallback(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM lParam) {
    // Raster fonts are left out, since the picker is expected not to list them. The set drops
    // names that are reported more than once.
    if (!(type & RASTER_FONTTYPE)) reinterpret_cast<std::set<CString>*>(lParam)->insert(lf->lfFaceName);
    // A zero here would end the enumeration after the first font.
    return 1;
}

std::set<CString> ScreenFonts() {
    std::set<CString> names;
    LOGFONT lf{};
    // With this character set and an empty face name the enumeration covers all families, and may
    // report one family once for each character set it supports.
    lf.lfCharSet = DEFAULT_CHARSET;
    HDC dc = ::GetDC(nullptr);
    EnumFontFamiliesEx(dc, &lf, &FontTypeCallback, reinterpret_cast<LPARAM>(&names), 0);
    ::ReleaseDC(nullptr, dc);
    return names;
}

TEST_F(WidgetTest, TheFontListHoldsEveryScreenFontOnceInByteOrder) {
    CFontHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        std::vector<CString> items = Items(dlg.m_combo);
        std::set<CString> fonts = ScreenFonts();
        ASSERT_FALSE(fonts.empty());
        // The set is sorted and free of repeats, so this one comparison checks content, order and
        // uniqueness.
        EXPECT_EQ(items, std::vector<CString>(fonts.begin(), fonts.end()));
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                                   [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; }));
        EXPECT_TRUE(RecentBlock(dlg.m_combo).empty());
        EXPECT_EQ(dlg.m_combo.m_mapFonts.GetCount(), static_cast<INT_PTR>(fonts.size()));
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The font objects go with the window.
    EXPECT_EQ(dlg.m_combo.m_mapFonts.GetCount(), 0);
}

TEST_F(WidgetTest, TheRecentBlockKeepsSixFontsMostRecentFirst) {
    std::vector<CString> fonts;
    for (const CString& f : ScreenFonts()) fonts.push_back(f);
    // The test uses fonts[0] to fonts[6]: six to fill the block and one to be pushed out of it.
    if (fonts.size() < 7) GTEST_SKIP() << "seven screen fonts are needed, this machine has " << fonts.size();
    CFontHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        const int all = dlg.m_combo.GetCount();
        d.SelectComboString(kCombo, fonts[2]);
        d.SelectComboString(kCombo, fonts[0]);
        d.SelectComboString(kCombo, fonts[2]);  // chosen again: moves up, no second entry
        EXPECT_EQ(RecentBlock(dlg.m_combo), (std::vector<CString>{fonts[2], fonts[0]}));
        EXPECT_EQ(d.Text(kCombo), fonts[2]);
        // The block starts as 2, 0. Choosing 1 and then 2 gives 2, 1, 0; after 3, 4 and 5 it is
        // full with 5, 4, 3, 2, 1, 0, and choosing 6 drops the 0.
        for (int i = 1; i <= 6; ++i) d.SelectComboString(kCombo, fonts[i]);
        // fonts[0] was chosen longest ago among seven: it left the block.
        EXPECT_EQ(RecentBlock(dlg.m_combo),
                  (std::vector<CString>{fonts[6], fonts[5], fonts[4], fonts[3], fonts[2], fonts[1]}));
        // Block entries are extra copies above the full list, so the count grows by six and no
        // more.
        EXPECT_EQ(dlg.m_combo.GetCount(), all + 6);
        void* obj = nullptr;
        ASSERT_TRUE(dlg.m_combo.m_mapFonts.Lookup(fonts[0], obj));
        // Leaving the block only clears the flag; the font object stays in the map.
        EXPECT_EQ(static_cast<CFontObj*>(obj)->m_bRecent, 0);
        ASSERT_TRUE(dlg.m_combo.m_mapFonts.Lookup(fonts[1], obj));
        EXPECT_EQ(static_cast<CFontObj*>(obj)->m_bRecent, 1);
        std::vector<CString> items = Items(dlg.m_combo);
        EXPECT_EQ(std::count(items.begin(), items.end(), fonts[0]), 1);  // still in the alphabetical list
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(WidgetTest, ATypedNameThatIsNoFontIsTakenBackOnLeaving) {
    std::set<CString> fonts = ScreenFonts();
    CFontHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboString(kCombo, *fonts.begin());
        d.Focus(kOther);
        d.Focus(kCombo);
        d.SetText(kCombo, "No Such Font");
        d.Focus(kOther);
        // The text goes back to the last font chosen, not to an empty field.
        EXPECT_EQ(d.Text(kCombo), *fonts.begin());
        // A typed name of the list stays (compared without regard to case).
        d.Focus(kCombo);
        CString lower = *fonts.rbegin();
        lower.MakeLower();
        d.SetText(kCombo, lower);
        d.Focus(kOther);
        // The typed spelling is kept and not replaced by the capitals of the list.
        EXPECT_EQ(d.Text(kCombo), lower);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(WidgetTest, TheDroppedListShowsTheHighlightedNameInItsOwnFace) {
    std::vector<CString> fonts;
    for (const CString& f : ScreenFonts()) fonts.push_back(f);
    // The script highlights entry 1, so one font would not be enough.
    ASSERT_GE(fonts.size(), 2u);
    CFontHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CTipWnd& tip = dlg.m_combo.m_wndTip;
        EXPECT_FALSE(tip.IsWindowVisible());
        dlg.m_combo.SetCurSel(1);
        dlg.m_combo.ShowDropDown(TRUE);
        // The tip need not be up at the moment the list drops, so messages are pumped until it
        // shows.
        ASSERT_TRUE(platform::test::PumpUntil([&] { return tip.IsWindowVisible(); }, 1500));
        EXPECT_EQ(tip.GetTipText(), fonts[1]);
        CRect list, at;
        dlg.m_combo.GetDroppedControlRect(&list);
        tip.GetWindowRect(&at);
        EXPECT_EQ(at.left, list.right + 5);
        // Entry 1 is the second row, so two row heights below the list's top is its lower edge.
        // With rows of 16 the tip would start 32 below the top.
        EXPECT_EQ(at.top, list.top + dlg.m_combo.GetItemHeight(1) * 2);
        // The tip is the info colour with the name written on it.
        platform::Image shot = platform::test::CaptureWindow(&tip);
        EXPECT_GT(shot.CountColor(GetSysColor(COLOR_INFOBK)), shot.Width() * shot.Height() / 2);
        // Both bounds are needed: the first alone would pass for a blank tip, this one alone for a
        // tip in the wrong colour.
        EXPECT_LT(shot.CountColor(GetSysColor(COLOR_INFOBK)), shot.Width() * shot.Height());
        dlg.m_combo.ShowDropDown(FALSE);
        platform::test::Pump();
        EXPECT_FALSE(tip.IsWindowVisible());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// ------------------------------------------------------------------ logo sheet

class CLogoPage : public CPropertyPage {
public:
    // Borrows an existing dialog template, as the sheet needs some page to show.
    CLogoPage() : CPropertyPage(IDD_RECORD_SET) {}
};

// The sheet as shown, captured with the given logo text, and the OK button's rectangle.
platform::Image CaptureSheet(const char* logo, CRect* okRect, LOGFONT* font = nullptr) {
    // The page is declared before the sheet so that it is destroyed after it; the sheet holds a
    // pointer to it.
    CLogoPage page;
    CPropertySheetWithLogoDlg sheet("系统设置");
    sheet.SetLogoText(logo);
    sheet.AddPage(&page);
    platform::Image shot;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // Gives the sheet time to paint before its picture is taken.
        platform::test::Pump(50);
        shot = platform::test::CaptureWindow(d.Dialog());
        d.Item(IDOK)->GetWindowRect(okRect);
        // The callers use the rectangle as positions in the picture, so it is turned from screen
        // to client coordinates.
        d.Dialog()->ScreenToClient(okRect);
        d.Cancel();
    });
    sheet.DoModal();
    (void)font;
    return shot;
}

TEST_F(WidgetTest, TheSheetEngravesItsLogoLeftOfTheButtons) {
    CRect ok;
    platform::Image plain = CaptureSheet("", &ok);
    platform::Image logo = CaptureSheet("Quorvane", &ok);
    // The band left of the OK button and as tall as it, where the logo is expected.
    CRect area(0, ok.top, ok.left, ok.bottom);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // With no logo the band holds no shadow colour at all, so what is counted in the next picture
    // comes from the logo.
    EXPECT_EQ(plain.CountColor(shadow, area), 0);
    EXPECT_GT(logo.CountColor(shadow, area), 60);
    EXPECT_GT(logo.CountColor(light, area), 20);  // mostly covered by the shadow drawn over it
    // A long logo stops at the OK button.
    platform::Image longLogo = CaptureSheet("Quorvane Quorvane Quorvane Quorvane Quorvane Quorvane", &ok);
    // From the button's left edge to the right side, each pixel must match the sheet without a
    // logo. The first difference ends the test, which avoids a failure message for each pixel.
    CRect beyond(ok.left, ok.top, plain.Width(), ok.bottom);
    for (int y = beyond.top; y < beyond.bottom; ++y)
        for (int x = beyond.left; x < beyond.right; ++x)
            ASSERT_EQ(longLogo.Pixel(x, y), plain.Pixel(x, y)) << x << "," << y;
}

TEST_F(WidgetTest, TheLogoFontIsBoldItalicArial) {
    // The derived class is there to read m_fontLogo and adds no behaviour to the sheet.
    class CProbeSheet : public CPropertySheetWithLogoDlg {
    public:
        using CPropertySheetWithLogoDlg::CPropertySheetWithLogoDlg;
        LOGFONT Font() {
            LOGFONT lf{};
            m_fontLogo.GetLogFont(&lf);
            return lf;
        }
    };
    CLogoPage page;
    CProbeSheet sheet("系统设置");
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    sheet.DoModal();
    // Read after the sheet has closed: the font belongs to the sheet object and not to its window.
    LOGFONT lf = sheet.Font();
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // A positive lfHeight is the height of the character cell; a negative one would be that of the
    // characters without internal leading.
    EXPECT_EQ(lf.lfHeight, 24);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
}

// ------------------------------------------------------------------ owner-drawn menu

class OwnerDrawnMenu : public WidgetTest {
protected:
    // Draws item `index` of the loaded menu's first pop-up into a picture of the given size.
    platform::Image Draw(CMenuEx& menu, int popup, int index, UINT state, int width = 160, int height = 19) {
        CMenu* sub = menu.GetSubMenu(popup);
        // The item data is how the menu recognises an item when it measures or draws it. TRUE
        // makes the index a position, which also reaches separators.
        ULONG_PTR data = GetMenuItemData(sub->m_hMenu, static_cast<UINT>(index), TRUE);
        CDC screen;
        // This DC is only borrowed. It is detached and released at the end, because the CDC
        // destructor would otherwise delete a DC that has to be released.
        screen.Attach(::GetDC(nullptr));
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap picture;
        picture.CreateCompatibleBitmap(&screen, width, height);
        CBitmap* old = dc.SelectObject(&picture);
        DRAWITEMSTRUCT dis{ODT_MENU, 0, 0, ODA_DRAWENTIRE, state, nullptr, dc.GetSafeHdc(), RECT{0, 0, width, height},
                           data};
        menu.DrawItem(&dis);
        // The bitmap must leave the DC before it is read and destroyed; GDI does not delete a
        // bitmap that is still selected.
        dc.SelectObject(old);
        ::ReleaseDC(nullptr, screen.Detach());
        return platform::ImageFromBitmap(picture);
    }
};

TEST_F(OwnerDrawnMenu, ItemsAreMeasuredByImageAndText) {
    CMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU_SHORT));
    CMenu* project = menu.GetSubMenu(0);  // new, open, separator, exit
    MEASUREITEMSTRUCT separator{ODT_MENU, 0, 0, 0, 0, GetMenuItemData(project->m_hMenu, 2, TRUE)};
    menu.MeasureItem(&separator);
    // A separator has a fixed height of 10, where a text item takes 19; Draw is given the same
    // heights.
    EXPECT_EQ(separator.itemHeight, 10u);
    MEASUREITEMSTRUCT item{ODT_MENU, 0, 0, 0, 0, GetMenuItemData(project->m_hMenu, 0, TRUE)};
    menu.MeasureItem(&item);
    EXPECT_EQ(item.itemHeight, 19u);
    HDC dc = ::GetDC(nullptr);
    CSize text = CDC::FromHandle(dc)->GetTextExtent(CString("新建工程\tCtrl+N(&N)"));
    ::ReleaseDC(nullptr, dc);
    // The width is 16 for the image, the extent of the whole caption including its shortcut, and 4
    // more.
    EXPECT_EQ(static_cast<int>(item.itemWidth), 16 + text.cx + 4);
    // A pop-up's state carries its item count in the high byte; the leaf items show the flag.
    EXPECT_NE(project->GetMenuState(0, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
}

TEST_F(OwnerDrawnMenu, SeparatorsSelectedCheckedAndGrayedItemsDrawAsTheyShould) {
    CMenuEx menu;
    // The tool bar supplies the images, and the white count for the "new" item below depends on
    // it.
    ASSERT_TRUE(menu.LoadToolBar(IDR_MAINFRAME));
    ASSERT_TRUE(menu.LoadMenu(IDR_MENU_SHORT));
    const COLORREF face = GetSysColor(COLOR_MENU);

    platform::Image separator = Draw(menu, 0, 2, 0, 160, 10);
    // A COLORREF is 0xBBGGRR, so this is red 0x40, green 0, blue 0x80. In a height of 10 the dark
    // line lies on row 4 with a white one on row 5, which makes it look engraved.
    EXPECT_EQ(separator.Pixel(80, 4), 0x800040u);
    EXPECT_EQ(separator.Pixel(80, 5), RGB(255, 255, 255));
    EXPECT_EQ(separator.Pixel(1, 4), face);  // the line starts two pixels in

    platform::Image plain = Draw(menu, 0, 0, 0);
    // The image lies left of x = 20 and the text starts right of it, so the two are counted in
    // separate areas.
    EXPECT_GT(plain.CountColor(GetSysColor(COLOR_MENUTEXT), CRect(22, 0, 160, 19)), 20);
    EXPECT_GT(plain.CountColor(RGB(255, 255, 255), CRect(0, 0, 20, 19)), 10);  // the "new" image's page

    platform::Image selected = Draw(menu, 0, 0, ODS_SELECTED);
    EXPECT_EQ(selected.Pixel(24, 2), 0x7F7F7Fu);  // sunken frame around the text
    EXPECT_GT(selected.CountColor(GetSysColor(COLOR_HIGHLIGHTTEXT), CRect(26, 4, 158, 15)), 0);

    platform::Image checked = Draw(menu, 0, 1, ODS_CHECKED);
    int ink = 0;  // the check sign, smoothed at its edges
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 20; ++x) ink += checked.Pixel(x, y) != face ? 1 : 0;
    EXPECT_GT(ink, 5);

    platform::Image grayed = Draw(menu, 0, 0, ODS_GRAYED);
    EXPECT_GT(grayed.CountColor(0x7F7F7F, CRect(22, 0, 160, 19)), 20);
    // No pixel may keep the normal text colour: a grey text drawn over or beside a normal one
    // would pass the count above but fail here.
    EXPECT_EQ(grayed.CountColor(GetSysColor(COLOR_MENUTEXT), CRect(22, 0, 160, 19)), 0);
}

}  // namespace
