// The four coordinate calculators driven through their dialogs with a real project coordinate
// system: worked plane examples, round trips through the project conversions, the mode
// switches and Enter leaving the dialogs open.
#include "AngleFields.h"
#include "CoordSysUiTest.h"
#include "ProjectCoordinates.h"
#include "ToolAngDlg.h"
#include "ToolCalDlg.h"
#include "ToolCoorDlg.h"
#include "ToolPrjDlg.h"

#include <cmath>
#include <cstdlib>

namespace {

using platform::test::DialogDriver;

// Puts a known coordinate system into the project globals for each test and gives the former one
// back afterwards. The conversions depend on both g_ProjectDatum and the system set through
// SetSystem, so a test that changes the datum has to call SetSystem again.
class CalculatorTest : public CoordSysUiTest {
protected:
    void SetUp() override {
        CoordSysUiTest::SetUp();
        m_savedDatum = g_ProjectDatum;
        m_savedType = g_nDatumTransType;
        m_savedFour = g_bFourParam;
        m_savedElev = g_bElevFit;
        // A Beijing-1954 grid at 117 degrees east, with a seven-parameter shift from WGS-84.
        g_ProjectDatum = CDatum();
        g_ProjectDatum.m_dA = 6378245.0;
        g_ProjectDatum.m_dF = 298.3;
        g_ProjectDatum.m_strL0 = "117";
        g_ProjectDatum.m_dE0 = 500000.0;
        g_ProjectDatum.m_dDx = 15.8;
        g_ProjectDatum.m_dDy = -154.4;
        g_ProjectDatum.m_dDz = -82.3;
        g_ProjectDatum.m_dEx = 1.2e-6;
        g_ProjectDatum.m_dEy = -2.5e-6;
        g_ProjectDatum.m_dEz = 0.8e-6;
        g_ProjectDatum.m_dK = 1.5e-6;
        // A kind above 1 goes with rotations and a scale besides the translations. Both
        // adjustments are switched off below, leaving the projection and the datum shift to be
        // tested.
        g_nDatumTransType = 2;
        g_bFourParam = 0;
        g_bElevFit = 0;
        // Comes after the datum is filled, because the parameters are derived from it. SetSystem
        // hands back the system it replaces, which TearDown needs.
        m_savedSystem = SetSystem(g_ProjectDatum.GetSystemParameters());
    }
    void TearDown() override {
        SetSystem(m_savedSystem);
        g_ProjectDatum = m_savedDatum;
        g_nDatumTransType = m_savedType;
        g_bFourParam = m_savedFour;
        g_bElevFit = m_savedElev;
        CoordSysUiTest::TearDown();
    }
    // Types an angle into an angle field and leaves it, so it shows its signs.
    static void TypeAngle(DialogDriver& d, int id, const char* typed, int next) {
        // Setting the text alone leaves it as typed; moving the focus to the next control makes
        // the field rewrite it, so "90" becomes "90°00′00.00000″". The next id can be any other
        // control that takes the focus.
        d.SetText(id, typed);
        d.Focus(next);
    }

    CDatum m_savedDatum;
    int m_savedType = 0, m_savedFour = 0, m_savedElev = 0;
    SYSTEM_PARAMETERS m_savedSystem;
};

// atof yields 0 for a text that starts with no number, so an empty result field fails the
// comparisons with the large expected values.
double Number(const CString& text) { return std::atof(text); }

}  // namespace

