// The program-wide settings pages in real "System settings" sheets and the double-GPS switches:
// what each page reads from the main settings file, what OK writes back, and what the opener
// reads from the members afterwards.
#include "BrelmontAppBase.h"
#include "FileFilterTable.h"
#include "GlobalBackgroundPage.h"
#include "GlobalBackupPage.h"
#include "GlobalDisplayPage.h"
#include "GlobalNormalPage.h"
#include "GlobalOtherPage.h"
#include "GlobalSettingPage.h"
#include "PlatformUi.h"
#include "PropertySheetWithLogoDlg.h"
#include "SetDgps.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// Fixture that points the program's settings path at a file in a temporary directory, so a test
// can prepare the file, run a real modal sheet over it and read back what was stored. A script is
// queued before DoModal because DoModal blocks until the sheet closes. The scripts capture locals
// by reference, which works because those locals outlive the DoModal call.
class GlobalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        // The path and the GPS flag are program-wide, so both are saved here and put back in
        // TearDown; otherwise one test's values would leak into the next.
        savedIni = theApp.m_strIniFile;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        savedFlag = g_nGFlag;
    }
    void TearDown() override {
        // Pumping first lets messages still in the queue run while the temporary path is in force,
        // before the globals are restored.
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
        g_nGFlag = savedFlag;
    }
    // Creates the file at the path SetUp installed. A test that skips this call runs without a
    // settings file, which is a case of its own below.
    void WriteIni(const char* text) { testing_support::WriteBytes(dir.file("Quorvane.ini"), text); }
    CString Ini(const char* key, const char* section = "Global Setting") {
        char buffer[MAX_PATH] = {};
        GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    // The sheet as the view's commands build it.
    static void Prepare(CPropertySheetWithLogoDlg& sheet, std::initializer_list<CPropertyPage*> pages) {
        sheet.SetLogoText("Quorvane");
        // The sheet gets plain pointers to pages owned by the test. The tests declare the pages
        // before the sheet, so the sheet is destroyed first. The first page added is the one shown
        // when the sheet opens.
        for (CPropertyPage* page : pages) sheet.AddPage(page);
    }
    static CString Caption(DialogDriver& d) {
        CString text;
        d.Dialog()->GetWindowText(text);
        return text;
    }
    // The colour buttons' notifications are posted.
    static void Settle() { platform::test::Pump(50); }

    // Created anew for each test, so no settings file exists until WriteIni or a page writes one.
    testing_support::TempDir dir;
    CString savedIni;
    int savedFlag = 0;
};

