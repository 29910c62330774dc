// The depth file conversion dialog driven through the harness.
#include "TransDepDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class TransDepDlgTest : public DialogTest {};

TEST_F(TransDepDlgTest, AsksForTheKindAndLayoutFirstInTheInterfaceLanguage) {
    WriteBytes(File("a.zsm"), "1,d,t,1,2,3,4\r\n");
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // -1 means no selection: neither kind nor layout has a default, so each missing choice can
        // be refused in turn.
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_TYPE), -1);
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_FORMAT), -1);
        EXPECT_EQ(d.ComboItems(IDC_TDEP_FORMAT).size(), 22u);
        d.Click(IDOK);  // no files: nothing at all
        platform::test::QueueFileDialogAnswer({File("a.zsm")});
        d.Click(IDC_TDEP_ADD);
        // The kind is asked for before the layout. Two clicks with the language switched between
        // them give the same refusal in Chinese and in English.
        d.Click(IDOK);
        theApp.m_nLanguage = 1;
        d.Click(IDOK);
        theApp.m_nLanguage = 0;
        d.SelectComboIndex(IDC_TDEP_TYPE, 1);
        // With the kind chosen, the next refusal is the missing layout. The first OK without files
        // added no text, so three messages are expected in all.
        d.Click(IDOK);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"选择文件类型!", "Select file type!", "选择转换格式!"}));
    // Before a kind was chosen the add dialog offered the sample filter.
    EXPECT_EQ(platform::test::CommonDialogs()[0].filter, theApp.GetFileFilter(10));
}

TEST_F(TransDepDlgTest, ConvertsEachFileIntoTheChosenFolderWithTheForcedExtension) {
    // The two files are chosen in the order b, a, so that the list's own sorting becomes visible.
    WriteBytes(File("b.zsm"), "7,d,t,3456789.1234,512345.6789,5.20,10.00\r\n");
    WriteBytes(File("a.zsm"), "1,d,t,10.0,20.0,1.00,0.00\r\n");
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_TDEP_TYPE, 1);
        // Extension 3 is picked by hand first, to show that a layout with a fixed extension
        // overrides the user's choice.
        d.SelectComboIndex(IDC_TDEP_EXT, 3);
        // Layout 21 forces extension 4 and locks the box; layout 20 forces extension 2.
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_EXT), 4);
        EXPECT_FALSE(d.IsEnabled(IDC_TDEP_EXT));
        d.SelectComboIndex(IDC_TDEP_FORMAT, 20);
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_EXT), 2);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 3);  // enabled again, ".xyz" kept
        EXPECT_TRUE(d.IsEnabled(IDC_TDEP_EXT));
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_EXT), 4);
        // Layout 21 is chosen again because the layout 3 picked just before would otherwise be
        // used for the conversion.
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        platform::test::QueueFileDialogAnswer({File("b.zsm"), File("a.zsm")});
        d.Click(IDC_TDEP_ADD);
        std::vector<CString> files = d.ListItems(IDC_TDEP_FILES);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], CString(File("a.zsm")));  // a sorted list
        platform::test::QueueFolderAnswer(m_dir.path());
        d.Click(IDC_TDEP_CHOOSE_FOLDER);
        // The chosen folder is shown with a separator at its end, ready for the file names.
        EXPECT_EQ(d.Text(IDC_TDEP_FOLDER), CString(m_dir.path() + "\\"));
        d.Click(IDOK);
        auto* bar = static_cast<CProgressCtrl*>(d.Item(IDC_TDEP_PROGRESS));
        // Each file counts for 100 steps, so two converted files leave the bar at 200.
        EXPECT_EQ(bar->GetPos(), 200);
        d.Cancel();
    });
    dlg.DoModal();
    // The written depth is the last field minus the one before it: 10.00 - 5.20 = 4.80.
    // Coordinates are cut down to one decimal.
    EXPECT_EQ(ReadBytes(File("b.xyz")), " 7 3456789.1 512345.7  4.80\r\n");
    // 0.00 - 1.00 gives -1.00, so a negative result is written with its sign and not left out.
    EXPECT_EQ(ReadBytes(File("a.xyz")), " 1 10.0 20.0  -1.00\r\n");

    // A cancelled folder choice leaves a lone separator.
    CTransDepDlg again;
    // A new dialog is used, so the folder field starts without the choice made above.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFolderCancel();
        d.Click(IDC_TDEP_CHOOSE_FOLDER);
        EXPECT_EQ(d.Text(IDC_TDEP_FOLDER), CString("\\"));
        d.Cancel();
    });
    again.DoModal();
}

}  // namespace
