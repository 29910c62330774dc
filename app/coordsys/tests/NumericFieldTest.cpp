// The numeric and angle fields of the project pages, the parameter wizard's first page, the
// calculators and the coordinate library's dialogs refuse what the program cannot use, typed
// through the fields; a project name must be a file name.
#include "CLibCalDlg.h"
#include "CLibSingleDlg.h"
#include "CoorDrawDlg.h"
#include "CoorMgrFirstPage.h"
#include "CoordSysUiTest.h"
#include "DialogCheckIds.h"
#include "FieldRefusals.h"
#include "FieldSweep.h"
#include "ReviseResetDlg.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskFramePage.h"
#include "TaskLocalPage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "ToolAngDlg.h"
#include "ToolCalDlg.h"
#include "ToolCoorDlg.h"
#include "ToolPrjDlg.h"

namespace {

using platform::test::DialogDriver;
using testing_support::ExpectRefusals;
using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

constexpr const char* kNumber = "请输入一个数。";
constexpr const char* kLatitude = "请输入一个介于 -90 和 90 之间的数。";
constexpr const char* kLongitude = "请输入一个介于 -180 和 180 之间的数。";
constexpr const char* kTurn = "请输入一个介于 -360 和 360 之间的数。";

class NumericFieldTest : public CoordSysUiTest {
protected:
    static INT_PTR RunPage(CPropertyPage& page) {
        CPropertySheet sheet("新建工程");
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
    // The projection page as Modify project shows a project: its angles in the sign form.
    static INT_PTR RunProjection(CTaskProjPage* taken = nullptr) {
        CTaskProjPage page;
        page.m_strB0 = "37°00′00.00000″";
        page.m_strL0 = "-117°00′00.00000″";
        const INT_PTR result = RunPage(page);
        if (taken) {
            taken->m_strB0 = page.m_strB0;
            taken->m_strL0 = page.m_strL0;
        }
        return result;
    }
};

TEST_F(NumericFieldTest, ProjectPagesRefuseWhatIsNoNumberOrNoEarthEllipsoid) {
    ExpectRefusals("frame", [] {
        CTaskFramePage page;
        return RunPage(page);
    }, {{CTaskFramePage::IDC_ELLIPSE_A, "637824.5", "请输入一个介于 6000000 和 7000000 之间的数。"},
        {CTaskFramePage::IDC_ELLIPSE_F, "29.83", "请输入一个介于 250 和 350 之间的数。"},
        {CTaskFramePage::IDC_ELLIPSE_F, "1/298.3", kNumber}});
    ExpectRefusals("projection", [] {
        CTaskProjPage page;
        return RunPage(page);
    }, {{CTaskProjPage::IDC_PROJ_SCALE, "0", "请输入一个介于 0.5 和 1.5 之间的数。"},
        {CTaskProjPage::IDC_PROJ_N0, "5e", kNumber}});
    ExpectRefusals("conversion", [] {
        CTaskConvPage page;
        page.m_nTransType = 2;  // all seven parameters shown
        return RunPage(page);
    }, {{CTaskConvPage::IDC_CONV_DX, "-15.5m", kNumber}, {CTaskConvPage::IDC_CONV_K, "", kNumber}});
    ExpectRefusals("local", [] {
        CTaskLocalPage page;
        page.m_bHorAdj = 1;
        return RunPage(page);
    }, {{CTaskLocalPage::IDC_LOCAL_ORGX, "x0", kNumber}});
    ExpectRefusals("elevation", [] {
        CTaskElevPage page;
        page.m_bVerAdj = 1;
        return RunPage(page);
    }, {{CTaskElevPage::IDC_ELEV_A1, "1e-6/m", kNumber}});
    ExpectRefusals("wizard", [] {
        CCoorMgrFirstPage page;
        page.m_strParamName = "P";
        return RunPage(page);
    }, {{CCoorMgrFirstPage::IDC_ELLIPSE_A, "0", "请输入一个介于 6000000 和 7000000 之间的数。"}});
}

TEST_F(NumericFieldTest, AProjectNameMustBeAFileName) {
    CString message;
    message.LoadString(IDS_NAME_HAS_BAD_CHARS);
    ASSERT_NE(message.Find("/"), -1);
    for (const char* name : {"a/b", "a\\b", "c:x", "what?", ".."}) {
        ExpectRefusals(name, [] {
            CTaskNewPage page;
            return RunPage(page);
        }, {{CTaskNewPage::IDC_PROJECT_NAME, name, message}});
    }
    // A name with blanks, dots and Chinese is a file name.
    platform::test::Reset();
    CTaskNewPage page;
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        platform::test::DialogDriver p(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        p.SetText(CTaskNewPage::IDC_PROJECT_NAME, "港池 2024.v2");
        d.Ok();
    });
    EXPECT_EQ(RunPage(page), IDOK);
    EXPECT_EQ(page.m_strProjectName, "港池 2024.v2");
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(NumericFieldTest, LibraryDialogsRefuseRowsThatAreNone) {
    ExpectRefusals("calculate", [] {
        CCLibCalDlg dlg;
        dlg.m_nStartRow = 1;
        dlg.m_nResultRow = 2;
        return dlg.DoModal();
    }, {{CCLibCalDlg::IDC_RESULT_ROW, "0", "请输入一个介于 1 和 32767 之间的整数。"},
        {CCLibCalDlg::IDC_DISTANCE, "10 m", kNumber}});
    ExpectRefusals("single point", [] {
        CCLibSingleDlg dlg;
        dlg.m_nOperation = CCLibSingleDlg::Edit;
        dlg.m_strX = "1";
        dlg.m_strY = "2";
        return dlg.DoModal();
    }, {{CCLibSingleDlg::IDC_POINT_X, "north", kNumber}});
    ExpectRefusals("copy point", [] {
        CCLibSingleDlg dlg;
        dlg.m_nOperation = CCLibSingleDlg::Copy;
        return dlg.DoModal();
    }, {{CCLibSingleDlg::IDC_VALUE_1, "", "请输入一个整数。"}});
    ExpectRefusals("draw", [] {
        CCoorDrawDlg dlg;
        return dlg.DoModal();
    }, {{CCoorDrawDlg::IDC_START, "0", "请输入一个介于 1 和 2147483647 之间的整数。"}});
}

TEST_F(NumericFieldTest, CalculatorsRefuseAStartThatIsNoNumberAndLeaveTheResultsAlone) {
    struct Case {
        int field;
        int button;
    };
    for (const Case c : {Case{CToolCoorDlg::IDC_GRID_X, CToolCoorDlg::IDC_FROM_GRID},
                         Case{CToolCoorDlg::IDC_WGS_H, CToolCoorDlg::IDC_FROM_WGS}}) {
        platform::test::Reset();
        CToolCoorDlg dlg;
        CString resultBefore, resultAfter;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            resultBefore = d.Text(CToolCoorDlg::IDC_LOCAL_H);
            d.SetText(c.field, "12.5.0");
            d.Click(c.button);
            resultAfter = d.Text(CToolCoorDlg::IDC_LOCAL_H);
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.field));
            d.Cancel();
        });
        dlg.DoModal();
        EXPECT_EQ(Messages(), std::vector<std::string>{kNumber});
        EXPECT_EQ(resultAfter, resultBefore);
    }
    platform::test::Reset();
    CToolAngDlg ang;
    platform::test::QueueDialogScript([](DialogDriver& d) {
        d.SetText(CToolAngDlg::IDC_END_X, "x");
        d.Click(CToolAngDlg::IDC_CALCULATE);
        d.Cancel();
    });
    ang.DoModal();
    EXPECT_EQ(Messages(), std::vector<std::string>{kNumber});
}