TEST_F(GlobalSettingsTest, ShowPageReadsTheFileMarksItselfModifiedAndTakesAWholeGridInterval) {
    // Mixes valid flags, a non-flag text, a fraction and missing keys, so one opening of the page
    // covers the separate reading rules. The tips switch lives in its own section, "Day Tips".
    WriteIni("[Global Setting]\r\nStart=0\r\nRuler=yes\r\nGrid=0\r\nSpace=30.5\r\nBColor=255\r\nRColor=65280\r\n"
             "Outline=0\r\n[Day Tips]\r\nStartup=2\r\n");
    CGlobalDisplayPage page;
    page.m_bRuler = 0;  // the opener's value survives a text that is no flag
    // GColor is missing from the file, so this value must give way to the default 8421504
    // (0x808080). Ruler differs: its key is present but unreadable, and there the member stays.
    page.m_nGColor = 123;
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    Prepare(sheet, {&page});
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(Caption(d), "系统设置");
        EXPECT_FALSE(d.IsChecked(IDC_GLOBAL_START));
        EXPECT_TRUE(d.IsChecked(IDC_GLOBAL_TIPS));  // any non-zero number is on
        EXPECT_FALSE(d.IsChecked(IDC_GLOBAL_RULER));
        EXPECT_FALSE(d.IsChecked(IDC_GLOBAL_GRID));
        // The interval box follows the grid box: Grid=0 disables it, and the click further down
        // enables it again.
        EXPECT_FALSE(d.IsEnabled(IDC_GLOBAL_SPACE));
        EXPECT_EQ(d.Text(IDC_GLOBAL_SPACE), "30");  // the whole metres the view draws
        EXPECT_TRUE(d.IsChecked(IDC_GLOBAL_AUTOOPEN));  // missing keys take their defaults
        // The posted notifications must be handled before the modified mark and the colour members
        // are checked.
        Settle();
        EXPECT_TRUE(page.IsModified());
        EXPECT_EQ(page.m_nBColor, 255);
        EXPECT_EQ(page.m_nRColor, 65280);
        EXPECT_EQ(page.m_nGColor, 8421504);
        d.Click(IDC_GLOBAL_GRID);
        EXPECT_TRUE(d.IsEnabled(IDC_GLOBAL_SPACE));
        // Whole metres only: a fraction the file cannot keep is refused, not dropped.
        d.SetText(IDC_GLOBAL_SPACE, "12.7");
        // Clicked before the refused OK, so the later "Start" = "1" also shows that a refusal does
        // not lose the other edits.
        d.Click(IDC_GLOBAL_START);
        d.Ok();
        // ASSERT leaves just this lambda, not the test. It is used here because the next line
        // indexes element 0.
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请输入一个整数。");
        // Setting the text again works because the refused OK left the sheet open; this second OK
        // is the one that ends DoModal.
        d.SetText(IDC_GLOBAL_SPACE, "12");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_bGrid, 1);
    EXPECT_DOUBLE_EQ(page.m_dSpace, 12);
    EXPECT_EQ(Ini("Space"), "12");
    EXPECT_EQ(Ini("Grid"), "1");
    EXPECT_EQ(Ini("Start"), "1");
    // The unreadable "yes" has been replaced by the opener's 0, so OK rewrites the key in numeric
    // form.
    EXPECT_EQ(Ini("Ruler"), "0");
    EXPECT_EQ(Ini("Outline"), "0");
    EXPECT_EQ(Ini("AutoOpen"), "1");
    EXPECT_EQ(Ini("BColor"), "255");
    EXPECT_EQ(Ini("GColor"), "8421504");
    // The stored 2 comes back as 1, because the check box keeps just on or off.
    EXPECT_EQ(Ini("Startup", "Day Tips"), "1");
}

TEST_F(GlobalSettingsTest, ShowPageRefusesAGridIntervalThatIsNoNumber) {
    // An empty section is enough to make the file exist, so the missing "Space" key at the end is
    // due to the refusal and the cancel, not to a missing file.
    WriteIni("[Global Setting]\r\n");
    CGlobalDisplayPage page;
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    Prepare(sheet, {&page});
    // Queued ahead of time because the message box opens inside the OK call, where the script
    // cannot act.
    platform::test::QueueMessageBoxAnswer(IDOK);
    QueueDialogScript([&](DialogDriver& d) {
        d.SetText(IDC_GLOBAL_SPACE, "wide");
        d.Ok();
        EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
        // The window must survive the refused OK; Cancel then closes it without storing.
        EXPECT_TRUE(::IsWindow(d.Dialog()->GetSafeHwnd()));
        d.Cancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(Ini("Space"), "<none>");
}

TEST_F(GlobalSettingsTest, GeneralPageSelectsStoredNumbersExactlyAndAlwaysWritesArial) {
    // LineWidth=9 is deliberately outside the combo's list, and PointSize=3 is the start of
    // another entry, "30", so a prefix search could select the wrong one.
    WriteIni("[Global Setting]\r\nLineWidth=9\r\nLineStyle=3\r\nPointSize=3\r\nFontSize=22\r\nFontFace=Courier\r\n"
             "LineColor=65535\r\n");
    CGlobalNormalPage page;
    page.m_nPointColor = 77;  // replaced by the file's default
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    Prepare(sheet, {&page});
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_GLOBAL_LINESTYLE),
                  (std::vector<CString>{"实线", "虚线", "点线", "点划线", "双点划线"}));
        EXPECT_EQ(d.ComboItems(IDC_GLOBAL_POINTSIZE).size(), 17u);
        EXPECT_EQ(d.Text(IDC_GLOBAL_POINTSIZE), "3");   // not "30"
        // The combo falls back to its first entry for display, but the member keeps 9. As the user
        // does not touch this combo, OK writes 9 back rather than the entry shown.
        EXPECT_EQ(d.ComboIndex(IDC_GLOBAL_LINEWIDTH), 0);  // 9 is not in the list
        EXPECT_EQ(d.ComboIndex(IDC_GLOBAL_LINESTYLE), 3);
        EXPECT_EQ(d.Text(IDC_GLOBAL_FONTSIZE), "22");
        Settle();
        EXPECT_TRUE(page.IsModified());
        EXPECT_EQ(page.m_nLineWidth, 9);
        d.SelectComboString(IDC_GLOBAL_FONTSIZE, "16");
        d.SelectComboString(IDC_GLOBAL_POINTSIZE, "25");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nFontSize, 16);
    EXPECT_EQ(page.m_nPointSize, 25);
    EXPECT_EQ(page.m_nLineColor, 65535);
    EXPECT_EQ(page.m_nPointColor, 255);
    // Member and file part ways here: the member holds the face that was read, "Courier", while OK
    // stores "Arial".
    EXPECT_EQ(page.m_strFontFace, "Courier");
    EXPECT_EQ(Ini("LineWidth"), "9");
    EXPECT_EQ(Ini("LineStyle"), "3");
    EXPECT_EQ(Ini("PointSize"), "25");
    EXPECT_EQ(Ini("FontSize"), "16");
    EXPECT_EQ(Ini("LineColor"), "65535");
    // The file had no FontColor, so the default 16711680 (0xFF0000, blue in COLORREF order) is
    // stored on OK.
    EXPECT_EQ(Ini("FontColor"), "16711680");
    EXPECT_EQ(Ini("FontFace"), "Arial");
}

