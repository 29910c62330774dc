// The numeric and angle fields of the project pages, the parameter wizard's first page, the
// calculators and the coordinate library's dialogs refuse what the program cannot use, typed
// through the fields; a project name must be a file name.
#include "CLibCalDlg.h"
#include "CLibSingleDlg.h"
#include "CoorLibDlg.h"
#include "CoordLibTable.h"
#include "ControlPoints.h"
#include "PointCheckDlg.h"
#include "CoorDrawDlg.h"
#include "CoorMgrFirstPage.h"
#include "CoordSysUiTest.h"
#include "DialogCheckIds.h"
#include "FieldRefusals.h"
#include "FieldSweepAngles.h"
#include "NumberText.h"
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

#include <filesystem>

namespace {

using platform::test::DialogDriver;
using testing_support::ExpectRefusals;
using testing_support::ExpectSweep;
using testing_support::SweepFields;

// The calculator tests compare the whole list of messages with these texts, so changing a single
// character of the wording, even the closing full stop, makes them fail.
constexpr const char* kNumber = "请输入一个数。";
constexpr const char* kLatitude = "请输入一个介于 -90 和 90 之间的数。";
constexpr const char* kLongitude = "请输入一个介于 -180 和 180 之间的数。";
// Rotations may go a full turn either way, while a longitude stops at 180, so a rotation field
// must not share kLongitude.
constexpr const char* kTurn = "请输入一个介于 -360 和 360 之间的数。";

class NumericFieldTest : public CoordSysUiTest {
protected:
    // A property page runs only inside a sheet, so each page under test gets a sheet of its own.
    // It is the single page there, which is why GetActivePage in the scripts returns it. The page
    // belongs to the caller, who can read its members after the sheet has closed.
    static INT_PTR RunPage(CPropertyPage& page) {
        CPropertySheet sheet("新建工程");
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
    // The projection page as Modify project shows a project: its angles in the sign form.
    static INT_PTR RunProjection(CTaskProjPage* taken = nullptr) {
        // The page dies with this function, so a caller that wants the angles passes a second page
        // to receive them. They are copied whichever button closed the sheet; check the result for
        // IDOK before relying on them.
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
    // Each entry gives a field, the text typed and the message expected. "637824.5" and "29.83"
    // are 6378245 and 298.3 with the decimal point one place too far left: good numbers that fail
    // only on the range. "1/298.3" is no number at all and gets the other message.
    ExpectRefusals("frame", [] {
        CTaskFramePage page;
        return RunPage(page);
    }, {{CTaskFramePage::IDC_ELLIPSE_A, "637824.5", "请输入一个介于 6350000 和 6400000 之间的数。"},
        {CTaskFramePage::IDC_ELLIPSE_F, "29.83", "请输入一个介于 290 和 310 之间的数。"},
        {CTaskFramePage::IDC_ELLIPSE_F, "1/298.3", kNumber}});
    // Zero is a number, so the scale is refused by its range; "5e" has an exponent sign without an
    // exponent and is refused as a number.
    ExpectRefusals("projection", [] {
        CTaskProjPage page;
        return RunPage(page);
    }, {{CTaskProjPage::IDC_PROJ_SCALE, "0", "请输入一个介于 0.5 和 1.5 之间的数。"},
        {CTaskProjPage::IDC_PROJ_N0, "5e", kNumber}});
    // A unit typed after the number and an emptied field get the same message: neither is quietly
    // taken as -15.5 or as zero.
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
        // A name is filled in so that the case turns on the axis and not on an unnamed parameter
        // set.
        page.m_strParamName = "P";
        return RunPage(page);
    }, {{CCoorMgrFirstPage::IDC_ELLIPSE_A, "0", "请输入一个介于 6350000 和 6400000 之间的数。"}});
}

TEST_F(NumericFieldTest, AProjectNameMustBeAFileName) {
    CString message;
    message.LoadString(IDS_NAME_HAS_BAD_CHARS);
    // This stops the test if the string was not loaded, because message is the expected text of
    // the whole loop below and comparing with a failed load would prove nothing.
    ASSERT_NE(message.Find("/"), -1);
    // The first four hold a character that a file name cannot have: the two separators, the colon
    // and a wildcard. ".." consists of allowed characters but names the parent directory, and it
    // is expected to get the same message.
    for (const char* name : {"a/b", "a\\b", "c:x", "what?", ".."}) {
        ExpectRefusals(name, [] {
            CTaskNewPage page;
            return RunPage(page);
        }, {{CTaskNewPage::IDC_PROJECT_NAME, name, message}});
    }
    // A name with blanks, dots and Chinese is a file name.
    platform::test::Reset();
    // This page stands in the test itself and not in a lambda, so its project name can still be
    // read once the sheet has closed.
    CTaskNewPage page;
    // DoModal does not return until the sheet is closed, so the script has to be queued before
    // RunPage. The driver d works on the sheet with its OK button; the name field is a child of
    // the page, which needs the second driver p.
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
        // Both rows start out valid, so the typed text is the one thing wrong in each case.
        dlg.m_nStartRow = 1;
        dlg.m_nResultRow = 2;
        return dlg.DoModal();
    }, {{CCLibCalDlg::IDC_RESULT_ROW, "0", "请输入一个介于 1 和 32767 之间的整数。"},
        {CCLibCalDlg::IDC_DISTANCE, "10 m", kNumber}});
    // Edit opens on a point that already has both coordinates, so "north" replaces a good number
    // and Y gives no reason for a second message.
    ExpectRefusals("single point", [] {
        CCLibSingleDlg dlg;
        dlg.m_nOperation = CCLibSingleDlg::Edit;
        dlg.m_strX = "1";
        dlg.m_strY = "2";
        return dlg.DoModal();
    }, {{CCLibSingleDlg::IDC_POINT_X, "north", kNumber}});
    // Copy takes a whole number in its first value field. The message for an emptied field names
    // no range, unlike the one for a row that is a number but out of bounds.
    ExpectRefusals("copy point", [] {
        CCLibSingleDlg dlg;
        dlg.m_nOperation = CCLibSingleDlg::Copy;
        return dlg.DoModal();
    }, {{CCLibSingleDlg::IDC_VALUE_1, "", "请输入一个整数。"}});
    // Rows count from 1, so 0 is the nearest wrong value. The upper limit is the largest 32-bit
    // signed integer, which means that the type sets it and not the size of the library.
    ExpectRefusals("draw", [] {
        CCoorDrawDlg dlg;
        return dlg.DoModal();
    }, {{CCoorDrawDlg::IDC_START, "0", "请输入一个介于 1 和 2147483647 之间的整数。"}});
}

