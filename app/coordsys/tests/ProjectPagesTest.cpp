// The six pages of the New project and Modify project sheet, driven through a real sheet: what
// the document reads back after OK, the overview's refusals, the ellipsoid list and the
// projection presets.
#include "AppUtilities.h"
#include "CoorMgrFirstPage.h"
#include "CoordSysUiTest.h"
#include "EllipseList.h"
#include "MainGeodesy.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskFramePage.h"
#include "TaskLocalPage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"

#include <cmath>
#include <cstdlib>

namespace {

using platform::test::DialogDriver;

// Converts arc-seconds to radians in the expected values: half a turn is 180 * 3600 = 648000
// arc-seconds, so 1.5 arc-seconds is 1.5 * kPi / 648000.
constexpr double kPi = 3.141592653589793;

// Ids are padded to three characters, "a" has three decimals, "1/f" nine, and lines end in CRLF.
// This is the exact layout the ellipsoid page writes back, so tests can compare the file byte for
// byte. Entry 1 is refused deletion as built-in, while 201 counts as the user's own.
const char* const kEllipses =
    "  0,WGS-84,6378137.000,298.257223563\r\n"
    "  1,BeiJing 1954,6378245.000,298.300000000\r\n"
    "201,Harbour,6378140.000,298.257000000\r\n";

// The pages in the order of the document's sheet.
struct ProjectSheet {
    // The pages are declared before the sheet because members are destroyed in reverse order. The
    // sheet, which is given pointers to the pages, therefore goes first.
    CTaskNewPage overview;
    CTaskFramePage frame;
    CTaskProjPage proj;
    CTaskConvPage conv;
    CTaskLocalPage local;
    CTaskElevPage elev;
    CPropertySheet sheet{"新建工程"};
    ProjectSheet() {
        // The order added is the order in the sheet. The overview comes first and is the page on
        // show at opening, so scripts drive it without calling SetActivePage.
        for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&overview, &frame, &proj, &conv, &local, &elev})
            sheet.AddPage(page);
    }
};

// The radians New project takes from a rotation text of the pages.
double Radians(const CString& text) {
    // Mode 0 turns the page's angle text into the colon form, such as "117:30:00.00000", which DMS
    // parses before giving radians. The sign survives: a typed "-0.000150" comes out negative.
    DMS dms;
    dms.iGet(ConvertAngleText(text, 0));
    return dms.dRadian();
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ProjectPagesTest : public CoordSysUiTest {};

}  // namespace

// Every field is zero-padded, so January gives "01" and 7 seconds "07", and the name has 14
// digits. No dialog is needed, hence the plain TEST.
TEST(TaskNewPage, TheDefaultNameIsTheTimeToTheSecond) {
    EXPECT_EQ(CTaskNewPage::ProjectNameOfTime(CTime(2024, 1, 15, 9, 30, 7)), "20240115093007");
}

