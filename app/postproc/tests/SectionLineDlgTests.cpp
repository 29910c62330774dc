// The section line table editor driven through the harness.
#include "SectionLineDlg.h"

#include "DialogTestSupport.h"
#include "FieldRefusals.h"
#include "resource.h"

namespace {

using testing_support::TypeIntoCell;

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The fixture adds nothing to its base. Each test queues a script of user actions and then calls
// DoModal, which runs the script while the dialog is open. An answer for a file dialog or message
// box has to be queued before the click or command that opens it. Saved bytes and message texts
// that belong to the whole run are compared after DoModal has returned.
class SectionLineDlgTest : public DialogTest {};

// SendMessage comes back only after the handler has run, so the line after a call can already
// check its effect. The zero lParam marks a command that comes from no control.
void Command(DialogDriver& d, UINT id) { d.Dialog()->SendMessage(WM_COMMAND, id, 0); }

// Row 0 is the header, so reading starts at row 1, and a table without data gives an empty vector.
// The serial stands in column 0.
std::vector<CString> Serials(CGridCtrl& grid) {
    std::vector<CString> serials;
    for (int row = 1; row < grid.GetRowCount(); ++row) serials.push_back(grid.GetItemText(row, 0));
    return serials;
}

TEST_F(SectionLineDlgTest, RowsTypedInSaveAsLinesAndReadBackAfterTheRowsShown) {
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& grid = dlg.Grid();
        ASSERT_TRUE(grid.GetSafeHwnd());
        // The header counts as a row, so 1 means an empty table. The ten columns are the serial
        // and nine fields.
        EXPECT_EQ(grid.GetRowCount(), 1);
        EXPECT_EQ(grid.GetColumnCount(), 10);
        EXPECT_EQ(grid.GetItemText(0, 0), CString("序号"));
        EXPECT_EQ(grid.GetItemText(0, 1), CString("断面名称"));
        EXPECT_EQ(grid.GetItemText(0, 9), CString("邻断面"));
        for (int r = 0; r < 3; ++r) d.Click(IDC_SDB_ADD);
        EXPECT_EQ(Serials(grid), (std::vector<CString>{"1", "2", "3"}));
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 9; ++c) {
                // Names in the first and last field, numbers between.
                CString text;
                // Row and column are coded into the text so that a swapped or lost cell shows in
                // the saved bytes: row 2, column 3 gives "-23.5", row 2, column 8 gives "28.5" and
                // row 2, column 9 gives "r2c9".
                if (c == 1 || c == 9) text.Format("r%dc%d", r, c);
                else text.Format(c == 8 ? "%d%d.5" : "-%d%d.5", r, c);  // the interval is no negative
                grid.SetItemText(r, c, text);
            }
        // The table has no path yet, so Save asks for one.
        platform::test::QueueFileDialogAnswer(File("a.sdb"));
        d.Click(IDC_SDB_SAVE);
        EXPECT_FALSE(dlg.m_bModified);
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, CString("断面资料 :: ") + File("a.sdb").c_str());
        // Open reads the file in after the rows present, numbering from 1 again.
        platform::test::QueueFileDialogAnswer(File("a.sdb"));
        Command(d, ID_SDB_OPEN);
        EXPECT_EQ(Serials(grid), (std::vector<CString>{"1", "2", "3", "1", "2", "3"}));
        // The three rows already shown stay in front, so row 6 is the third line of the file.
        EXPECT_EQ(grid.GetItemText(6, 9), CString("r3c9"));
        d.Cancel();
    });
    dlg.DoModal();
    // The serial in column 0 is not saved: a line starts with the name and holds nine fields. This
    // is why the rows read back are numbered afresh.
    EXPECT_EQ(ReadBytes(File("a.sdb")),
              "r1c1,-12.5,-13.5,-14.5,-15.5,-16.5,-17.5,18.5,r1c9\r\n"
              "r2c1,-22.5,-23.5,-24.5,-25.5,-26.5,-27.5,28.5,r2c9\r\n"
              "r3c1,-32.5,-33.5,-34.5,-35.5,-36.5,-37.5,38.5,r3c9\r\n");
    // The save report is the only message. Save cleared the change mark and reading the file did
    // not set it again, so Cancel has nothing to ask.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"已保存 " + File("a.sdb") + "（3 条记录）。"});
    const auto& dialogs = platform::test::CommonDialogs();
    // One dialog for Save and one for Open, in that order.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].kind, platform::test::CommonDialogKind::FileSave);
    EXPECT_EQ(dialogs[0].defaultExt, "sdb");
    EXPECT_EQ(dialogs[0].filter, theApp.GetFileFilter(5));
}

