// The numeric fields of the navigation settings pages and dialogs refuse what the program cannot
// use, typed through the fields, with the class library's message in the program's language, and
// the dialog stays open.
#include "BrelmontAppBase.h"
#include "DiyShipDlg.h"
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
#include "ShipShape.h"
#include "ShipCourseDlg.h"
#include "SuryNameDlg.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectRefusals;
using testing_support::ExpectSweep;
using testing_support::SweepFields;

// Expected text when a real-number field holds something that does not parse, such as "0,01",
// "abc" or an empty field. The range messages are spelled out in the cases because they carry the
// limits.
constexpr const char* kNumber = "请输入一个数。";
// Expected text for the integer fields, where letters such as "CR" or "one" are typed. An integer
// outside its range, such as "-1" for a position, gets the range message instead.
constexpr const char* kInteger = "请输入一个整数。";

// The dialogs as their commands open them, preset as a user finds them (south and west of the
// grid's origin where a position is shown).
INT_PTR RunPage(CPropertyPage& page, UINT caption) {
    // The sheet holds the page by address, so the caller's page must live until DoModal returns.
    // Callers in the sweeps then read the typed values from that page's members.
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
    // Both presets lie inside the limits the cases expect (0 to 999 and 1 to 3600), so a refusal
    // comes from the text typed by the case and not from the other field.
    page.m_strBoatId = "007";
    page.m_nInterval = 1;
    return RunPage(page, IDS_DATA_FORMAT);
}
INT_PTR OpenAttitude() {
    CFormatPosePage page;
    // Fills the page's texts from a default PoseParam, so the fields not under test start with
    // whatever the program's own defaults give.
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
    // The dialog gets a pointer to the point list. A static empty list outlives every dialog
    // opened here and leaves the custom coordinates below as the position to work with.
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
    // The shifts start at zero and the origin inside the grid limits, so the case on the X0 field
    // meets no other field with a text of its own to refuse.
    dlg.m_strDx = dlg.m_strDy = "0";
    dlg.m_strX0 = "-3377000.5";
    dlg.m_strY0 = "500000";
    return dlg.DoModal();
}
INT_PTR OpenHeading() {
    CShipCourseDlg dlg;
    // The correction is switched on together with its text, since the correction field is the one
    // both heading cases type into.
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

// Gives these tests a suite name of their own. The temporary directory used for the boat file
// comes from the AppIniTest fixture.
class NumericFieldTest : public AppIniTest {};

// Each case names a control, the text typed and the message expected. The numbers sit just outside
// the limits: a length of 0 against a minimum of 1, a character code of 256 against a maximum of
// 255. The other texts do not parse at all, for example a decimal comma in "0,01".
TEST_F(NumericFieldTest, DataFormatPagesRefuseLayoutsNoRecordCanHave) {
    ExpectRefusals("sounder format", OpenSounderFormat,
                   {{IDC_SND_LENGTH, "0", "请输入一个介于 1 和 255 之间的整数。"},
                    {IDC_SND_MULT, "0,01", kNumber},
                    {IDC_SND_TAIL, "CR", kInteger},
                    {IDC_SND_TAIL, "256", "请输入一个介于 0 和 255 之间的整数。"}});
    ExpectRefusals("output", OpenOutput,
                   {{IDC_OUTPUT_ID, "1000", "请输入一个介于 0 和 999 之间的整数。"},
                    {IDC_OUTPUT_INTERVAL, "0", "请输入一个介于 1 和 3600 之间的整数。"}});
    // Field offset 1 is the heading's position, an integer, and offset 3 its deviation, a real
    // number. That is why the degree sign in "0.5°" brings the plain number message, while "-1"
    // parses and fails on the range.
    ExpectRefusals("attitude", OpenAttitude,
                   {{IDC_POSE_TAIL, "x", kInteger}, {IDC_POSE_FIELD_FIRST + 1, "-1", "请输入一个介于 0 和 255 之间的整数。"},
                    {IDC_POSE_FIELD_FIRST + 3, "0.5°", kNumber}});
    ExpectRefusals("network", OpenNetwork, {{IDC_NET_PORT, "70000", "请输入一个介于 1 和 65535 之间的整数。"}});
}

TEST_F(NumericFieldTest, NavigationDialogsRefuseWhatIsNoNumberOrOutOfRange) {
    ExpectRefusals("yaw settings", OpenYaw,
                   {{IDC_LEEWAY_WARNING, "-1", "请输入一个介于 0 和 32000 之间的数。"},
                    {IDC_LEEWAY_WARNINGCUR, "400", "请输入一个介于 0 和 360 之间的数。"}});
    // An empty coordinate counts as no number, so clearing the field is refused just as letters
    // are.
    ExpectRefusals("point navigation", OpenPointNavigation, {{IDC_NAV_PREVVALUE, "abc", kNumber}, {IDC_NAV_X, "", kNumber}});
    ExpectRefusals("antenna", OpenAntenna, {{CReviseAnteDlg::IDC_HEIGHT, "1.5m", kNumber}});
    ExpectRefusals("delay", OpenDelay, {{CReviseDelayDlg::IDC_DELAY, "zero", kNumber}});
    ExpectRefusals("origin", OpenOrigin, {{CReviseOrgiDlg::IDC_X0, "4660900,5", kNumber}});
    // The same field is tried twice: "--1" fails to parse, while 361 parses and lies one past the
    // full turn allowed either way.
    ExpectRefusals("heading", OpenHeading,
                   {{IDC_COURSE_CORRECT, "--1", kNumber}, {IDC_COURSE_CORRECT, "361", "请输入一个介于 -360 和 360 之间的数。"}});
    ExpectRefusals("line name", OpenLineName, {{IDC_SURY_STEP, "one", kInteger}});
}

// ------------------------------------------------------------------ sweep
// Every number field swept as users type into it, the limits written from what the values mean
// (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table): a taken value must be what the caller
// reads, or what the settings file keeps where the dialog writes it there.
using testing_support::FieldKind;
using testing_support::SweptField;
using testing_support::KeptValues;
using testing_support::NumberIn;
using testing_support::SweepTarget;

// Grid coordinates: north within a meridian's length either side, east up to the zone-prefixed
// eastings of 3-degree zones; a shift reaches from one such coordinate to another.
constexpr double kNorth = 20000000, kEast = 130000000;
// The limits of a 32-bit int. A double holds both exactly, so they can share the table of limits
// with the real fields without rounding.
constexpr double kIntMin = -2147483648.0, kIntMax = 2147483647.0;

// Replaces the contents of kept with the numbers found in the given texts. Values that are not
// texts must be added after this call, because it empties the map first.
void Keep(KeptValues& kept, std::initializer_list<std::pair<int, CString>> texts) {
    // Without the clearing, a value from an earlier run of the dialog could pass for one kept by
    // the present run.
    kept.clear();
    // A text that NumberIn cannot read gets no entry, so it shows as a missing value and not as
    // zero.
    for (const auto& [id, text] : texts)
        if (auto v = NumberIn(text)) kept[id] = *v;
}

// Reads a key straight from the settings file, past the dialog, so a sweep compares what was typed
// with what was really written. The buffer holds 63 characters and the terminator, and a longer
// value would be cut.
std::optional<double> Setting(const char* section, const char* key) {
    char text[64] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, theApp.m_strIniFile);
    return NumberIn(text);
}

