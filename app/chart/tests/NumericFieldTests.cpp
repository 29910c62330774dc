// The numeric fields of the chart and settings dialogs refuse what the program cannot use: a typed
// value that is no number, or lies outside the field's range, gets the class library's message in
// the program's language and the dialog stays open; the values the openers read stay as they were.
#include "AxesDlg.h"
#include "BrelmontAppBase.h"
#include "testing/AppIniTest.h"
#include "EditPointDlg.h"
#include "FieldRefusals.h"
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

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectRefusals;
using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

constexpr const char* kNumber = "请输入一个数。";
constexpr const char* kInteger = "请输入一个整数。";

class NumericFieldTest : public AppIniTest {
protected:
    static CString Load(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }
    // A page alone in a settings sheet, as the view shows it.
    static INT_PTR RunPage(CPropertyPage& page) {
        CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
    static INT_PTR OpenOtherSettings() {
        CGlobalOtherPage page;
        page.m_strVFreq = "5";
        page.m_strCFreq = "3.000";
        return RunPage(page);
    }
    static INT_PTR OpenDisplaySettings() {
        CGlobalDisplayPage page;
        return RunPage(page);
    }
    static INT_PTR OpenBackupSettings() {
        CGlobalBackupPage page;
        page.m_bBackupAuto = 1;
        page.m_nBackupTime = 5;
        return RunPage(page);
    }
};

// The dialogs as their commands open them, preset as a user finds them.
INT_PTR OpenMove() {
    CMoveDlg dlg;
    return dlg.DoModal();
}
INT_PTR OpenShiftView() {
    CPosXyDlg dlg;
    dlg.m_strDX = dlg.m_strDY = "0";
    return dlg.DoModal();
}
INT_PTR OpenLabel() {
    CTextParaDlg dlg;
    dlg.m_strHeight = "14";
    dlg.m_strWidth = "5";
    dlg.m_strColor = "255";
    dlg.m_strText = "A";
    return dlg.DoModal();
}
INT_PTR OpenBatchLabels() {
    CTextBatDlg dlg;
    dlg.m_strHeight = "14";
    return dlg.DoModal();
}
INT_PTR OpenLineDeployment() {
    CLineParaDlg dlg;
    dlg.m_bAutoName = 1;
    dlg.m_strStartNum = "1";
    dlg.m_strStep = "1";
    return dlg.DoModal();
}
INT_PTR OpenAxis() {
    CAxesDlg dlg;
    dlg.m_bMore = 1;
    dlg.m_strName = "A";
    dlg.m_dSpace = 10;
    return dlg.DoModal();
}
INT_PTR OpenRecordRule() {
    CRecordSet dlg;
    return dlg.DoModal();
}

TEST_F(NumericFieldTest, ChartDialogsRefuseWhatIsNoNumberOrOutOfRange) {
    ExpectRefusals("move", OpenMove,
                   {{IDC_SHIFT_X, "12a", kNumber}, {IDC_SHIFT_Y, "", kNumber}});
    ExpectRefusals("shift view", OpenShiftView, {{IDC_SHIFT_X, "1,5", kNumber}});
    ExpectRefusals("label", OpenLabel,
                   {{IDC_CHART_TEXT_X, "north", kNumber},
                    {IDC_LABEL_HEIGHT, "0", "请输入一个介于 0.01 和 10000 之间的数。"},
                    {IDC_LABEL_ANGLE, "30度", kNumber},
                    {IDC_LABEL_COLOR, "16777216", "请输入一个介于 0 和 16777215 之间的整数。"}});
    ExpectRefusals("batch labels", OpenBatchLabels, {{IDC_LABEL_SPACE, "abc", kNumber}, {IDC_LABEL_COLOR, "red", kInteger}});
    ExpectRefusals("line deployment", OpenLineDeployment, {{IDC_CHART_SPACE, "0", "请输入一个介于 0.1 和 1000000 之间的数。"},
        {IDC_CHART_ANGLE, "N30E", kNumber},
        {IDC_NAME_STEP, "1.5", kInteger}});
    ExpectRefusals("point properties", [] {
        CGraphPropDlg dlg;
        dlg.m_strType = Load(IDS_GRAPH_POINT);
        dlg.m_strValue1 = "4660900.5";
        dlg.m_strValue2 = "414480.25";
        dlg.m_strColor = "255";
        return dlg.DoModal();
    }, {{IDC_PROP_VALUE1, "4660900.5.1", kNumber}, {IDC_PROP_COLOR, "-1", "请输入一个介于 0 和 16777215 之间的整数。"}});
}

TEST_F(NumericFieldTest, RecordRulesNeedAtLeastOneSecondOrMetre) {
    ExpectRefusals("record", OpenRecordRule,
                   {{IDC_REC_TIME, "0", "请输入一个介于 1 和 86400 之间的整数。"},
                    {IDC_REC_DIS, "2.5", "请输入一个正整数。"}});
}

TEST_F(NumericFieldTest, LayingOutSurveyLinesAlongAnAxisNeedsAStep) {
    // Without survey lines the step is not used and not checked.
    {
        CAxesDlg dlg;
        platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
            d.SetText(IDC_CHART_NAME, "A");
            EXPECT_EQ(d.Text(IDC_CHART_SPACE), "0");
            d.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    ExpectRefusals("axis", OpenAxis, {{IDC_CHART_SPACE, "0", "请输入一个介于 0.01 和 1000000 之间的数。"}, {IDC_AXIS_TOX, "x", kNumber}});
}

TEST_F(NumericFieldTest, SettingsPagesRefuseValuesTheViewCannotUse) {
    ExpectRefusals("other", OpenOtherSettings, {{IDC_GLOBAL_VFREQ, "0", "请输入一个介于 1 和 3600 之间的整数。"},
        {IDC_GLOBAL_CFREQ, "3m", kNumber}});
    ExpectRefusals("display", OpenDisplaySettings, {{IDC_GLOBAL_SPACE, "0", "请输入一个介于 1 和 1000000 之间的数。"}});
    ExpectRefusals("backup", OpenBackupSettings, {{IDC_GLOBAL_BACKUPTIME, "0", "请输入一个介于 1 和 360 之间的整数。"}});
}

TEST_F(NumericFieldTest, ARefusedValueChangesNothingTheOpenerReads) {
    CGlobalOtherPage page;
    page.m_strVFreq = "5";
    page.m_strCFreq = "3.000";
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        platform::test::DialogDriver p(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        p.SetText(IDC_GLOBAL_VFREQ, "0");
        d.Ok();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        // The user puts it right and OK goes through.
        p.SetText(IDC_GLOBAL_VFREQ, "10");
        d.Ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_strVFreq, "10");
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
}

TEST_F(NumericFieldTest, InEnglishTheRefusalsAreEnglish) {
    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE library = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    theApp.m_nLanguage = 1;
    ExpectRefusals("line deployment", [] { CLineParaDlg dlg; return dlg.DoModal(); },
                   {{IDC_CHART_ANGLE, "N30E", "Please enter a number."},
                    {IDC_CHART_SPACE, "0", "Please enter a number between 0.1 and 1000000."}});
    theApp.m_nLanguage = 0;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(library);
}

// Every number field swept as a user tries it: an empty field, a text and a value just beyond the
// field's range are refused, the range's ends are taken (FieldSweep.h; FIELD_SWEEP_REPORT=file
// writes the table).
TEST_F(NumericFieldTest, ChartDialogsRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Move", IDD_MOVE, OpenMove));
    // A view shift left empty is no shift.
    ExpectSweepRefusals(SweepNumberFields("Shift view", IDD_POS_XY, OpenShiftView), {IDC_SHIFT_X, IDC_SHIFT_Y});
    ExpectSweepRefusals(SweepNumberFields("Label", IDD_TEXT_PARA, OpenLabel));
    ExpectSweepRefusals(SweepNumberFields("Batch labels", IDD_TEXT_BAT, OpenBatchLabels));
    ExpectSweepRefusals(SweepNumberFields("Line deployment", IDD_LINE_PARA, OpenLineDeployment));
    ExpectSweepRefusals(SweepNumberFields("Point properties", IDD_GRAPH_PROP, [] {
        CGraphPropDlg dlg;
        CString point;
        point.LoadString(IDS_GRAPH_POINT);
        dlg.m_strType = point;
        dlg.m_strValue1 = "-4660900.5";
        dlg.m_strValue2 = "414480.25";
        dlg.m_strColor = "255";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Axis", IDD_AXES, OpenAxis));
    ExpectSweepRefusals(SweepNumberFields("Edit point", IDD_EDIT_POINT, [] { CEditPointDlg dlg; return dlg.DoModal(); }));
    ExpectSweepRefusals(SweepNumberFields("Record rule", IDD_RECORD_SET, OpenRecordRule));
}

TEST_F(NumericFieldTest, SettingsPagesRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Other settings", IDD_GLOBAL_OTHER, OpenOtherSettings));
    ExpectSweepRefusals(SweepNumberFields("Display settings", IDD_GLOBAL_DISPLAY, OpenDisplaySettings));
    ExpectSweepRefusals(SweepNumberFields("Backup settings", IDD_GLOBAL_BACKUP, OpenBackupSettings));
}

}  // namespace
