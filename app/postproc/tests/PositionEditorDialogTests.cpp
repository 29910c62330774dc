// The positioning file editor driven through its menu commands, list and edits.
#include "DealDialogTestSupport.h"
#include "DealEditDatDlg.h"

namespace {

using platform::test::DialogDriver;

// Adds nothing to the shared fixture; it gives these tests their own suite name. Each test queues
// a script that drives the dialog while DoModal runs, then checks the written file and the
// recorded message boxes after it returns.
class PositionEditor : public DealDialogTest {};

// The first line of the test files. The editor shows its first field as the task and its last,
// 512000.0, in IDC_EDITDAT_SWEAST.
const char kHeader[] = "Harbour,2021-03-15,L07,3456000.0,512000.0";

TEST_F(PositionEditor, OpenEditInsertDeleteAndSave) {
    // The header stands a second time between records 8 and 9, so the test can tell a line hidden
    // from the list from a line lost on save. The last record has no comma, which covers a line
    // with a single field.
    std::string path = File("line.pos", std::string(kHeader) +
                                            "\r\n7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n" +
                                            "8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n" + kHeader +
                                            "\r\n9\r\n");
    CDealEditDatDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(dlg.GetPaneText(0), "定位文件");
        platform::test::QueueFileDialogAnswer(path);
        // SendMessage returns after the command has run, so the file dialog's answer has to be
        // queued before it and the panes can be checked right after it.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        EXPECT_EQ(dlg.GetPaneText(0), CString("定位文件") + path.c_str());
        EXPECT_EQ(dlg.GetPaneText(1), "记录总数3");  // the line equal to the header is hidden
        EXPECT_EQ(d.Text(IDC_EDITDAT_TASK), "Harbour");
        EXPECT_EQ(d.Text(IDC_EDITDAT_SWEAST), "512000.0");

        d.SelectListIndex(IDC_EDITDAT_LIST, 0);
        EXPECT_EQ(d.Text(IDC_EDITDAT_NUMBER), "7");
        EXPECT_EQ(d.Text(IDC_EDITDAT_LABEL), "sand");
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[0], "7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30");

        // Typing into a field rewrites the selected row at once, without a separate apply step;
        // the fields not typed into keep their text.
        d.SetText(IDC_EDITDAT_NUMBER, "12");
        d.SetText(IDC_EDITDAT_TIME, "08:31:00");
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 0);
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[0], "12,08:31:00,3456789.1234,512345.6789,a,b,sand,d,12.30");

        d.SelectListIndex(IDC_EDITDAT_LIST, 2);  // a line without a comma
        EXPECT_EQ(d.Text(IDC_EDITDAT_TIME), "");
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[2], "9");
        // Changing the number of a one-field line must not pad it with commas: "9" becomes "10",
        // not "10,,,".
        d.SetText(IDC_EDITDAT_NUMBER, "10");
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[2], "10");
        // Insert puts a copy of the selected line below it and selects the copy: row 2 holds "10",
        // so row 3 becomes a second "10", which the saved file shows.
        d.Click(IDC_EDITDAT_INSERT);
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST).size(), 4u);
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 3);

        d.SelectListIndex(IDC_EDITDAT_LIST, 0);
        // After the first row is deleted the selection stays at index 0, now on record 8, and the
        // count drops from 4 back to 3.
        d.Click(IDC_EDITDAT_DELETE);
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 0);
        EXPECT_EQ(dlg.GetPaneText(1), "记录总数3");
        d.PressKey(IDC_EDITDAT_NUMBER, VK_RETURN);  // Enter keeps the editor open
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        d.Cancel();
    });
    // Read before DoModal, because the queued script changes the file while the dialog runs.
    const std::string original = Read("line.pos");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The repeated header is written back in its old place, after record 8 and before the two "10"
    // lines, though the list never showed it. The edits to record 7 went with its deletion.
    EXPECT_EQ(Read("line.pos"), std::string(kHeader) + "\r\n8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n" +
                                    kHeader + "\r\n10\r\n10\r\n");
    EXPECT_EQ(Read("line.pos.bak"), original);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, ("本操作将直接改写文件：\n" + path + "\n原文件将备份为：" + path +
                                                       ".bak\n\n是否继续？").c_str());
    EXPECT_EQ(platform::test::MessageBoxes()[1].text,
              ("已保存 " + path + "（3 条记录）。\n原文件已备份为 " + path + ".bak。").c_str());
}