// A calculation must read and check its input before it writes any output. The test takes a result
// field before and after the button is clicked and expects the same text.
TEST_F(NumericFieldTest, CalculatorsRefuseAStartThatIsNoNumberAndLeaveTheResultsAlone) {
    struct Case {
        int field;
        int button;
    };
    // Each case pairs a field with the button that reads it. A field typed wrong but paired with
    // another button would not have to raise a message.
    for (const Case c : {Case{CToolCoorDlg::IDC_GRID_X, CToolCoorDlg::IDC_FROM_GRID},
                         Case{CToolCoorDlg::IDC_WGS_H, CToolCoorDlg::IDC_FROM_WGS}}) {
        // Each round expects a list of exactly one message, so what the round before recorded has
        // to go first.
        platform::test::Reset();
        CToolCoorDlg dlg;
        // The script fills these while the dialog is open and they are compared after it has
        // closed, so they are declared outside the lambda.
        CString resultBefore, resultAfter;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            resultBefore = d.Text(CToolCoorDlg::IDC_LOCAL_H);
            // Two decimal points: a reader that stopped at the second one would take 12.5 and
            // calculate with it.
            d.SetText(c.field, "12.5.0");
            d.Click(c.button);
            resultAfter = d.Text(CToolCoorDlg::IDC_LOCAL_H);
            // After the message the focus must be in the refused field, so the user can correct it
            // at once.
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.field));
            d.Cancel();
        });
        dlg.DoModal();
        // Comparing the whole list also proves that there was one message only: the calculation
        // stopped at the refusal, and Cancel did not check the field again.
        EXPECT_EQ(Messages(), std::vector<std::string>{kNumber});
        EXPECT_EQ(resultAfter, resultBefore);
    }
    platform::test::Reset();
    // The inverse calculator gets the same text check; here only the message is compared.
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
    // The letters are rejected as they are typed, so no message is involved. The text is checked
    // in the open field, and the stored angle after OK, since a field could look right and still
    // hand over something else.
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

