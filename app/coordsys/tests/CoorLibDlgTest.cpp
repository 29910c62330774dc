// The coordinate library dialog with its grid, menu and tool bar on real library files, its two
// tools, and the coordinate mapping dialog.
#include "CLibCalDlg.h"
#include "CLibSingleDlg.h"
#include "CoorDrawDlg.h"
#include "CoorLibDlg.h"
#include "CoordSysUiTest.h"
#include "FieldRefusals.h"
#include "ProjectCoordinates.h"

#include <cstdlib>

namespace {

using testing_support::TypeIntoCell;

using platform::test::DialogDriver;

CoordLibTable::Row R(const char* x, const char* y, const char* h, const char* text) {
    return CoordLibTable::Row{x, y, h, text};
}

// The archive buffers its output, so Close comes while the file is still open. Being declared
// after the file, the archive is also destroyed before it.
void SaveLibrary(const std::string& path, const CoordLibTable& table) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    table.Store(ar);
    ar.Close();
}

CoordLibTable LoadLibrary(const std::string& path) {
    CoordLibTable table;
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    table.Load(ar);
    return table;
}

// The rows differ in every column, so a test can tell from any single column which rows moved,
// were copied or were deleted.
CoordLibTable ThreePoints() {
    CoordLibTable table;
    table.AppendRow(R("10", "20", "5", "A"));
    table.AppendRow(R("11", "21", "6", "B"));
    table.AppendRow(R("12", "22", "7", "C"));
    return table;
}

// The texts of one column from row 1 down, row 0 being the headings. Column 0 holds the row
// numbers, 1 to 3 the coordinates and height, 4 the description.
std::vector<std::string> Column(const CGridCtrl& grid, int col) {
    std::vector<std::string> texts;
    for (int r = 1; r < grid.GetRowCount(); ++r) texts.push_back(grid.GetItemText(r, col).GetString());
    return texts;
}

// Gives each test an empty settings file and a library path. SetUp does not create the library
// itself: a test that wants one open at start calls UseLibrary before it shows the dialog, and one
// that does not starts with no library.
class CoorLibTest : public CoordSysUiTest {
protected:
    void SetUp() override {
        CoordSysUiTest::SetUp();
        testing_support::WriteBytes(File("Quorvane.ini"), "");
        m_lib = File("harbour.klb");
    }
    void UseLibrary(const CoordLibTable& table) {
        SaveLibrary(m_lib, table);
        // The dialog opens the library named here, so the entry has to be written before DoModal.
        WritePrivateProfileString("Coordinate Lib", "sPath", m_lib.c_str(), theApp.m_strIniFile);
    }
    CString IniPath() const {
        char path[MAX_PATH] = {};
        // The default "?" tells a missing entry from one that is present but blank.
        GetPrivateProfileString("Coordinate Lib", "sPath", "?", path, sizeof path, theApp.m_strIniFile);
        return path;
    }
    std::string m_lib;
};

}  // namespace