// ------------------------------------------------------------------ angle fields
// The angle fields that change every position refuse, typed through the fields, what no datum or
// projection can use (an emptied field, a latitude beyond 90 degrees, a longitude beyond 180, a
// rotation beyond a turn) with the class library's message, and take every legitimate value of
// the four quarters of the globe in every written form.
TEST_F(NumericFieldTest, ProjectionOriginAndMeridianRefuseWhatNoProjectionCanUse) {
    // "90.0001" is 90 degrees and one second, typed as degrees.minutes-seconds.
    ExpectRefusals("projection", [] { return RunProjection(); },
                   {{CTaskProjPage::IDC_PROJ_B0, "", kNumber},
                    {CTaskProjPage::IDC_PROJ_B0, "95", kLatitude},
                    {CTaskProjPage::IDC_PROJ_B0, "90.0001", kLatitude},
                    {CTaskProjPage::IDC_PROJ_B0, "-90.0001", kLatitude},
                    {CTaskProjPage::IDC_PROJ_B0, "90:00:01", kLatitude},
                    {CTaskProjPage::IDC_PROJ_L0, "", kNumber},
                    {CTaskProjPage::IDC_PROJ_L0, "400", kLongitude},
                    {CTaskProjPage::IDC_PROJ_L0, "180.0001", kLongitude},
                    {CTaskProjPage::IDC_PROJ_L0, "-180.0001", kLongitude},
                    // A hemisphere letter ends an angle: digits after it make no written form.
                    {CTaskProjPage::IDC_PROJ_L0, "1e400", kNumber},
                    {CTaskProjPage::IDC_PROJ_L0, "117e30", kNumber},
                    {CTaskProjPage::IDC_PROJ_B0, "37s30", kNumber},
                    {CTaskProjPage::IDC_PROJ_B0, "3n.5", kNumber}});
    // Text is not typed at all: the field keeps its angle.
    platform::test::Reset();
    platform::test::QueueDialogScript([](DialogDriver& d) {
        DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        page.SetText(CTaskProjPage::IDC_PROJ_L0, "abc");
        EXPECT_EQ(page.Text(CTaskProjPage::IDC_PROJ_L0), "-117°00′00.00000″");
        d.Ok();
    });
    CTaskProjPage taken;
    EXPECT_EQ(RunProjection(&taken), IDOK);
    EXPECT_EQ(taken.m_strL0, "-117°00′00.00000″");
}