// Forms in the table: "-177.3015" is degrees.minutes-seconds, so 177 degrees, 30 minutes, 15
// seconds and not 177.3015 degrees. The letters s and w turn "37:30s" and "177w" negative. 90 and
// 180 themselves are inside the limits on both sides, and the fraction in "179:59:59.9" survives
// with five decimals.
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
        // Capturing c and the other locals by reference is sound because the script runs inside
        // RunProjection, before this round of the loop ends.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
            page.SetText(c.field, c.typed);
            d.Ok();
        });
        CTaskProjPage taken;
        EXPECT_EQ(RunProjection(&taken), IDOK);
        EXPECT_TRUE(platform::test::MessageBoxes().empty());
        // The table uses only the two angle fields, so anything that is not the latitude of origin
        // is compared with the central meridian. A case for a third field would need its own
        // branch.
        EXPECT_EQ(c.field == CTaskProjPage::IDC_PROJ_B0 ? taken.m_strB0 : taken.m_strL0, c.shown);
    }
    // A field the user only passed through keeps what it showed.
    platform::test::Reset();
    platform::test::QueueDialogScript([](DialogDriver& d) {
        DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        // Focus moves in and out of the latitude without any text being set, so whatever the field
        // does on losing the focus runs on the preset.
        page.Focus(CTaskProjPage::IDC_PROJ_B0);
        page.Focus(CTaskProjPage::IDC_PROJ_L0);
        d.Ok();
    });
    CTaskProjPage page;  // the new project's presets: plain "0"
    EXPECT_EQ(RunPage(page), IDOK);
    // The preset "0" comes back in the full written form: passing through the field changes the
    // spelling, not the angle.
    EXPECT_EQ(page.m_strB0, "0°00′00.00000″");
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(NumericFieldTest, RotationsOfTheDatumPagesRefuseMoreThanATurnOrNothing) {
    // "360.0001" is one second more than a full turn, read as degrees.minutes-seconds, and so lies
    // just outside the limit on either side.
    ExpectRefusals("seven parameters", [] {
        CTaskConvPage page;
        page.m_nTransType = 2;
        // Ex starts with an angle, so typing the empty text really erases something instead of
        // leaving an empty field as it was.
        page.m_strEx = "0°00′01.50000″";
        return RunPage(page);
    }, {{CTaskConvPage::IDC_CONV_EX, "", kNumber},
        {CTaskConvPage::IDC_CONV_EY, "360.0001", kTurn},
        {CTaskConvPage::IDC_CONV_EZ, "-360.0001", kTurn}});
    // The same field is refused for two different reasons, once for holding nothing and once for
    // 400 degrees, and each has its own message.
    ExpectRefusals("horizontal difference", [] {
        CTaskLocalPage page;
        page.m_bHorAdj = 1;
        page.m_strRotation = "-0°30′00.00000″";
        return RunPage(page);
    }, {{CTaskLocalPage::IDC_LOCAL_ROTATION, "", kNumber},
        {CTaskLocalPage::IDC_LOCAL_ROTATION, "400", kTurn}});
    // A negative rotation and a full turn are taken.
    for (const char* typed : {"-0.000015", "360", "-359.5959"}) {
        // "-0.000015" has zero whole degrees, so only the minus sign itself carries the direction
        // and must not be lost with the zero. "360" is the limit and still allowed; "-359.5959" is
        // one second short of it.
        platform::test::Reset();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // The driver is a temporary made for this single call; the field belongs to the page,
            // while the OK that follows goes to the sheet.
            DialogDriver(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage())
                .SetText(CTaskLocalPage::IDC_LOCAL_ROTATION, typed);
            d.Ok();
        });
        CTaskLocalPage page;
        page.m_bHorAdj = 1;
        // There is no trace scope in this loop, so the typed text is added to each check to show
        // which value failed.
        EXPECT_EQ(RunPage(page), IDOK) << typed;
        EXPECT_TRUE(platform::test::MessageBoxes().empty()) << typed;
    }
}

