// Every number field of the post-processing dialogs that OK reads swept as users type into it,
// the limits written from what the values mean (FieldSweep.h; FIELD_SWEEP_REPORT=file writes the
// table): a taken shift is kept in the parameter file and shown again from there, the section
// settings are what the section dialog reads.
#include "DealDepthPage.h"
#include "DealDialogTestSupport.h"
#include "DealEditDatDlg.h"
#include "DealEditSSDlg.h"
#include "DealReviPage.h"
#include "DealTideDlg.h"
#include "DealWaterPage.h"
#include "SectionLineDlg.h"
#include "FieldSweep.h"
#include "SectionSetDlg.h"

namespace {

using testing_support::ExpectSweep;
using testing_support::FieldKind;
using testing_support::SweptField;
using testing_support::SweepFields;
using testing_support::SweepTarget;

class NumericFieldTest : public DealDialogTest {};

TEST_F(NumericFieldTest, ShiftPagesAndSectionSettingsKeepWhatIsTypedWithinItsLimits) {
    // One record in each file is enough, because the result is judged by the shift kept in the
    // parameter file and not by what happens to these records.
    const std::string pos = File("line.pos", "H,2021-03-15,L1,0,0\r\n12,08:30:00,-10.0000,20.0000,a,b,c,d,-1.00\r\n");
    const std::string dep = File("line.dep", "N1D03-15-2021T08:30:00B-10892050L-43260520S12.340E0H1.200\r\n");
    const char* names[] = {"Shift of a positioning file", "Shift of a depth file", "Shift of a sample file"};
    const char* sections[] = {"PosFile Param", "DepFile Param", "ZsmFile Param"};
    // Grid metres for positioning and sample files, within ten thousand kilometres; hundredths of
    // an arc-second for a depth file's latitude (a quarter turn) and longitude (half a turn);
    // metres for the depth and the height, within a kilometre.
    constexpr double kGrid = 10000000, kLatitude = 90 * 360000.0, kLongitude = 180 * 360000.0, kLevel = 1000;
    // The mode indexes names and sections and is also handed to the page, so the three must stay
    // in the same order: 0 positioning, 1 depth, 2 sample. Mode 2 opens the positioning file as
    // well, since only mode 1 switches to dep.
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(names[mode]);
        const char* section = sections[mode];
        SweepTarget t;
        t.dialog = names[mode];
        t.templateId = CDealReviPage::IDD;
        // Each call builds a new sheet and page, so a value shown on a later opening cannot come
        // from the members of an earlier page. The captured references hold because the sweep runs
        // inside this loop pass.
        t.open = [&, mode] {
            CPropertySheet sheet("Test");
            CDealReviPage page;
            page.m_nMode = mode;
            page.m_strPath = (mode == 1 ? dep : pos).c_str();
            sheet.AddPage(&page);
            // The answer has to be queued before DoModal, which does not return until the sheet is
            // closed.
            platform::test::QueueMessageBoxAnswer(IDYES);  // the file may be rewritten: a copy here
            return sheet.DoModal();
        };
        const bool depth = mode == 1;
        // The numbers in a row are the lowest value, the highest value and an ordinary one between
        // them. In a depth file a degree is 3600 * 100 = 360000 units, so a quarter turn is
        // 32400000, and the ordinary -1250 is -12.5 arc-seconds. The 2500.5 below shows that
        // fractions of a unit are taken here too.
        t.fields = {{IDC_REVI_DN, depth ? -kLatitude : -kGrid, depth ? kLatitude : kGrid, depth ? -1250 : 12.5,
                     FieldKind::Real, false, depth ? "a quarter turn, 0.01 arc-second" : "grid metres"},
                    {IDC_REVI_DE, depth ? -kLongitude : -kGrid, depth ? kLongitude : kGrid, depth ? 2500.5 : -7.25,
                     FieldKind::Real, false, depth ? "half a turn, 0.01 arc-second" : "grid metres"}};
        // The height is swept for modes 0 and 1 and the depth for mode 1 alone, which makes three
        // fields for a positioning file, four for a depth file and two for a sample file.
        if (mode != 2) t.fields.push_back({IDC_REVI_DH, -kLevel, kLevel, 0.125, FieldKind::Real, false, "a height"});
        if (mode == 1) t.fields.push_back({IDC_REVI_DS, -kLevel, kLevel, -0.35, FieldKind::Real, false, "a depth"});
        t.stored = [this, section](int id) {
            // The last branch catches whatever is not matched before it, so a field added to the
            // list without a branch here would be compared with DeltaS.
            const char* key = id == IDC_REVI_DN ? "DeltaX" : id == IDC_REVI_DE ? "DeltaY" : id == IDC_REVI_DH ? "DeltaH" : "DeltaS";
            return testing_support::NumberIn(Setting(par, section, key));
        };
        t.reopens = true;
        ExpectSweep(SweepFields(t));
    }