// Fills in the parts every plain dialog needs. How a taken value is read back (stored) and whether
// the dialog reopens are left for the caller to set before SweepFields runs.
SweepTarget Target(const char* dialog, UINT templateId, std::function<INT_PTR()> open, std::vector<SweptField> fields) {
    SweepTarget t;
    t.dialog = dialog;
    t.templateId = templateId;
    t.open = std::move(open);
    t.fields = std::move(fields);
    return t;
}

TEST_F(NumericFieldTest, DataFormatPagesKeepWhatIsTypedWithinItsLimits) {
    // Starts from a section without keys, so a value found there later was written by the page
    // during the sweep.
    testing_support::WriteBytes(std::string(theApp.m_strIniFile), "[DatFmt Setting]\r\n");
    // The sounder format: character codes and positions of a record, the multiplier to metres and
    // the depth at which the sounder's counter wraps, kept in the settings file.
    SweepTarget sounder = Target("Sounder format", IDD_FORMAT_SOUND, OpenSounderFormat,
        {{IDC_SND_TAIL, 0, 255, 10, FieldKind::Integer, false, "a character code"},
         {IDC_SND_BEGIN, 0, 255, 3, FieldKind::Integer, false, "a position in a record"},
         {IDC_SND_LENGTH, 1, 255, 6, FieldKind::Integer, false, "a length in a record"},
         {IDC_SND_MULT, 0.0001, 10000, 0.001, FieldKind::Real, false, "units of a tenth of a millimetre to ten kilometres"},
         {IDC_SND_WRAP, -100000, 100000, -1000, FieldKind::Real, false, "an adjustment below a hundred kilometres"},
         {IDC_SND_ERRPOS, 0, 255, 7, FieldKind::Integer, false, "a position in a record"},
         {IDC_SND_ERRAND, 0, 255, 1, FieldKind::Integer, false, "a character code"}});
    // Tells the sweep which key belongs to a control. The names do not always match: the length
    // field is kept as DevEnd. A control outside the table yields no value.
    sounder.stored = [](int id) -> std::optional<double> {
        const std::pair<int, const char*> keys[] = {{IDC_SND_TAIL, "DevTail"},     {IDC_SND_BEGIN, "DevBegin"},
                                                    {IDC_SND_LENGTH, "DevEnd"},    {IDC_SND_MULT, "DevMult"},
                                                    {IDC_SND_WRAP, "DevWrap"},     {IDC_SND_ERRPOS, "DevErrPos"},
                                                    {IDC_SND_ERRAND, "DevErrAnd"}};
        for (const auto& [field, key] : keys)
            if (field == id) return Setting("DatFmt Setting", key);
        return std::nullopt;
    };
    // The sweep runs here, before the next target is built, so the pages are worked through one
    // after another.
    ExpectSweep(SweepFields(sounder));

    // Shared by the output and attitude sweeps. Their open functions capture it by reference and
    // fill it at each run, so it has to outlive both targets.
    KeptValues kept;
    SweepTarget output = Target("Output", IDD_FORMAT_OUTPUT, [&] {
        CFormatOutputPage page;
        page.m_strBoatId = "007";
        page.m_nInterval = 1;
        // The result is held back while the page is still in scope, since the typed values are
        // lost once the lambda returns. They are copied out whatever the result was.
        const INT_PTR r = RunPage(page, IDS_DATA_FORMAT);
        Keep(kept, {{IDC_OUTPUT_ID, page.m_strBoatId}});
        // Comes after Keep, which empties the map; the other way round the interval would be
        // wiped. It is already an int and needs no parsing.
        kept[IDC_OUTPUT_INTERVAL] = page.m_nInterval;
        return r;
    }, {{IDC_OUTPUT_ID, 0, 999, 12, FieldKind::Integer, false, "a boat number of three digits"},
        {IDC_OUTPUT_INTERVAL, 1, 3600, 5, FieldKind::Integer, false, "a second to an hour"}});
    output.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(output));

    // The attitude sentence: character codes, the decimal places of its numbers (a power of ten),
    // and for each item its position, length and the deviation added (degrees).
    SweepTarget attitude = Target("Attitude", IDD_FORMAT_POSE, [&] {
        CFormatPosePage page;
        page.FromPoseParam(PoseParam());
        // Runs the page as OpenAttitude does, but keeps hold of it so that its eleven texts can be
        // read afterwards.
        const INT_PTR r = RunPage(page, IDS_DATA_FORMAT);
        Keep(kept, {{IDC_POSE_TAIL, page.m_strTail}, {IDC_POSE_MULT, page.m_strMult},
                    {IDC_POSE_FIELD_FIRST + 1, page.m_strHeadingStart}, {IDC_POSE_FIELD_FIRST + 2, page.m_strHeadingLength},
                    {IDC_POSE_FIELD_FIRST + 3, page.m_strHeadingDev}, {IDC_POSE_FIELD_FIRST + 5, page.m_strRollStart},
                    {IDC_POSE_FIELD_FIRST + 6, page.m_strRollLength}, {IDC_POSE_FIELD_FIRST + 7, page.m_strRollDev},
                    {IDC_POSE_FIELD_FIRST + 9, page.m_strPitchStart}, {IDC_POSE_FIELD_FIRST + 10, page.m_strPitchLength},
                    {IDC_POSE_FIELD_FIRST + 11, page.m_strPitchDev}});
        return r;
    }, {{IDC_POSE_TAIL, 0, 255, 10, FieldKind::Integer, false, "a character code"},
        {IDC_POSE_MULT, 1, 1000000, 100, FieldKind::Integer, false, "a divisor of up to six decimal places"}});
    // Heading, roll and pitch each take four control ids, of which offsets 1 to 3 are swept. For
    // item 2 that gives 9, 10 and 11, the ids under which Keep files the pitch texts. The loop
    // adds nine fields to the two above, so the eleven fields match the eleven kept texts; a
    // changed step here needs the same change there.
    for (int item = 0; item < 3; ++item) {
        attitude.fields.push_back({IDC_POSE_FIELD_FIRST + item * 4 + 1, 0, 255, 3, FieldKind::Integer, false,
                                   "a position in a record"});
        attitude.fields.push_back({IDC_POSE_FIELD_FIRST + item * 4 + 2, 0, 255, 5, FieldKind::Integer, false,
                                   "a length in a record"});
        attitude.fields.push_back({IDC_POSE_FIELD_FIRST + item * 4 + 3, -360, 360, -1.25, FieldKind::Real, false,
                                   "a turn either way"});
    }
    attitude.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(attitude));

    // Replaces the settings file again, this time with the section the network page's port is read
    // from.
    testing_support::WriteBytes(std::string(theApp.m_strIniFile), "[DevCom Setting]\r\n");
    SweepTarget network = Target("Network", IDD_SET_NETWORK, OpenNetwork,
                                 {{IDC_NET_PORT, 1, 65535, 5025, FieldKind::Integer, false, "a port number"}});
    network.reopens = true;
    // The page has a single swept field, so the control id is not looked at.
    network.stored = [](int) { return Setting("DevCom Setting", "Port"); };
    ExpectSweep(SweepFields(network));
}

