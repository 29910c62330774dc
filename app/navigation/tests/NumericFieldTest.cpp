// The numeric fields of the navigation settings pages and dialogs refuse what the program cannot
// use, typed through the fields, with the class library's message in the program's language, and
// the dialog stays open.
#include "BrelmontAppBase.h"
#include "testing/AppIniTest.h"
#include "FieldRefusals.h"
#include "FieldSweep.h"
#include "FormatOutputPage.h"
#include "FormatPosePage.h"
#include "FormatSoundPage.h"
#include "LeeWaySetDlg.h"
#include "NavSettingDlg.h"
#include "PlatformUi.h"
#include "PoseParam.h"
#include "ReviseAnteDlg.h"
#include "ReviseDelayDlg.h"
#include "ReviseOrgiDlg.h"
#include "SetNetWorkPage.h"
#include "ShipCourseDlg.h"
#include "SuryNameDlg.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectRefusals;
using testing_support::ExpectSweepRefusals;
using testing_support::SweepNumberFields;

constexpr const char* kNumber = "请输入一个数。";
constexpr const char* kInteger = "请输入一个整数。";

// The dialogs as their commands open them, preset as a user finds them (south and west of the
// grid's origin where a position is shown).
INT_PTR RunPage(CPropertyPage& page, UINT caption) {
    CPropertySheet sheet(caption);
    sheet.AddPage(&page);
    return sheet.DoModal();
}
INT_PTR OpenSounderFormat() {
    CFormatSoundPage page;
    return RunPage(page, IDS_DATA_FORMAT);
}
INT_PTR OpenOutput() {
    CFormatOutputPage page;
    page.m_strBoatId = "007";
    page.m_nInterval = 1;
    return RunPage(page, IDS_DATA_FORMAT);
}
INT_PTR OpenAttitude() {
    CFormatPosePage page;
    page.FromPoseParam(PoseParam());
    return RunPage(page, IDS_DATA_FORMAT);
}
INT_PTR OpenNetwork() {
    CSetNetWorkPage page;
    page.m_nNetPort = 5000;
    return RunPage(page, IDS_SET_COMM_PORT);
}
INT_PTR OpenYaw() {
    CLeeWaySetDlg dlg;
    return dlg.DoModal();
}
INT_PTR OpenPointNavigation() {
    static CSurveyPointArray none;
    CNavSettingDlg dlg;
    dlg.m_pPoints = &none;
    dlg.m_bCustom = 1;
    dlg.m_strX = "-3377000.5";
    dlg.m_strY = "10512000.25";
    return dlg.DoModal();
}
INT_PTR OpenAntenna() {
    CReviseAnteDlg dlg;
    return dlg.DoModal();
}
INT_PTR OpenDelay() {
    CReviseDelayDlg dlg;
    dlg.m_strDelay = "0.0";
    return dlg.DoModal();
}
INT_PTR OpenOrigin() {
    CReviseOrgiDlg dlg;
    dlg.m_strDx = dlg.m_strDy = "0";
    dlg.m_strX0 = "-3377000.5";
    dlg.m_strY0 = "500000";
    return dlg.DoModal();
}
INT_PTR OpenHeading() {
    CShipCourseDlg dlg;
    dlg.m_bCorrection = 1;
    dlg.m_strCorrection = "-1.25";
    return dlg.DoModal();
}
INT_PTR OpenLineName() {
    CSuryNameDlg dlg;
    dlg.m_strName = "L1";
    dlg.m_bAuto = 1;
    dlg.m_strNumb = "1";
    dlg.m_strStep = "1";
    return dlg.DoModal();
}

class NumericFieldTest : public AppIniTest {};

