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
#include "LabelStyleDlg.h"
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
using testing_support::ExpectSweep;
using testing_support::SweepFields;

// What a field for real numbers says to text it cannot read. Text that is a number but lies
// outside the range gets a message with the limits instead, so the expected message also tells
// which check refused the input.
constexpr const char* kNumber = "请输入一个数。";
constexpr const char* kInteger = "请输入一个整数。";

// Holds the helpers that open a settings page in a sheet. The openers are static and take no
// arguments, so they can be passed by name to ExpectRefusals, like the free functions further
// down. They preset values that lie within the limits, so that a refusal comes from the field
// under test and not from another one.
class NumericFieldTest : public AppIniTest {
protected:
    // The text comes from whichever module is the current resource source, so the result follows a
    // change of the resource handle.
    static CString Load(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }
    // A page alone in a settings sheet, as the view shows it.
    static INT_PTR RunPage(CPropertyPage& page) {
        // The sheet keeps a pointer to the page and does not own it. The page belongs to the
        // caller and outlives the sheet, so its members can still be read after this returns.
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
        // The backup interval is tried with automatic backup switched on and starts at 5, within
        // its limits of 1 to 360.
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
    // No shift in either direction, a valid start from which one field at a time can be spoiled.
    dlg.m_strDX = dlg.m_strDY = "0";
    return dlg.DoModal();
}
INT_PTR OpenLabel() {
    CTextParaDlg dlg;
    // The height must be at least 0.01 and the colour a whole number up to 16777215, so both get
    // values that pass.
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
    // Automatic naming is on, and both of its numbers are preset as whole numbers. The step can
    // then be the one field at fault when 1.5 is typed into it.
    dlg.m_bAutoName = 1;
    dlg.m_strStartNum = "1";
    dlg.m_strStep = "1";
    return dlg.DoModal();
}
INT_PTR OpenAxis() {
    CAxesDlg dlg;
    // With this option on, the spacing is checked and may not be 0, which is why 10 is preset. A
    // name is needed too, since the axis dialog refuses an empty one.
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
    // The rows give a field, the text typed into it and the message expected. A number followed by
    // a letter is no number, and neither is an empty field in this dialog. A comma, as in 1,5
    // below, is not taken as a decimal point.
    ExpectRefusals("move", OpenMove,
                   {{IDC_SHIFT_X, "12a", kNumber}, {IDC_SHIFT_Y, "", kNumber}});
    ExpectRefusals("shift view", OpenShiftView, {{IDC_SHIFT_X, "1,5", kNumber}});
    ExpectRefusals("label", OpenLabel,
                   {{IDC_CHART_TEXT_X, "north", kNumber},
                    {IDC_LABEL_HEIGHT, "0", "请输入一个介于 0.01 和 10000 之间的数。"},
                    {IDC_LABEL_ANGLE, "30度", kNumber},
                    {IDC_LABEL_COLOR, "16777216", "请输入一个介于 0 和 16777215 之间的整数。"}});
    // The same kind of field answers differently to different faults: "red" is no whole number and
    // gets that message, while 16777216 above is one, but lies one past the largest colour and
    // gets the limits.
    ExpectRefusals("batch labels", OpenBatchLabels, {{IDC_LABEL_SPACE, "abc", kNumber}, {IDC_LABEL_COLOR, "red", kInteger}});
    ExpectRefusals("line deployment", OpenLineDeployment, {{IDC_CHART_SPACE, "0", "请输入一个介于 0.1 和 1000000 之间的数。"},
        {IDC_CHART_ANGLE, "N30E", kNumber},
        {IDC_NAME_STEP, "1.5", kInteger}});
    ExpectRefusals("point properties", [] {
        CGraphPropDlg dlg;
        // The dialog tells a point from other objects by this text, so it is loaded from the same
        // string resource and not written out here. For a point the two values are coordinates
        // that can be edited.
        dlg.m_strType = Load(IDS_GRAPH_POINT);
        dlg.m_strValue1 = "4660900.5";
        dlg.m_strValue2 = "414480.25";
        dlg.m_strColor = "255";
        return dlg.DoModal();
    }, {{IDC_PROP_VALUE1, "4660900.5.1", kNumber}, {IDC_PROP_COLOR, "-1", "请输入一个介于 0 和 16777215 之间的整数。"}});
}

TEST_F(NumericFieldTest, RecordRulesNeedAtLeastOneSecondOrMetre) {
    // 86400 seconds are one day. The distance field has a wording of its own for 2.5, asking for a
    // positive whole number, which differs from the message used by the signed fields.
    ExpectRefusals("record", OpenRecordRule,
                   {{IDC_REC_TIME, "0", "请输入一个介于 1 和 86400 之间的整数。"},
                    {IDC_REC_DIS, "2.5", "请输入一个正整数。"}});
}

TEST_F(NumericFieldTest, LayingOutSurveyLinesAlongAnAxisNeedsAStep) {
    // Without survey lines the step is not used and not checked.
    {
        // Nothing but the name is filled in. The spacing stays at 0, below the 0.01 that the
        // second half demands, and OK is still accepted because the option for survey lines is
        // off.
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
    ExpectRefusals("display", OpenDisplaySettings, {{IDC_GLOBAL_SPACE, "0", "请输入一个介于 1 和 1000000 之间的整数。"}});
    ExpectRefusals("backup", OpenBackupSettings, {{IDC_GLOBAL_BACKUPTIME, "0", "请输入一个介于 1 和 360 之间的整数。"}});
}

TEST_F(NumericFieldTest, ARefusedValueChangesNothingTheOpenerReads) {
    // Declared before the sheet, which keeps a pointer to it, so the page is destroyed last. The
    // test holds the page itself and does not use the openers, because it reads the page's member
    // after OK.
    CGlobalOtherPage page;
    page.m_strVFreq = "5";
    page.m_strCFreq = "3.000";
    CPropertySheetWithLogoDlg sheet(IDS_SYSTEM_SETTINGS);
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        // The field belongs to the page while OK belongs to the sheet around it, so two drivers
        // are needed: p types and d presses the button. The cast relies on the open dialog being
        // the property sheet.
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
    // Still the one message from the refused 0: the second OK raised none.
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
}

TEST_F(NumericFieldTest, InEnglishTheRefusalsAreEnglish) {
    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE library = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    // Checked before the handle and the language are changed, so a failed load leaves nothing to
    // undo.
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    theApp.m_nLanguage = 1;
    // The same faults as in the Chinese test. Only the messages differ, and with them the resource
    // handle and the language number that are set above.
    ExpectRefusals("line deployment", [] { CLineParaDlg dlg; return dlg.DoModal(); },
                   {{IDC_CHART_ANGLE, "N30E", "Please enter a number."},
                    {IDC_CHART_SPACE, "0", "Please enter a number between 0.1 and 1000000."}});
    theApp.m_nLanguage = 0;
    // The program's own resources must be current again before the library is unloaded.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(library);
}

// ------------------------------------------------------------------ sweep
// Every number field swept as users type into it, the limits written from what the values mean
// (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the table): a taken value must be what the caller
// reads, and what the settings file keeps where the dialog keeps it there.
using testing_support::FieldKind;
using testing_support::SweptField;
using testing_support::KeptValues;
using testing_support::NumberIn;
using testing_support::SweepTarget;

// Grid coordinates: north within a meridian's length either side, east up to the zone-prefixed
// eastings of 3-degree zones; a shift reaches from one such coordinate to another.
constexpr double kNorth = 20000000, kEast = 130000000;
constexpr double kColour = 0xFFFFFF;  // the largest COLORREF of a colour
// The limits of a 32-bit int. A double holds these, and the whole numbers just beyond them,
// exactly, so the comparison at the edges is not blurred by rounding.
constexpr double kIntMin = -2147483648.0, kIntMax = 2147483647.0;

// The texts a dialog hands its caller, by field, as numbers.
void Keep(KeptValues& kept, std::initializer_list<std::pair<int, CString>> texts) {
    // Values of the previous opening must not be taken for those of this one. A text that is no
    // number leaves its field without an entry.
    kept.clear();
    for (const auto& [id, text] : texts)
        if (auto v = NumberIn(text)) kept[id] = *v;
}

// A value of the main settings file as the view reads it.
std::optional<double> Setting(const char* section, const char* key) {
    // The file is read at the time of the call, so the result is what the dialog that has just
    // closed left there.
    char text[64] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, theApp.m_strIniFile);
    return NumberIn(text);
}

SweepTarget Target(const char* dialog, UINT templateId, std::function<INT_PTR()> open, std::vector<SweptField> fields) {
    // Fills in what the sweeps have in common. Where the values are kept, whether the dialog is
    // opened again, and how it is reset or prepared are left to the caller, who sets them on the
    // returned target before sweeping it.
    SweepTarget t;
    t.dialog = dialog;
    t.templateId = templateId;
    t.open = std::move(open);
    t.fields = std::move(fields);
    return t;
}

TEST_F(NumericFieldTest, ChartDialogsHandTheirCallerWhatIsTypedWithinItsLimits) {
    // Shared by the targets that read a dialog's members: the open function refills it after its
    // dialog has closed, and the sweep looks the values up there. It is captured by reference and
    // so has to outlive those targets.
    KeptValues kept;
    // The limits are twice those of a coordinate, because a shift from -20000000 to 20000000 is
    // 40000000 long. The two shift dialogs use the same limits.
    const std::vector<SweptField> shift = {
        {IDC_SHIFT_X, -2 * kNorth, 2 * kNorth, 12.5, FieldKind::Real, false, "from one grid north to another"},
        {IDC_SHIFT_Y, -2 * kEast, 2 * kEast, -7.25, FieldKind::Real, false, "from one grid east to another"}};
    SweepTarget move = Target("Move", IDD_MOVE, [&] {
        CMoveDlg dlg;
        const INT_PTR r = dlg.DoModal();
        // Must come after DoModal, since the members take on the typed values only when the dialog
        // closes with OK.
        Keep(kept, {{IDC_SHIFT_X, dlg.m_strX}, {IDC_SHIFT_Y, dlg.m_strY}});
        return r;
    }, shift);
    move.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(move));

