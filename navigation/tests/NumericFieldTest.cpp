// The numeric fields of the navigation settings pages and dialogs refuse what the program cannot
// use, with the class library's message in the program's language, and the dialog stays open.
#include "BrelmontAppBase.h"
#include "testing/AppIniTest.h"
#include "FieldRefusals.h"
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

// The two messages that name no range. Messages with a range are written out at each case, because
// the limits are part of the expected text.
constexpr const char* kNumber = "请输入一个数。";
constexpr const char* kInteger = "请输入一个整数。";

// Fixture for single refusals. Each case lists a control, the text typed into it and the exact
// message expected.
class NumericFieldTest : public AppIniTest {
protected:
    // The sheet holds only the page under test and ends before it, as the caller owns the page.
    static INT_PTR RunPage(CPropertyPage& page, UINT caption) {
        CPropertySheet sheet(caption);
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
};

// The bad texts cover several kinds of mistake: a value one step outside the range (0 below 1, 256
// above 255), a decimal comma, and letters in a number field. The message shows whether the text
// failed as a number or only by its range.
TEST_F(NumericFieldTest, DataFormatPagesRefuseLayoutsNoRecordCanHave) {
    ExpectRefusals("sounder format", [] {
        CFormatSoundPage page;
        return RunPage(page, IDS_DATA_FORMAT);
    }, {{IDC_SND_LENGTH, "0", "请输入一个介于 1 和 255 之间的整数。"},
        {IDC_SND_MULT, "0,01", kNumber},
        {IDC_SND_TAIL, "CR", kInteger},
        {IDC_SND_TAIL, "256", "请输入一个介于 0 和 255 之间的整数。"}});
    ExpectRefusals("output", [] {
        CFormatOutputPage page;
        page.m_strBoatId = "007";
        page.m_nInterval = 1;
        return RunPage(page, IDS_DATA_FORMAT);
    }, {{IDC_OUTPUT_ID, "1000", "请输入一个介于 0 和 999 之间的整数。"},
        {IDC_OUTPUT_INTERVAL, "0", "请输入一个介于 1 和 3600 之间的整数。"}});
    // The fields counted from IDC_POSE_FIELD_FIRST are of mixed kinds: offset 1 expects a whole
    // number from 0 to 255, offset 3 a decimal number, where even a degree sign is refused.
    ExpectRefusals("attitude", [] {
        CFormatPosePage page;
        page.FromPoseParam(PoseParam());
        return RunPage(page, IDS_DATA_FORMAT);
    }, {{IDC_POSE_TAIL, "x", kInteger}, {IDC_POSE_FIELD_FIRST + 1, "-1", "请输入一个介于 0 和 255 之间的整数。"},
        {IDC_POSE_FIELD_FIRST + 3, "0.5°", kNumber}});
    ExpectRefusals("network", [] {
        CSetNetWorkPage page;
        page.m_nNetPort = 5000;
        return RunPage(page, IDS_SET_COMM_PORT);
    }, {{IDC_NET_PORT, "70000", "请输入一个介于 1 和 65535 之间的整数。"}});
}

// The dialogs run directly, with starting values set where a lambda assigns them; the remaining
// members keep their constructor values.
TEST_F(NumericFieldTest, NavigationDialogsRefuseWhatIsNoNumberOrOutOfRange) {
    ExpectRefusals("yaw settings", [] {
        CLeeWaySetDlg dlg;
        return dlg.DoModal();
    }, {{IDC_LEEWAY_WARNING, "-1", "请输入一个介于 0 和 32000 之间的数。"},
        {IDC_LEEWAY_WARNINGCUR, "400", "请输入一个介于 0 和 360 之间的数。"}});
    // The lambda captures this local array by reference, so it must stay alive until
    // ExpectRefusals returns.
    CSurveyPointArray none;
    // An empty coordinate is refused as no number; it is not read as zero.
    ExpectRefusals("point navigation", [&] {
        CNavSettingDlg dlg;
        dlg.m_pPoints = &none;
        dlg.m_bCustom = 1;
        dlg.m_strX = dlg.m_strY = "0";
        return dlg.DoModal();
    }, {{IDC_NAV_PREVVALUE, "abc", kNumber}, {IDC_NAV_X, "", kNumber}});
    // A unit after the digits makes the whole text invalid, so "1.5m" is not shortened to 1.5.
    ExpectRefusals("antenna", [] {
        CReviseAnteDlg dlg;
        return dlg.DoModal();
    }, {{CReviseAnteDlg::IDC_HEIGHT, "1.5m", kNumber}});
    ExpectRefusals("delay", [] {
        CReviseDelayDlg dlg;
        dlg.m_strDelay = "0.0";
        return dlg.DoModal();
    }, {{CReviseDelayDlg::IDC_DELAY, "zero", kNumber}});
    ExpectRefusals("origin", [] {
        CReviseOrgiDlg dlg;
        dlg.m_strDx = dlg.m_strDy = dlg.m_strX0 = dlg.m_strY0 = "0";
        return dlg.DoModal();
    }, {{CReviseOrgiDlg::IDC_X0, "4660900,5", kNumber}});
    // The same control is tried twice: "--1" fails as a number, while 361 is a number and fails
    // only by the range.
    ExpectRefusals("heading", [] {
        CShipCourseDlg dlg;
        dlg.m_bCorrection = 1;
        dlg.m_strCorrection = "0.00";
        return dlg.DoModal();
    }, {{IDC_COURSE_CORRECT, "--1", kNumber}, {IDC_COURSE_CORRECT, "361", "请输入一个介于 -360 和 360 之间的数。"}});
    // The step must be a whole number, so the integer message is expected.
    ExpectRefusals("line name", [] {
        CSuryNameDlg dlg;
        dlg.m_strName = "L1";
        dlg.m_bAuto = 1;
        dlg.m_strNumb = "1";
        dlg.m_strStep = "1";
        return dlg.DoModal();
    }, {{IDC_SURY_STEP, "one", kInteger}});
}

}  // namespace