TEST_F(CoorLibTest, OpensTheLastLibraryAndEditsRowsThroughButtonsAndMenu) {
    UseLibrary(ThreePoints());
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, m_lib.c_str());
        EXPECT_EQ(dlg.m_Grid.GetItemText(0, 4), "          说  明          ");
        EXPECT_EQ(Column(dlg.m_Grid, 0), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(Column(dlg.m_Grid, 4), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_TRUE(d.IsChecked(CCoorLibDlg::IDC_MODE_GRID));

        // Grid rows count from 1 below the headings, so this is row "C"; moving it up swaps it
        // with "B". The numbers in column 0 stay 1, 2, 3 because they belong to the position and
        // not to the point.
        dlg.m_Grid.SetFocusCell(3, 1);
        d.Click(CCoorLibDlg::IDC_LIB_UP);
        EXPECT_EQ(Column(dlg.m_Grid, 4), (std::vector<std::string>{"A", "C", "B"}));
        EXPECT_EQ(Column(dlg.m_Grid, 0), (std::vector<std::string>{"1", "2", "3"}));
        // Deleting "A" and adding a blank row brings the count back to three, with the new row at
        // the end and the numbers closed up again.
        dlg.m_Grid.SetFocusCell(1, 1);
        d.Click(CCoorLibDlg::IDC_LIB_DELETE);
        d.Click(CCoorLibDlg::IDC_LIB_ADD);
        EXPECT_EQ(Column(dlg.m_Grid, 4), (std::vector<std::string>{"C", "B", ""}));
        EXPECT_EQ(Column(dlg.m_Grid, 0), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(dlg.m_bModified, 1);
        // Written after the row was added and before Save, so the file has to hold the grid's
        // current text and not an earlier copy of the table.
        dlg.m_Grid.SetItemText(3, 1, "99");
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_SAVE));
        EXPECT_EQ(dlg.m_bModified, 0);
        // No answer is queued for a save question: after Save nothing is left to ask about, and
        // the dialog closes at once.
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CoordLibTable saved = LoadLibrary(m_lib);
    ASSERT_EQ(saved.GetRowCount(), 3);
    EXPECT_EQ(saved.GetRow(1), R("12", "22", "7", "C"));
    EXPECT_EQ(saved.GetRow(3), R("99", "", "", ""));
    EXPECT_EQ(IniPath(), m_lib.c_str());
}

TEST_F(CoorLibTest, TheToolBarCarriesTheLibraryCommands) {
    UseLibrary(ThreePoints());
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        ASSERT_EQ(dlg.m_wndToolBar.GetCount(), 7);
        EXPECT_EQ(dlg.m_wndToolBar.GetItemID(0), static_cast<UINT>(ID_LIB_NEW));
        EXPECT_EQ(dlg.m_wndToolBar.GetItemID(5), static_cast<UINT>(ID_LIB_CALCULATE));
        CRect button;
        dlg.m_wndToolBar.GetItemRect(2, &button);  // Save
        dlg.m_Grid.SetItemText(1, 4, "edited");
        // Set by hand so that its fall to 0 shows the click reached the Save command. The file is
        // read again at the end to show that the edited text was really written.
        dlg.m_bModified = 1;
        platform::test::MouseClick(platform::test::ClientPoint(&dlg.m_wndToolBar, button.CenterPoint().x, button.CenterPoint().y));
        EXPECT_EQ(dlg.m_bModified, 0);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(LoadLibrary(m_lib).GetText(1, 4), "edited");
}

TEST_F(CoorLibTest, ExitAsksToSaveAndCancelStillClosesWithoutSaving) {
    UseLibrary(ThreePoints());
    const std::string before = testing_support::ReadBytes(m_lib);
    CCoorLibDlg dlg;
    // Message box answers are used up in the order they are queued, so these three have to match
    // the order of the clicks in the script.
    platform::test::QueueMessageBoxAnswer(IDNO);      // clear all: no
    platform::test::QueueMessageBoxAnswer(IDYES);     // clear all: yes
    platform::test::QueueMessageBoxAnswer(IDCANCEL);  // the save question at exit
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorLibDlg::IDC_LIB_CLEAR);
        // Four rows are the headings and three points: the answer No left the table alone. After
        // Yes just the heading row remains.
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 4);
        d.Click(CCoorLibDlg::IDC_LIB_CLEAR);
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 1);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"是否清空所有坐标！", "是否清空所有坐标！",
                                                    "文件已经被更改，您要保存吗？"}));
    // Cancel in the save question does not keep the dialog open; it closes without saving, so the
    // file must be the same byte for byte.
    EXPECT_EQ(testing_support::ReadBytes(m_lib), before);
}