TEST_F(ProjectPagesTest, OkGivesTheValuesNewProjectReadsFromEveryPage) {
    testing_support::WriteBytes(File("ellipse.dat"), kEllipses);
    ProjectSheet s;
    // DoModal does not return until the sheet closes, so the script is queued beforehand and runs
    // while the sheet is open. The page members are checked afterwards, once OK has filled them.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(CTaskNewPage::IDC_SAVE_PATH), CString(m_dir.dir().c_str()) + "Project/");
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Harbour 2024");
        d.SetText(CTaskNewPage::IDC_OPERATOR, "Li");

        s.sheet.SetActivePage(&s.frame);
        EXPECT_EQ(d.ListItems(CTaskFramePage::IDC_ELLIPSE_LIST), (std::vector<CString>{"WGS-84", "BeiJing 1954", "Harbour"}));
        // Selecting an entry fills the fields from the list file, with its three and nine
        // decimals.
        d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 0);
        EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_A), "6378137.000");
        EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_F), "298.257223563");

        s.sheet.SetActivePage(&s.proj);
        EXPECT_EQ(d.ListItems(CTaskProjPage::IDC_PROJ_LIST),
                  (std::vector<CString>{"高斯-克吕格投影", "横轴墨卡托投影", "通用墨卡托投影(UTM)"}));
        // The list position doubles as the projection kind: index 2 comes back below as
        // m_nProjType 2. Selecting it also loads that kind's preset scale.
        d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 2);
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_SCALE), "0.999600");
        d.Focus(CTaskProjPage::IDC_PROJ_L0);
        // The digits after the point are minutes and seconds, not a decimal fraction: "117.3"
        // means 117 degrees 30 minutes, where 117.3 decimal degrees would be 117 degrees 18
        // minutes.
        d.Type(CTaskProjPage::IDC_PROJ_L0, "117.3");
        d.Focus(CTaskProjPage::IDC_PROJ_N0);  // the angle entry shows its signs once left
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_L0), "117°30′00.00000″");
        d.SetText(CTaskProjPage::IDC_PROJ_E0, "500000");
        d.SetText(CTaskProjPage::IDC_PROJ_HEIGHT, "25");

        s.sheet.SetActivePage(&s.conv);
        // Type 2 is needed here because the rotation and scale fields filled in below are hidden
        // for type 1.
        d.SelectComboIndex(CTaskConvPage::IDC_CONV_TYPE, 2);
        d.SetText(CTaskConvPage::IDC_CONV_DX, "-15.5");
        d.Focus(CTaskConvPage::IDC_CONV_EY);
        // After the point come two digits of minutes (00), two of seconds (01) and then the
        // fraction of a second (50).
        d.Type(CTaskConvPage::IDC_CONV_EY, "-0.000150");  // -1.5 arc-seconds
        d.Focus(CTaskConvPage::IDC_CONV_K);
        d.SetText(CTaskConvPage::IDC_CONV_K, "2.5");

        s.sheet.SetActivePage(&s.local);
        d.Click(CTaskLocalPage::IDC_LOCAL_ON);
        d.SetText(CTaskLocalPage::IDC_LOCAL_ORGX, "3000000");
        d.SetText(CTaskLocalPage::IDC_LOCAL_TRANSY, "-1.25");
        d.Focus(CTaskLocalPage::IDC_LOCAL_ROTATION);
        // The trailing zero may be left out: 00 minutes, 01 seconds and a fraction of 5 is still
        // 1.5 arc-seconds.
        d.Type(CTaskLocalPage::IDC_LOCAL_ROTATION, "0.00015");
        // Moving the focus away ends the angle entry, as on the projection page.
        d.Focus(CTaskLocalPage::IDC_LOCAL_SCALE);

        s.sheet.SetActivePage(&s.elev);
        d.Click(CTaskElevPage::IDC_ELEV_ON);
        d.SetText(CTaskElevPage::IDC_ELEV_A1, "12");
        d.SetText(CTaskElevPage::IDC_ELEV_A0, "0.5");
        d.Ok();
    });
    // ASSERT stops the test here, since the checks below mean nothing unless the sheet closed with
    // OK.
    ASSERT_EQ(s.sheet.DoModal(), IDOK);

    EXPECT_EQ(s.overview.m_strProjectName, "Harbour 2024");
    EXPECT_EQ(s.overview.m_strOperator, "Li");
    EXPECT_EQ(s.frame.m_strEllipseName, "WGS-84");
    // The members hold text. Comparing through atof keeps the check independent of how many
    // decimals the text carries.
    EXPECT_DOUBLE_EQ(std::atof(s.frame.m_strA), 6378137.0);
    EXPECT_DOUBLE_EQ(std::atof(s.frame.m_strF), 298.257223563);
    EXPECT_EQ(s.proj.m_nProjType, 2);
    EXPECT_EQ(ConvertAngleText(s.proj.m_strL0, 0), "117:30:00.00000");
    // The script never touches this angle, so it has to read as zero rather than as unparsable
    // text.
    EXPECT_EQ(ConvertAngleText(s.proj.m_strB0, 0), "00:00:00.00000");
    EXPECT_DOUBLE_EQ(std::atof(s.proj.m_strScale), 0.9996);
    EXPECT_DOUBLE_EQ(std::atof(s.proj.m_strHeight), 25.0);
    EXPECT_EQ(s.conv.m_nTransType, 2);
    EXPECT_DOUBLE_EQ(std::atof(s.conv.m_strDx), -15.5);
    // 1.5 arc-seconds is about 7.3e-6 radians. Losing the half second would shift the result by
    // about 2.4e-6, far beyond the tolerance of 1e-15.
    EXPECT_NEAR(Radians(s.conv.m_strEy), -1.5 * kPi / 648000.0, 1e-15);
    // The scale is typed in parts per million, so 2.5 stands for 2.5e-6. The elevation coefficient
    // A1 below is scaled the same way.
    EXPECT_DOUBLE_EQ(std::atof(s.conv.m_strK) * 1e-6, 2.5e-6);
    EXPECT_EQ(s.local.m_bHorAdj, 1);
    EXPECT_DOUBLE_EQ(std::atof(s.local.m_strOrgX), 3000000.0);
    EXPECT_DOUBLE_EQ(std::atof(s.local.m_strTransY), -1.25);
    EXPECT_NEAR(Radians(s.local.m_strRotation), 1.5 * kPi / 648000.0, 1e-15);  // seconds kept
    EXPECT_EQ(s.elev.m_bVerAdj, 1);
    EXPECT_DOUBLE_EQ(std::atof(s.elev.m_strA1) * 1e-6, 12e-6);
    EXPECT_DOUBLE_EQ(std::atof(s.elev.m_strA0), 0.5);
    // The ellipsoid page was shown, so its list was written back.
    EXPECT_EQ(testing_support::ReadBytes(File("ellipse.dat")), kEllipses);
}