// The calculators check the angles a button reads; the results stay as they were.
TEST_F(NumericFieldTest, CalculatorsRefuseImpossibleLatitudesLongitudesAndAzimuths) {
    // One table drives four dialogs: dialog selects what is opened and how it is filled, button is
    // what reads the bad field, and result is a field which that button would otherwise overwrite.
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
            // The inverse calculator is also driven through CToolCalDlg's id, so its combo box
            // must have the same number as the one of the forward calculator. The casts bring
            // enumerators of two classes to one type.
            const int combo = std::string(c.dialog) == "projection" ? static_cast<int>(CToolPrjDlg::IDC_DIRECTION)
                                                                   : static_cast<int>(CToolCalDlg::IDC_SYSTEM);
            if (c.system >= 0) d.SelectComboIndex(combo, c.system);
            // Every other angle field holds a good angle, every number field a number.
            for (int id : {CToolCoorDlg::IDC_WGS_B, CToolCoorDlg::IDC_WGS_L, CToolCoorDlg::IDC_LOCAL_B,
                           CToolCoorDlg::IDC_LOCAL_L})
                if (std::string(c.dialog) == "coordinates") d.SetText(id, "30");
            // The forward and inverse calculators share one list of ids, and Has skips those that
            // the open dialog lacks. The projection calculator is left out of that list and filled
            // by its own ids below.
            if (std::string(c.dialog) != "coordinates") {
                for (int id : {CToolCalDlg::IDC_START_X, CToolCalDlg::IDC_START_Y, CToolCalDlg::IDC_END_X,
                               CToolCalDlg::IDC_END_Y, CToolCalDlg::IDC_DISTANCE, CToolCalDlg::IDC_AZIMUTH})
                    if (d.Has(id) && std::string(c.dialog) != "projection") d.SetText(id, "30");
                if (std::string(c.dialog) == "projection") {
                    d.SetText(CToolPrjDlg::IDC_FROM_1, "30");
                    // A good longitude first; in the "400" case the same field is overwritten with
                    // the bad one further down.
                    d.SetText(CToolPrjDlg::IDC_FROM_2, "117");
                }
            }
            // Read only after the filling, because a result field can be among the fields filled:
            // the forward cases watch End X, which is in the list above. Read earlier, it would
            // differ without any calculation.
            before = d.Text(c.result);
            // The bad text goes in last, over the good "30" or "117", so that exactly one field is
            // wrong when the button is clicked.
            d.SetText(c.field, c.typed);
            d.Click(c.button);
            after = d.Text(c.result);
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.field));
            d.Cancel();
        });
        // The final branch takes every name not listed before it, here "inverse". A new dialog
        // name needs a branch of its own, here and in the filling above, or it would open the
        // inverse calculator.
        if (std::string(c.dialog) == "coordinates") CToolCoorDlg().DoModal();
        else if (std::string(c.dialog) == "projection") CToolPrjDlg().DoModal();
        else if (std::string(c.dialog) == "forward") CToolCalDlg().DoModal();
        else CToolAngDlg().DoModal();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(after, before);
    }
}