TEST_F(CoorLibTest, ImportAndExportNeedALibraryAndWriteCommaText) {
    CCoorLibDlg dlg;
    // In the first line everything after the third comma is the description, which may itself hold
    // commas. In the second, with two fields, the first is X and the last the description, leaving
    // Y and the height blank; it is exported as "7,,,8".
    testing_support::WriteBytes(File("in.txt"), "1000,2000,3,A,with comma\r\n7,8\r\n");
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueFileDialogAnswer(File("new.klb"));  // New
    platform::test::QueueFileDialogAnswer(File("in.txt"));   // Import text
    platform::test::QueueFileDialogAnswer(File("out.csv"));  // Export csv
    platform::test::QueueMessageBoxAnswer(IDNO);             // exit without saving
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // With no library open, import and export each answer with a message and open no file
        // dialog. That is why the count of file dialogs below is three: New, the second import and
        // the second export.
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_IMPORT_TXT));
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_EXPORT_CSV));
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_NEW));
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_IMPORT_TXT));
        EXPECT_EQ(Column(dlg.m_Grid, 4), (std::vector<std::string>{"A,with comma", "8"}));
        EXPECT_EQ(Column(dlg.m_Grid, 0), (std::vector<std::string>{"1", "2"}));
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_EXPORT_CSV));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请先新建库文件，然后再导入!", "请确定要导出数据的库文件!",
                                                    "文件已经被更改，您要保存吗？"}));
    EXPECT_EQ(testing_support::ReadBytes(File("out.csv")), "1000,2000,3,A,with comma\r\n7,,,8\r\n");
    EXPECT_FALSE(PathFileExists(File("new.klb").c_str()));  // New writes nothing until Save
    const auto& files = platform::test::CommonDialogs();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].initialName, "Tarvel Lib");
    EXPECT_EQ(files[0].filter, "ZQT Files(*.klb)|*.klb|All Files(*.*)|*.*||");
    EXPECT_EQ(files[2].defaultExt, "csv");
}

TEST_F(CoorLibTest, LatitudeLongitudeModeIsSavedAsGridCoordinates) {
    // This fixture does not save the project globals, so the test keeps them itself and puts them
    // back at the end.
    const CDatum savedDatum = g_ProjectDatum;
    const int savedType = g_nDatumTransType;
    g_ProjectDatum = CDatum();
    g_ProjectDatum.m_strL0 = "117";
    g_ProjectDatum.m_dE0 = 500000.0;
    // Kind 0 leaves out the datum shift, so going to angles and back is limited by the rounding of
    // the texts and not by an inverted shift.
    g_nDatumTransType = 0;
    const SYSTEM_PARAMETERS savedSystem = SetSystem(g_ProjectDatum.GetSystemParameters());
    CoordLibTable table;
    table.AppendRow(R("3445678.1234", "512345.6789", "12.34", "P"));
    UseLibrary(table);
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorLibDlg::IDC_MODE_LATLON);
        EXPECT_EQ(dlg.m_nMode, 1);
        EXPECT_EQ(dlg.m_bModified, 0);  // the switch alone changes nothing to save
        EXPECT_EQ(dlg.m_Grid.GetItemText(0, 1), "     坐标 (B)     ");
        EXPECT_NE(dlg.m_Grid.GetItemText(1, 1).Find("N"), -1);
        // Save first turns the table back into grid coordinates and switches the mode, so the file
        // holds grid values whichever mode was shown.
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_SAVE));
        EXPECT_EQ(dlg.m_nMode, 0);
        EXPECT_TRUE(d.IsChecked(CCoorLibDlg::IDC_MODE_GRID));
        EXPECT_EQ(dlg.m_Grid.GetItemText(0, 1), "     坐标 (X)     ");
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CoordLibTable saved = LoadLibrary(m_lib);
    // The values passed through angle texts with five decimals of a second. 1e-5 seconds is about
    // 0.3 mm on the ground, well within the millimetre allowed here.
    EXPECT_NEAR(std::atof(saved.GetText(1, 1)), 3445678.1234, 1e-3);
    EXPECT_NEAR(std::atof(saved.GetText(1, 2)), 512345.6789, 1e-3);
    // The height is compared as text: switching the mode there and back must not reformat it.
    EXPECT_EQ(saved.GetText(1, 3), "12.34");
    SetSystem(savedSystem);
    g_ProjectDatum = savedDatum;
    g_nDatumTransType = savedType;
}