// Runs the other way from the OK test: members set before DoModal must appear in the controls.
TEST_F(ProjectPagesTest, ModifyProjectValuesShowOnThePages) {
    ProjectSheet s;
    s.overview.m_strProjectName = "Old";
    s.frame.m_strEllipseName = "Local";
    s.proj.m_nProjType = 1;
    // Mode 1 goes from the colon form to the form with degree signs. Whole seconds gain no
    // decimals, so the page shows 114°00′00″.
    s.proj.m_strL0 = ConvertAngleText("114:00:00", 1);
    s.proj.m_strScale = "1.00000000";
    s.conv.m_nTransType = 1;
    s.local.m_bHorAdj = 1;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(CTaskNewPage::IDC_PROJECT_NAME), "Old");
        s.sheet.SetActivePage(&s.proj);
        EXPECT_EQ(d.ListIndex(CTaskProjPage::IDC_PROJ_LIST), 1);
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_L0), "114°00′00″");
        // The owner's values became the preset of their kind.
        d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 0);
        // Leaving kind 1 and coming back makes the scale come from the stored preset instead of
        // the first fill. The eight decimals identify the owner's text, as the built-in presets
        // checked in this file for kinds 0 and 2 have six.
        d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 1);
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_SCALE), "1.00000000");
        s.sheet.SetActivePage(&s.conv);
        EXPECT_EQ(d.ComboIndex(CTaskConvPage::IDC_CONV_TYPE), 1);
        // Type 1 shows the shifts but neither rotations nor scale; type 0, selected below, hides
        // the shifts as well.
        EXPECT_TRUE(d.IsVisible(CTaskConvPage::IDC_CONV_DZ));
        EXPECT_FALSE(d.IsVisible(CTaskConvPage::IDC_CONV_EX));
        EXPECT_FALSE(d.IsVisible(CTaskConvPage::IDC_CONV_K));
        d.SelectComboIndex(CTaskConvPage::IDC_CONV_TYPE, 0);
        EXPECT_FALSE(d.IsVisible(CTaskConvPage::IDC_CONV_DX));
        s.sheet.SetActivePage(&s.local);
        EXPECT_TRUE(d.IsChecked(CTaskLocalPage::IDC_LOCAL_ON));
        EXPECT_TRUE(d.IsVisible(CTaskLocalPage::IDC_LOCAL_ROTATION));
        d.Click(CTaskLocalPage::IDC_LOCAL_ON);
        EXPECT_FALSE(d.IsVisible(CTaskLocalPage::IDC_LOCAL_ROTATION));
        s.sheet.SetActivePage(&s.elev);
        EXPECT_FALSE(d.IsVisible(CTaskElevPage::IDC_ELEV_X0));
        d.Cancel();
    });
    EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
    // Cancel does not restore the members: the box was unticked in the script, and the 1 set above
    // is now 0. A caller has to check for IDOK before taking values from the pages.
    EXPECT_EQ(s.local.m_bHorAdj, 0);
}

