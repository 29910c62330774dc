// The dialogs that edit tables in a grid: the depth file editor, the correction-table pages and
// the tide station editor.
#include "DealDepthPage.h"
#include "DealDialogTestSupport.h"
#include "DealEditSSDlg.h"
#include "DealOptPage.h"
#include "DealTideDlg.h"
#include "DepthRecordText.h"
#include "FieldRefusals.h"
#include "DealWaterPage.h"

namespace {

using platform::test::DialogDriver;

// Adds nothing to its base; it exists to group these tests under a name of their own.
class GridDialogs : public DealDialogTest {};

// A fix line is eight fields run together, each opened by its letter: N, D, T, B, L, S, E, H. The
// grid shows them in that order as columns 0 to 7, so column 5 is the depth (S), 6 the E mark and
// 7 the height (H).
const char kFix1[] = "N1D03-15-2021T08:30:00B11111111L43200000S12.340E0H1.200";
const char kFix2[] = "N2D03-15-2021T08:30:01B11111112L43200001S12.350E0H1.200";

using testing_support::TypeIntoCell;

TEST_F(GridDialogs, DepthEditorReadsFixLinesAndWritesThemBackByteForByte) {
    // The title line is no fix and gets no row. The last line ends in a bare "\n", while saving
    // ends each record with "\r\n".
    std::string path = File("line.dep", std::string("Title line\r\n") + kFix1 + "\r\n" + kFix2 + "\n");
    CDealEditSSDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(dlg.m_Grid.GetItemText(0, 5), " 水深 (S) ");
        platform::test::QueueFileDialogAnswer(path);
        // SendMessage returns after the command has been handled, so the checks can follow
        // directly. The file dialog's answer has to be queued before it.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        EXPECT_EQ(dlg.GetPaneText(0), path.c_str());
        EXPECT_EQ(dlg.GetPaneText(1), "记录数： 2");
        // Two records and the header row.
        ASSERT_EQ(dlg.m_Grid.GetRowCount(), 3);
        EXPECT_EQ(dlg.m_Grid.GetItemText(1, 1), "03-15-2021");
        EXPECT_EQ(dlg.m_Grid.GetItemText(2, 7), "1.200");
        EXPECT_FALSE(dlg.m_bModified);
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        d.Cancel();  // nothing changed: no question
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The question answered Yes, then the report. A third box would mean that Cancel had asked
    // about changes although the save left none.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);  // only what Save did
    EXPECT_EQ(platform::test::MessageBoxes()[1].text,
              ("已保存 " + path + "（2 条记录）。\n原文件已备份为 " + path + ".bak。").c_str());
    EXPECT_EQ(Read("line.dep"), std::string(kFix1) + "\r\n" + kFix2 + "\r\n");  // the title line is gone
}

TEST_F(GridDialogs, DepthEditorRowsAndTheQuestionsOnClearAndExit) {
    std::string path = File("line.dep", std::string(kFix1) + "\r\n" + kFix2 + "\r\n");
    CDealEditSSDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(IDC_EDITSS_INSERT);  // no file, no focus cell: nothing
        EXPECT_FALSE(dlg.m_bModified);
        platform::test::QueueFileDialogAnswer(path);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        dlg.m_Grid.SetFocusCell(0, 0);
        d.Click(IDC_EDITSS_DELETE);  // the header row is never deleted
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 3);
        EXPECT_FALSE(dlg.m_bModified);
        dlg.m_Grid.SetFocusCell(2, 0);
        // The blank row takes position 2 and pushes the second fix down to row 3. Add then appends
        // another blank row as row 4, which makes five rows with the header.
        d.Click(IDC_EDITSS_INSERT);
        EXPECT_EQ(dlg.m_Grid.GetItemText(2, 0), " ");
        d.Click(IDC_EDITSS_ADD);
        ASSERT_EQ(dlg.m_Grid.GetRowCount(), 5);
        TypeIntoCell(dlg.m_Grid, 1, 5, "9.99");
        EXPECT_EQ(dlg.m_Grid.GetItemText(1, 5), "9.990");  // in the record's form
        // The new rows hold no fix: Save says so at the first cell and writes nothing.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_TRUE(dlg.m_bModified);
        // Row 2 is the first blank one. The refusal comes before the rewrite question, so no
        // answer is queued for this save.
        EXPECT_EQ(dlg.m_Grid.GetFocusCell().row, 2);
        EXPECT_EQ(Read("line.dep"), std::string(kFix1) + "\r\n" + kFix2 + "\r\n");
        // One value for each column, in the form a user might type. The saved line shows what
        // becomes of them: "-0.35" is written as S-0.350, while "-2.105" already has its three
        // decimals.
        const char* typed[] = {"3", "03-15-2021", "08:30:02", "-11111113", "-43200002", "-0.35", "0", "-2.105"};
        for (int c = 0; c < kDepthFieldCount; ++c) TypeIntoCell(dlg.m_Grid, 2, c, typed[c]);
        // Takes away the row Add appended, which is still blank and would stop the save again.
        // Three records remain.
        dlg.m_Grid.SetFocusCell(4, 0);
        d.Click(IDC_EDITSS_DELETE);
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_FALSE(dlg.m_bModified);
        EXPECT_EQ(Read("line.dep"), "N1D03-15-2021T08:30:00B11111111L43200000S9.990E0H1.200\r\n"
                                    "N3D03-15-2021T08:30:02B-11111113L-43200002S-0.350E0H-2.105\r\n" +
                                        std::string(kFix2) + "\r\n");
        TypeIntoCell(dlg.m_Grid, 1, 6, "7");  // a typed cell alone makes Exit ask
        EXPECT_TRUE(dlg.m_bModified);
        // Reset by hand, so that the check after Clear shows that Clear itself sets the flag.
        dlg.m_bModified = FALSE;
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Click(IDC_EDITSS_CLEAR);
        // Header and three records: the No left the table as it was. After the Yes below only the
        // header remains.
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 4);
        EXPECT_TRUE(dlg.m_bModified);  // marked even when the answer was No
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_EDITSS_CLEAR);
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 1);
        // No to the question on leaving closes the editor without saving, although the table has
        // just been emptied.
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto& boxes = platform::test::MessageBoxes();
    // In order: the refusal at row 2, the rewrite question, the save report, the two questions
    // from Clear and the one on leaving.
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[0].text, "第 2 行“点号(N)”：请输入一个整数。");
    EXPECT_EQ(boxes[2].text, ("已保存 " + path + "（3 条记录）。\n原文件已备份为 " + path + ".bak。").c_str());
    EXPECT_EQ(boxes[3].text, "是否清空");
    EXPECT_EQ(boxes[5].text, "文件已经被更改，您要保存吗？");
    EXPECT_EQ(boxes[5].caption, "Altmere");
    EXPECT_EQ(Read("line.dep").substr(0, 10), "N1D03-15-2");  // No: nothing written
}