    // The dialog is gone once the opening lambda returns, so its values are copied into this
    // variable. It must outlive the SweepFields call below, during which it is filled.
    testing_support::KeptValues kept;
    SweepTarget search{"Section search", IDD_SECTION_SET, [&] {
        CSectionSetDlg dlg;
        // Each pair starts at the two ends of its range, so a value within the limits typed into
        // one bound can meet its partner but not pass it: a lowest level of 12000 equals the
        // highest level, still at 12000. With narrower starting values, one field's range could be
        // cut short by the other.
        dlg.m_dLevelMin = -12000;
        dlg.m_dLevelMax = 12000;
        dlg.m_nMinPoints = 1;
        dlg.m_nMaxPoints = 10000;
        const INT_PTR r = dlg.DoModal();
        // The members are copied whatever DoModal returned, so these values alone do not tell that
        // the entry was accepted; r carries that to the sweep.
        kept = {{IDC_SSET_RADIUS, dlg.m_dRadius},        {IDC_SSET_POWER, dlg.m_nPower},
                {IDC_SSET_MIN_POINTS, dlg.m_nMinPoints}, {IDC_SSET_MAX_POINTS, dlg.m_nMaxPoints},
                {IDC_SSET_LEVEL_MIN, dlg.m_dLevelMin},   {IDC_SSET_LEVEL_MAX, dlg.m_dLevelMax}};
        return r;
    }};
    search.fields = {{IDC_SSET_RADIUS, 0.001, 1000000, 12.5, FieldKind::Real, false, "a millimetre to a thousand kilometres"},
                     {IDC_SSET_POWER, 0, 10, 2, FieldKind::Integer, false, "weights falling with distance, not growing"},
                     {IDC_SSET_MIN_POINTS, 1, 10000, 3, FieldKind::Integer, false, "at least one neighbour"},
                     {IDC_SSET_MAX_POINTS, 1, 10000, 12, FieldKind::Integer, false, "at least one neighbour"},
                     {IDC_SSET_LEVEL_MIN, -12000, 12000, -25.5, FieldKind::Real, false,
                      "from the deepest trench to above the highest peak"},
                     {IDC_SSET_LEVEL_MAX, -12000, 12000, 8.25, FieldKind::Real, false,
                      "from the deepest trench to above the highest peak"}};
    search.stored = testing_support::StoredIn(kept);
    ExpectSweep(SweepFields(search));
}

// The text of a field in a file as it was written: a number with nothing around it.
std::optional<double> Written(const std::string& text) {
    // Text with a space at either end counts as no number, so " 12.5" gives nothing even though
    // its digits are right. Emptiness is tested first because front and back must not be called on
    // an empty string.
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return std::nullopt;
    return testing_support::NumberIn(text.c_str());
}