TEST_F(CalculatorTest, ForwardPlaneExampleAndEnterKeepsTheDialogOpen) {
    CToolCalDlg dlg;
    // The script is queued before DoModal because DoModal does not return until the dialog closes;
    // the script runs while it is open and has to close it.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(CToolCalDlg::IDC_SYSTEM), 0);
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_LABEL_START_X), "起点 X (米)");
        d.SetText(CToolCalDlg::IDC_START_X, "1000");
        d.SetText(CToolCalDlg::IDC_START_Y, "2000");
        // X runs north and Y east, so azimuth 90 adds the whole distance to Y: 2000 + 100 = 2100,
        // with X unchanged.
        TypeAngle(d, CToolCalDlg::IDC_AZIMUTH, "90", CToolCalDlg::IDC_DISTANCE);
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_AZIMUTH), "90°00′00.00000″");
        d.SetText(CToolCalDlg::IDC_DISTANCE, "100");
        d.Click(CToolCalDlg::IDC_CALCULATE);
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_END_X), "1000.0000");
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_END_Y), "2100.0000");
        // Enter in an edit field would by default act as OK and end the dialog; here it has to
        // stay open.
        d.PressKey(CToolCalDlg::IDC_DISTANCE, VK_RETURN);
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.SelectComboIndex(CToolCalDlg::IDC_SYSTEM, 1);
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_LABEL_END_Y), "终点 L (度)");
        EXPECT_EQ(d.Text(CToolCalDlg::IDC_START_X), "1000");  // the texts stay across a switch
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CalculatorTest, InversePlaneDueNorthIs360AndEqualPointsGiveZero) {
    CToolAngDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // From (0, 0) to (10, 0) is due north, which this calculator shows as 360 and not 0. Zero
        // is the answer for two equal points, where there is no direction.
        d.SetText(CToolAngDlg::IDC_START_X, "0");
        d.SetText(CToolAngDlg::IDC_START_Y, "0");
        d.SetText(CToolAngDlg::IDC_END_X, "10");
        d.SetText(CToolAngDlg::IDC_END_Y, "0");
        d.Click(CToolAngDlg::IDC_CALCULATE);
        EXPECT_EQ(d.Text(CToolAngDlg::IDC_AZIMUTH), "360°00′00.00000″");
        EXPECT_EQ(d.Text(CToolAngDlg::IDC_DISTANCE), "10.0000");
        d.SetText(CToolAngDlg::IDC_END_X, "0");
        d.Click(CToolAngDlg::IDC_CALCULATE);
        EXPECT_EQ(d.Text(CToolAngDlg::IDC_AZIMUTH), "0°00′00.00000″");
        EXPECT_EQ(d.Text(CToolAngDlg::IDC_DISTANCE), "0.0000");
        // The start is still (0, 0), so the end lies to the south-west: 180 + 45 = 225 degrees.
        d.SetText(CToolAngDlg::IDC_END_X, "-3");
        d.SetText(CToolAngDlg::IDC_END_Y, "-3");
        d.Click(CToolAngDlg::IDC_CALCULATE);
        EXPECT_EQ(d.Text(CToolAngDlg::IDC_AZIMUTH), "225°00′00.00000″");
        d.PressKey(CToolAngDlg::IDC_END_Y, VK_RETURN);
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CalculatorTest, GeodeticForwardThenInverseGivesBackAzimuthAndDistance) {
    // Declared outside the scripts because the end point found by the first dialog is the input of
    // the second, after the first has closed.
    CString endB, endL;
    CToolCalDlg forward;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(CToolCalDlg::IDC_SYSTEM, 1);
        // Packed input: "31.1230" is 31°12′30″ and "117.3045" is 117°30′45″.
        TypeAngle(d, CToolCalDlg::IDC_START_X, "31.1230", CToolCalDlg::IDC_START_Y);
        TypeAngle(d, CToolCalDlg::IDC_START_Y, "117.3045", CToolCalDlg::IDC_AZIMUTH);
        TypeAngle(d, CToolCalDlg::IDC_AZIMUTH, "30", CToolCalDlg::IDC_DISTANCE);
        d.SetText(CToolCalDlg::IDC_DISTANCE, "1500");
        d.Click(CToolCalDlg::IDC_CALCULATE);
        endB = d.Text(CToolCalDlg::IDC_END_X);
        endL = d.Text(CToolCalDlg::IDC_END_Y);
        EXPECT_NE(endB.Find("N"), -1);
        EXPECT_NE(endL.Find("E"), -1);
        d.Cancel();
    });
    EXPECT_EQ(forward.DoModal(), IDCANCEL);

    CToolAngDlg inverse;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(CToolAngDlg::IDC_SYSTEM, 1);
        TypeAngle(d, CToolAngDlg::IDC_START_X, "31.1230", CToolAngDlg::IDC_START_Y);
        TypeAngle(d, CToolAngDlg::IDC_START_Y, "117.3045", CToolAngDlg::IDC_END_X);
        // The end point is put in exactly as the first dialog showed it, letters included, so this
        // also checks that shown texts are read back.
        d.Item(CToolAngDlg::IDC_END_X)->SetWindowText(endB);
        d.Item(CToolAngDlg::IDC_END_Y)->SetWindowText(endL);
        d.Click(CToolAngDlg::IDC_CALCULATE);
        EXPECT_NEAR(Number(d.Text(CToolAngDlg::IDC_DISTANCE)), 1500.0, 0.002);
        const double arcSecond = 3.141592653589793 / 648000.0;
        // 30 * 3600 seconds of arc are 30 degrees in radians; the azimuth may differ by a
        // hundredth of a second.
        EXPECT_NEAR(FieldTextToRadians(d.Text(CToolAngDlg::IDC_AZIMUTH)), 30.0 * 3600.0 * arcSecond, 0.01 * arcSecond);
        d.Cancel();
    });
    EXPECT_EQ(inverse.DoModal(), IDCANCEL);
}