// A coordinate typed into a cell is shown whole: its column widens to it.
TEST_F(SectionLineDlgTest, ATypedValueWidensItsColumn) {
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& grid = dlg.Grid();
        d.Click(IDC_SDB_ADD);
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(1, 2, &cell));
        // The value goes in by mouse and keyboard, not by SetItemText, so that the cell's own
        // editing runs and Return ends it as it does for a user.
        platform::test::MouseClick(platform::test::ClientPoint(&grid, cell.CenterPoint().x, cell.CenterPoint().y));
        platform::test::TypeText("3456789.123456");
        platform::test::KeyPress(VK_RETURN);
        ASSERT_EQ(grid.GetItemText(1, 2), CString("3456789.123456"));
        // The width has to be read before AutoSizeColumn, which changes it. The fitted width is
        // then the least that shows the whole value.
        const int shown = grid.GetColumnWidth(2);
        grid.AutoSizeColumn(2);
        EXPECT_GE(shown, grid.GetColumnWidth(2));
        // The typed value has changed the table, so No is kept ready for the question about
        // saving.
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Cancel();
    });
    dlg.DoModal();
}

TEST_F(SectionLineDlgTest, InsertTakesTheFirstFreeSerialAndDeleteKeepsTheOthers) {
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& grid = dlg.Grid();
        d.Click(IDC_SDB_INSERT);  // no focus cell: nothing
        EXPECT_EQ(grid.GetRowCount(), 1);
        for (int r = 0; r < 3; ++r) d.Click(IDC_SDB_ADD);
        grid.SetFocusCell(2, 1);
        d.Click(IDC_SDB_INSERT);
        // The new row goes above the focused one. Serials 1, 2 and 3 are in use, so it gets 4, and
        // the other rows keep their numbers.
        EXPECT_EQ(Serials(grid), (std::vector<CString>{"1", "4", "2", "3"}));
        grid.SetFocusCell(3, 1);  // the row numbered 2
        d.Click(IDC_SDB_DELETE);
        EXPECT_EQ(Serials(grid), (std::vector<CString>{"1", "4", "3"}));
        grid.SetFocusCell(1, 1);
        // Serials 1, 4 and 3 are left, so the first free one is 2, and it lands above row 1. Add
        // works differently: it numbers by the count of rows and does not look for gaps.
        d.Click(IDC_SDB_INSERT);
        d.Click(IDC_SDB_ADD);  // four rows below the header: serial 5
        EXPECT_EQ(Serials(grid), (std::vector<CString>{"2", "1", "4", "3", "5"}));
        grid.SetFocusCell(0, 1);  // the header row is not a data row
        d.Click(IDC_SDB_DELETE);
        // Five data rows and the header: the delete on the header row removed nothing.
        EXPECT_EQ(grid.GetRowCount(), 6);
        d.Cancel();
    });
    dlg.DoModal();
}

// The table stays changed after the first try, so the second exit asks the same question again.
// Only the answer No closes the dialog, with IDCANCEL as its result.
TEST_F(SectionLineDlgTest, ExitAsksToSaveAChangedTableAndStaysWithoutAPath) {
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(IDC_SDB_ADD);
        platform::test::QueueMessageBoxAnswer(IDYES);
        Command(d, ID_SDB_EXIT);
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());  // Yes without a path ends the command
        platform::test::QueueMessageBoxAnswer(IDNO);
        Command(d, ID_SDB_EXIT);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"文件已经被更改,是否保存?", "文件已经被更改,是否保存?"}));
}