TEST_F(GlobalSettingsTest, OkAfterOnlyTheFirstPageOfTheSystemSheetWritesOnlyItsKeys) {
    WriteIni("[Global Setting]\r\nShip=2\r\nScreen=1\r\nShipWidth=3\r\nShipColor=65280\r\n");
    CGlobalSettingPage setting;
    CGlobalBackupPage backup;
    CGlobalBackgroundPage background;
    CGlobalOtherPage other;
    // These two values sit in pages the script does not open. They would reach the file if OK
    // saved pages that were not shown.
    backup.m_bBackupAuto = 1;
    other.m_strVFreq = "5";
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    Prepare(sheet, {&setting, &backup, &background, &other});
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_GLOBAL_SHIP), (std::vector<CString>{"实际", "屏幕", "固定"}));
        EXPECT_EQ(d.ComboIndex(IDC_GLOBAL_SHIP), 2);
        EXPECT_EQ(d.ComboIndex(IDC_GLOBAL_SCREEN), 1);
        EXPECT_EQ(d.Text(IDC_GLOBAL_SHIPWIDTH), "3");
        // The notes are compared with the string resources, so rewording a resource does not break
        // the test. Ship=2 selects the fixed note and Screen=1 the manual one.
        CString note;
        note.LoadString(IDS_SHIP_NOTE_FIXED);
        EXPECT_EQ(d.Text(IDC_GLOBAL_SHIP_NOTE), note);
        note.LoadString(IDS_SCREEN_NOTE_MANUAL);
        EXPECT_EQ(d.Text(IDC_GLOBAL_SCREEN_NOTE), note);
        auto* zoom = static_cast<CSliderCtrl*>(d.Item(IDC_GLOBAL_SHIP_ZOOM));
        EXPECT_EQ(zoom->GetRangeMin(), 1);
        EXPECT_EQ(zoom->GetRangeMax(), 10);
        EXPECT_EQ(zoom->GetPos(), 1);

        d.SelectComboIndex(IDC_GLOBAL_SHIP, 0);
        note.LoadString(IDS_SHIP_NOTE_ACTUAL);
        EXPECT_EQ(d.Text(IDC_GLOBAL_SHIP_NOTE), note);
        d.SelectComboString(IDC_GLOBAL_SHIPWIDTH, "8");
        // The width reaches the member on selection, before OK is pressed.
        EXPECT_EQ(setting.m_nShipWidth, 8);
        d.SelectComboString(IDC_GLOBAL_SHIPWIDTH, "1");
        EXPECT_EQ(setting.m_nShipWidth, 1);
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(setting.m_nShip, 0);
    EXPECT_EQ(setting.m_nScreen, 1);
    EXPECT_EQ(setting.m_nShipColor, 65280);
    EXPECT_EQ(Ini("Ship"), "0");
    EXPECT_EQ(Ini("ShipWidth"), "1");
    EXPECT_EQ(Ini("ShipColor"), "65280");
    // A property page's OK handling runs for pages that have been created, and a page is created
    // when first activated. The three unopened pages therefore leave their eight keys absent; the
    // streamed key names the one that fails.
    for (const char* key : {"BackupAuto", "BackupTime", "DxfPath", "DxfShow", "VFreq", "VUnits", "CFreq", "VMove"})
        EXPECT_EQ(Ini(key), "<none>") << key;
}

