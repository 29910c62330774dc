// Every number field of the navigation settings pages and dialogs swept as a user tries them: an
// empty field, a text and a value just beyond the field's range are refused, the range's ends
// are taken (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table).
#include "BrelmontAppBase.h"
#include "FieldSweep.h"
#include "FormatOutputPage.h"
#include "FormatPosePage.h"
#include "FormatSoundPage.h"
#include "LeeWaySetDlg.h"
#include "NavSettingDlg.h"
#include "PoseParam.h"
#include "ReviseAnteDlg.h"
#include "ReviseDelayDlg.h"
#include "ReviseOrgiDlg.h"
#include "SetNetWorkPage.h"
#include "ShipCourseDlg.h"
#include "SuryNameDlg.h"
#include "TestSupport.h"
#include "resource.h"
#include "testing/AppIniTest.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

// Fixture for the sweeps; each lambda given to the sweep opens one page or dialog modally and
// returns its result.
class NavigationFieldSweep : public AppIniTest {
protected:
    // A property page cannot run by itself, so it gets a sheet of its own. The caller owns the
    // page, which outlives the sheet that refers to it.
    static INT_PTR RunPage(CPropertyPage& page, UINT caption) {
        CPropertySheet sheet(caption);
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
};

// Pages are built inside the lambdas, so every call starts from the same values and nothing typed
// in one run reaches the next.
TEST_F(NavigationFieldSweep, DataFormatPagesRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Sounder format", IDD_FORMAT_SOUND, [] {
        CFormatSoundPage page;
        return RunPage(page, IDS_DATA_FORMAT);
    }));
    // Both starting values are acceptable, as the output fields take 0 to 999 and 1 to 3600; a
    // refusal then comes from the field being swept.
    ExpectSweepRefusals(SweepNumberFields("Output", IDD_FORMAT_OUTPUT, [] {
        CFormatOutputPage page;
        page.m_strBoatId = "007";
        page.m_nInterval = 1;
        return RunPage(page, IDS_DATA_FORMAT);
    }));
    // The page is filled from a default PoseParam instead of field by field.
    ExpectSweepRefusals(SweepNumberFields("Attitude", IDD_FORMAT_POSE, [] {
        CFormatPosePage page;
        page.FromPoseParam(PoseParam());
        return RunPage(page, IDS_DATA_FORMAT);
    }));
    // Port 5000 lies inside the accepted 1 to 65535.
    ExpectSweepRefusals(SweepNumberFields("Network", IDD_SET_NETWORK, [] {
        CSetNetWorkPage page;
        page.m_nNetPort = 5000;
        return RunPage(page, IDS_SET_COMM_PORT);
    }));
}

// Same scheme for the stand-alone dialogs, which need no sheet. Members are set before DoModal,
// since the dialog's first data exchange copies them into the controls.
TEST_F(NavigationFieldSweep, NavigationDialogsRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Yaw settings", IDD_LEEWAY_SET, [] {
        CLeeWaySetDlg dlg;
        return dlg.DoModal();
    }));
    // Being static, the empty array can be used in the lambda without a capture, and it outlives
    // each dialog that points to it.
    static CSurveyPointArray none;
    ExpectSweepRefusals(SweepNumberFields("Point navigation", IDD_NAV_SETTING, [] {
        CNavSettingDlg dlg;
        dlg.m_pPoints = &none;
        dlg.m_bCustom = 1;
        dlg.m_strX = "-3377000.5";
        dlg.m_strY = "10512000.25";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Antenna", CReviseAnteDlg::IDD, [] {
        CReviseAnteDlg dlg;
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Delay", CReviseDelayDlg::IDD, [] {
        CReviseDelayDlg dlg;
        dlg.m_strDelay = "0.0";
        return dlg.DoModal();
    }));
    ExpectSweepRefusals(SweepNumberFields("Origin", CReviseOrgiDlg::IDD, [] {
        CReviseOrgiDlg dlg;
        dlg.m_strDx = dlg.m_strDy = "0";
        dlg.m_strX0 = "-3377000.5";
        dlg.m_strY0 = "500000";
        return dlg.DoModal();
    }));
    // The correction starts at -1.25, within the accepted -360 to 360.
    ExpectSweepRefusals(SweepNumberFields("Heading", IDD_SHIP_COURSE, [] {
        CShipCourseDlg dlg;
        dlg.m_bCorrection = 1;
        dlg.m_strCorrection = "-1.25";
        return dlg.DoModal();
    }));
    // Number and step start as whole numbers, because the step field refuses other text.
    ExpectSweepRefusals(SweepNumberFields("Line name", IDD_SURY_NAME, [] {
        CSuryNameDlg dlg;
        dlg.m_strName = "L1";
        dlg.m_bAuto = 1;
        dlg.m_strNumb = "1";
        dlg.m_strStep = "1";
        return dlg.DoModal();
    }));
}

}  // namespace