// Every cell is checked as it is typed: a depth "abc" would be read as 0 by every office tool.
// The record file is rewritten only after a Yes, and every save keeps the file as it was under the
// next free backup name.
TEST_F(GridDialogs, DepthEditorRefusesCellsAFixLineCannotHoldAndKeepsEveryOriginal) {
    const std::string original = std::string(kFix1) + "\r\n" + kFix2 + "\r\n";
    std::string path = File("line.dep", original);
    // Each entry is typed into row 1, so each message names row 1 and the column's title. Several
    // values lie just past a limit: 12000.001 against 12000, 32400001 against 32400000, 24:00:00
    // against 23:59:59. 2021 is no leap year, so its 29 February is refused, while 2024's is
    // accepted further down.
    struct Refused {
        int col;
        const char* typed;
        const char* message;
    } refused[] = {
        {5, "abc", "第 1 行“水深 (S)”：请输入一个数。"},
        {5, "", "第 1 行“水深 (S)”：请输入一个数。"},
        {5, "12000.001", "第 1 行“水深 (S)”：请输入一个介于 -12000 和 12000 之间的数。"},
        {0, "1a", "第 1 行“点号(N)”：请输入一个整数。"},
        {1, "13-01-2021", "第 1 行“日期 (D)”：请输入“月-日-年”形式的日期（如 03-15-2021）。"},
        {1, "02-29-2021", "第 1 行“日期 (D)”：请输入“月-日-年”形式的日期（如 03-15-2021）。"},
        {2, "24:00:00", "第 1 行“时间 (T)”：请输入 00:00:00 到 23:59:59 之间的时间（时:分:秒，如 08:30:00）。"},
        {2, "8:30", "第 1 行“时间 (T)”：请输入 00:00:00 到 23:59:59 之间的时间（时:分:秒，如 08:30:00）。"},
        {3, "32400001", "第 1 行“纬度 (B)”：请输入一个介于 -32400000 和 32400000 之间的整数。"},
        {4, "-64800001", "第 1 行“经度 (L)”：请输入一个介于 -64800000 和 64800000 之间的整数。"},
        {4, "43200000.5", "第 1 行“经度 (L)”：请输入一个整数。"},
        {7, "1.2.3", "第 1 行“水面高程 (H)”：请输入一个数。"},
    };
    CDealEditSSDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        // A reference to the running list, not a copy: its size grows as boxes appear, and the
        // counts below depend on that.
        const auto& boxes = platform::test::MessageBoxes();
        for (const Refused& r : refused) {
            SCOPED_TRACE(r.typed);
            const size_t shown = boxes.size();
            const CString before = dlg.m_Grid.GetItemText(1, r.col);
            TypeIntoCell(dlg.m_Grid, 1, r.col, r.typed);
            // Exactly one new box for each refused entry, and the cell goes back to the text it
            // had before.
            ASSERT_EQ(boxes.size(), shown + 1);
            EXPECT_EQ(boxes.back().text, r.message);
            EXPECT_EQ(dlg.m_Grid.GetItemText(1, r.col), before);
        }
        EXPECT_FALSE(dlg.m_bModified);
        // What a survey south and west of Greenwich, below the datum, writes is taken.
        const char* taken[] = {"1", "02-29-2024", "23:59:59", "-32400000", "-64800000", "-0.125", "0", "-2.5"};
        // These include the lower limits themselves, -32400000 and -64800000, which are still
        // allowed. The number of boxes stays at that of the refused entries, so none of the eight
        // values raised a message.
        for (int c = 0; c < kDepthFieldCount; ++c) TypeIntoCell(dlg.m_Grid, 1, c, taken[c]);
        EXPECT_EQ(boxes.size(), std::size(refused));
        // No to the question: nothing written, no backup.
        platform::test::QueueMessageBoxAnswer(IDNO);
        // The No leaves the typed values in the grid, so the saves that follow can still write
        // them.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_EQ(Read("line.dep"), original);
        EXPECT_FALSE(PathFileExists((path + ".bak").c_str()));
        // Saving again without a change still writes and still makes a backup. The first Yes keeps
        // the original as .bak; the second and third keep the text already saved, as .bak2 and
        // .bak3.
        for (int run = 0; run < 3; ++run) {
            platform::test::QueueMessageBoxAnswer(IDYES);
            d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        }
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string saved = "N1D02-29-2024T23:59:59B-32400000L-64800000S-0.125E0H-2.500\r\n" + std::string(kFix2) + "\r\n";
    EXPECT_EQ(Read("line.dep"), saved);
    EXPECT_EQ(Read("line.dep.bak"), original);
    EXPECT_EQ(Read("line.dep.bak2"), saved);
    EXPECT_EQ(Read("line.dep.bak3"), saved);
    const auto& boxes = platform::test::MessageBoxes();
    const size_t first = std::size(refused);  // the question answered No
    // Twelve refusals, one question answered No, then a question and a report for each of the
    // three saves: 12 + 1 + 6 = 19.
    ASSERT_EQ(boxes.size(), first + 7);
    EXPECT_EQ(boxes[first].text,
              ("本操作将直接改写文件：\n" + path + "\n原文件将备份为：" + path + ".bak\n\n是否继续？").c_str());
    // Counted from the No question at index 12: 13 and 14 belong to the first save, 15 and 16 to
    // the second, whose report names .bak2.
    EXPECT_EQ(boxes[first + 4].text, ("已保存 " + path + "（2 条记录）。\n原文件已备份为 " + path + ".bak2。").c_str());
}