TEST_F(GlobalSettingsTest, SaveBackgroundAndOtherPagesShowTheOpenersValuesAndWriteThemBack) {
    // Both stored values differ from the opener's (99 against 15, 0 against 2), so the checks
    // below show which source the pages use.
    WriteIni("[Global Setting]\r\nBackupTime=99\r\nVUnits=0\r\n");
    CGlobalSettingPage setting;
    CGlobalBackupPage backup;
    CGlobalBackgroundPage background;
    CGlobalOtherPage other;
    backup.m_nBackupTime = 15;
    background.m_strDxfPath = "old.dxf";
    other.m_strVFreq = "5";
    other.m_strCFreq = "3.0";
    other.m_nVUnits = 2;
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    Prepare(sheet, {&setting, &backup, &background, &other});
    const std::string map = dir.file("harbour.dxf");
    // The answer must be waiting before the browse click, since the file dialog is modal inside
    // that click.
    platform::test::QueueFileDialogAnswer(map);
    QueueDialogScript([&](DialogDriver& d) {
        // Activating a page creates its controls, so each SetActivePage has to come before the
        // script touches that page's items.
        sheet.SetActivePage(&backup);
        EXPECT_EQ(d.Text(IDC_GLOBAL_BACKUPTIME), "15");  // the file is not read
        EXPECT_FALSE(d.IsEnabled(IDC_GLOBAL_BACKUPTIME));
        d.Click(IDC_GLOBAL_BACKUPAUTO);
        EXPECT_TRUE(d.IsEnabled(IDC_GLOBAL_BACKUPTIME));
        // The first call reaches the upper limit exactly and the second tries to pass it; the
        // stored result is 360 in both the member and the file.
        d.SetSpinPos(IDC_GLOBAL_BACKUPSPIN, 360);
        d.SetSpinPos(IDC_GLOBAL_BACKUPSPIN, 400);  // the spin stops at 360

        sheet.SetActivePage(&background);
        EXPECT_EQ(d.Text(IDC_GLOBAL_PATH), "old.dxf");
        EXPECT_EQ(d.ComboItems(IDC_GLOBAL_UNIT), std::vector<CString>{"米"});
        EXPECT_EQ(d.ComboIndex(IDC_GLOBAL_UNIT), 0);
        d.Click(IDC_GLOBAL_BROWSE);
        EXPECT_EQ(d.Text(IDC_GLOBAL_PATH), CString(map.c_str()));
        d.Click(IDC_GLOBAL_DXFSHOW);

        sheet.SetActivePage(&other);
        EXPECT_EQ(d.ComboItems(IDC_GLOBAL_VUNITS),
                  (std::vector<CString>{"米/秒", "公里/小时", "海里/小时", "节"}));
        EXPECT_EQ(d.ComboIndex(IDC_GLOBAL_VUNITS), 2);
        EXPECT_EQ(d.Text(IDC_GLOBAL_VFREQ), "5");
        d.SelectComboIndex(IDC_GLOBAL_VUNITS, 3);
        d.SetText(IDC_GLOBAL_CFREQ, "2.5");
        d.Click(IDC_GLOBAL_VMOVE);
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);

    ASSERT_EQ(platform::test::CommonDialogs().size(), 1u);
    const auto& fileDialog = platform::test::CommonDialogs()[0];
    EXPECT_EQ(fileDialog.kind, platform::test::CommonDialogKind::FileOpen);
    // The filter is taken from the same table the program uses, entry 11, rather than spelled out
    // here.
    EXPECT_EQ(fileDialog.filter, FileFilterTable().GetFilter(11));
    // Masking compares just these two flags, so other flags in the dialog's setup do not affect
    // the result.
    EXPECT_EQ(fileDialog.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));

    EXPECT_EQ(backup.m_bBackupAuto, 1);
    EXPECT_EQ(backup.m_nBackupTime, 360u);
    EXPECT_EQ(background.m_strDxfPath, CString(map.c_str()));
    EXPECT_EQ(background.m_bDxfShow, 1);
    EXPECT_EQ(other.m_nVUnits, 3);
    EXPECT_EQ(other.m_bVMove, 1);
    EXPECT_EQ(Ini("BackupAuto"), "1");
    EXPECT_EQ(Ini("BackupTime"), "360");
    EXPECT_EQ(Ini("DxfPath"), CString(map.c_str()));
    EXPECT_EQ(Ini("DxfShow"), "1");
    // VFreq was not edited, yet it is written, because its page was shown; the opener's "5" is
    // stored as it stood.
    EXPECT_EQ(Ini("VFreq"), "5");
    EXPECT_EQ(Ini("VUnits"), "3");
    EXPECT_EQ(Ini("CFreq"), "2.5");
    EXPECT_EQ(Ini("VMove"), "1");
    EXPECT_EQ(Ini("Ship"), "0");  // the first page was shown as well
}

