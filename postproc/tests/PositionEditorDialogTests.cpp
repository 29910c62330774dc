// The positioning file editor driven through its menu commands, list and edits.
#include "DealDialogTestSupport.h"
#include "DealEditDatDlg.h"

namespace {

using platform::test::DialogDriver;

class PositionEditor : public DealDialogTest {};

// It appears twice in the test file: as the real header and again between the records, where the
// list hides it but a save must write it back.
const char kHeader[] = "Harbour,2021-03-15,L07,3456000.0,512000.0";

TEST_F(PositionEditor, OpenEditInsertDeleteAndSave) {
    std::string path = File("line.pos", std::string(kHeader) +
                                            "\r\n7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n" +
                                            "8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n" + kHeader +
                                            "\r\n9\r\n");
    CDealEditDatDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(dlg.GetPaneText(0), "定位文件");
        platform::test::QueueFileDialogAnswer(path);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        // The pane text is the fixed label followed directly by the path, without a separator.
        EXPECT_EQ(dlg.GetPaneText(0), CString("定位文件") + path.c_str());
        EXPECT_EQ(dlg.GetPaneText(1), "记录总数3");  // the line equal to the header is hidden
        EXPECT_EQ(d.Text(IDC_EDITDAT_TASK), "Harbour");
        EXPECT_EQ(d.Text(IDC_EDITDAT_SWEAST), "512000.0");

        d.SelectListIndex(IDC_EDITDAT_LIST, 0);
        EXPECT_EQ(d.Text(IDC_EDITDAT_NUMBER), "7");
        EXPECT_EQ(d.Text(IDC_EDITDAT_LABEL), "sand");
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[0], "7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30");

        // Typing into an edit rewrites the selected list line at once, with no apply step. The
        // fields not touched keep their text and the selection stays.
        d.SetText(IDC_EDITDAT_NUMBER, "12");
        d.SetText(IDC_EDITDAT_TIME, "08:31:00");
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 0);
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[0], "12,08:31:00,3456789.1234,512345.6789,a,b,sand,d,12.30");

        d.SelectListIndex(IDC_EDITDAT_LIST, 2);  // a line without a comma
        EXPECT_EQ(d.Text(IDC_EDITDAT_TIME), "");
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[2], "9");
        // Without a comma the whole line counts as the number field, so the edit replaces 9 by 10
        // and adds no commas.
        d.SetText(IDC_EDITDAT_NUMBER, "10");
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST)[2], "10");
        // Insert places a copy of the selected line after it and selects the copy, which is why
        // the saved file ends with two lines of 10.
        d.Click(IDC_EDITDAT_INSERT);
        EXPECT_EQ(d.ListItems(IDC_EDITDAT_LIST).size(), 4u);
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 3);

        d.SelectListIndex(IDC_EDITDAT_LIST, 0);
        // Deleting the first of four records leaves three, and the selection stays at index 0, now
        // on the record numbered 8.
        d.Click(IDC_EDITDAT_DELETE);
        EXPECT_EQ(d.ListIndex(IDC_EDITDAT_LIST), 0);
        EXPECT_EQ(dlg.GetPaneText(1), "记录总数3");
        d.PressKey(IDC_EDITDAT_NUMBER, VK_RETURN);  // Enter keeps the editor open
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Record 7, edited to 12, is gone. The hidden header copy is still between record 8 and the
    // two lines of 10, so a save writes more lines than the list shows.
    EXPECT_EQ(Read("line.pos"), std::string(kHeader) + "\r\n8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n" +
                                    kHeader + "\r\n10\r\n10\r\n");
    // The one box is the save's report; opening, editing, inserting and deleting raise none. Its
    // count of 3 leaves out the hidden line.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, ("已保存 " + tmp.file("line.pos") + "（3 条记录）。").c_str());
}

TEST_F(PositionEditor, NewFileAndEmptyFiles) {
    std::string empty = File("empty.pos", "");
    std::string created = tmp.file("new.pos");
    CDealEditDatDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);  // no file yet: nothing, and that is said
        platform::test::QueueFileDialogAnswer(empty);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_OPEN);
        // An empty file has no header line and counts as a failed load; the count pane then shows
        // its label without a number.
        EXPECT_TRUE(dlg.m_bLoadFailed);
        EXPECT_EQ(dlg.GetPaneText(1), "记录总数");
        platform::test::QueueFileDialogAnswer(created);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_NEW);
        // New only sets the path. The file appears on disk with the first save, even with no
        // records.
        EXPECT_EQ(dlg.m_strPath, created.c_str());
        EXPECT_FALSE(PathFileExists(created.c_str()));  // written only by a save
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALEDIT_SAVE);
        EXPECT_TRUE(PathFileExists(created.c_str()));
        d.Cancel();
    });
    dlg.DoModal();
    const auto& boxes = platform::test::MessageBoxes();
    // Two boxes for two saves: the refusal without a file and the report of 0 records. Opening the
    // empty file adds none.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "没有打开的文件，请先打开或新建文件。");
    EXPECT_EQ(boxes[1].text, ("已保存 " + created + "（0 条记录）。").c_str());
    const auto& dialogs = platform::test::CommonDialogs();
    // The first save asked for no path, so only Open and New opened a file dialog.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].defaultExt, "pos");
    EXPECT_EQ(dialogs[1].kind, platform::test::CommonDialogKind::FileSave);
    EXPECT_EQ(dialogs[1].defaultExt, "");
}

}  // namespace