TEST_F(NumericFieldTest, ProjectionTakesEveryQuarterOfTheGlobeInEveryForm) {
    struct Case {
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {CTaskProjPage::IDC_PROJ_B0, "-37", "-37°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_B0, "37:30s", "-37°30′00.00000″"},
        {CTaskProjPage::IDC_PROJ_B0, "90", "90°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_B0, "-90", "-90°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_B0, "0", "0°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_L0, "-177.3015", "-177°30′15.00000″"},
        {CTaskProjPage::IDC_PROJ_L0, "177w", "-177°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_L0, "180", "180°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_L0, "-180", "-180°00′00.00000″"},
        {CTaskProjPage::IDC_PROJ_L0, "179:59:59.9", "179°59′59.90000″"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::test::Reset();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
            page.SetText(c.field, c.typed);
            d.Ok();
        });
        CTaskProjPage taken;
        EXPECT_EQ(RunProjection(&taken), IDOK);
        EXPECT_TRUE(platform::test::MessageBoxes().empty());
        EXPECT_EQ(c.field == CTaskProjPage::IDC_PROJ_B0 ? taken.m_strB0 : taken.m_strL0, c.shown);
    }
    // A field the user only passed through keeps what it showed.
    platform::test::Reset();
    platform::test::QueueDialogScript([](DialogDriver& d) {
        DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        page.Focus(CTaskProjPage::IDC_PROJ_B0);
        page.Focus(CTaskProjPage::IDC_PROJ_L0);
        d.Ok();
    });
    CTaskProjPage page;  // the new project's presets: plain "0"
    EXPECT_EQ(RunPage(page), IDOK);
    EXPECT_EQ(page.m_strB0, "0°00′00.00000″");
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(NumericFieldTest, RotationsOfTheDatumPagesRefuseMoreThanATurnOrNothing) {
    ExpectRefusals("seven parameters", [] {
        CTaskConvPage page;
        page.m_nTransType = 2;
        page.m_strEx = "0°00′01.50000″";
        return RunPage(page);
    }, {{CTaskConvPage::IDC_CONV_EX, "", kNumber},
        {CTaskConvPage::IDC_CONV_EY, "360.0001", kTurn},
        {CTaskConvPage::IDC_CONV_EZ, "-360.0001", kTurn}});
    ExpectRefusals("horizontal difference", [] {
        CTaskLocalPage page;
        page.m_bHorAdj = 1;
        page.m_strRotation = "-0°30′00.00000″";
        return RunPage(page);
    }, {{CTaskLocalPage::IDC_LOCAL_ROTATION, "", kNumber},
        {CTaskLocalPage::IDC_LOCAL_ROTATION, "400", kTurn}});
    // A negative rotation and a full turn are taken.
    for (const char* typed : {"-0.000015", "360", "-359.5959"}) {
        platform::test::Reset();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            DialogDriver(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage())
                .SetText(CTaskLocalPage::IDC_LOCAL_ROTATION, typed);
            d.Ok();
        });
        CTaskLocalPage page;
        page.m_bHorAdj = 1;
        EXPECT_EQ(RunPage(page), IDOK) << typed;
        EXPECT_TRUE(platform::test::MessageBoxes().empty()) << typed;
    }
}