// ------------------------------------------------------------------ sweep
// Every number and angle field of the dialogs swept as users type into them, the limits written
// from what the values mean (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table). The project
// pages are swept through Modify project, where their values are kept (the shell's tests).
using testing_support::FieldKind;
using testing_support::SweptField;
using testing_support::SweepTarget;

// Grid coordinates: north within a meridian's length either side, east up to the zone-prefixed
// eastings of 3-degree zones (zone 120: 120 500 000 m); heights from below the lowest shore to
// above the highest lakes.
constexpr double kNorth = 20000000, kEast = 130000000, kLowest = -1000, kHighest = 10000;

// Each dialog is described by a target: how to open it and keep what it hands back, a table of
// fields, and how to look up a kept value by its id. A table row holds the id, lowest and highest
// value, a sample within them, the kind, whether the field may be left empty, and the reason for
// the limits.
TEST_F(NumericFieldTest, ParameterWizardAndLibraryDialogsKeepWhatIsTypedWithinItsLimits) {
    // The first page of the parameter wizard: the values Next stores into the parameter set.
    double a = 0, f = 0;
    SweepTarget wizard{"Parameter wizard", CCoorMgrFirstPage::IDD, [&] {
        CCoorMgrFirstPage page;
        page.m_strParamName = "P";
        const INT_PTR r = RunPage(page);
        // The page lives only as long as this call, so the two values are copied out for the
        // stored function below.
        a = page.m_dA;
        f = page.m_dF;
        return r;
    }};
    // The limits are a little wider than the reasons beside them: 6350 to 6400 km against 6376 to
    // 6379, and 290 to 310 against 293 to 301. Every real ellipsoid fits with some room.
    wizard.fields = {{CCoorMgrFirstPage::IDC_ELLIPSE_A, 6350000, 6400000, 6378137, FieldKind::Real, false,
                      "Earth ellipsoids lie within 6376 and 6379 km"},
                     {CCoorMgrFirstPage::IDC_ELLIPSE_F, 290, 310, 298.257223563, FieldKind::Real, false,
                      "Earth ellipsoids' inverse flattenings lie within 293 and 301"}};
    // Only two fields are in the table, so any id other than the axis yields the flattening. A
    // third field would need its own case.
    wizard.stored = [&](int id) -> std::optional<double> { return id == CCoorMgrFirstPage::IDC_ELLIPSE_A ? a : f; };
    ExpectSweep(SweepFields(wizard));

    // Azimuth and distance from a library row.
    testing_support::KeptValues kept;
    SweepTarget calculate{"Calculate coordinates", CCLibCalDlg::IDD, [&] {
        CCLibCalDlg dlg;
        dlg.m_nStartRow = 1;
        dlg.m_nResultRow = 2;
        const INT_PTR r = dlg.DoModal();
        // The whole map is replaced at each run, so no value from an earlier run can pass for one
        // of this run.
        kept = {{CCLibCalDlg::IDC_START_ROW, dlg.m_nStartRow},
                {CCLibCalDlg::IDC_AZIMUTH, dlg.m_dAzimuth},
                {CCLibCalDlg::IDC_DISTANCE, dlg.m_dDistance},
                {CCLibCalDlg::IDC_RESULT_ROW, dlg.m_nResultRow}};
        return r;
    }};
    calculate.fields = {{CCLibCalDlg::IDC_START_ROW, 1, 32767, 12, FieldKind::Integer, false, "a row of the library"},
                        {CCLibCalDlg::IDC_AZIMUTH, -360, 360, 45.5, FieldKind::Real, false, "a turn either way"},
                        {CCLibCalDlg::IDC_DISTANCE, 0, kNorth, 125.25, FieldKind::Real, false,
                         "no farther than a meridian's length"},
                        {CCLibCalDlg::IDC_RESULT_ROW, 1, 32767, 13, FieldKind::Integer, false, "a row of the library"}};
    // The map does not hold this dialog's values yet; it is filled when the sweep runs the opener.
    // It therefore has to outlive the sweep, as it does by being a local of the test.
    calculate.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(calculate));

    // A library point edited: the texts the library keeps. The height of a library point may be
    // left out.
    SweepTarget point{"Single point", CCLibSingleDlg::IDD, [&] {
        CCLibSingleDlg dlg;
        dlg.m_nOperation = CCLibSingleDlg::Edit;
        dlg.m_strX = "-3377000.5";
        dlg.m_strY = "512345.25";
        dlg.m_strH = "-2.5";
        const INT_PTR r = dlg.DoModal();
        // The map is emptied first and then receives only the texts that are numbers. A height
        // left out thus has no entry at all, which differs from a stored 0.
        kept.clear();
        const std::pair<int, CString> texts[] = {{CCLibSingleDlg::IDC_POINT_X, dlg.m_strX},
                                                 {CCLibSingleDlg::IDC_POINT_Y, dlg.m_strY},
                                                 {CCLibSingleDlg::IDC_POINT_H, dlg.m_strH}};
        for (const auto& [id, text] : texts)
            if (auto v = testing_support::NumberIn(text)) kept[id] = *v;
        return r;
    }};
    point.fields = {{CCLibSingleDlg::IDC_POINT_X, -kNorth, kNorth, 3377000.5, FieldKind::Real, false, "grid north"},
                    {CCLibSingleDlg::IDC_POINT_Y, -kEast, kEast, 39512345.25, FieldKind::Real, false, "grid east"},
                    {CCLibSingleDlg::IDC_POINT_H, kLowest, kHighest, 12.5, FieldKind::Real, true, "a height"}};
    point.stored = testing_support::StoredIn(kept);
    // The point number has no row in the table, having no numeric limits, so its id is named to
    // the sweep separately.
    ExpectSweep(SweepFields(point, {CCLibSingleDlg::IDC_POINT_NUMBER}));

    // The rows of the library drawn on the chart, kept in the settings.
    SweepTarget mapping{"Coordinate mapping", CCoorDrawDlg::IDD, [] {
        CCoorDrawDlg dlg;
        return dlg.DoModal();
    }};
    // The samples 5 and 9 are in rising order because the end row counts from the start row on.
    mapping.fields = {{CCoorDrawDlg::IDC_START, 1, 2147483647, 5, FieldKind::Integer, false, "a row of the library"},
                      {CCoorDrawDlg::IDC_END, 1, 2147483647, 9, FieldKind::Integer, false, "a row from the start on"}};
    // This dialog hands nothing back in members and no stored function is given. Its values live
    // in the settings, so they are seen by opening it again.
    mapping.reopens = true;
    // Puts back the widest range of rows, so that an end left over from one trial does not narrow
    // the start typed in the next, or the other way round.
    mapping.reset = [] {
        WritePrivateProfileString("Coordinate Lib", "Start", "1", theApp.m_strIniFile);
        WritePrivateProfileString("Coordinate Lib", "End", "2147483647", theApp.m_strIniFile);
    };
    ExpectSweep(SweepFields(mapping));

    // The grid reset collects a measured point and its adjustment.
    SweepTarget grid{"Reset grid", CReviseResetDlg::IDD, [&] {
        CReviseResetDlg dlg;
        const INT_PTR r = dlg.DoModal();
        // All nine members are numbers and none of the fields may be empty, so each run fills
        // every entry of the map.
        kept = {{CReviseResetDlg::IDC_GRID_X, dlg.m_dX},     {CReviseResetDlg::IDC_GRID_Y, dlg.m_dY},
                {CReviseResetDlg::IDC_GRID_H, dlg.m_dH},     {CReviseResetDlg::IDC_LAT, dlg.m_dLat},
                {CReviseResetDlg::IDC_LON, dlg.m_dLon},      {CReviseResetDlg::IDC_HEIGHT, dlg.m_dHeight},
                {CReviseResetDlg::IDC_DX, dlg.m_dDx},        {CReviseResetDlg::IDC_DY, dlg.m_dDy},
                {CReviseResetDlg::IDC_DH, dlg.m_dDh}};
        return r;
    }};
    grid.fields = {{CReviseResetDlg::IDC_GRID_X, -kNorth, kNorth, 3377000.5, FieldKind::Real, false, "grid north"},
                   {CReviseResetDlg::IDC_GRID_Y, -kEast, kEast, 512345.25, FieldKind::Real, false, "grid east"},
                   {CReviseResetDlg::IDC_GRID_H, kLowest, kHighest, 12.5, FieldKind::Real, false, "a height"},
                   {CReviseResetDlg::IDC_LAT, -90, 90, 30.5, FieldKind::Real, false, "a latitude in degrees"},
                   {CReviseResetDlg::IDC_LON, -180, 180, -117.25, FieldKind::Real, false, "a longitude in degrees"},
                   {CReviseResetDlg::IDC_HEIGHT, kLowest, kHighest, 25.5, FieldKind::Real, false, "a height"},
                   {CReviseResetDlg::IDC_DX, -1000, 1000, 0.25, FieldKind::Real, false, "an adjustment of a point"},
                   {CReviseResetDlg::IDC_DY, -1000, 1000, -0.25, FieldKind::Real, false, "an adjustment of a point"},
                   {CReviseResetDlg::IDC_DH, -1000, 1000, 0.125, FieldKind::Real, false, "an adjustment of a point"}};
    grid.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(grid));
}

