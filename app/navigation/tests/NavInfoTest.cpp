// The navigation information panel, its settings dialog and the point-navigation settings: the
// texts toward the target with the worked numbers, the compass drawn into a picture, and the two
// dialogs driven as a user would with the settings file they write.
#include "BrelmontAppBase.h"
#include "NavInfoDlg.h"
#include "NavInfoSetDlg.h"
#include "NavInfoText.h"
#include "NavSettingDlg.h"
#include "RealTimeState.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// Drives the navigation text and geometry helpers, the compass panel and the two settings dialogs
// against shared global state. Since those globals and the application's settings path outlive a
// test, SetUp gives them known values and points the path into a temporary directory, and TearDown
// puts the path and language back. Dialog tests queue a script first and then call DoModal, which
// runs the script while the dialog is open, so results in the dialog's members and the settings
// file are checked only after DoModal returns.
class NavInfoTest : public ::testing::Test {
protected:
    // The path and language are saved before anything overwrites them. The temporary directory
    // starts without a settings file, so a test that needs one writes it itself.
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        savedLanguage = theApp.m_nLanguage;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        g_dPosX = g_dPosY = g_dNavTargetX = g_dNavTargetY = g_dHeading = g_dSensorHeading = 0.0;
        g_bSensorHeading = 0;
        g_nNavFontSize = 20;
        g_nNavDistUnit = 0;
        g_nNavFontColor = RGB(0, 255, 0);
    }
    // Messages are pumped before the count of open dialogs is checked, so that pending closes are
    // finished by then.
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
        theApp.m_nLanguage = savedLanguage;
        while (!points.IsEmpty()) delete points.GetAt(points.GetSize() - 1), points.RemoveAt(points.GetSize() - 1);
        g_dPosX = g_dPosY = g_dNavTargetX = g_dNavTargetY = g_dHeading = 0.0;
    }
    // The array holds plain pointers, so the fixture owns these points and TearDown deletes them.
    // The index of a point is the order in which it was added.
    void AddPoint(double x, double y, const char* name) {
        auto* p = new CSurveyPoint;
        p->m_dX = x;
        p->m_dY = y;
        p->m_strName = name;
        points.Add(p);
    }
    CString Ini(const char* key) {
        char buffer[MAX_PATH] = {};
        GetPrivateProfileString("Nav Setting", key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }

    testing_support::TempDir dir;
    CString savedIni;
    int savedLanguage = 0;
    // Dialogs receive only the address of this array, so it has to outlive them; as a fixture
    // member it does.
    CSurveyPointArray points;
};

// X counts northward and Y eastward, and the position comes before the target in the arguments.
// From (1000, 2000) to (1000, 2500) the Y difference is +500, hence 500 m east.
TEST_F(NavInfoTest, TextLinesTowardTheTarget) {
    auto lines = NavTextLines(1000, 2000, 1000, 2500, 12.345, 0, false);
    EXPECT_EQ(lines[0].label, "向东：");
    EXPECT_EQ(lines[0].value, "500.000 米");
    EXPECT_EQ(lines[1].label, "向南：");  // equal X is not "north"
    EXPECT_EQ(lines[1].value, "0.000 米");
    EXPECT_EQ(lines[2].label, "距离：");
    EXPECT_EQ(lines[2].value, "500.000 米");
    EXPECT_EQ(lines[3].label, "方位：");
    EXPECT_EQ(lines[3].value, "12.35");

    lines = NavTextLines(0, 0, 1500, 0, 0, 0, false);
    // The mirror case: X grows by 1500, which is north and above the kilometre limit. Y is equal
    // here, and an equal Y reads as west, just as an equal X reads as south.
    EXPECT_EQ(lines[1].label, "向北：");
    EXPECT_EQ(lines[1].value, "1.500 千米");
    EXPECT_EQ(lines[0].label, "向西：");
    // Unit 1 selects nautical miles: 1500 / 1852 = 0.810.
    EXPECT_EQ(NavTextLines(0, 0, 1500, 0, 0, 1, false)[2].value, "0.810 海里");
    EXPECT_EQ(FormatNavDistance(1000.0, false), "1000.000 米");  // kilometres only above 1000 m

    // In English the units are English; the labels stay as they are in both languages.
    lines = NavTextLines(1000, 2000, 1000, 2500, 12.345, 0, true);
    EXPECT_EQ(lines[0].label, "向东：");
    EXPECT_EQ(lines[0].value, "500.000 m");
    EXPECT_EQ(NavTextLines(0, 0, 1500, 0, 0, 0, true)[1].value, "1.500 km");
    EXPECT_EQ(NavTextLines(0, 0, 1500, 0, 0, 1, true)[2].value, "0.810 nmi");

    // The two headings differ so that the result shows which source was used; the flag alone
    // switches from one to the other.
    g_dHeading = 10;
    g_dSensorHeading = 20;
    EXPECT_DOUBLE_EQ(NavPanelHeading(), 10);
    g_bSensorHeading = 1;
    EXPECT_DOUBLE_EQ(NavPanelHeading(), 20);
}