TEST_F(GlobalSettingsTest, WithoutTheSettingsFileThePagesKeepTheOpenersValuesAndWriteNothing) {
    // WriteIni is not called, so the path names a file that does not exist while both pages are
    // opened and confirmed.
    CGlobalDisplayPage display;
    CGlobalNormalPage normal;
    display.m_bGrid = 0;
    display.m_nBColor = 0x123456;
    normal.m_nPointSize = 8;
    normal.m_nLineColor = 42;
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    Prepare(sheet, {&display, &normal});
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_FALSE(d.IsChecked(IDC_GLOBAL_GRID));
        sheet.SetActivePage(&normal);
        EXPECT_EQ(d.Text(IDC_GLOBAL_POINTSIZE), "8");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // Colour notifications still in the queue are delivered before the members are compared, so a
    // late one that changed a colour would be caught.
    Settle();
    EXPECT_EQ(display.m_nBColor, 0x123456);
    EXPECT_EQ(normal.m_nLineColor, 42);
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

// Main is bit 1, relation 4 and trace 16; second and axis take 2 and 8 between them. The stored 5
// is 1 + 4, so it shows main and relation checked.
TEST_F(GlobalSettingsTest, DoubleGpsSwitchesAreBitsOfOneStoredValue) {
    WriteIni("[Global Setting]\r\nGFlag=5\r\n");
    g_nGFlag = 0;
    {
        CSetDgps dlg;
        QueueDialogScript([&](DialogDriver& d) {
            EXPECT_EQ(Caption(d), "双GPS设置");
            EXPECT_TRUE(d.IsChecked(IDC_DGPS_MAIN));
            EXPECT_FALSE(d.IsChecked(IDC_DGPS_SECOND));
            EXPECT_TRUE(d.IsChecked(IDC_DGPS_RELATION));
            EXPECT_FALSE(d.IsChecked(IDC_DGPS_AXIS));
            EXPECT_FALSE(d.IsChecked(IDC_DGPS_TRACE));
            d.Click(IDC_DGPS_MAIN);
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Opening the dialog loads the file's 5 over the 0 in memory, and that stays after Cancel.
        // The click on main is dropped, otherwise the value would be 4.
        EXPECT_EQ(g_nGFlag, 5);
        EXPECT_EQ(Ini("GFlag"), "5");
    }
    {
        CSetDgps dlg;
        QueueDialogScript([&](DialogDriver& d) {
            // Adds the three missing bits to the stored 5: 5 + 2 + 8 + 16 = 31.
            for (int id : {IDC_DGPS_SECOND, IDC_DGPS_AXIS, IDC_DGPS_TRACE}) d.Click(id);
            d.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(g_nGFlag, 31);
        EXPECT_EQ(Ini("GFlag"), "31");
    }
    {
        // Without the file the value in memory is kept and nothing is written.
        DeleteFile(theApp.m_strIniFile);
        // Trace alone is set in memory; clicking main adds 1, which gives the 17 expected below.
        g_nGFlag = 16;
        CSetDgps dlg;
        QueueDialogScript([&](DialogDriver& d) {
            EXPECT_TRUE(d.IsChecked(IDC_DGPS_TRACE));
            EXPECT_FALSE(d.IsChecked(IDC_DGPS_MAIN));
            d.Click(IDC_DGPS_MAIN);
            d.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(g_nGFlag, 17);
        EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
    }
}

}  // namespace