// The coordinate library's table in grid coordinates: a cell typed, the library saved as Exit
// offers, the library file read and the table opened again. The height of a point may be left out.
TEST_F(NumericFieldTest, CoordinateLibraryKeepsTheCellsTypedWithinTheirLimits) {
    testing_support::WriteBytes(File("Quorvane.ini"), "");
    const std::string lib = File("harbour.klb");
    // The test passes no path to the dialog; this setting points it at harbour.klb, the same file
    // that write fills and stored reads.
    WritePrivateProfileString("Coordinate Lib", "sPath", lib.c_str(), theApp.m_strIniFile);
    // Builds the library through the table's own Store, so the file has the format the dialog
    // loads. modeCreate empties an existing file, which removes whatever the trial before had
    // saved.
    const auto write = [&lib] {
        CoordLibTable table;
        table.AppendRow(CoordLibTable::Row{"3377000.5", "512345.25", "-2.5", "pier"});
        CFile file(lib.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        table.Store(ar);
        // Close writes out what the archive still buffers, and this has to happen while the file
        // is open.
        ar.Close();
    };
    // Points at the dialog on the stack of t.open and is set just before DoModal. It may be
    // followed only while that call runs.
    CCoorLibDlg* current = nullptr;
    testing_support::GridSweepTarget t;
    t.editor = "Coordinate library";
    t.open = [&] {
        CCoorLibDlg dlg;
        current = &dlg;
        return dlg.DoModal();
    };
    // The pointer is read at each call and not when the lambda is made, so the grid is always that
    // of the dialog now open.
    t.grid = [&] { return &current->m_Grid; };
    // A point is typed a cell at a time: its coordinates may wait, until the table is converted.
    t.columns = {{1, -kNorth, kNorth, 3377000.125, FieldKind::Real, true, "grid north"},
                 {2, -kEast, kEast, 39512345.25, FieldKind::Real, true, "grid east"},
                 {3, kLowest, kHighest, 12.5, FieldKind::Real, true, "a height"}};
    // The answer is queued before Cancel, because the question comes up inside that call and needs
    // its answer waiting.
    t.save = [](DialogDriver& d) {
        platform::test::QueueMessageBoxAnswer(IDYES);  // Exit asks to save
        d.Cancel();
    };
    t.stored = [&lib](int column) {
        CoordLibTable table;
        CFile file(lib.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        table.Load(ar);
        // As written: the number without blanks around it.
        const CString text = table.GetRow(1)[static_cast<size_t>(column - 1)];
        // A number kept with blanks around it counts as not stored, even if it could be read. Trim
        // changes the string it is called on, so it works on a copy.
        if (CString(text).Trim() != text) return std::optional<double>();
        return testing_support::NumberIn(text);
    };
    // Nothing in the test calls write directly; the library first exists when the sweep calls
    // reset.
    t.reset = write;
    ExpectSweep(testing_support::SweepGridCells(t));
}

// A control point of the site calibration: its fields taken by Add and kept in the point file
// when the dialog closes; the point read back from the file and from the list opened again.
TEST_F(NumericFieldTest, ControlPointsKeepWhatIsTypedWithinItsLimits) {
    // The point file is opened by its bare name, so the working directory is moved into the
    // fixture's own directory and put back at the end.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.dir());
    // The list starts with exactly one point. Stored depends on this number when it looks for two
    // rows after an Add.
    const auto reset = [] {
        SaveControlPointFile("chkpt.dat", {{"A", "30°00′00.00000″", "114°00′00.00000″", "10.0", "3320000.0", "500100.0", "5.0"}});
    };
    SweepTarget point{"Control point", CPointCheckDlg::IDD, [] {
        CPointCheckDlg dlg;
        return dlg.DoModal();
    }};
    using D = CPointCheckDlg;
    point.fields = {{D::IDC_WGS_B, -90, 90, 30.5, FieldKind::Latitude, false, "a latitude"},
                    {D::IDC_WGS_L, -180, 180, -117.25, FieldKind::Longitude, false, "a longitude"},
                    {D::IDC_WGS_H, kLowest, kHighest, 25.125, FieldKind::Real, false, "a height"},
                    {D::IDC_REF_N, -kNorth, kNorth, 3377000.125, FieldKind::Real, false, "grid north"},
                    {D::IDC_REF_E, -kEast, kEast, 512345.25, FieldKind::Real, false, "grid east"},
                    {D::IDC_REF_H, kLowest, kHighest, 15.5, FieldKind::Real, false, "a height"}};
    // Add, then the close box, which keeps the list.
    point.commit = [](DialogDriver& d) {
        // A new message box means that Add refused the input. Only when the count is unchanged is
        // the dialog closed, so a refused value does not reach the file as if it had been
        // accepted.
        const size_t before = platform::test::MessageBoxes().size();
        d.Click(D::IDC_ADD);
        if (platform::test::MessageBoxes().size() == before) d.Cancel();
    };
    point.stored = [](int id) -> std::optional<double> {
        const auto rows = LoadControlPointFile("chkpt.dat");
        // One row comes from reset and one from Add. Any other number means that the point was not
        // taken, so there is no value to report.
        if (rows.size() != 2) return std::nullopt;
        // Column 0 is the name, and the six fields follow in file order. An id not listed falls
        // through to 6, the reference height.
        const int column = id == D::IDC_WGS_B ? 1 : id == D::IDC_WGS_L ? 2 : id == D::IDC_WGS_H ? 3
                           : id == D::IDC_REF_N ? 4 : id == D::IDC_REF_E ? 5 : 6;
        const CString text = rows[1][static_cast<size_t>(column)];
        double degrees = 0;
        // Angles are kept as degree, minute and second text, which a plain number reader cannot
        // take. Column 1 is read with the limits of a latitude, column 2 with those of a
        // longitude.
        if (column <= 2)
            return ReadAngleDegrees(text, column == 1 ? AngleKind::Latitude : AngleKind::Longitude, degrees)
                       ? std::optional<double>(degrees)
                       : std::nullopt;
        if (CString(text).Trim() != text) return std::nullopt;
        return testing_support::NumberIn(text);
    };
    point.reset = reset;
    // The file has to be there for the first opening, and the two-row rule needs the first point
    // in it.
    reset();
    ExpectSweep(SweepFields(point));
    std::filesystem::current_path(cwd);
}

}  // namespace