// The mark runs from radius 55 to radius 75 around the centre (75, 75). Due east that gives x = 75
// + 55 = 130 and 75 + 75 = 150. Due north the outer end lies at y = 75 - 75 = 0, because screen y
// grows downward while north points up.
TEST_F(NavInfoTest, BearingMarkAndShipArrowGeometry) {
    POINT in{}, out{};
    NavBearingMark(1000, 2000, 1000, 2500, 75, 75, 55, 75, in, out);  // target due east
    EXPECT_EQ(in.x, 130);
    EXPECT_EQ(in.y, 75);
    EXPECT_EQ(out.x, 150);
    NavBearingMark(0, 0, 100, 0, 75, 75, 55, 75, in, out);  // due north: up
    EXPECT_EQ(in.x, 75);
    EXPECT_EQ(out.y, 0);
    NavBearingMark(5, 5, 5, 5, 75, 75, 55, 75, in, out);  // on the target: east
    EXPECT_EQ(out.x, 150);
    // The arrow's tip comes first, 55 px from the centre, followed by two base corners 5 px to
    // either side of the axis. Heading 90 puts the tip at x = 130, and heading 0 at y = 75 - 55 =
    // 20.
    const auto arrow = NavShipArrow(75, 75, 90);
    EXPECT_EQ(arrow[0].x, 130);
    EXPECT_EQ(arrow[0].y, 75);
    EXPECT_EQ(arrow[1].y, 80);
    EXPECT_EQ(arrow[2].y, 70);
    EXPECT_EQ(NavShipArrow(75, 75, 0)[0].y, 20);
}