// Typed cells are coordinates of the table's mode: a text, a number with letters behind it or a
// latitude beyond 90 degrees is refused at once and the cell keeps what it held; a blank cell is
// refused only where the table would convert it as 0.
TEST_F(CoorLibTest, CellsRefuseWhatIsNoCoordinateAndTheTableIsNotConvertedOverThem) {
    const CDatum savedDatum = g_ProjectDatum;
    g_ProjectDatum = CDatum();
    g_ProjectDatum.m_strL0 = "-117";
    g_ProjectDatum.m_dE0 = 500000.0;
    // With a false northing of 10000000 the northing 6340000.125 lies about 3660 km south of the
    // equator, so the converted latitude must carry an S. The meridian is west of Greenwich.
    g_ProjectDatum.m_dN0 = 10000000.0;
    const SYSTEM_PARAMETERS savedSystem = SetSystem(g_ProjectDatum.GetSystemParameters());
    CoordLibTable table;
    table.AppendRow(R("6340000.125", "487654.5", "-3.5", "south-west"));
    UseLibrary(table);
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // None of the three is a number as a whole, though "12x" and "1,5" begin with one. Each
        // keeps the cell's old text, and refused input does not mark the table as modified.
        TypeIntoCell(dlg.m_Grid, 1, 1, "abc");
        TypeIntoCell(dlg.m_Grid, 1, 2, "12x");
        TypeIntoCell(dlg.m_Grid, 1, 3, "1,5");
        EXPECT_EQ(Column(dlg.m_Grid, 1), std::vector<std::string>{"6340000.125"});
        EXPECT_EQ(Column(dlg.m_Grid, 2), std::vector<std::string>{"487654.5"});
        EXPECT_EQ(Column(dlg.m_Grid, 3), std::vector<std::string>{"-3.5"});
        EXPECT_EQ(dlg.m_bModified, 0);
        TypeIntoCell(dlg.m_Grid, 1, 2, "-512.25");  // a local grid west of its origin
        TypeIntoCell(dlg.m_Grid, 1, 3, "");         // a height not given
        EXPECT_EQ(dlg.m_bModified, 1);
        // A row added and left blank would be converted as the point 0, 0.
        d.Click(CCoorLibDlg::IDC_LIB_ADD);
        // The switch is given up before anything is converted: the mode and its button stay on
        // grid, and the focus goes to row 2, where the blank cell is.
        d.Click(CCoorLibDlg::IDC_MODE_LATLON);
        EXPECT_EQ(dlg.m_nMode, 0);
        EXPECT_TRUE(d.IsChecked(CCoorLibDlg::IDC_MODE_GRID));
        EXPECT_EQ(dlg.m_Grid.GetFocusCell().row, 2);
        dlg.m_Grid.SetFocusCell(2, 1);
        d.Click(CCoorLibDlg::IDC_LIB_DELETE);
        // Puts back the easting replaced by -512.25 above, so the conversion starts from the
        // original point near its meridian.
        TypeIntoCell(dlg.m_Grid, 1, 2, "487654.5");
        d.Click(CCoorLibDlg::IDC_MODE_LATLON);
        ASSERT_EQ(dlg.m_nMode, 1);
        const CString latitude = dlg.m_Grid.GetItemText(1, 1);
        EXPECT_NE(latitude.Find("S"), -1);
        // 95 is a number but no latitude, and 30N has the letter of the wrong axis for a
        // longitude. The two refusals give different messages, checked below.
        TypeIntoCell(dlg.m_Grid, 1, 1, "95");
        TypeIntoCell(dlg.m_Grid, 1, 2, "30N");
        EXPECT_EQ(dlg.m_Grid.GetItemText(1, 1), latitude);
        TypeIntoCell(dlg.m_Grid, 1, 1, "-33:30:00");  // south in the colon form
        TypeIntoCell(dlg.m_Grid, 1, 2, "-117.3015");   // west, as typed
        d.Cancel();
    });
    platform::test::QueueMessageBoxAnswer(IDNO);  // Exit asks to save
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Six refusals and the save question, in the order they came up. The accepted entries, such as
    // the blank height and the negative easting, add no message.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"第 1 行“坐标 (X)”：请输入一个数。", "第 1 行“坐标 (Y)”：请输入一个数。",
                                                    "第 1 行“高程  H”：请输入一个数。", "第 2 行“坐标 (X)”：请输入一个数。",
                                                    "第 1 行“坐标 (B)”：请输入一个介于 -90 和 90 之间的数。",
                                                    "第 1 行“坐标 (L)”：请输入一个数。", "文件已经被更改，您要保存吗？"}));
    SetSystem(savedSystem);
    g_ProjectDatum = savedDatum;
}