// The calculators check the angles a button reads; the results stay as they were.
TEST_F(NumericFieldTest, CalculatorsRefuseImpossibleLatitudesLongitudesAndAzimuths) {
    struct Case {
        const char* dialog;
        int system;  // the geodetic choice of the combo box, -1 for none
        int field;
        const char* typed;
        int button;
        int result;
        const char* message;
    } cases[] = {
        {"coordinates", -1, CToolCoorDlg::IDC_WGS_B, "95", CToolCoorDlg::IDC_FROM_WGS, CToolCoorDlg::IDC_GRID_X, kLatitude},
        {"coordinates", -1, CToolCoorDlg::IDC_WGS_L, "", CToolCoorDlg::IDC_FROM_WGS, CToolCoorDlg::IDC_GRID_X, kNumber},
        {"coordinates", -1, CToolCoorDlg::IDC_LOCAL_L, "-180.0001", CToolCoorDlg::IDC_FROM_LOCAL, CToolCoorDlg::IDC_GRID_X,
         kLongitude},
        {"projection", 1, CToolPrjDlg::IDC_FROM_2, "400", CToolPrjDlg::IDC_CALCULATE, CToolPrjDlg::IDC_TO_1, kLongitude},
        {"forward", 0, CToolCalDlg::IDC_AZIMUTH, "", CToolCalDlg::IDC_CALCULATE, CToolCalDlg::IDC_END_X, kNumber},
        {"forward", 1, CToolCalDlg::IDC_START_X, "-95", CToolCalDlg::IDC_CALCULATE, CToolCalDlg::IDC_END_X, kLatitude},
        {"inverse", 1, CToolAngDlg::IDC_END_Y, "180.0001", CToolAngDlg::IDC_CALCULATE, CToolAngDlg::IDC_DISTANCE,
         kLongitude},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " '" + c.typed + "'");
        platform::test::Reset();
        CString before, after;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            const int combo = std::string(c.dialog) == "projection" ? static_cast<int>(CToolPrjDlg::IDC_DIRECTION)
                                                                   : static_cast<int>(CToolCalDlg::IDC_SYSTEM);
            if (c.system >= 0) d.SelectComboIndex(combo, c.system);
            // Every other angle field holds a good angle, every number field a number.
            for (int id : {CToolCoorDlg::IDC_WGS_B, CToolCoorDlg::IDC_WGS_L, CToolCoorDlg::IDC_LOCAL_B,
                           CToolCoorDlg::IDC_LOCAL_L})
                if (std::string(c.dialog) == "coordinates") d.SetText(id, "30");
            if (std::string(c.dialog) != "coordinates") {
                for (int id : {CToolCalDlg::IDC_START_X, CToolCalDlg::IDC_START_Y, CToolCalDlg::IDC_END_X,
                               CToolCalDlg::IDC_END_Y, CToolCalDlg::IDC_DISTANCE, CToolCalDlg::IDC_AZIMUTH})
                    if (d.Has(id) && std::string(c.dialog) != "projection") d.SetText(id, "30");
                if (std::string(c.dialog) == "projection") {
                    d.SetText(CToolPrjDlg::IDC_FROM_1, "30");
                    d.SetText(CToolPrjDlg::IDC_FROM_2, "117");
                }
            }
            before = d.Text(c.result);
            d.SetText(c.field, c.typed);
            d.Click(c.button);
            after = d.Text(c.result);
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.field));
            d.Cancel();
        });
        if (std::string(c.dialog) == "coordinates") CToolCoorDlg().DoModal();
        else if (std::string(c.dialog) == "projection") CToolPrjDlg().DoModal();
        else if (std::string(c.dialog) == "forward") CToolCalDlg().DoModal();
        else CToolAngDlg().DoModal();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(after, before);
    }
}