    // A view shift left empty is no shift.
    SweepTarget view = Target("Shift view", IDD_POS_XY, [&] {
        CPosXyDlg dlg;
        dlg.m_strDX = dlg.m_strDY = "0";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_SHIFT_X, dlg.m_strDX}, {IDC_SHIFT_Y, dlg.m_strDY}});
        return r;
    }, shift);
    // Changes the target's own copy of the fields. The shared list, and the move dialog swept
    // before, still refuse an empty field.
    for (SweptField& f : view.fields) f.mayBeEmpty = true;
    view.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(view));

    // The style of a label: sizes in metres, angles in degrees, the colour as a number.
    const std::vector<SweptField> style = {
        {IDC_LABEL_HEIGHT, 0.01, 10000, 2.5, FieldKind::Real, false, "a label a centimetre to ten kilometres high"},
        {IDC_LABEL_WIDTH, 0, 10000, 1.75, FieldKind::Real, false, "as wide"},
        {IDC_LABEL_SPACE, -10000, 10000, 0.25, FieldKind::Real, false, "as far apart either way"},
        {IDC_LABEL_CHARANGLE, -360, 360, 15.5, FieldKind::Real, false, "a turn either way"},
        {IDC_LABEL_ANGLE, -360, 360, -30.25, FieldKind::Real, false, "a turn either way"},
        {IDC_LABEL_COLOR, 0, kColour, 255, FieldKind::Integer, false, "a colour"}};
    // Takes the common base of the two label dialogs, so the same six values are read from either
    // one.
    const auto keepStyle = [&](CLabelStyleDlg& dlg) {
        Keep(kept, {{IDC_LABEL_HEIGHT, dlg.m_strHeight}, {IDC_LABEL_WIDTH, dlg.m_strWidth},
                    {IDC_LABEL_SPACE, dlg.m_strSpace}, {IDC_LABEL_CHARANGLE, dlg.m_strCharAngle},
                    {IDC_LABEL_ANGLE, dlg.m_strAngle}, {IDC_LABEL_COLOR, dlg.m_strColor}});
    };
    // The single label has the style fields and a position. The batch dialog further down is swept
    // with the style alone, so the two coordinates are added to a copy.
    std::vector<SweptField> labelFields = style;
    labelFields.push_back({IDC_CHART_TEXT_X, -kNorth, kNorth, 3377000.125, FieldKind::Real, false, "grid north"});
    labelFields.push_back({IDC_CHART_TEXT_Y, -kEast, kEast, 39500000.5, FieldKind::Real, false, "grid east"});
    // Each field on its own: the width is not kept in ratio to the height.
    SweepTarget label = Target("Label", IDD_TEXT_PARA, [&] {
        CTextParaDlg dlg;
        dlg.m_bFixRatio = 0;
        dlg.m_strHeight = "14";
        dlg.m_strWidth = "5";
        dlg.m_strColor = "255";
        dlg.m_strText = "A";
        const INT_PTR r = dlg.DoModal();
        keepStyle(dlg);
        // The position goes in after keepStyle, which clears the map first. In the other order the
        // two coordinates would be lost.
        if (auto x = NumberIn(dlg.m_strX)) kept[IDC_CHART_TEXT_X] = *x;
        if (auto y = NumberIn(dlg.m_strY)) kept[IDC_CHART_TEXT_Y] = *y;
        return r;
    }, labelFields);
    label.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(label));

    SweepTarget batch = Target("Batch labels", IDD_TEXT_BAT, [&] {
        CTextBatDlg dlg;
        dlg.m_bFixRatio = 0;
        dlg.m_strHeight = "14";
        const INT_PTR r = dlg.DoModal();
        keepStyle(dlg);
        return r;
    }, style);
    batch.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(batch));

    SweepTarget lines = Target("Line deployment", IDD_LINE_PARA, [&] {
        CLineParaDlg dlg;
        // Start and step are swept with automatic naming on, and begin with whole numbers so that
        // they pass while the angle or the spacing is being tried.
        dlg.m_bAutoName = 1;
        dlg.m_strStartNum = "1";
        dlg.m_strStep = "1";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_CHART_ANGLE, dlg.m_strAngle}, {IDC_CHART_SPACE, dlg.m_strSpace},
                    {IDC_NAME_START, dlg.m_strStartNum}, {IDC_NAME_STEP, dlg.m_strStep}});
        return r;
    }, {{IDC_CHART_ANGLE, -360, 360, 30.5, FieldKind::Real, false, "a turn either way"},
        {IDC_CHART_SPACE, 0.1, 1000000, 50.25, FieldKind::Real, false, "lines a decimetre to a thousand kilometres apart"},
        {IDC_NAME_START, kIntMin, kIntMax, 101, FieldKind::Integer, false, "the number of a line's name"},
        {IDC_NAME_STEP, kIntMin, kIntMax, 2, FieldKind::Integer, false, "the step between numbers"}});
    lines.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(lines));

    SweepTarget point = Target("Point properties", IDD_GRAPH_PROP, [&] {
        CGraphPropDlg dlg;
        CString kind;
        kind.LoadString(IDS_GRAPH_POINT);
        dlg.m_strType = kind;
        // A negative north is a valid start, since the limits reach equally far to both sides of
        // zero.
        dlg.m_strValue1 = "-4660900.5";
        dlg.m_strValue2 = "414480.25";
        dlg.m_strColor = "255";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_PROP_VALUE1, dlg.m_strValue1}, {IDC_PROP_VALUE2, dlg.m_strValue2}, {IDC_PROP_COLOR, dlg.m_strColor}});
        // The size is a number already and needs no parsing. It has to be added after Keep, which
        // empties the map.
        kept[IDC_CHART_SIZE] = dlg.m_nSize;
        return r;
    }, {{IDC_PROP_VALUE1, -kNorth, kNorth, 4660900.125, FieldKind::Real, false, "grid north"},
        {IDC_PROP_VALUE2, -kEast, kEast, 414480.25, FieldKind::Real, false, "grid east"},
        {IDC_PROP_COLOR, 0, kColour, 65280, FieldKind::Integer, false, "a colour"},
        {IDC_CHART_SIZE, 1, 100, 12, FieldKind::Integer, false, "a symbol of 1 to 100 pixels"}});
    point.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(point));

    // A line's length and area are only shown; its pen is typed.
    SweepTarget line = Target("Line properties", IDD_GRAPH_PROP, [&] {
        CGraphPropDlg dlg;
        // This text is not the one for a point, so the dialog offers a pen width in place of a
        // symbol size. The width may be 0, while a symbol has at least 1 pixel.
        dlg.m_strType = "L1";
        dlg.m_strValue1 = "125.5";
        dlg.m_strValue2 = "0";
        dlg.m_strColor = "255";
        const INT_PTR r = dlg.DoModal();
        Keep(kept, {{IDC_PROP_COLOR, dlg.m_strColor}});
        kept[IDC_PEN_WIDTH] = dlg.m_nWidth;
        return r;
    }, {{IDC_PROP_COLOR, 0, kColour, 65280, FieldKind::Integer, false, "a colour"},
        {IDC_PEN_WIDTH, 0, 50, 3, FieldKind::Integer, false, "a pen up to 50 pixels wide"}});
    line.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(line));

    // The axis dialog keeps its values in the settings file and shows them when opened again.
    testing_support::WriteBytes(std::string(theApp.m_strIniFile), "[Axes Setting]\r\nName=A\r\nMore=1\r\nSpace=10\r\n");
    // The function needs no captures because the dialog exchanges its values with the settings
    // file. The file must exist beforehand, since the dialog stores nothing without one. Its three
    // keys give the dialog a name, switch the survey line fields on and set a spacing that passes.
    SweepTarget axis = Target("Axis", IDD_AXES, [] {
        CAxesDlg dlg;
        return dlg.DoModal();
    }, {{IDC_AXIS_FROMX, -kNorth, kNorth, 3377000.125, FieldKind::Real, false, "grid north"},
        {IDC_AXIS_FROMY, -kEast, kEast, 500000.25, FieldKind::Real, false, "grid east"},
        {IDC_AXIS_TOX, -kNorth, kNorth, 3377500.5, FieldKind::Real, false, "grid north"},
        {IDC_AXIS_TOY, -kEast, kEast, 500400.75, FieldKind::Real, false, "grid east"},
        {IDC_AXIS_CDP, kIntMin, kIntMax, 100, FieldKind::Integer, false, "the first station's number"},
        {IDC_CHART_SPACE, 0.01, 1000000, 12.5, FieldKind::Real, false, "lines a centimetre to a thousand kilometres apart"},
        {IDC_AXIS_DISTANCE, 0, 1000000, 250.5, FieldKind::Real, false, "lines up to a thousand kilometres long"},
        {IDC_CHART_ANGLE, -360, 360, 90.5, FieldKind::Real, false, "a turn either way"}});
    axis.reopens = true;
    // Finds the key that belongs to a control and reads it from the file. A control that is not in
    // the table has no stored value, so a field added to the sweep needs a row here too.
    axis.stored = [](int id) -> std::optional<double> {
        const std::pair<int, const char*> keys[] = {{IDC_AXIS_FROMX, "FromX"}, {IDC_AXIS_FROMY, "FromY"},
                                                    {IDC_AXIS_TOX, "ToX"},     {IDC_AXIS_TOY, "ToY"},
                                                    {IDC_AXIS_CDP, "CDP"},     {IDC_CHART_SPACE, "Space"},
                                                    {IDC_AXIS_DISTANCE, "Distance"}, {IDC_CHART_ANGLE, "Angle"}};
        for (const auto& [field, key] : keys)
            if (field == id) return Setting("Axes Setting", key);
        return std::nullopt;
    };
    // Accepted values stay in the file and would be there at the next opening. Writing the
    // starting content again removes them, so one field's values do not affect the sweep of
    // another.
    axis.reset = [] {
        testing_support::WriteBytes(std::string(theApp.m_strIniFile),
                                    "[Axes Setting]\r\nName=A\r\nMore=1\r\nSpace=10\r\n");
    };
    ExpectSweep(SweepFields(axis));

    SweepTarget edit = Target("Edit point", IDD_EDIT_POINT, [&] {
        CEditPointDlg dlg;
        const INT_PTR r = dlg.DoModal();
        // The members are numbers, so the map is replaced as a whole without going through Keep,
        // and nothing is left of the previous opening.
        kept = {{IDC_CHART_SIZE, dlg.m_nSize}, {IDC_POINT_DX, dlg.m_dDX}, {IDC_POINT_DY, dlg.m_dDY}};
        return r;
    }, {{IDC_CHART_SIZE, 1, 10000, 12, FieldKind::Integer, false, "a symbol of 1 to 10000 pixels"},
        {IDC_POINT_DX, -2 * kNorth, 2 * kNorth, 1.25, FieldKind::Real, false, "from one grid north to another"},
        {IDC_POINT_DY, -2 * kEast, 2 * kEast, -0.75, FieldKind::Real, false, "from one grid east to another"}});
    edit.stored = testing_support::StoredIn(kept);
    edit.prepare = [](platform::test::DialogDriver& d) { d.Click(IDC_CHART_OPTION); };  // shift the point
    ExpectSweep(SweepFields(edit));

    // The record rule is kept in the settings file and shown again from the program's values.
    testing_support::WriteBytes(std::string(theApp.m_strIniFile), "[Record Setting]\r\n");
    // The opener presets nothing, so what the dialog shows when it is opened again has to come
    // from the program's own values.
    SweepTarget record = Target("Record rule", IDD_RECORD_SET, OpenRecordRule,
                                {{IDC_REC_TIME, 1, 86400, 5, FieldKind::Integer, false, "a second to a day"},
                                 {IDC_REC_DIS, 1, 100000, 25, FieldKind::Integer, false, "a metre to a hundred kilometres"}});
    record.reopens = true;
    // The target has two fields, so whatever is not the time is read as the distance. A third
    // field would need its own key here.
    record.stored = [](int id) { return Setting("Record Setting", id == IDC_REC_TIME ? "Rec Time" : "Rec Dis"); };
    ExpectSweep(SweepFields(record));
}