// Switched to latitude and longitude, the columns show the whole angle texts, hemisphere letter
// included; a value typed into a cell widens its column too.
TEST_F(CoorLibTest, ColumnsShowTheirWholeTexts) {
    const SYSTEM_PARAMETERS savedSystem = SetSystem(g_ProjectDatum.GetSystemParameters());
    CoordLibTable table;
    table.AppendRow(R("3445678.1234", "512345.6789", "12.34", "P"));
    UseLibrary(table);
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // Measures the width the column needs by letting the grid size it, then sets back the
        // width that was shown. Without that step the measurement itself would widen the column
        // and hide a text that had been cut off.
        auto whole = [&](int column) {
            const int shown = dlg.m_Grid.GetColumnWidth(column);
            dlg.m_Grid.AutoSizeColumn(column);
            const int needed = dlg.m_Grid.GetColumnWidth(column);
            dlg.m_Grid.SetColumnWidth(column, shown);
            return shown >= needed;
        };
        d.Click(CCoorLibDlg::IDC_MODE_LATLON);
        ASSERT_NE(dlg.m_Grid.GetItemText(1, 2).Find("E"), -1);
        EXPECT_TRUE(whole(1));
        EXPECT_TRUE(whole(2));
        d.Click(CCoorLibDlg::IDC_MODE_GRID);
        CRect cell;
        ASSERT_TRUE(dlg.m_Grid.GetCellRect(1, 4, &cell));
        // Edits the cell as a user would, with a click, keys and Enter, because the widening to be
        // checked belongs to finishing an edit.
        platform::test::MouseClick(platform::test::ClientPoint(&dlg.m_Grid, cell.CenterPoint().x, cell.CenterPoint().y));
        platform::test::TypeText("a description longer than the column");
        platform::test::KeyPress(VK_RETURN);
        EXPECT_EQ(dlg.m_Grid.GetItemText(1, 4), "a description longer than the column");
        EXPECT_TRUE(whole(4));
        d.Cancel();
    });
    platform::test::QueueMessageBoxAnswer(IDNO);
    dlg.DoModal();
    SetSystem(savedSystem);
}

TEST_F(CoorLibTest, AShortLibraryFileShowsTheArchiveErrorAndKeepsTheRowsRead) {
    std::string bytes;
    // Each number becomes two bytes, the low one first. The braces matter: with parentheses the
    // string constructor would take v as a count and make v zero bytes.
    for (int v : {5, 3, 1, 1}) bytes += std::string{static_cast<char>(v), '\0'};
    // Each text is a length byte followed by its characters. The length is a string of its own
    // because a digit or an A right behind \x01 in one literal would be read as part of the
    // escape. The data stops after the first text of the second row.
    bytes += std::string("\x01") + "1" + "\x01" + "2" + "\x01" + "3" + "\x01" + "A" + "\x01" + "9";
    testing_support::WriteBytes(m_lib, bytes);
    WritePrivateProfileString("Coordinate Lib", "sPath", m_lib.c_str(), theApp.m_strIniFile);
    CCoorLibDlg dlg;
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // The second row is kept although only its first text was in the file.
        EXPECT_EQ(Column(dlg.m_Grid, 1), (std::vector<std::string>{"1", "9"}));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One box, the archive error: closing the dialog asks nothing, so a library that was read in
    // part does not count as modified.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find("end of the archive"), -1);
}

