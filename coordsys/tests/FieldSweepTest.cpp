// Every number and angle field of the coordinate pages and dialogs swept as a user tries them: an
// empty field, a text and a value just beyond the field's range are refused, the range's ends
// are taken (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table).
#include "CLibCalDlg.h"
#include "CLibSingleDlg.h"
#include "CoorDrawDlg.h"
#include "CoorMgrFirstPage.h"
#include "CoordSysUiTest.h"
#include "FieldSweep.h"
#include "ReviseResetDlg.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskFramePage.h"
#include "TaskLocalPage.h"
#include "TaskProjPage.h"

#include <set>

namespace {

using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

// Adds to the shared fixture a way to run one property page by itself, which the sweep needs
// because a page has no modal loop of its own.
class FieldSweepTest : public CoordSysUiTest {
protected:
    // The page comes by reference, so the values a test sets beforehand are those the sheet opens
    // with, and the result is that of the sheet's DoModal.
    static INT_PTR RunPage(CPropertyPage& page) {
        CPropertySheet sheet("新建工程");
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
};

// Each lambda builds a new page, so a run starts from the same values whatever an earlier run
// typed into the fields.
TEST_F(FieldSweepTest, ProjectPagesRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Coordinates system", CTaskFramePage::IDD, [] {
        CTaskFramePage page;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Project (projection)", CTaskProjPage::IDD, [] {
        CTaskProjPage page;
        // The origin is preset with negative angles and a northing of ten million, so the sweep
        // meets signed degree texts and a large number among the starting values.
        page.m_strB0 = "-37°00′00.00000″";
        page.m_strL0 = "-177°00′00.00000″";
        page.m_strN0 = "10000000.000000";
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Benchmark transformation", CTaskConvPage::IDD, [] {
        CTaskConvPage page;
        // Type 2 shows all seven parameters, which brings their fields into the sweep.
        page.m_nTransType = 2;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Horizontal difference", CTaskLocalPage::IDD, [] {
        CTaskLocalPage page;
        // The adjustment is switched on before the page opens, so the page is swept in its enabled
        // state.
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
        // A name is filled in beforehand, leaving the number fields as the subject of the sweep.
        page.m_strParamName = "P";
        return RunPage(page);
    }));
}

TEST_F(FieldSweepTest, LibraryAndGridDialogsRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Calculate coordinates", CCLibCalDlg::IDD, [] {
        CCLibCalDlg dlg;
        // Both rows start at valid, different numbers, so a refusal comes from the field being
        // swept.
        dlg.m_nStartRow = 1;
        dlg.m_nResultRow = 2;
        return dlg.DoModal();
    }));
    // The height of a library point may be left out.
    ExpectSweepRefusals(SweepNumberFields("Single point", CCLibSingleDlg::IDD, [] {
        CCLibSingleDlg dlg;
        // The point is opened for editing with signed decimal coordinates already in place.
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