TEST_F(ProjectPagesTest, TheOverviewRefusesAnEmptyNameOrFolder) {
    ProjectSheet s;
    // One answer for each refusal expected below; both must be queued before the script causes the
    // boxes.
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "");
        d.Ok();
        // A refused OK keeps the sheet open, so the script can correct the field and try again.
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "P");
        d.SetText(CTaskNewPage::IDC_SAVE_PATH, "");
        d.Ok();
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.SetText(CTaskNewPage::IDC_SAVE_PATH, "/tmp/");
        d.Ok();
    });
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    // Exactly two messages also shows that the third OK passed without a complaint.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"工程名称不能为空！", "工程目录不能为空！"}));
    EXPECT_EQ(platform::test::MessageBoxes()[0].caption, "Altmere");
}

TEST_F(ProjectPagesTest, BrowsingSetsTheFolderWithItsSeparatorAndTheTimePickerFollowsSelect) {
    ProjectSheet s;
    platform::test::QueueFolderAnswer("/data/surveys");
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // The time picker stays disabled until its box is ticked.
        EXPECT_FALSE(d.IsEnabled(CTaskNewPage::IDC_TIME));
        d.Click(CTaskNewPage::IDC_SELECT_TIME);
        EXPECT_TRUE(d.IsEnabled(CTaskNewPage::IDC_TIME));
        d.Click(CTaskNewPage::IDC_BROWSE);
        EXPECT_EQ(d.Text(CTaskNewPage::IDC_SAVE_PATH), "/data/surveys/");
        d.Ok();
    });
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    // The edit box shows "/data/surveys/", but this member has no trailing separator, so code that
    // appends a file name to it must add one.
    EXPECT_EQ(s.overview.m_strFolder, "/data/surveys");
    EXPECT_EQ(s.overview.m_bSelectTime, 1);
}

TEST_F(ProjectPagesTest, ProjectionPresetsRememberEditsPerKind) {
    ProjectSheet s;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        s.sheet.SetActivePage(&s.proj);
        d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 2);
        d.SetText(CTaskProjPage::IDC_PROJ_SCALE, "0.9999");
        d.SetText(CTaskProjPage::IDC_PROJ_E0, "250000");
        // Switching kinds has to store the edits of kind 2 before the fields are refilled for kind
        // 0. In the other order 0.9999 and 250000 would be overwritten and lost.
        d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 0);
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_SCALE), "1.000000");
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_E0), "500000.0000");
        d.SelectListIndex(CTaskProjPage::IDC_PROJ_LIST, 2);
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_SCALE), "0.9999");
        EXPECT_EQ(d.Text(CTaskProjPage::IDC_PROJ_E0), "250000");
        d.Cancel();
    });
    EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
}