TEST_F(NumericFieldTest, SettingsPagesKeepWhatIsTypedWithinItsLimits) {
    // The pages read and write the settings file themselves; the view reads the values from it.
    testing_support::WriteBytes(std::string(theApp.m_strIniFile),
                                "[Global Setting]\r\nVFreq=5\r\nCFreq=3\r\nGrid=1\r\nSpace=50\r\nBackupAuto=1\r\n"
                                "BackupTime=5\r\n");
    // As the command shows them: the values of the settings file.
    const auto setting = [](const char* key) {
        // A buffer of its own for the call. The text is returned as a CString, so nothing refers
        // to the buffer afterwards.
        char text[64] = {};
        GetPrivateProfileString("Global Setting", key, "", text, sizeof text, theApp.m_strIniFile);
        return CString(text);
    };
    SweepTarget other = Target("Other settings", IDD_GLOBAL_OTHER, [&] {
        CGlobalOtherPage page;
        // Read from the file at each opening and not fixed once, so that a page opened again shows
        // the value stored just before.
        page.m_strVFreq = setting("VFreq");
        page.m_strCFreq = setting("CFreq");
        return RunPage(page);
    }, {{IDC_GLOBAL_VFREQ, 1, 3600, 7, FieldKind::Integer, false, "a speed over one fix to an hour of fixes"},
        {IDC_GLOBAL_CFREQ, 0, 10000, 2.5, FieldKind::Real, false, "a heading over up to ten kilometres"}});
    other.reopens = true;
    // As with the record rule, one test of the control is enough to tell two keys apart.
    other.stored = [](int id) { return Setting("Global Setting", id == IDC_GLOBAL_VFREQ ? "VFreq" : "CFreq"); };
    ExpectSweep(SweepFields(other));

    SweepTarget display = Target("Display settings", IDD_GLOBAL_DISPLAY, [] {
        // Nothing is preset: the page takes the grid spacing from the settings file by itself,
        // unlike the other two pages, which are handed their values here.
        CGlobalDisplayPage page;
        return RunPage(page);
    }, {{IDC_GLOBAL_SPACE, 1, 1000000, 25, FieldKind::Integer, false, "a grid of whole metres, up to a thousand kilometres"}});
    display.reopens = true;
    // One field and one key, so the control's number is not looked at.
    display.stored = [](int) { return Setting("Global Setting", "Space"); };
    ExpectSweep(SweepFields(display));

    SweepTarget backup = Target("Backup settings", IDD_GLOBAL_BACKUP, [&] {
        CGlobalBackupPage page;
        page.m_bBackupAuto = 1;
        // The page holds the interval as a number, so the text from the file is converted first.
        // Text without a leading number would become 0, which is below the field's least value of
        // 1, so the key has to be in the file written at the start.
        page.m_nBackupTime = static_cast<UINT>(std::atoi(setting("BackupTime")));
        return RunPage(page);
    }, {{IDC_GLOBAL_BACKUPTIME, 1, 360, 15, FieldKind::Integer, false, "a minute to six hours"}});
    backup.reopens = true;
    backup.stored = [](int) { return Setting("Global Setting", "BackupTime"); };
    ExpectSweep(SweepFields(backup));
}

}  // namespace