// A time typed into a point line must be a time of day, the coordinates of the lines numbers (or
// latitude and longitude texts): Save refuses what no office tool can read, selects the line and
// writes nothing; a line inserted and typed into is checked the same way.
TEST_F(PositionEditor, SaveRefusesTimesAndCoordinatesNoToolCanRead) {
    // The first two lines must pass: a negative northing and depth, then latitude and longitude
    // texts with signs and hemisphere letters. The easting "12x" of the third is the one bad value
    // at the start.
    const std::string original = std::string(kHeader) + "\r\n7,08:30:00,-3456789.1234,512345.6789,a,b,sand,d,-12.30\r\n" +
                                 "8,08:30:10,-33:30:00.5S,-117:00:00W,a,b,mud,d,12.40\r\n" +
                                 "9,08:30:20,3456791.0,12x,a,b,mud,d,12.40\r\n";
    std::string path = File("line.pos", original);
    CDealEditDatDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(path);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);  // line 3: "12x"
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 2);
        // The refusal also moves the focus to the field at fault, here the easting, besides
        // selecting its line.
        EXPECT_EQ(CWnd::GetFocus(), d.Item(IDC_EDITDAT_EAST));
        // With the bad easting gone, the refusals that follow can come from the typed times alone.
        d.Click(IDC_EDITDAT_DELETE);
        d.SelectListIndex(IDC_EDITDAT_LIST, 0);
        d.SetText(IDC_EDITDAT_TIME, "99:99:99");
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 0);
        d.SetText(IDC_EDITDAT_TIME, "23:59:59");
        // The copy of row 0 is inserted at index 1 and selected, so the next time typed goes into
        // the copy while row 0 keeps 23:59:59, the latest time accepted. 24:00:00 is just past
        // that limit.
        d.Click(IDC_EDITDAT_INSERT);
        d.SetText(IDC_EDITDAT_TIME, "24:00:00");
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 1);
        EXPECT_EQ(Read("line.pos"), original);
        d.SetText(IDC_EDITDAT_TIME, "00:00:00");
        // An answer is queued for this save alone: the three refused ones stop before the question
        // whether to overwrite.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const char* time = "请输入 00:00:00 到 23:59:59 之间的时间（时:分:秒，如 08:30:00）。";
    const auto& boxes = platform::test::MessageBoxes();
    // Three refusals, then the question and the report of the save that went through.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, "第 3 行“东坐标”：请输入一个数。");
    EXPECT_EQ(boxes[1].text, CString("第 1 行“时间”：") + time);
    EXPECT_EQ(boxes[2].text, CString("第 2 行“时间”：") + time);
    EXPECT_EQ(Read("line.pos"), std::string(kHeader) + "\r\n7,23:59:59,-3456789.1234,512345.6789,a,b,sand,d,-12.30\r\n" +
                                    "7,00:00:00,-3456789.1234,512345.6789,a,b,sand,d,-12.30\r\n" +
                                    "8,08:30:10,-33:30:00.5S,-117:00:00W,a,b,mud,d,12.40\r\n");
    // The backup holds the file as it was before the first successful save, including the line
    // deleted in the editor.
    EXPECT_EQ(Read("line.pos.bak"), original);
}

TEST_F(PositionEditor, NewFileAndEmptyFiles) {
    std::string empty = File("empty.pos", "");
    std::string created = tmp.file("new.pos");
    CDealEditDatDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);  // no file yet: nothing, and that is said
        platform::test::QueueFileDialogAnswer(empty);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        // A file without any line counts as a failed load, and the count pane then shows its label
        // without a number. New still works afterwards.
        EXPECT_TRUE(dlg.m_bLoadFailed);
        EXPECT_EQ(dlg.GetPaneText(1), "记录总数");
        platform::test::QueueFileDialogAnswer(created);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_NEW);
        EXPECT_EQ(dlg.m_strPath, created.c_str());
        EXPECT_FALSE(PathFileExists(created.c_str()));  // written only by a save
        // No answer is queued because nothing exists at the new path to be overwritten, so the
        // save writes an empty list without asking.
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_TRUE(PathFileExists(created.c_str()));
        d.Cancel();
    });
    dlg.DoModal();
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "没有打开的文件，请先打开或新建文件。");
    EXPECT_EQ(boxes[1].text, ("已保存 " + created + "（0 条记录）。").c_str());  // nothing to keep
    const auto& dialogs = platform::test::CommonDialogs();
    // The save refused for want of a file opened no file dialog; the two recorded belong to Open
    // and New.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].defaultExt, "pos");
    EXPECT_EQ(dialogs[1].kind, platform::test::CommonDialogKind::FileSave);
    EXPECT_EQ(dialogs[1].defaultExt, "");
}

}  // namespace