// A value typed with blanks around it is written as the survey writes the field (whole numbers,
// three decimals for the depth and the height), never with its blanks; every column is as wide as
// what it shows, in both languages.
TEST_F(GridDialogs, DepthEditorWritesTypedValuesInTheRecordsFormAndShowsWholeColumns) {
    const std::string fix = "N1D12-18-2024T08:30:00B11111111L43200000S12.340E0H1.200";
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Clears what the previous language's round left in the record of boxes and answers.
        platform::test::Reset();
        // Set before the dialog is constructed, because the column titles, and with them the
        // widths needed, depend on the language.
        theApp.m_nLanguage = language;
        std::string path = File("line.dep", fix + "\r\n");
        CDealEditSSDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueFileDialogAnswer(path);
            d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
            for (int c = 0; c < kDepthFieldCount; ++c) {
                // The width has to be read first, since AutoSizeColumn replaces it with the width
                // the contents need. A column may be wider than that but not narrower.
                const int shown = dlg.m_Grid.GetColumnWidth(c);
                dlg.m_Grid.AutoSizeColumn(c);
                EXPECT_GE(shown, dlg.m_Grid.GetColumnWidth(c)) << "column " << c << " cut";
            }
            // Blanks before, after and on both sides of the values. " 12.5 " must end up as
            // S12.500 and "-2.5 " as H-2.500, with no blank left in the line.
            const char* typed[] = {" 7 ", " 12-19-2024 ", " 08:30:05", "-11111112 ", " 43200001", " 12.5 ", " 0", "-2.5 "};
            for (int c = 0; c < kDepthFieldCount; ++c) TypeIntoCell(dlg.m_Grid, 1, c, typed[c]);
            EXPECT_EQ(dlg.m_Grid.GetItemText(1, 5), "12.500");
            platform::test::QueueMessageBoxAnswer(IDYES);
            d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(Read("line.dep"), "N7D12-19-2024T08:30:05B-11111112L43200001S12.500E0H-2.500\r\n");
        // Removed so that the second language's round finds the name .bak free again.
        DeleteFile((path + ".bak").c_str());
    }
}