TEST_F(NumericFieldTest, NavigationDialogsKeepWhatIsTypedWithinItsLimits) {
    // A fresh section, so the first yaw dialog does not start from warning limits left by another
    // test.
    testing_support::WriteBytes(std::string(theApp.m_strIniFile), "[LeeWay Setting]\r\n");
    SweepTarget yaw = Target("Yaw settings", IDD_LEEWAY_SET, OpenYaw,
                             {{IDC_LEEWAY_WARNING, 0, 32000, 12.5, FieldKind::Real, false, "off the line by up to 32 km"},
                              {IDC_LEEWAY_WARNINGCUR, 0, 360, 30.5, FieldKind::Real, false, "off the course by a turn"}});
    // OpenYaw presets nothing and hands nothing back, and no stored function is given here, so the
    // target relies on this flag in place of a map of kept values.
    yaw.reopens = true;
    ExpectSweep(SweepFields(yaw));

    // One map serves the remaining dialogs of this test. Keep empties it at each run, so it holds
    // the values of the dialog opened last, and a target must be swept before the next one opens.
    KeptValues kept;
    // Opens the dialog with the same presets as OpenPointNavigation, but reads its four texts back
    // once it has closed.
    SweepTarget navigation = Target("Point navigation", IDD_NAV_SETTING, [&] {
        static CSurveyPointArray none;
        CNavSettingDlg dlg;
        dlg.m_pPoints = &none;
        dlg.m_bCustom = 1;
        dlg.m_strX = "-3377000.5";
        // A zone prefix of 10 in front of an easting of 512000.25. With 120 zones of three degrees
        // such values stay below about 121 million, which the limit of 130 million covers.
        dlg.m_strY = "10512000.25";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_NAV_X, dlg.m_strX}, {IDC_NAV_Y, dlg.m_strY}, {IDC_NAV_PREVVALUE, dlg.m_strPrevValue},
                    {IDC_NAV_ALERTVALUE, dlg.m_strAlertValue}});
        return r;
    }, {{IDC_NAV_X, -kNorth, kNorth, 3377000.125, FieldKind::Real, false, "grid north"},
        {IDC_NAV_Y, -kEast, kEast, 10512000.25, FieldKind::Real, false, "grid east"},
        {IDC_NAV_PREVVALUE, 0, 1000000, 100.5, FieldKind::Real, false, "up to a thousand kilometres ahead"},
        {IDC_NAV_ALERTVALUE, 0, 1000000, 50.25, FieldKind::Real, false, "up to a thousand kilometres ahead"}});
    navigation.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(navigation));

    // The measurement corrections the document takes from the dialogs.
    SweepTarget antenna = Target("Antenna", CReviseAnteDlg::IDD, [&] {
        // Nothing is preset, so the fields not being typed into hold the dialog's own starting
        // texts.
        CReviseAnteDlg dlg;
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{CReviseAnteDlg::IDC_DX, dlg.m_strDx}, {CReviseAnteDlg::IDC_DY, dlg.m_strDy},
                    {CReviseAnteDlg::IDC_HEIGHT, dlg.m_strHeight}, {CReviseAnteDlg::IDC_DATUM, dlg.m_strDatum},
                    {CReviseAnteDlg::IDC_COMPASS, dlg.m_strCompass}});
        return r;
    }, {{CReviseAnteDlg::IDC_DX, -200, 200, 1.25, FieldKind::Real, false, "on a boat: 200 m, as the offsets were cut"},
        {CReviseAnteDlg::IDC_DY, -200, 200, -0.75, FieldKind::Real, false, "on a boat: 200 m, as the offsets were cut"},
        {CReviseAnteDlg::IDC_HEIGHT, -1000, 1000, 3.125, FieldKind::Real, false, "on a boat, within a kilometre"},
        {CReviseAnteDlg::IDC_DATUM, -1000, 1000, 0.35, FieldKind::Real, false, "from one depth datum to another"},
        {CReviseAnteDlg::IDC_COMPASS, -360, 360, 1.5, FieldKind::Real, false, "a turn either way"}});
    antenna.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(antenna));

    SweepTarget delay = Target("Delay", CReviseDelayDlg::IDD, [&] {
        CReviseDelayDlg dlg;
        // Gives the dialog a valid delay to begin with, as the delay command's case does above.
        dlg.m_strDelay = "0.0";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{CReviseDelayDlg::IDC_DELAY, dlg.m_strDelay}});
        return r;
    }, {{CReviseDelayDlg::IDC_DELAY, -60, 60, 0.35, FieldKind::Real, false, "a minute either way"}});
    delay.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(delay));

    // The shifts get twice the coordinate limits, because a shift is the difference of two
    // coordinates: from -20000000 to 20000000 north is 40000000, and east reaches 260000000 in the
    // same way.
    SweepTarget origin = Target("Origin", CReviseOrgiDlg::IDD, [&] {
        CReviseOrgiDlg dlg;
        dlg.m_strDx = dlg.m_strDy = "0";
        dlg.m_strX0 = "-3377000.5";
        dlg.m_strY0 = "500000";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{CReviseOrgiDlg::IDC_DX, dlg.m_strDx}, {CReviseOrgiDlg::IDC_DY, dlg.m_strDy},
                    {CReviseOrgiDlg::IDC_X0, dlg.m_strX0}, {CReviseOrgiDlg::IDC_Y0, dlg.m_strY0}});
        return r;
    }, {{CReviseOrgiDlg::IDC_DX, -2 * kNorth, 2 * kNorth, 1.25, FieldKind::Real, false, "from one grid north to another"},
        {CReviseOrgiDlg::IDC_DY, -2 * kEast, 2 * kEast, -0.75, FieldKind::Real, false, "from one grid east to another"},
        {CReviseOrgiDlg::IDC_X0, -kNorth, kNorth, 3377000.125, FieldKind::Real, false, "grid north"},
        {CReviseOrgiDlg::IDC_Y0, -kEast, kEast, 500000.25, FieldKind::Real, false, "grid east"}});
    origin.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(origin));

    testing_support::WriteBytes(std::string(theApp.m_strIniFile), "[Ship Setting]\r\n");
    SweepTarget heading = Target("Heading", IDD_SHIP_COURSE, [&] {
        CShipCourseDlg dlg;
        // The mode is set here and not in OpenHeading, because this sweep types into the angle
        // field as well as into the correction.
        dlg.m_nMode = 3;
        dlg.m_bCorrection = 1;
        dlg.m_strCorrection = "-1.25";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_COURSE_CORRECT, dlg.m_strCorrection}});
        // The heading is a double in the dialog, so it goes into the map directly, and again only
        // after Keep has emptied it.
        kept[IDC_COURSE_ANGLE] = dlg.m_dManualHeading;
        return r;
    }, {{IDC_COURSE_ANGLE, 0, 360, 45.5, FieldKind::Real, false, "a heading"},
        {IDC_COURSE_CORRECT, -360, 360, -1.25, FieldKind::Real, false, "a turn either way"}});
    heading.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(heading));

    // Number and step are limited by the int type alone, so negative and zero steps are within the
    // limits swept here.
    SweepTarget name = Target("Line name", IDD_SURY_NAME, [&] {
        CSuryNameDlg dlg;
        dlg.m_strName = "L1";
        dlg.m_bAuto = 1;
        dlg.m_strNumb = "1";
        dlg.m_strStep = "1";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_SURY_NUMB, dlg.m_strNumb}, {IDC_SURY_STEP, dlg.m_strStep}});
        return r;
    }, {{IDC_SURY_NUMB, kIntMin, kIntMax, 101, FieldKind::Integer, false, "the number of a line's name"},
        {IDC_SURY_STEP, kIntMin, kIntMax, 2, FieldKind::Integer, false, "the step between numbers"}});
    name.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(name));
}