TEST_F(NumericFieldTest, DataFormatPagesRefuseLayoutsNoRecordCanHave) {
    ExpectRefusals("sounder format", OpenSounderFormat,
                   {{IDC_SND_LENGTH, "0", "请输入一个介于 1 和 255 之间的整数。"},
                    {IDC_SND_MULT, "0,01", kNumber},
                    {IDC_SND_TAIL, "CR", kInteger},
                    {IDC_SND_TAIL, "256", "请输入一个介于 0 和 255 之间的整数。"}});
    ExpectRefusals("output", OpenOutput,
                   {{IDC_OUTPUT_ID, "1000", "请输入一个介于 0 和 999 之间的整数。"},
                    {IDC_OUTPUT_INTERVAL, "0", "请输入一个介于 1 和 3600 之间的整数。"}});
    ExpectRefusals("attitude", OpenAttitude,
                   {{IDC_POSE_TAIL, "x", kInteger}, {IDC_POSE_FIELD_FIRST + 1, "-1", "请输入一个介于 0 和 255 之间的整数。"},
                    {IDC_POSE_FIELD_FIRST + 3, "0.5°", kNumber}});
    ExpectRefusals("network", OpenNetwork, {{IDC_NET_PORT, "70000", "请输入一个介于 1 和 65535 之间的整数。"}});
}

TEST_F(NumericFieldTest, NavigationDialogsRefuseWhatIsNoNumberOrOutOfRange) {
    ExpectRefusals("yaw settings", OpenYaw,
                   {{IDC_LEEWAY_WARNING, "-1", "请输入一个介于 0 和 32000 之间的数。"},
                    {IDC_LEEWAY_WARNINGCUR, "400", "请输入一个介于 0 和 360 之间的数。"}});
    ExpectRefusals("point navigation", OpenPointNavigation, {{IDC_NAV_PREVVALUE, "abc", kNumber}, {IDC_NAV_X, "", kNumber}});
    ExpectRefusals("antenna", OpenAntenna, {{CReviseAnteDlg::IDC_HEIGHT, "1.5m", kNumber}});
    ExpectRefusals("delay", OpenDelay, {{CReviseDelayDlg::IDC_DELAY, "zero", kNumber}});
    ExpectRefusals("origin", OpenOrigin, {{CReviseOrgiDlg::IDC_X0, "4660900,5", kNumber}});
    ExpectRefusals("heading", OpenHeading,
                   {{IDC_COURSE_CORRECT, "--1", kNumber}, {IDC_COURSE_CORRECT, "361", "请输入一个介于 -360 和 360 之间的数。"}});
    ExpectRefusals("line name", OpenLineName, {{IDC_SURY_STEP, "one", kInteger}});
}

// Every number field swept as a user tries it: an empty field, a text and a value just beyond the
// field's range are refused, the range's ends are taken (FieldSweep.h; FIELD_SWEEP_REPORT=file
// writes the table).
TEST_F(NumericFieldTest, DataFormatPagesRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Sounder format", IDD_FORMAT_SOUND, OpenSounderFormat));
    ExpectSweepRefusals(SweepNumberFields("Output", IDD_FORMAT_OUTPUT, OpenOutput));
    ExpectSweepRefusals(SweepNumberFields("Attitude", IDD_FORMAT_POSE, OpenAttitude));
    ExpectSweepRefusals(SweepNumberFields("Network", IDD_SET_NETWORK, OpenNetwork));
}

TEST_F(NumericFieldTest, NavigationDialogsRefuseEmptyTextAndJustBeyondTheirRanges) {
    ExpectSweepRefusals(SweepNumberFields("Yaw settings", IDD_LEEWAY_SET, OpenYaw));
    ExpectSweepRefusals(SweepNumberFields("Point navigation", IDD_NAV_SETTING, OpenPointNavigation));
    ExpectSweepRefusals(SweepNumberFields("Antenna", CReviseAnteDlg::IDD, OpenAntenna));
    ExpectSweepRefusals(SweepNumberFields("Delay", CReviseDelayDlg::IDD, OpenDelay));
    ExpectSweepRefusals(SweepNumberFields("Origin", CReviseOrgiDlg::IDD, OpenOrigin));
    ExpectSweepRefusals(SweepNumberFields("Heading", IDD_SHIP_COURSE, OpenHeading));
    ExpectSweepRefusals(SweepNumberFields("Line name", IDD_SURY_NAME, OpenLineName));
}

}  // namespace