// Rows the recorder marked (no current depth "U", demo "V") open, are edited and saved with their
// marks; the user accepts a row by typing 0 into its E cell, and a text that is neither is refused.
TEST_F(GridDialogs, DepthEditorKeepsAndAcceptsTheMarksOfRowsWithoutASounding) {
    // The mark stands in the E field: U in the first row, V in the second.
    const std::string rows = "N1D12-18-2024T08:30:00B11111111L43200000S12.340EUH1.200\r\n"
                             "N2D12-18-2024T08:30:01B11111112L43200000S6.020EVH1.200\r\n";
    std::string path = File("marked.dep", rows);
    CDealEditSSDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        // Accepting the row replaces its V by a plain 0, with the blanks dropped.
        TypeIntoCell(dlg.m_Grid, 2, 6, " 0 ");
        EXPECT_EQ(dlg.m_Grid.GetItemText(2, 6), "0");
        platform::test::QueueMessageBoxAnswer(IDOK);
        // X is neither a mark nor 0, so the cell falls back to U.
        TypeIntoCell(dlg.m_Grid, 1, 6, "X");
        EXPECT_EQ(dlg.m_Grid.GetItemText(1, 6), "U");
        // Correcting the depth does not accept the row: it is saved with S12.500 and still with
        // its U.
        TypeIntoCell(dlg.m_Grid, 1, 5, "12.5");
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Read("marked.dep"), "N1D12-18-2024T08:30:00B11111111L43200000S12.500EUH1.200\r\n"
                                  "N2D12-18-2024T08:30:01B11111112L43200000S6.020E0H1.200\r\n");
    DeleteFile((path + ".bak").c_str());
}