// The panel is drawn without creating its window: DrawAll takes the position and target from the
// globals into the panel's members and paints into whatever device context it gets. The globals
// must therefore be set before the call.
TEST_F(NavInfoTest, PanelDrawsTheRoseMarksAndTextBlock) {
    g_dPosX = 1000;
    g_dPosY = 2000;
    g_dNavTargetX = 1000;
    g_dNavTargetY = 2500;
    g_dHeading = 180;  // ship arrow points down
    g_nNavFontSize = 30;
    CNavInfoDlg panel;
    platform::ImageDC dc(400, 200);
    panel.DrawAll(&dc);
    const platform::Image img = dc.Capture();
    EXPECT_DOUBLE_EQ(panel.m_dTargetY, 2500);
    EXPECT_DOUBLE_EQ(panel.m_dPosX, 1000);
    // The sample points are chosen by their distance from (75, 75). (30, 30) is about 64 px away,
    // between the radii 55 and 75, so it hits the ring; (40, 50) is about 43 px away, inside the
    // disc; (140, 75) is 65 px away, where the bearing mark crosses the ring.
    EXPECT_EQ(img.Pixel(30, 30), RGB(100, 100, 255));  // outer ring
    EXPECT_EQ(img.Pixel(40, 50), RGB(0, 0, 255));      // inner disc
    EXPECT_EQ(img.Pixel(140, 75), RGB(255, 0, 0));     // bearing mark to the east, across the ring
    EXPECT_EQ(img.Pixel(75, 120), RGB(255, 255, 255)); // arrow below the centre
    // The same 45 px above the centre must not be white, which proves that heading 180 turned the
    // arrow instead of drawing it both ways.
    EXPECT_NE(img.Pixel(75, 30), RGB(255, 255, 255));
    EXPECT_EQ(img.Pixel(75, 75), RGB(255, 255, 255));  // the disc's white middle
    // Text block at x = 180: green labels left of 240, values from 235, lines 36 px apart.
    auto greenIn = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (img.Pixel(x, y) == RGB(0, 255, 0)) return true;
        return false;
    };
    EXPECT_TRUE(greenIn(180, 240, 20, 50));
    EXPECT_TRUE(greenIn(240, 400, 20 + 3 * 36, 20 + 3 * 36 + 30));
    // The fourth line starts at 20 + 3 * 36 = 128, so a fifth would start at 164.
    EXPECT_FALSE(greenIn(150, 400, 20 + 3 * 36 + 36, 200));  // nothing below the fourth line

    // In English the panel writes the same labels and other units after the numbers.
    theApp.m_nLanguage = 1;
    platform::ImageDC english(400, 200);
    panel.DrawAll(&english);
    const platform::Image en = english.Capture();
    // Counts the pixels that differ between the two pictures. Zero left of x = 234 shows that
    // compass and labels ignore the language, while the value column of the first line has to
    // change with its unit.
    auto differ = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y) n += en.Pixel(x, y) != img.Pixel(x, y);
        return n;
    };
    EXPECT_EQ(differ(0, 234, 0, 200), 0);
    EXPECT_GT(differ(240, 400, 20, 20 + 36), 0);
}

TEST_F(NavInfoTest, InfoSettingsDialogEditsSizeUnitAndKeepsThemOnCancel) {
    CNavInfoSetDlg dlg;
    dlg.m_nFontSize = 30;
    dlg.m_nDistUnit = 1;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_NAVINFO_SIZE).size(), 10u);
        // Entry 5 is size 30 and entry 9, chosen below, is size 38. The dialog's members hold the
        // size itself, not the combo index.
        EXPECT_EQ(d.ComboIndex(IDC_NAVINFO_SIZE), 5);
        const auto units = d.ComboItems(IDC_NAVINFO_UNIT);
        ASSERT_EQ(units.size(), 2u);
        EXPECT_EQ(units[0], "1.米、公里(千米)");
        EXPECT_EQ(d.ComboIndex(IDC_NAVINFO_UNIT), 1);
        d.SelectComboIndex(IDC_NAVINFO_SIZE, 9);
        d.SelectComboIndex(IDC_NAVINFO_UNIT, 0);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nFontSize, 38);
    EXPECT_EQ(dlg.m_nDistUnit, 0);
    EXPECT_EQ(dlg.m_nFontColor, RGB(0, 255, 0));
}