// The boat editor: an outline point, a circle and a segment typed in, added, the boat saved and the
// editor left; the ship file read back and the editor opened on it again (metres on the boat).
TEST_F(NumericFieldTest, BoatEditorKeepsWhatIsTypedWithinItsLimits) {
    const std::string shp = dir.file("boat.shp");
    // Puts back a boat with exactly one outline point, one segment and one circle. A successful
    // add therefore makes two of a kind, which is the count the reading below looks for.
    const auto reset = [shp] {
        testing_support::WriteBytes(shp, "version:1\r\npline:1\r\n0.000,5.000\r\nline:0.000,0.000,0.000,2.000\r\n"
                                         "circle:0.000,1.000,0.500\r\n");
    };
    const auto start = [shp](platform::test::DialogDriver& d) {
        // The answer must be queued before the open command is sent, because SendMessage returns
        // only when the command has been handled, file dialog included.
        platform::test::QueueFileDialogAnswer(shp);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DIY_OPEN);
    };
    // Makes the commit step for one add button. It presses the button, saves and leaves the editor
    // when the part was accepted, and stays in the editor when it was not.
    const auto adding = [](int button) {
        return [button](platform::test::DialogDriver& d) {
            // A refusal is recognised by a new message box, so the count is taken before the click
            // and compared after it.
            const size_t before = platform::test::MessageBoxes().size();
            d.Click(button);
            if (platform::test::MessageBoxes().size() != before) return;  // refused
            // Saving has to come before leaving, because the sweep judges the value by what the
            // ship file holds.
            d.Click(IDC_DIY_SAVE);
            d.Cancel();  // Exit
        };
    };
    // Reads the file anew at each call, so what is compared has been through the text form of the
    // file and not just through the editor's memory.
    const auto shape = [shp] {
        ShipShape read;
        ReadShipFile(shp.c_str(), read);
        return read;
    };
    const char* onBoard = "on a boat, within a kilometre of its reference point";
    // An add button with the fields it takes. The editor has three such groups in one dialog, and
    // each is swept separately with its own button as the commit step.
    struct Part {
        const char* name;
        int button;
        std::vector<SweptField> fields;
    } parts[] = {
        {"Boat outline", IDC_DIY_PADD,
         {{IDC_DIY_PX, -1000, 1000, 1.2345, FieldKind::Real, false, onBoard},
          {IDC_DIY_PY, -1000, 1000, -12.5, FieldKind::Real, false, onBoard}}},
        {"Boat circle", IDC_DIY_CADD,
         {{IDC_DIY_CX, -1000, 1000, 0.75, FieldKind::Real, false, onBoard},
          {IDC_DIY_CY, -1000, 1000, 2.125, FieldKind::Real, false, onBoard},
          {IDC_DIY_CR, 0.01, 1000, 0.3, FieldKind::Real, false, "a centimetre to a kilometre"}}},
        {"Boat segment", IDC_DIY_SADD,
         {{IDC_DIY_FX, -1000, 1000, -1.5, FieldKind::Real, false, onBoard},
          {IDC_DIY_FY, -1000, 1000, 3.25, FieldKind::Real, false, onBoard},
          {IDC_DIY_TX, -1000, 1000, 1.5, FieldKind::Real, false, onBoard},
          {IDC_DIY_TY, -1000, 1000, -3.0625, FieldKind::Real, false, onBoard}}},
    };
    for (const Part& part : parts) {
        // The editor opens without a boat; the prepare step loads the file through the open
        // command once the dialog is up.
        SweepTarget t{part.name, IDD_DIY_SHIP, [] {
            CDiyShipDlg dlg;
            return dlg.DoModal();
        }};
        t.fields = part.fields;
        // A circle is added with a radius.
        t.prepare = [start, &part](platform::test::DialogDriver& d) {
            start(d);
            // A radius of 0.5 lies within the swept limits of 0.01 to 1000, so the circle's x and
            // y can be added without the radius being refused.
            if (part.button == IDC_DIY_CADD) d.SetText(IDC_DIY_CR, "0.5");
        };
        t.commit = adding(part.button);
        t.reset = reset;
        t.stored = [shape](int id) -> std::optional<double> {
            // Taken once per call and kept in a local, because the references to circle and
            // segment below point into it.
            const ShipShape read = shape();
            switch (id) {
            // Index 0 is the point the reset file starts with and index 1 the one added. With any
            // other count the add did not take place, and no value is reported.
            case IDC_DIY_PX: return read.outline.GetSize() == 2 ? std::optional<double>(read.outline[1].x) : std::nullopt;
            case IDC_DIY_PY: return read.outline.GetSize() == 2 ? std::optional<double>(read.outline[1].y) : std::nullopt;
            }
            // Read back, circles and segments stand in the reverse of the file's order.
            if (id == IDC_DIY_CX || id == IDC_DIY_CY || id == IDC_DIY_CR) {
                if (read.circles.GetCount() != 2) return std::nullopt;
                // The tail of the list is the first circle in the file, which is where the added
                // one ends up; the head would give the circle from the reset file.
                const ship_circle& c = read.circles.GetTail();
                return id == IDC_DIY_CX ? c.cx : id == IDC_DIY_CY ? c.cy : c.r;
            }
            if (read.lines.GetCount() != 2) return std::nullopt;
            const ship_line& l = read.lines.GetTail();
            // The four segment fields are the only ids left at this point, so the last branch
            // stands for IDC_DIY_TY.
            return id == IDC_DIY_FX ? l.x1 : id == IDC_DIY_FY ? l.y1 : id == IDC_DIY_TX ? l.x2 : l.y2;
        };
        // The previous part has saved its additions into the same file, so the file is put back
        // before the sweep of this part begins.
        reset();
        // The other kinds' fields are typed into by their own parts.
        std::set<int> others;
        // Gathers the ids the sweep is told to leave to others: seven for the outline, six for the
        // circle, five for the segment. Entries are compared by address, so the loop must go over
        // the array by reference.
        for (const Part& other : parts)
            if (&other != &part)
                for (const SweptField& f : other.fields) others.insert(f.id);
        ExpectSweep(SweepFields(t, others));
    }
}

}  // namespace