TEST_F(ProjectPagesTest, EllipsoidListAddsUserIdsAndKeepsBuiltInOnes) {
    testing_support::WriteBytes(File("ellipse.dat"), kEllipses);
    ProjectSheet s;
    // Answers are used in the order queued, so this order must match the order of the two
    // deletions in the script.
    platform::test::QueueMessageBoxAnswer(IDOK);   // the built-in refusal
    platform::test::QueueMessageBoxAnswer(IDYES);  // deleting the user's entry
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        s.sheet.SetActivePage(&s.frame);
        d.SetText(CTaskFramePage::IDC_ELLIPSE_NAME, "Dock");
        // The typed precision is not kept in the file: "6378000.5" is written as 6378000.500 and
        // "299" as 299.000000000.
        d.SetText(CTaskFramePage::IDC_ELLIPSE_A, "6378000.5");
        d.SetText(CTaskFramePage::IDC_ELLIPSE_F, "299");
        d.Click(CTaskFramePage::IDC_ELLIPSE_ADD);
        EXPECT_EQ(d.ListItems(CTaskFramePage::IDC_ELLIPSE_LIST).size(), 4u);
        d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 1);
        d.Click(CTaskFramePage::IDC_ELLIPSE_DELETE);
        // The refused deletion removed nothing, so index 2 is still Harbour.
        d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 2);
        d.Click(CTaskFramePage::IDC_ELLIPSE_DELETE);
        EXPECT_EQ(d.ListItems(CTaskFramePage::IDC_ELLIPSE_LIST),
                  (std::vector<CString>{"WGS-84", "BeiJing 1954", "Dock"}));
        d.Ok();
    });
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Can't delete default ellipse [BeiJing 1954]!\n",
                                                    "Are you sure to delete the ellipse [Harbour]?\n"}));
    // Dock gets 202, one above Harbour's 201, which was still listed when Dock was added. Deleting
    // Harbour afterwards does not renumber it.
    EXPECT_EQ(testing_support::ReadBytes(File("ellipse.dat")),
              "  0,WGS-84,6378137.000,298.257223563\r\n"
              "  1,BeiJing 1954,6378245.000,298.300000000\r\n"
              "202,Dock,6378000.500,299.000000000\r\n");
}

// The highlight is found by the name in m_strEllipseName; a name not in the list, or an empty one,
// gives index -1, meaning no selection.
TEST_F(ProjectPagesTest, TheEllipsoidListHighlightsTheCurrentEllipsoid) {
    testing_support::WriteBytes(File("ellipse.dat"), kEllipses);
    const struct {
        const char* current;
        int highlighted;
    } cases[] = {{"BeiJing 1954", 1}, {"Harbour", 2}, {"WGS-84", 0}, {"Not listed", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // A new sheet for each case keeps a selection from carrying over into the next.
        ProjectSheet s;
        s.frame.m_strEllipseName = c.current;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            s.sheet.SetActivePage(&s.frame);
            EXPECT_EQ(d.ListIndex(CTaskFramePage::IDC_ELLIPSE_LIST), c.highlighted);
            d.Cancel();
        });
        EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
    }

    // An added ellipsoid becomes the current one; deleting the current one leaves none lit.
    ProjectSheet s;
    platform::test::QueueMessageBoxAnswer(IDYES);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        s.sheet.SetActivePage(&s.frame);
        // Just the name is typed; "a" and "1/f" stay as the page opened with them.
        d.SetText(CTaskFramePage::IDC_ELLIPSE_NAME, "Dock");
        d.Click(CTaskFramePage::IDC_ELLIPSE_ADD);
        // The file's three entries take indices 0 to 2, so the added one lands at 3. It is already
        // selected, which is why Delete can follow without picking it.
        EXPECT_EQ(d.ListIndex(CTaskFramePage::IDC_ELLIPSE_LIST), 3);
        d.Click(CTaskFramePage::IDC_ELLIPSE_DELETE);
        EXPECT_EQ(d.ListItems(CTaskFramePage::IDC_ELLIPSE_LIST).size(), 3u);
        EXPECT_EQ(d.ListIndex(CTaskFramePage::IDC_ELLIPSE_LIST), -1);
        d.Cancel();
    });
    EXPECT_EQ(s.sheet.DoModal(), IDCANCEL);
}

