// The depth file conversion dialog driven through the harness.
#include "TransDepDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

#include <algorithm>

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The tests use the base fixture as it is. They share the global application object, so a setting
// changed there has to be put back.
class TransDepDlgTest : public DialogTest {};

TEST_F(TransDepDlgTest, AsksForTheKindAndLayoutFirstInTheInterfaceLanguage) {
    WriteBytes(File("a.zsm"), "1,d,t,1,2,3,4\r\n");
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // An index of -1 means that nothing is selected: the user has to choose both the kind and
        // the layout.
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_TYPE), -1);
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_FORMAT), -1);
        EXPECT_EQ(d.ComboItems(IDC_TDEP_FORMAT).size(), 22u);
        d.Click(IDOK);  // no files: nothing, and that is said
        platform::test::QueueFileDialogAnswer({File("a.zsm")});
        d.Click(IDC_TDEP_ADD);
        d.Click(IDOK);
        // The language is looked up when the message is made, so the switch works while the dialog
        // is open. It is set back before the next click, whose message is expected in the first
        // language again.
        theApp.m_nLanguage = 1;
        d.Click(IDOK);
        theApp.m_nLanguage = 0;
        d.SelectComboIndex(IDC_TDEP_TYPE, 1);
        d.Click(IDOK);
        d.Cancel();
    });
    dlg.DoModal();
    // One message per OK shows the order of the checks: files, then kind, then layout. Each click
    // gets one step further because the script has filled in what was missing before.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"没有选择要处理的文件，没有改动任何文件。", "选择文件类型!",
                                                        "Select file type!", "选择转换格式!"}));
    // Before a kind was chosen the add dialog offered the sample filter.
    EXPECT_EQ(platform::test::CommonDialogs()[0].filter, theApp.GetFileFilter(10));
}

TEST_F(TransDepDlgTest, ConvertsEachFileIntoTheChosenFolderWithTheForcedExtension) {
    WriteBytes(File("b.zsm"), "7,d,t,3456789.1234,512345.6789,5.20,10.00\r\n");
    WriteBytes(File("a.zsm"), "1,d,t,10.0,20.0,1.00,0.00\r\n");
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_TDEP_TYPE, 1);
        d.SelectComboIndex(IDC_TDEP_EXT, 3);
        // Layout 21 forces extension 4 over the chosen 3 and locks the box. Layout 20 forces
        // extension 2.
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_EXT), 4);
        EXPECT_FALSE(d.IsEnabled(IDC_TDEP_EXT));
        d.SelectComboIndex(IDC_TDEP_FORMAT, 20);
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_EXT), 2);
        // Going back to 21 first puts the extension at 4 again, so the next step can show that
        // layout 3 frees the box without changing its value.
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 3);  // enabled again, ".xyz" kept
        EXPECT_TRUE(d.IsEnabled(IDC_TDEP_EXT));
        EXPECT_EQ(d.ComboIndex(IDC_TDEP_EXT), 4);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        platform::test::QueueFileDialogAnswer({File("b.zsm"), File("a.zsm")});
        d.Click(IDC_TDEP_ADD);
        std::vector<CString> files = d.ListItems(IDC_TDEP_FILES);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], CString(File("a.zsm")));  // a sorted list
        platform::test::QueueFolderAnswer(m_dir.path());
        d.Click(IDC_TDEP_CHOOSE_FOLDER);
        EXPECT_EQ(d.Text(IDC_TDEP_FOLDER), CString(m_dir.path() + "/"));
        d.Click(IDOK);
        auto* bar = static_cast<CProgressCtrl*>(d.Item(IDC_TDEP_PROGRESS));
        // Two files end at 200, a hundred for each file.
        EXPECT_EQ(bar->GetPos(), 200);
        d.Cancel();
    });
    dlg.DoModal();
    // The third value is the last field less the one before it: 10.00 - 5.20 = 4.80, and for the
    // other file 0.00 - 1.00 = -1.00. Coordinates are rounded to one decimal, so 512345.6789
    // becomes 512345.7. Date and time are left out.
    EXPECT_EQ(ReadBytes(File("b.xyz")), " 7 3456789.1 512345.7  4.80\r\n");
    EXPECT_EQ(ReadBytes(File("a.xyz")), " 1 10.0 20.0  -1.00\r\n");
    // The report follows the sorted list, not the order in which the files were picked.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"已写入 2 个文件：\n" + m_dir.path() + "/a.xyz（1 条记录）\n" +
                                                        m_dir.path() + "/b.xyz（1 条记录）"}));

    // A cancelled folder choice leaves a lone separator.
    CTransDepDlg again;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFolderCancel();
        d.Click(IDC_TDEP_CHOOSE_FOLDER);
        EXPECT_EQ(d.Text(IDC_TDEP_FOLDER), CString("/"));
        d.Cancel();
    });
    again.DoModal();
}

// Converting a recorded depth file into its own folder with its own extension would replace it:
// nothing is written, the file is kept, and the report says why; the other file is converted.
TEST_F(TransDepDlgTest, ConversionIntoTheInputsOwnFileSaysWhyAndKeepsTheRecord) {
    const std::string record = "N1D03-15-2021T08:30:00B10892050L43260520S12.340E0H1.200\r\n"
                               "N2D03-15-2021T08:30:01B10892061L43260533S12.410E0H1.200\r\n";
    WriteBytes(File("L07.dep"), record);
    CreateDirectory(File("other").c_str(), nullptr);
    // This file has the same content but lies in a subfolder, so its output in the chosen folder
    // has a different path from its input.
    WriteBytes(File("other/L08.dep"), record);
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_TDEP_TYPE, 0);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 4);
        d.SelectComboIndex(IDC_TDEP_EXT, 1);  // ".dep"
        platform::test::QueueFileDialogAnswer({File("L07.dep"), File("other/L08.dep")});
        d.Click(IDC_TDEP_ADD);
        d.SetText(IDC_TDEP_FOLDER, "");
        d.Click(IDOK);  // no folder: said, nothing written
        d.SetText(IDC_TDEP_FOLDER, m_dir.dir().c_str());
        d.Click(IDOK);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(ReadBytes(File("L07.dep")), record);
    EXPECT_EQ(ReadBytes(File("other/L08.dep")), record);
    // The output has the same file name as its input, yet it is written: the full path decides,
    // not the name. The collision of the first file does not stop the second.
    const std::string converted = ReadBytes(File("L08.dep"));
    // Only the number of lines is checked, one for each of the two records.
    EXPECT_EQ(std::count(converted.begin(), converted.end(), '\n'), 2);
    const auto texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "请选择保存目录。");
    EXPECT_EQ(texts[1], "已写入 1 个文件：\n" + File("L08.dep") + "（2 条记录）\n\n1 个文件没有写入：\n" + File("L07.dep") +
                            "：输出文件就是这个输入文件本身，请另选保存目录或文件名");
}

}  // namespace