TEST_F(GridDialogs, TablePagesLoadEditSortAndSaveTheirSection) {
    // Par000 holds the number of entries and each further key one "key:value" pair. Par002 has no
    // colon; its text is loaded as the value, with an empty key cell.
    testing_support::WriteBytes(par, "[SndFile Param]\r\nPar000=002\r\nPar001=12.5:0.35\r\nPar002=7\r\n");
    CPropertySheet sheet("Test");
    CDealDepthPage depth;
    CDealWaterPage water;
    CDealOptPage opt;
    // The order of the pages gives their tab numbers: the waterline page is tab 1 below.
    sheet.AddPage(&depth);
    sheet.AddPage(&water);
    sheet.AddPage(&opt);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        ASSERT_EQ(depth.m_Grid.GetRowCount(), 3);
        EXPECT_EQ(depth.m_Grid.GetItemText(0, 0), "  水深(米)  ");
        EXPECT_EQ(depth.m_Grid.GetItemText(1, 0), "12.5");
        EXPECT_EQ(depth.m_Grid.GetItemText(1, 1), "0.35");
        EXPECT_EQ(depth.m_Grid.GetItemText(2, 0), "");
        EXPECT_EQ(depth.m_Grid.GetItemText(2, 1), "7");
        // The table buttons sit on the page, while tabs and OK belong to the sheet driven by d.
        DialogDriver pd(&depth);
        pd.Click(IDC_TABLE_ADD);  // two data rows before: key 10
        EXPECT_EQ(depth.m_Grid.GetItemText(3, 0), "10");
        depth.m_Grid.SetItemText(3, 1, "0.2");
        depth.m_Grid.SetFocusCell(2, 0);
        // The rows are now 12.5 and 10. The next Add makes a third, whose key is then overwritten
        // with 5, so the table stands in the order 12.5, 10, 5 when it is saved.
        pd.Click(IDC_TABLE_DELETE);  // the row without a key
        pd.Click(IDC_TABLE_ADD);
        depth.m_Grid.SetItemText(3, 0, "5");
        depth.m_Grid.SetItemText(3, 1, "0.1");
        depth.m_Grid.SetFocusCell(1, 0);
        // A blank row goes in above 12.5 and is taken out again, leaving the three filled rows for
        // OK.
        pd.Click(IDC_TABLE_INSERT);
        EXPECT_EQ(depth.m_Grid.GetItemText(1, 0), " ");
        depth.m_Grid.SetFocusCell(1, 0);
        pd.Click(IDC_TABLE_DELETE);
        platform::test::QueueMessageBoxAnswer(IDNO);
        pd.Click(IDC_TABLE_CLEAR);
        // Header and three rows: the No kept them.
        EXPECT_EQ(depth.m_Grid.GetRowCount(), 4);
        // The waterline section is missing: its page shows an empty table.
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);
        EXPECT_EQ(water.m_Grid.GetRowCount(), 1);
        EXPECT_EQ(water.m_Grid.GetItemText(0, 0), "  船速(节)  ");
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The rows are sorted by key as numbers: 5, 10, 12.5. Sorted as text, 10 would come first and
    // 5 last.
    EXPECT_EQ(Setting(par, "SndFile Param", "Par000"), "003");
    EXPECT_EQ(Setting(par, "SndFile Param", "Par001"), "5:0.1");
    EXPECT_EQ(Setting(par, "SndFile Param", "Par002"), "10:0.2");
    EXPECT_EQ(Setting(par, "SndFile Param", "Par003"), "12.5:0.35");
    // Saving an empty table creates the section that was missing, with a count of zero.
    EXPECT_EQ(Setting(par, "WatFile Param", "Par000"), "000");
}

// A cell the corrections cannot use (a typo, a blank cell, a negative depth) keeps the sheet open
// with a message naming the row and the column, and the table in the file stays as it was.
TEST_F(GridDialogs, TablePageRefusesCellsTheCorrectionsCannotUse) {
    const std::string table = "[SndFile Param]\r\nPar000=002\r\nPar001=0:0.00\r\nPar002=5:0.10\r\n";
    // Row and column of the cell to spoil. The file has two data rows, so row 3 stands for one
    // made with Add: it comes with a key but no value, and the message therefore names the value
    // column.
    struct Case {
        int row;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {2, 1, "O.2", "第 2 行“改正数(米)”：请输入一个数。"},
        {1, 0, "-5", "第 1 行“水深(米)”：请输入一个介于 0 和 11000 之间的数。"},
        {3, 1, "", "第 3 行“改正数(米)”：请输入一个数。"},  // added, never filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Written anew for each case, so the comparison at the end always starts from the same
        // bytes.
        testing_support::WriteBytes(par, table);
        platform::test::Reset();
        CPropertySheet sheet("Test");
        CDealDepthPage depth;
        sheet.AddPage(&depth);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            if (c.row == 3) DialogDriver(&depth).Click(IDC_TABLE_ADD);
            else TypeIntoCell(depth.m_Grid, c.row, c.col, c.text);
            d.Ok();
            // OK must not close the sheet. The focus moves to the refused row, and the script
            // needs Cancel to get out.
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            EXPECT_EQ(depth.m_Grid.GetFocusCell().row, c.row);
            d.Cancel();
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(Read("Quorvane.par"), table);
    }
}