// The sheet opens on the overview, and the script presses OK without ever activating the ellipsoid
// page.
TEST_F(ProjectPagesTest, OkWithoutTheEllipsoidPageLeavesTheListFileAlone) {
    // The text deliberately differs from the written layout: "a" has no decimals and the line ends
    // in a bare LF. A rewrite, even with the same values, would change the bytes and fail the
    // comparison.
    testing_support::WriteBytes(File("ellipse.dat"), "  0,WGS-84,6378137,298.257223563\n");
    ProjectSheet s;
    platform::test::QueueDialogScript([&](DialogDriver& d) { d.Ok(); });
    EXPECT_EQ(s.sheet.DoModal(), IDOK);
    EXPECT_EQ(testing_support::ReadBytes(File("ellipse.dat")), "  0,WGS-84,6378137,298.257223563\n");
}

// Picking an ellipsoid from the list replaces the fields, whatever they held: a bad "a" or "1/f"
// typed before is no reason to complain, and the other fields keep what was typed into them.
TEST_F(ProjectPagesTest, PickingAListedEllipsoidRepairsABadValueWithoutAComplaint) {
    testing_support::WriteBytes(File("ellipse.dat"), kEllipses);
    // Four kinds of bad "a": not a number, too large for a double, empty, and a number that parses
    // but is about a tenth of the listed values.
    for (const char* bad : {"abc", "1e400", "", "637824.5"}) {
        SCOPED_TRACE(bad);
        // The message list is compared with an empty one below, so each round starts from a reset
        // test platform.
        platform::test::Reset();
        ProjectSheet s;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            s.sheet.SetActivePage(&s.frame);
            d.SetText(CTaskFramePage::IDC_ELLIPSE_A, bad);
            d.SetText(CTaskFramePage::IDC_ELLIPSE_F, "x");
            // The fields still hold bad text when the selection changes. The handler must not
            // validate them first, or a message box would appear before they are replaced.
            d.SelectListIndex(CTaskFramePage::IDC_ELLIPSE_LIST, 2);
            EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_NAME), "Harbour");
            EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_A), "6378140.000");
            EXPECT_EQ(d.Text(CTaskFramePage::IDC_ELLIPSE_F), "298.257000000");
            d.Ok();
        });
        EXPECT_EQ(s.sheet.DoModal(), IDOK);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(s.frame.m_strEllipseName, "Harbour");
        EXPECT_DOUBLE_EQ(std::atof(s.frame.m_strA), 6378140.0);

        // The parameter wizard's first page: the typed parameter name stays.
        platform::test::Reset();
        // Declared before its sheet for the same lifetime reason as in ProjectSheet.
        CCoorMgrFirstPage first;
        first.m_strParamName = "P";
        CPropertySheet sheet("坐标参数向导");
        sheet.AddPage(&first);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // The page's controls are driven through the active page's own driver, made inside the
            // script because the page is on show by then. The outer driver still presses OK on the
            // sheet.
            DialogDriver page(sheet.GetActivePage());
            page.SetText(CCoorMgrFirstPage::IDC_PARAM_NAME, "Harbour grid");
            page.SetText(CCoorMgrFirstPage::IDC_ELLIPSE_A, bad);
            page.SelectListIndex(CCoorMgrFirstPage::IDC_ELLIPSE_LIST, 0);
            // The member still held "P" when the sheet opened. If picking an ellipsoid refilled
            // all the controls from the members, the typed name would be replaced by it.
            EXPECT_EQ(page.Text(CCoorMgrFirstPage::IDC_PARAM_NAME), "Harbour grid");
            EXPECT_EQ(std::atof(page.Text(CCoorMgrFirstPage::IDC_ELLIPSE_A)), 6378137.0);
            d.Ok();
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(first.m_strParamName, "Harbour grid");
        EXPECT_EQ(first.m_strEllipseName, "WGS-84");
        // This page stores "a" and "1/f" as doubles, unlike the text members of the project's
        // ellipsoid page, so no atof is needed.
        EXPECT_DOUBLE_EQ(first.m_dA, 6378137.0);
        EXPECT_DOUBLE_EQ(first.m_dF, 298.257223563);
    }
}