TEST_F(SectionLineDlgTest, NewEmptiesTheTableAndAnEmptyTableSavesAnEmptyFile) {
    WriteBytes(File("old.sdb"), "A,1,2,3,4,5,6,7,B\r\n");
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("old.sdb"));
        Command(d, ID_SDB_OPEN);
        EXPECT_EQ(dlg.Grid().GetRowCount(), 2);
        EXPECT_FALSE(dlg.m_bModified);  // reading a file is no change
        // Typing into a cell is one.
        ASSERT_TRUE(dlg.Grid().EditCell(1, 2));
        // The text sits in the edit control until EndEditing hands it to the cell, so the cell and
        // the change mark can be checked only after that call.
        dlg.Grid().GetInPlaceEdit()->SetWindowText("9.5");
        dlg.Grid().EndEditing();
        EXPECT_EQ(dlg.Grid().GetItemText(1, 2), CString("9.5"));
        EXPECT_TRUE(dlg.m_bModified);
        // New needs two answers here: one to the question about the changed table, and one for the
        // path of the new file.
        platform::test::QueueMessageBoxAnswer(IDNO);
        platform::test::QueueFileDialogAnswer(File("new.sdb"));
        Command(d, ID_SDB_NEW);
        EXPECT_EQ(dlg.Grid().GetRowCount(), 1);
        EXPECT_FALSE(PathFileExists(File("new.sdb").c_str()));  // made by Save only
        // No further file answer is queued: Save uses the path that was chosen in New.
        d.Click(IDC_SDB_SAVE);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(MessageTexts().size(), 2u);  // the question on New, then what Save did
    EXPECT_EQ(MessageTexts().back(), "已保存 " + File("new.sdb") + "（0 条记录）。");
    EXPECT_EQ(ReadBytes(File("new.sdb")), "");
    // The question was answered with No, so the typed 9.5 is dropped and the old file keeps its
    // bytes.
    EXPECT_EQ(ReadBytes(File("old.sdb")), "A,1,2,3,4,5,6,7,B\r\n");
}

// The cross-sections and volumes read the coordinates, heights and the interval as numbers: a
// cell typed with a text is refused at once and keeps its number; a row left blank is refused by
// Save, which then writes nothing.
TEST_F(SectionLineDlgTest, CellsTheSectionsReadAsNumbersRefuseText) {
    // After the name come X, Y and H of the start in columns 2 to 4, the same for the end in
    // columns 5 to 7, then the interval and the neighbour.
    const std::string original = "S1,6340000.5,487000.25,-12.5,6340100.5,487100.25,-11.5,50,S2\r\n";
    WriteBytes(File("a.sdb"), original);
    CSectionLineDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CGridCtrl& grid = dlg.Grid();
        platform::test::QueueFileDialogAnswer(File("a.sdb"));
        Command(d, ID_SDB_OPEN);
        TypeIntoCell(grid, 1, 2, "abc");
        // This text has the letter O where a zero belongs, so it is refused as a whole and not
        // read as -1. The -5 below is a number but lies under the interval's lower limit of 0.
        TypeIntoCell(grid, 1, 7, "-1O.5");
        TypeIntoCell(grid, 1, 8, "-5");
        EXPECT_EQ(grid.GetItemText(1, 2), CString("6340000.5"));
        EXPECT_EQ(grid.GetItemText(1, 7), CString("-11.5"));
        EXPECT_EQ(grid.GetItemText(1, 8), CString("50"));
        EXPECT_FALSE(dlg.m_bModified);
        TypeIntoCell(grid, 1, 8, "");  // the last section has no neighbour
        d.Click(IDC_SDB_ADD);
        d.Click(IDC_SDB_SAVE);
        // Row 1 passes with its blank interval. Row 2 has no start X, so Save stops there and puts
        // the focus on that row.
        EXPECT_EQ(grid.GetFocusCell().row, 2);
        // The cleared interval of row 1 is not in the file either: a refused Save writes no part
        // of the table.
        EXPECT_EQ(ReadBytes(File("a.sdb")), original);
        grid.SetFocusCell(2, 1);
        d.Click(IDC_SDB_DELETE);
        d.Click(IDC_SDB_SAVE);
        d.Cancel();
    });
    dlg.DoModal();
    // The first three messages come from typing, the fourth from the first Save and the last from
    // the second. Rows are counted from 1 below the header.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "第 1 行“起点X”：请输入一个数。", "第 1 行“终点H”：请输入一个数。",
                                  "第 1 行“邻断面间距”：请输入一个介于 0 和 1000000 之间的数。",
                                  "第 2 行“起点X”：请输入一个数。", "已保存 " + File("a.sdb") + "（1 条记录）。"}));
    // A blank interval stays as an empty field between two commas, so the neighbour keeps its
    // place as the ninth field.
    EXPECT_EQ(ReadBytes(File("a.sdb")), "S1,6340000.5,487000.25,-12.5,6340100.5,487100.25,-11.5,,S2\r\n");
}

}  // namespace