// Empty pieces are kept so that positions still match the columns: "a,,b" gives "a", "" and "b",
// and a separator at the end adds a last empty piece. Even empty text gives one piece, so the
// result has at least one element, which the positioning test relies on when it takes element 0.
std::vector<std::string> Fields(const std::string& line, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(by, start);
        out.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Counts from 0, and the index must not be negative. A line past the end gives empty text, which
// the callers turn into "no value" instead of reading out of range. The "\r" left by a CRLF ending
// is dropped, or it would cling to the last field of the line.
std::string Line(const std::string& bytes, int index) {
    std::vector<std::string> lines = Fields(bytes, '\n');
    if (index >= static_cast<int>(lines.size())) return "";
    std::string line = lines[static_cast<size_t>(index)];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The correction tables: a row's key (a depth in metres, a speed in knots) and its correction.
TEST_F(NumericFieldTest, CorrectionTablesKeepTheCellsTypedWithinTheirLimits) {
    for (const bool waterline : {false, true}) {
        const char* section = waterline ? "WatFile Param" : "SndFile Param";
        testing_support::GridSweepTarget t;
        t.editor = waterline ? "Waterline table" : "Sounder deviation table";
        // Points at a page that lives inside the opening lambda, so it may be followed only while
        // that sheet is running. Each opening sets it again before DoModal, and the grid lambda
        // reads it at the moment of the call.
        CDealTablePage* current = nullptr;
        t.open = [&current, waterline] {
            CPropertySheet sheet("Test");
            CDealDepthPage depth;
            CDealWaterPage water;
            if (waterline) sheet.AddPage(&water);
            else sheet.AddPage(&depth);
            // The cast gives the conditional a common type: pointers to the two page classes do
            // not convert to each other, but both convert to the table page they derive from.
            current = waterline ? static_cast<CDealTablePage*>(&water) : &depth;
            return sheet.DoModal();
        };
        t.grid = [&current] { return &current->m_Grid; };
        // The key starts at 0, as neither a depth nor a speed goes below it here, while the
        // correction may have either sign. Columns 0 and 1 are also the positions of the two parts
        // in the stored row.
        t.columns = {{0, 0, waterline ? 100.0 : 11000.0, waterline ? 4.5 : 12.25, FieldKind::Real, false,
                      waterline ? "a boat's speed in knots" : "a depth down to the deepest water"},
                     {1, -100, 100, waterline ? 0.105 : -0.35, FieldKind::Real, false, "a correction in metres"}};
        t.save = [](platform::test::DialogDriver& d) { d.Ok(); };
        t.stored = [this, section](int column) {
            // A row is stored as key and correction joined by a colon: "5:0.10" splits into "5"
            // for column 0 and "0.10" for column 1. Anything but two parts counts as nothing
            // stored.
            const std::vector<std::string> row = Fields(Setting(par, section, "Par001").GetString(), ':');
            return row.size() == 2 ? Written(row[static_cast<size_t>(column)]) : std::nullopt;
        };
        t.reset = [this, section] {
            // The whole parameter file is replaced, so values typed earlier do not remain and the
            // table is back to one row with key 5 and correction 0.10.
            testing_support::WriteBytes(par, std::string("[") + section + "]\r\nPar000=001\r\nPar001=5:0.10\r\n");
        };
        ExpectSweep(testing_support::SweepGridCells(t));
    }
}

// The section data: a section's end points (grid metres and heights) and the interval to the next.
TEST_F(NumericFieldTest, SectionDataKeepsTheCellsTypedWithinTheirLimits) {
    const std::string sdb = tmp.file("river.sdb");
    constexpr double kNorth = 20000000, kEast = 130000000;
    CSectionLineDlg* current = nullptr;
    testing_support::GridSweepTarget t;
    t.editor = "Section data";
    t.open = [&current] {
        CSectionLineDlg dlg;
        current = &dlg;
        return dlg.DoModal();
    };
    // The file name is queued before the command that asks for it. SendMessage returns only after
    // the command has been handled, so the steps that follow come after the opening.
    t.start = [&sdb](platform::test::DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(sdb);
        d.Dialog()->SendMessage(WM_COMMAND, ID_SDB_OPEN, 0);
    };
    t.grid = [&current] { return &current->Grid(); };
    // Columns 2 to 4 are the north, east and height of one end point and 5 to 7 those of the
    // other, so each pair in these loops shares its limits.
    for (int column : {2, 5}) t.columns.push_back({column, -kNorth, kNorth, 3377000.125, FieldKind::Real, false, "grid north"});
    for (int column : {3, 6}) t.columns.push_back({column, -kEast, kEast, 512345.25, FieldKind::Real, false, "grid east"});
    for (int column : {4, 7})
        t.columns.push_back({column, -1000, 10000, -12.5, FieldKind::Real, false, "a height of the land or the bed"});
    t.columns.push_back({8, 0, 1000000, 50.5, FieldKind::Real, true, "the next section up to a thousand kilometres on"});
    // Saving and closing are separate steps here: Save writes the file that is read back, and
    // Cancel then ends the modal loop.
    t.save = [](platform::test::DialogDriver& d) {
        d.Click(IDC_SDB_SAVE);
        d.Cancel();
    };
    t.stored = [&sdb](int column) {
        const std::vector<std::string> row = Fields(Line(testing_support::ReadBytes(sdb), 0), ',');
        // The grid's columns run one ahead of the file's fields: column 2 is field 1, 3377000.5 in
        // the starting row, and column 8 is field 7, the interval 50. The size test turns a row
        // that is too short into "no value".
        return static_cast<int>(row.size()) > column - 1 ? Written(row[static_cast<size_t>(column - 1)]) : std::nullopt;
    };
    t.reset = [&sdb] {
        testing_support::WriteBytes(sdb, "S1,3377000.5,512000.5,-2.5,3377400.5,512300.5,-3.5,50,S2\r\n");
    };
    ExpectSweep(testing_support::SweepGridCells(t));
}

// The tide readings: a level in metres.
TEST_F(NumericFieldTest, TideTableKeepsTheLevelsTypedWithinTheirLimits) {
    const std::string tid = tmp.file("Pier.tid");
    CDealTideDlg* current = nullptr;
    testing_support::GridSweepTarget t;
    t.editor = "Tide table";
    t.open = [&current] {
        CDealTideDlg dlg;
        current = &dlg;
        return dlg.DoModal();
    };
    t.start = [&tid](platform::test::DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(tid);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_OPEN);
    };
    t.grid = [&current] { return &current->m_Grid; };
    t.columns = {{2, -1000, 1000, 1.25, FieldKind::Real, false, "a water level, as the field below the table takes"}};
    t.save = [](platform::test::DialogDriver& d) {
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_SAVE);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_EXIT);
    };
    t.stored = [&tid](int) {
        const std::vector<std::string> row = Fields(Line(testing_support::ReadBytes(tid), 1), ',');
        return row.size() == 3 ? Written(row[2]) : std::nullopt;
    };
    t.reset = [&tid] { testing_support::WriteBytes(tid, "3456789.12,512345.67\r\n2021-03-15,08:30,1.00\r\n"); };
    ExpectSweep(testing_support::SweepGridCells(t));
}