TEST_F(GridDialogs, TablePageWithoutParameterFileKeepsItsDefaultsAndSavesNothing) {
    DeleteFile(par.c_str());
    theApp.m_nLanguage = 1;
    CPropertySheet sheet("Test");
    CDealWaterPage water;
    sheet.AddPage(&water);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // Five default rows and the header, with nothing read from a file.
        ASSERT_EQ(water.m_Grid.GetRowCount(), 6);
        EXPECT_EQ(water.m_Grid.GetItemText(0, 0), "Velocity(kn)");
        EXPECT_EQ(water.m_Grid.GetItemText(5, 0), "20");
        EXPECT_EQ(water.m_Grid.GetItemText(5, 1), "2.00");
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // OK is accepted but must not create the parameter file.
    EXPECT_FALSE(PathFileExists(par.c_str()));
}

TEST_F(GridDialogs, TideEditorAddsReadingsSavesAndReopens) {
    std::string path = tmp.file("Pier.tid");
    CDealTideDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(IDC_TIDE_ADD));
        EXPECT_EQ(d.Text(IDC_TIDE_LEVEL), "8.23");
        platform::test::QueueFileDialogAnswer(path);
        // New takes its path from the file dialog and the station name from the file name without
        // its extension: Pier.tid gives "Pier". Until a file is chosen, the Add button is
        // disabled.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_NEW);
        EXPECT_TRUE(d.IsEnabled(IDC_TIDE_ADD));
        EXPECT_EQ(d.Text(IDC_TIDE_NAME), "Pier");
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, CString("验潮数据编辑::") + path.c_str());
        d.SetText(IDC_TIDE_X, "3456789.12");
        d.SetText(IDC_TIDE_Y, "512345.67");
        SYSTEMTIME st{};
        st.wYear = 2021;
        st.wMonth = 3;
        st.wDay = 15;
        d.SetDateTime(IDC_TIDE_DATE, st);
        d.SetText(IDC_TIDE_LEVEL, "1.25");
        // Each Add moves the time on by the interval, here 10 minutes: the first click records
        // 23:50, the second 24:00. The next step would pass midnight, so m_strCurrent becomes
        // "ERROR" and the third click adds no row.
        d.SetText(IDC_TIDE_START, "23:50");
        d.Click(IDC_TIDE_ADD);
        d.Click(IDC_TIDE_ADD);
        d.Click(IDC_TIDE_ADD);  // past 24:00: nothing
        ASSERT_EQ(dlg.m_Grid.GetRowCount(), 3);
        EXPECT_EQ(dlg.m_Grid.GetItemText(2, 1), "24:00");
        EXPECT_EQ(dlg.m_strCurrent, "ERROR");
        // Takes out the 24:00 reading but does not bring the time back; a new start time has to be
        // entered first.
        d.Click(IDC_TIDE_DELETE);
        EXPECT_EQ(dlg.m_strCurrent, "ERROR");
        d.SetText(IDC_TIDE_START, "08:30");
        d.SetText(IDC_TIDE_END, "08:35");
        // From 08:30 in steps of 10 minutes with the end at 08:35: the batch adds 08:30 and then
        // 08:40, the first step past the end. With the 23:50 reading and the header that makes
        // four rows.
        d.Click(IDC_TIDE_ADDBATCH);
        ASSERT_EQ(dlg.m_Grid.GetRowCount(), 4);
        EXPECT_EQ(dlg.m_Grid.GetItemText(3, 1), "08:40");
        d.PressKey(IDC_TIDE_LEVEL, VK_RETURN);  // Enter leaves the readings alone
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 4);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_SAVE);
        EXPECT_FALSE(dlg.m_bModified);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_EXIT);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The first line holds the station's X and Y, the others date, time and level. Readings keep
    // the order in which they were added, so 23:50 stands before 08:30.
    EXPECT_EQ(Read("Pier.tid"),
              "3456789.12,512345.67\r\n2021-03-15,23:50,1.25\r\n2021-03-15,08:30,1.25\r\n2021-03-15,08:40,1.25\r\n");

    // A fresh editor, so that what it shows can come only from the file.
    CDealTideDlg again;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_OPEN);
        EXPECT_EQ(d.Text(IDC_TIDE_X), "3456789.12");
        EXPECT_EQ(again.m_Grid.GetRowCount(), 4);
        d.SetText(IDC_TIDE_X, "");
        d.Click(IDC_TIDE_DELETE);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_SAVE);  // refused: no X
        // The refused save leaves the change pending, which is why leaving asks twice below.
        EXPECT_TRUE(again.m_bModified);
        platform::test::QueueMessageBoxAnswer(IDCANCEL);
        d.Cancel();  // Cancel keeps the editor open
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        // No gives up the deleted reading and closes the editor.
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Cancel();
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    const auto& boxes = platform::test::MessageBoxes();
    // The first editor's save report, the refusal for the empty X, then the question on leaving,
    // shown twice. The report names no backup and no rewrite question came before it, as the file
    // did not exist yet.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, ("已保存 " + path + "（3 条记录）。").c_str());
    EXPECT_EQ(boxes[1].text, "验潮站信息不要为空!~");
    EXPECT_EQ(boxes[2].text, "验潮文件已经被修改，是否保存");
    // The first 22 characters are the whole X and Y line with its line end, 20 + 2.
    EXPECT_EQ(Read("Pier.tid").substr(0, 22), "3456789.12,512345.67\r\n");  // unchanged
}