TEST_F(CalculatorTest, ProjectionBothWaysReturnsTheGridPoint) {
    // A meridian east of Greenwich with a point north of the equator, and one west of it with a
    // point south of the equator: the shown hemisphere letters are read back.
    const struct {
        const char* meridian;
        const char* north;
        const char* latitudeLetter;
        const char* longitudeLetter;
    } projects[] = {{"117", "3445678.1234", "N", "E"}, {"-87:00:00.00000", "-3445678.1234", "S", "W"}};
    for (const auto& p : projects) {
        g_ProjectDatum.m_strL0 = p.meridian;
        // The meridian was changed after SetUp, so the system has to be derived again. The
        // returned one is dropped here, since SetUp already keeps the system to restore.
        SetSystem(g_ProjectDatum.GetSystemParameters());
        CToolPrjDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            EXPECT_EQ(d.Text(CToolPrjDlg::IDC_LABEL_TO_1), "向北 (D)");
            d.SetText(CToolPrjDlg::IDC_FROM_1, p.north);
            // With the false easting of 500000 the point lies about 12.3 km east of the meridian,
            // too near to it to change the hemisphere letter of the longitude.
            d.SetText(CToolPrjDlg::IDC_FROM_2, "512345.6789");
            d.Click(CToolPrjDlg::IDC_CALCULATE);
            const CString b = d.Text(CToolPrjDlg::IDC_TO_1), l = d.Text(CToolPrjDlg::IDC_TO_2);
            EXPECT_NE(b.Find(p.latitudeLetter), -1) << b;
            EXPECT_NE(l.Find(p.longitudeLetter), -1) << l;
            // In the other direction the angles become the input, so the labels of the two sides
            // change places and the shown texts can be fed straight back.
            d.SelectComboIndex(CToolPrjDlg::IDC_DIRECTION, 1);
            EXPECT_EQ(d.Text(CToolPrjDlg::IDC_LABEL_FROM_1), "向北 (D)");
            d.Item(CToolPrjDlg::IDC_FROM_1)->SetWindowText(b);
            d.Item(CToolPrjDlg::IDC_FROM_2)->SetWindowText(l);
            d.Click(CToolPrjDlg::IDC_CALCULATE);
            // Up to the second-order error of the inverted datum shift.
            EXPECT_NEAR(Number(d.Text(CToolPrjDlg::IDC_TO_1)), Number(p.north), 0.005) << p.meridian;
            EXPECT_NEAR(Number(d.Text(CToolPrjDlg::IDC_TO_2)), 512345.6789, 0.005) << p.meridian;
            d.PressKey(CToolPrjDlg::IDC_FROM_1, VK_RETURN);
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(CalculatorTest, GridToWgs84AndBackReproducesTheGridUpToTheInvertedShift) {
    CToolCoorDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(CToolCoorDlg::IDC_GRID_X, "3445678.1234");
        d.SetText(CToolCoorDlg::IDC_GRID_Y, "512345.6789");
        d.SetText(CToolCoorDlg::IDC_GRID_H, "35.5");
        d.Click(CToolCoorDlg::IDC_FROM_GRID);
        EXPECT_NE(d.Text(CToolCoorDlg::IDC_WGS_B).Find("N"), -1);
        EXPECT_NE(d.Text(CToolCoorDlg::IDC_LOCAL_L).Find("E"), -1);
        // The grid fields are emptied first, so the values read below must come from the
        // calculation and not from the typed input.
        d.SetText(CToolCoorDlg::IDC_GRID_X, "");
        d.SetText(CToolCoorDlg::IDC_GRID_Y, "");
        d.Click(CToolCoorDlg::IDC_FROM_WGS);
        EXPECT_NEAR(Number(d.Text(CToolCoorDlg::IDC_GRID_X)), 3445678.1234, 0.005);
        EXPECT_NEAR(Number(d.Text(CToolCoorDlg::IDC_GRID_Y)), 512345.6789, 0.005);
        EXPECT_NEAR(Number(d.Text(CToolCoorDlg::IDC_GRID_H)), 35.5, 0.01);
        // The local group now holds signed texts without a hemisphere letter.
        EXPECT_EQ(d.Text(CToolCoorDlg::IDC_LOCAL_B).Find("N"), -1);
        d.Click(CToolCoorDlg::IDC_FROM_LOCAL);
        EXPECT_NEAR(Number(d.Text(CToolCoorDlg::IDC_GRID_X)), 3445678.1234, 0.005);
        d.PressKey(CToolCoorDlg::IDC_GRID_X, VK_RETURN);  // Enter closes this one
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