// The depth editor's fix lines: latitude and longitude in hundredths of an arc-second, the depth
// and the water level in metres.
TEST_F(NumericFieldTest, DepthEditorKeepsTheCellsTypedWithinTheirLimits) {
    const std::string dep = tmp.file("line.dep");
    CDealEditSSDlg* current = nullptr;
    testing_support::GridSweepTarget t;
    t.editor = "Depth editor";
    t.open = [&current] {
        CDealEditSSDlg dlg;
        current = &dlg;
        return dlg.DoModal();
    };
    t.start = [&dep](platform::test::DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(dep);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
    };
    t.grid = [&current] { return &current->m_Grid; };
    // The angles are whole hundredths of an arc-second, with 90 * 360000 = 32400000 and twice that
    // as limits. Column 6 is not swept: it is the E mark, not a measured number.
    t.columns = {{3, -32400000, 32400000, -10892050, FieldKind::Integer, false, "a latitude, 0.01 arc-second"},
                 {4, -64800000, 64800000, 43260520, FieldKind::Integer, false, "a longitude, 0.01 arc-second"},
                 {5, -12000, 12000, 12.5, FieldKind::Real, false, "a depth down to the deepest water"},
                 {7, -12000, 12000, 1.25, FieldKind::Real, false, "a water level"}};
    t.save = [](platform::test::DialogDriver& d) {
        platform::test::QueueMessageBoxAnswer(IDYES);  // the file is rewritten
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        d.Cancel();
    };
    t.stored = [&dep](int column) -> std::optional<double> {
        // N1D03-15-2021T08:30:00B...L...S...E...H...: the text between a field's letter and the next.
        const std::string line = Line(testing_support::ReadBytes(dep), 0);
        // The letters stand in grid column order, so the column number picks its letter. Column 5
        // is S, and the text from there to the next letter, E, is "12.340". Column 7 is the last,
        // so its text runs to the end of the line.
        const char letters[] = "NDTBLSEH";
        const size_t at = line.find(letters[column]);
        if (at == std::string::npos) return std::nullopt;
        const size_t end = column == 7 ? line.size() : line.find(letters[column + 1], at + 1);
        return Written(line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    };
    t.reset = [&dep] {
        testing_support::WriteBytes(dep, "N1D03-15-2021T08:30:00B-10892050L-43260520S12.340E0H1.200\r\n");
    };
    ExpectSweep(testing_support::SweepGridCells(t));
}

// The positioning editor: the point number of the selected line, kept by Save (Yes to its
// question) and read from the file written and from the editor opened on it again.
TEST_F(NumericFieldTest, PositioningEditorKeepsThePointNumberTypedWithinItsLimits) {
    const std::string pos = tmp.file("line.pos");
    // The file must be opened before a line is selected, since the list gets its lines from it,
    // and the number field belongs to the selected line.
    const auto start = [pos](platform::test::DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(pos);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        d.SelectListIndex(IDC_EDITDAT_LIST, 0);
    };
    SweepTarget t{"Positioning editor", IDD_DEAL_EDITDAT, [] {
        CDealEditDatDlg dlg;
        return dlg.DoModal();
    }};
    t.fields = {{IDC_EDITDAT_NUMBER, 0, 2147483647, 12, FieldKind::Integer, false, "a point's number"}};
    t.prepare = start;
    t.commit = [](platform::test::DialogDriver& d) {
        // The list of messages keeps growing, so the outcome is judged by how many were added.
        // From 4 messages, 6 means saved and the dialog is closed; 5 means refused and the dialog
        // stays open.
        const size_t before = platform::test::MessageBoxes().size();
        platform::test::QueueMessageBoxAnswer(IDYES);  // the file is rewritten
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        // Saved: a question and a report; refused: one message.
        if (platform::test::MessageBoxes().size() >= before + 2) d.Cancel();
    };
    t.stored = [pos](int) { return Written(Fields(Line(testing_support::ReadBytes(pos), 1), ',')[0]); };
    t.reset = [pos] {
        testing_support::WriteBytes(pos, "Harbour,2021-03-15,L07,3456000.0,512000.0\r\n"
                                         "7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n");
    };
    t.reopens = true;
    // The opening step reads this file and reset is what writes it, so it is called once before
    // the sweep starts.
    t.reset();
    ExpectSweep(SweepFields(t, {IDC_EDITDAT_SWNORTH, IDC_EDITDAT_SWEAST, IDC_EDITDAT_NORTH, IDC_EDITDAT_EAST,
                                IDC_EDITDAT_LABEL}));
}

}  // namespace