// The tide editor's fields take only times of the day, whole-minute intervals within a day and
// levels the tide correction can use; a refused field adds no reading.
TEST_F(GridDialogs, TideEditorRefusesFieldsItCannotUse) {
    std::string path = tmp.file("Pier.tid");
    // The button is part of each case because it decides which fields are checked: the end time is
    // tried through the batch button, the start time through Add.
    struct Case {
        int field;
        const char* text;
        int button;
        const char* message;
    } cases[] = {
        {IDC_TIDE_INTERVAL, "0", IDC_TIDE_ADDBATCH, "请输入一个介于 1 和 1440 之间的整数。"},
        {IDC_TIDE_INTERVAL, "ten", IDC_TIDE_ADD, "请输入一个整数。"},
        {IDC_TIDE_LEVEL, "8.2.3", IDC_TIDE_ADD, "请输入一个数。"},
        {IDC_TIDE_LEVEL, "5000", IDC_TIDE_ADD, "请输入一个介于 -1000 和 1000 之间的数。"},
        {IDC_TIDE_START, "8:30", IDC_TIDE_ADD, "请输入 00:00 到 24:00 之间的时间（时:分，如 08:30）。"},
        {IDC_TIDE_END, "25:00", IDC_TIDE_ADDBATCH, "请输入 00:00 到 24:00 之间的时间（时:分，如 08:30）。"},
        {IDC_TIDE_X, "north", IDC_TIDE_ADD, "请输入一个数。"},
    };
    CDealTideDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        // The Add buttons need a file, so one is named first.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_NEW);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const size_t before = platform::test::MessageBoxes().size();
            // Put back at the end of the round, so that each case meets one bad field and not
            // those of earlier cases as well.
            const CString old = d.Text(c.field);
            d.SetText(c.field, c.text);
            d.Click(c.button);
            // Only the header row, so the refusal came before any reading was added.
            EXPECT_EQ(dlg.m_Grid.GetRowCount(), 1);  // no reading added
            ASSERT_EQ(platform::test::MessageBoxes().size(), before + 1);
            EXPECT_EQ(platform::test::MessageBoxes().back().text, c.message);
            d.SetText(c.field, old);
        }
        d.Click(IDC_TIDE_ADD);  // the fields as they were: one reading
        EXPECT_EQ(dlg.m_Grid.GetRowCount(), 2);
        // The one reading added makes leaving ask; No drops it.
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