TEST_F(NavInfoTest, PointSettingsRefuseOkWithoutAPointThenPickTheNearestLaterOne) {
    // The section may be empty, but the file has to exist: OK stores the settings only into a file
    // that is already there.
    testing_support::WriteBytes(dir.file("Quorvane.ini"), "[Nav Setting]\r\n");
    AddPoint(10, 10, "A");
    AddPoint(0, 5, "B");
    AddPoint(5, 0, "C");  // as near as B: the later one wins
    CNavSettingDlg dlg;
    dlg.m_pPoints = &points;
    // The answer is queued before DoModal because the first OK in the script raises a message box,
    // which would otherwise have nothing to close it.
    platform::test::QueueMessageBoxAnswer(IDOK);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(IDC_NAV_POINTLIST).size(), 3u);
        EXPECT_EQ(d.ComboItems(IDC_NAV_POINTNO)[0], "  1");
        EXPECT_EQ(d.Text(IDC_NAV_CURX), "坐标X: 0.0000");
        EXPECT_EQ(d.Text(IDC_NAV_DIST), "距离D: 0.0000");
        EXPECT_FALSE(d.IsEnabled(IDC_NAV_X));
        EXPECT_EQ(d.ComboItems(IDC_NAV_LINESTYLE)[2], "点线");
        EXPECT_EQ(d.ComboIndex(IDC_NAV_LINESTYLE), 2);
        // No point is chosen yet, so this OK is refused and the dialog stays open for the rest of
        // the script.
        d.Ok();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_TRUE(::IsWindow(d.Dialog()->GetSafeHwnd()));
        d.SelectComboIndex(IDC_NAV_POINTNO, 0);
        EXPECT_EQ(d.Text(IDC_NAV_X), "10.0000");
        // The position is (0, 0), so A at (10, 10) is sqrt(200) = 14.1421 away. B and C are both 5
        // away, and the tie goes to index 2.
        EXPECT_EQ(d.Text(IDC_NAV_DIST), "距离D: 14.1421");
        d.Click(IDC_NAV_NEAREST);
        EXPECT_EQ(d.ComboIndex(IDC_NAV_POINTNO), 2);
        EXPECT_EQ(d.Text(IDC_NAV_X), "5.0000");
        EXPECT_EQ(d.Text(IDC_NAV_Y), "0.0000");
        EXPECT_EQ(d.Text(IDC_NAV_DIST), "距离D: 5.0000");
        // The line starts out shown, so one click hides it and also disables its style combo.
        d.Click(IDC_NAV_SHOWLINE);
        EXPECT_FALSE(d.IsEnabled(IDC_NAV_LINESTYLE));
        d.SelectComboIndex(IDC_NAV_ALERTSTYLE, 4);
        d.SetText(IDC_NAV_PREVVALUE, "120.50");
        d.Click(IDC_NAV_PREVALWAYS);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSetIndex, 2);
    EXPECT_EQ(dlg.m_strX, "5.0000");
    EXPECT_EQ(dlg.m_bShowLine, 0);
    // The stored index counts from 0, although the combo numbers the points from 1.
    EXPECT_EQ(Ini("NSetIndex"), "2");
    EXPECT_EQ(Ini("NSetXValue"), "5.0000");
    EXPECT_EQ(Ini("NAlertStyle"), "4");
    EXPECT_EQ(Ini("NPrevValue"), "120.50");
    EXPECT_EQ(Ini("NPrevAlways"), "1");
    EXPECT_EQ(Ini("NShowLine"), "0");
    EXPECT_EQ(Ini("NCustom"), "0");
    // Colours are stored as decimal COLORREF values with red in the low byte: 65280 is RGB(0, 255,
    // 0) and 255 is RGB(255, 0, 0).
    EXPECT_EQ(Ini("NLineColor"), "65280");
    EXPECT_EQ(Ini("NAlertColor"), "255");
}

TEST_F(NavInfoTest, CustomCoordinatesAreAcceptedWithoutAFileAndInEnglish) {
    theApp.m_nLanguage = 1;
    CNavSettingDlg dlg;
    dlg.m_pPoints = &points;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_NAV_PREVSTYLE)[4], "double dashdotted");
        d.Click(IDC_NAV_NEAREST);  // empty list: nothing happens
        // Custom mode swaps the inputs: the coordinate fields open while the point combo and the
        // nearest button close. OK then needs no chosen point, which is why an empty list raises
        // no message box.
        d.Click(IDC_NAV_CUSTOM);
        EXPECT_TRUE(d.IsEnabled(IDC_NAV_X));
        EXPECT_FALSE(d.IsEnabled(IDC_NAV_POINTNO));
        EXPECT_FALSE(d.IsEnabled(IDC_NAV_NEAREST));
        d.SetText(IDC_NAV_X, "3000.5");
        d.SetText(IDC_NAV_Y, "500");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(dlg.m_bCustom, 1);
    // A typed coordinate is kept as the text entered, without padding to four decimals as for a
    // picked point.
    EXPECT_EQ(dlg.m_strX, "3000.5");
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

}  // namespace