// ------------------------------------------------------------------ sweep
// Every number and angle field of the pages and dialogs swept as a user tries them (FieldSweep.h;
// FIELD_SWEEP_REPORT=file writes the table).
TEST_F(NumericFieldTest, ProjectPagesRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Coordinates system", CTaskFramePage::IDD, [] {
        CTaskFramePage page;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Project (projection)", CTaskProjPage::IDD, [] {
        CTaskProjPage page;
        page.m_strB0 = "-37°00′00.00000″";
        page.m_strL0 = "-177°00′00.00000″";
        page.m_strN0 = "10000000.000000";
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Benchmark transformation", CTaskConvPage::IDD, [] {
        CTaskConvPage page;
        page.m_nTransType = 2;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Horizontal difference", CTaskLocalPage::IDD, [] {
        CTaskLocalPage page;
        page.m_bHorAdj = 1;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Vertical difference", CTaskElevPage::IDD, [] {
        CTaskElevPage page;
        page.m_bVerAdj = 1;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Parameter wizard", CCoorMgrFirstPage::IDD, [] {
        CCoorMgrFirstPage page;
        page.m_strParamName = "P";
        return RunPage(page);
    }));
}

TEST_F(NumericFieldTest, LibraryAndGridDialogsRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Calculate coordinates", CCLibCalDlg::IDD, [] {
        CCLibCalDlg dlg;
        dlg.m_nStartRow = 1;
        dlg.m_nResultRow = 2;
        return dlg.DoModal();
    }));
    // The height of a library point may be left out.
    ExpectSweepRefusals(SweepNumberFields("Single point", CCLibSingleDlg::IDD, [] {
        CCLibSingleDlg dlg;
        dlg.m_nOperation = CCLibSingleDlg::Edit;
        dlg.m_strX = "-3377000.5";
        dlg.m_strY = "512345.25";
        dlg.m_strH = "-2.5";
        return dlg.DoModal();
    }), {CCLibSingleDlg::IDC_POINT_H});
    ExpectSweepRefusals(SweepNumberFields("Coordinate mapping", CCoorDrawDlg::IDD, [] {
        CCoorDrawDlg dlg;
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Reset grid", CReviseResetDlg::IDD, [] {
        CReviseResetDlg dlg;
        return dlg.DoModal();
    }));
}

}  // namespace