TEST_F(CoorLibTest, CalculatedPointGoesAboveTheChosenRowAndRowsAreRenumbered) {
    CoordLibTable table;
    table.AppendRow(R("1", "1", "1", "x"));
    table.AppendRow(R("1000", "2000", "3", "base"));
    table.AppendRow(R("2", "2", "2", "y"));
    UseLibrary(table);
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // No row has the focus, so the command has no start point; it shows a message and opens no
        // tool dialog.
        dlg.m_Grid.SetFocusCell(-1, -1);
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_CALCULATE));  // no start point
        dlg.m_Grid.SetFocusCell(2, 2);
        EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_CALCULATE));
        EXPECT_EQ(Column(dlg.m_Grid, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
        // The new point starts from row 2: at azimuth 90 and distance 100 it is 1000 north and
        // 2000 + 100 = 2100 east. It carries four decimals, while the rows moved down keep their
        // texts as stored. Height and description are taken over from the start row.
        EXPECT_EQ(Column(dlg.m_Grid, 1), (std::vector<std::string>{"1000.0000", "1", "1000", "2"}));
        EXPECT_EQ(Column(dlg.m_Grid, 2), (std::vector<std::string>{"2100.0000", "1", "2000", "2"}));
        EXPECT_EQ(Column(dlg.m_Grid, 3), (std::vector<std::string>{"3", "1", "3", "2"}));
        EXPECT_EQ(Column(dlg.m_Grid, 4), (std::vector<std::string>{"base", "x", "base", "y"}));
        d.Cancel();
    });
    platform::test::QueueMessageBoxAnswer(IDOK);
    // This script was queued second, so it goes to the tool dialog that the library's script opens
    // through the menu; swapping the two would hand each dialog the other's steps.
    platform::test::QueueDialogScript([&](DialogDriver& c) {
        EXPECT_EQ(c.Text(CCLibCalDlg::IDC_START_ROW), "2");
        c.SetText(CCLibCalDlg::IDC_AZIMUTH, "90");
        c.SetText(CCLibCalDlg::IDC_DISTANCE, "100");
        c.SetText(CCLibCalDlg::IDC_RESULT_ROW, "1");
        c.Ok();
    });
    platform::test::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages()[0], "请选择用于推算的起始点!");
}

TEST_F(CoorLibTest, SinglePointCopiesCorrectsAndEditsTheFocusRow) {
    UseLibrary(ThreePoints());
    CCoorLibDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        dlg.m_Grid.SetFocusCell(1, 1);
        // Each command opens the tool once, so the four scripts queued below run in turn: a
        // refused copy, a copy, a correction and a new description. The focus stays on row 1
        // throughout.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(platform::test::ChooseMenuItem(d.Dialog(), ID_LIB_SINGLE_POINT));
        // The copy to row 3 was inserted there and pushed "C" down to row 4. The later steps
        // change row 1 alone, 10 + 0.1 = 10.1000 and 20 - 0.2 = 19.8000, and the copy keeps the
        // values from before.
        EXPECT_EQ(Column(dlg.m_Grid, 1), (std::vector<std::string>{"10.1000", "11", "10", "12"}));
        EXPECT_EQ(Column(dlg.m_Grid, 2), (std::vector<std::string>{"19.8000", "21", "20", "22"}));
        EXPECT_EQ(Column(dlg.m_Grid, 3), (std::vector<std::string>{"5.0000", "6", "5", "7"}));
        EXPECT_EQ(Column(dlg.m_Grid, 4), (std::vector<std::string>{"edited", "B", "A", "C"}));
        EXPECT_EQ(Column(dlg.m_Grid, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
        d.Cancel();
    });
    platform::test::QueueMessageBoxAnswer(IDOK);
    platform::test::QueueDialogScript([](DialogDriver& s) {  // copy onto itself: refused
        EXPECT_EQ(s.Text(CCLibSingleDlg::IDC_POINT_NUMBER), "1");
        EXPECT_EQ(s.Text(CCLibSingleDlg::IDC_LABEL_1), "指定行");
        EXPECT_FALSE(s.IsVisible(CCLibSingleDlg::IDC_VALUE_2));
        s.SetText(CCLibSingleDlg::IDC_VALUE_1, "1");
        s.Ok();
    });
    platform::test::QueueDialogScript([](DialogDriver& s) {  // copy to row 3
        s.SetText(CCLibSingleDlg::IDC_VALUE_1, "3");
        s.Ok();
    });
    platform::test::QueueDialogScript([](DialogDriver& s) {  // correct
        s.SelectComboIndex(CCLibSingleDlg::IDC_OPERATION, 1);
        EXPECT_EQ(s.Text(CCLibSingleDlg::IDC_LABEL_1), "△X");
        EXPECT_TRUE(s.IsVisible(CCLibSingleDlg::IDC_VALUE_3));
        s.SetText(CCLibSingleDlg::IDC_VALUE_1, "0.1");
        s.SetText(CCLibSingleDlg::IDC_VALUE_2, "-0.2");
        s.SetText(CCLibSingleDlg::IDC_VALUE_3, "0");
        s.Ok();
    });
    platform::test::QueueDialogScript([](DialogDriver& s) {  // edit the text
        s.SelectComboIndex(CCLibSingleDlg::IDC_OPERATION, 2);
        EXPECT_FALSE(s.IsVisible(CCLibSingleDlg::IDC_VALUE_1));
        EXPECT_FALSE(s.IsVisible(CCLibSingleDlg::IDC_LABEL_1));
        s.SetText(CCLibSingleDlg::IDC_POINT_REMARK, "edited");
        s.Ok();
    });
    platform::test::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages()[0], "不能复制到指定的行！");
}

