// The numeric fields of the project pages, the parameter wizard's first page and the coordinate
// library's dialogs refuse what the program cannot use; a project name must be a file name.
#include "CLibCalDlg.h"
#include "CLibSingleDlg.h"
#include "CoorDrawDlg.h"
#include "CoorMgrFirstPage.h"
#include "CoordSysUiTest.h"
#include "DialogCheckIds.h"
#include "FieldRefusals.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskFramePage.h"
#include "TaskLocalPage.h"
#include "TaskNewPage.h"
#include "TaskProjPage.h"
#include "ToolAngDlg.h"
#include "ToolCoorDlg.h"

namespace {

using platform::test::DialogDriver;
using testing_support::ExpectRefusals;

// Expected when a text is no number at all; a number outside its range gets a message naming the
// limits instead.
constexpr const char* kNumber = "请输入一个数。";

// Gives the tests a sheet to host a page in; dialogs run by themselves.
class NumericFieldTest : public CoordSysUiTest {
protected:
    static INT_PTR RunPage(CPropertyPage& page) {
        CPropertySheet sheet("新建工程");
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
};

// Each case lists a control, the text typed and the exact message expected, so a refusal for the
// wrong reason fails too. An axis of 637824.5 is a number but lies below 6000000, while "1/298.3"
// is not evaluated as a fraction.
TEST_F(NumericFieldTest, ProjectPagesRefuseWhatIsNoNumberOrNoEarthEllipsoid) {
    ExpectRefusals("frame", [] {
        CTaskFramePage page;
        return RunPage(page);
    }, {{CTaskFramePage::IDC_ELLIPSE_A, "637824.5", "请输入一个介于 6000000 和 7000000 之间的数。"},
        {CTaskFramePage::IDC_ELLIPSE_F, "29.83", "请输入一个介于 250 和 350 之间的数。"},
        {CTaskFramePage::IDC_ELLIPSE_F, "1/298.3", kNumber}});
    ExpectRefusals("projection", [] {
        // A scale of 0 parses but lies below 0.5; "5e" has an exponent mark without digits and so
        // is no number, although it starts with one.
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
        // The horizontal adjustment is on before its origin is typed, so the field is tested while
        // the adjustment applies.
        page.m_bHorAdj = 1;
        return RunPage(page);
    }, {{CTaskLocalPage::IDC_LOCAL_ORGX, "x0", kNumber}});
    ExpectRefusals("elevation", [] {
        CTaskElevPage page;
        // The text "1e-6/m" holds a valid exponent number followed by a unit; the rest after the
        // number is what makes it refused.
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
    // This proves that the resource was loaded and names the slash before the text serves as the
    // expected message for the bad names.
    ASSERT_NE(message.Find("/"), -1);
    // The names cover both path separators, a drive colon, a wildcard and the parent directory,
    // which has no forbidden character but is still no file name.
    for (const char* name : {"a/b", "a\\b", "c:x", "what?", ".."}) {
        ExpectRefusals(name, [] {
            CTaskNewPage page;
            return RunPage(page);
        }, {{CTaskNewPage::IDC_PROJECT_NAME, name, message}});
    }
    // A name with blanks, dots and Chinese is a file name.
    platform::test::Reset();
    CTaskNewPage page;
    // The script is queued before the page runs, because DoModal returns once the dialog has
    // closed.
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        // The name field belongs to the active page and the OK button to the sheet, so the script
        // uses one driver for each.
        platform::test::DialogDriver p(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        p.SetText(CTaskNewPage::IDC_PROJECT_NAME, "港池 2024.v2");
        d.Ok();
    });
    EXPECT_EQ(RunPage(page), IDOK);
    EXPECT_EQ(page.m_strProjectName, "港池 2024.v2");
    // The message list was cleared by the reset above, so an empty list means this name raised no
    // complaint.
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(NumericFieldTest, LibraryDialogsRefuseRowsThatAreNone) {
    ExpectRefusals("calculate", [] {
        CCLibCalDlg dlg;
        // Valid rows are set first, so the text typed by a case is the one thing to refuse. Row 0
        // is just below the lowest row, 1.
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
        // For a copy the first value is a whole number, so leaving it empty asks for an integer
        // and not for a number as in the other fields.
        dlg.m_nOperation = CCLibSingleDlg::Copy;
        return dlg.DoModal();
    }, {{CCLibSingleDlg::IDC_VALUE_1, "", "请输入一个整数。"}});
    ExpectRefusals("draw", [] {
        CCoorDrawDlg dlg;
        return dlg.DoModal();
    }, {{CCoorDrawDlg::IDC_START, "0", "请输入一个介于 1 和 2147483647 之间的整数。"}});
}

// Checks that a refused start shows one message, returns the focus to the field and leaves the
// results untouched.
TEST_F(NumericFieldTest, CalculatorsRefuseAStartThatIsNoNumberAndLeaveTheResultsAlone) {
    struct Case {
        int field;
        int button;
    };
    // Each case pairs an input field with the button whose conversion reads it, one starting from
    // grid and one from WGS coordinates.
    for (const Case c : {Case{CToolCoorDlg::IDC_GRID_X, CToolCoorDlg::IDC_FROM_GRID},
                         Case{CToolCoorDlg::IDC_WGS_H, CToolCoorDlg::IDC_FROM_WGS}}) {
        platform::test::Reset();
        CToolCoorDlg dlg;
        CString resultBefore, resultAfter;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // The result is read on both sides of the click while the dialog is open, since the
            // controls are gone after DoModal.
            resultBefore = d.Text(CToolCoorDlg::IDC_LOCAL_H);
            // A parser that stops early would take 12.5 from this text; the second point must make
            // the whole text refused.
            d.SetText(c.field, "12.5.0");
            d.Click(c.button);
            resultAfter = d.Text(CToolCoorDlg::IDC_LOCAL_H);
            EXPECT_EQ(CWnd::GetFocus(), d.Item(c.field));
            d.Cancel();
        });
        dlg.DoModal();
        // Comparing the whole list also catches a second message for the same click.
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

}  // namespace
