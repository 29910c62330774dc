// Every number field of the chart dialogs and settings pages swept as a user tries them: an empty
// field, a text and a value just beyond the field's range are refused, the range's ends are taken
// (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table).
#include "AxesDlg.h"
#include "BrelmontAppBase.h"
#include "EditLineBatDlg.h"
#include "EditPointDlg.h"
#include "FieldSweep.h"
#include "GlobalBackupPage.h"
#include "GlobalDisplayPage.h"
#include "GlobalOtherPage.h"
#include "GraphPropDlg.h"
#include "LineParaDlg.h"
#include "MoveDlg.h"
#include "PosXyDlg.h"
#include "PropertySheetWithLogoDlg.h"
#include "RecordSet.h"
#include "TestSupport.h"
#include "TextBatDlg.h"
#include "TextParaDlg.h"
#include "resource.h"
#include "testing/AppIniTest.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

// Each sweep gets a title, a dialog id and a function that opens the dialog and returns its
// DoModal result; what the sweep finds goes to one shared check. The function builds a new object
// on each call, so nothing typed in one run is left in the members for another. Starting values
// are set on that object before it opens. Dialogs open by themselves, while settings pages go
// through RunPage, which puts them in a sheet.
class ChartFieldSweep : public AppIniTest {
protected:
    // A property page cannot run by itself, so a sheet is made around it for one run. The sheet
    // keeps a pointer to the page, so the page must outlive it: it belongs to the caller, and the
    // sheet is gone when this returns.
    static INT_PTR RunPage(CPropertyPage& page) {
        CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
};

TEST_F(ChartFieldSweep, ChartDialogsRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Move", IDD_MOVE, [] { CMoveDlg dlg; return dlg.DoModal(); }));
    // A view shift left empty is no shift.
    ExpectSweepRefusals(SweepNumberFields("Shift view", IDD_POS_XY, [] {
        CPosXyDlg dlg;
        // Both fields start at "0". The two ids given after the sweep exempt them from the rule
        // that an empty field is refused.
        dlg.m_strDX = dlg.m_strDY = "0";
        return dlg.DoModal();
    }), {IDC_SHIFT_X, IDC_SHIFT_Y});
    ExpectSweepRefusals(SweepNumberFields("Label", IDD_TEXT_PARA, [] {
        CTextParaDlg dlg;
        dlg.m_strHeight = "14";
        dlg.m_strWidth = "5";
        dlg.m_strColor = "255";
        dlg.m_strText = "A";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Batch labels", IDD_TEXT_BAT, [] {
        CTextBatDlg dlg;
        dlg.m_strHeight = "14";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Line deployment", IDD_LINE_PARA, [] {
        CLineParaDlg dlg;
        dlg.m_bAutoName = 1;
        dlg.m_strStartNum = "1";
        dlg.m_strStep = "1";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Point properties", IDD_GRAPH_PROP, [] {
        CGraphPropDlg dlg;
        CString point;
        // The dialog takes the kind of object as text, so the word is read from the resources and
        // follows their wording.
        point.LoadString(IDS_GRAPH_POINT);
        dlg.m_strType = point;
        dlg.m_strValue1 = "-4660900.5";
        dlg.m_strValue2 = "414480.25";
        dlg.m_strColor = "255";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Axis", IDD_AXES, [] {
        CAxesDlg dlg;
        dlg.m_bMore = 1;
        dlg.m_strName = "A";
        dlg.m_dSpace = 10;
        return dlg.DoModal();
    }));
    // This dialog and the next are opened with whatever values their constructors leave.
    ExpectSweepRefusals(SweepNumberFields("Edit point", IDD_EDIT_POINT, [] { CEditPointDlg dlg; return dlg.DoModal(); }));
    ExpectSweepRefusals(SweepNumberFields("Record rule", IDD_RECORD_SET, [] { CRecordSet dlg; return dlg.DoModal(); }));
}

TEST_F(ChartFieldSweep, SettingsPagesRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Other settings", IDD_GLOBAL_OTHER, [] {
        CGlobalOtherPage page;
        // The values must be in place before RunPage, which returns only once the sheet has
        // closed.
        page.m_strVFreq = "5";
        page.m_strCFreq = "3.000";
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Display settings", IDD_GLOBAL_DISPLAY, [] {
        CGlobalDisplayPage page;
        return RunPage(page);
    }));
    ExpectSweepRefusals(SweepNumberFields("Backup settings", IDD_GLOBAL_BACKUP, [] {
        CGlobalBackupPage page;
        page.m_bBackupAuto = 1;
        page.m_nBackupTime = 5;
        return RunPage(page);
    }));
}

}  // namespace