TEST_F(CoorLibTest, MappingLoadsTheLibraryAndKeepsItsRangeInTheSettings) {
    UseLibrary(ThreePoints());
    {
        // The first dialog lives in its own block and is gone before the second is made, so what
        // the second shows must have come from the settings.
        CCoorDrawDlg dlg;
        platform::test::QueueMessageBoxAnswer(IDOK);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            EXPECT_EQ(d.Text(CCoorDrawDlg::IDC_FILE_NAME), CString("文件名：") + m_lib.c_str());
            EXPECT_EQ(d.Text(CCoorDrawDlg::IDC_POINT_COUNT), "最大点: 3");
            EXPECT_EQ(d.Text(CCoorDrawDlg::IDC_METHOD_NOTE), "说明：将起点至终点的各点连成折线，折点必须按顺序存放.");
            d.Click(CCoorDrawDlg::IDC_TYPE_LABEL);
            EXPECT_EQ(d.Text(CCoorDrawDlg::IDC_METHOD_NOTE).Find("说明：在起点至终点的各点都写上标注字"), 0);
            // A text in a number field stops OK with one message and leaves the dialog open, so
            // the correct range can still be typed.
            d.SetText(CCoorDrawDlg::IDC_END, "x");
            d.Ok();  // refused by the data exchange
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            d.SetText(CCoorDrawDlg::IDC_START, "2");
            d.SetText(CCoorDrawDlg::IDC_END, "3");
            d.Ok();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nPoints, 3);
        // The range 2 to 3 does not limit what is loaded: m_Points holds all three points, counted
        // from 0, so index 2 is the third library row with y 22.
        ASSERT_EQ(dlg.m_Points.GetSize(), 3);
        EXPECT_DOUBLE_EQ(dlg.m_Points[2].y, 22.0);
        EXPECT_EQ(dlg.m_Points[0].strText, "A");
        EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
    }
    CCoorDrawDlg again;
    // The second dialog is cancelled untouched, so its members still hold what it loaded at the
    // start: the label type and the range confirmed before.
    platform::test::QueueDialogScript([](DialogDriver& d) { d.Cancel(); });
    again.DoModal();
    EXPECT_EQ(again.m_nType, 2);
    EXPECT_EQ(again.m_nStart, 2);
    EXPECT_EQ(again.m_nEnd, 3);
}
