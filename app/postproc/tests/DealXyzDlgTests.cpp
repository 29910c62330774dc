// The depth scatter dialog driven through the harness.
#include "DealXyzDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Runs the dialog modally while a queued script clicks through it, then checks the written bytes,
// the message boxes and the recorded file dialogs. Each test writes small survey files into the
// fixture's temporary folder, queues the script and only then calls DoModal, which returns once
// the script cancels the dialog. Answers for a file dialog are queued just before the click that
// opens it. Start does not close the dialog, so the scripts end with Cancel.
class DealXyzDlgTest : public DialogTest {};

TEST_F(DealXyzDlgTest, ListsEachFileOnceAndWritesTheScatterByTheirSuffixes) {
    WriteBytes(File("a.zsm"), "1,d,t,100.0,200.0,5.00,1.00\r\n");
    WriteBytes(File("B.DEP"), "N1D05-17-2023T10:20:30B0L0S2.000E0H1.000\r\n");
    WriteBytes(File("c.txt"), "1,d,t,7,7,7,7\r\n");
    const std::string out = File("out.xyz");
    CDealXyzDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_XYZ_KIND), 0);
        EXPECT_EQ(d.ComboItems(IDC_XYZ_KIND).size(), 3u);
        // The c.txt entry joins the list like the others; its suffix counts only when Start runs,
        // and the report then names it as passed over.
        platform::test::QueueFileDialogAnswer({File("a.zsm"), File("B.DEP"), File("c.txt")});
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        // Choosing a.zsm a second time leaves the list at three rows, so the file is read once and
        // gives one output line.
        platform::test::QueueFileDialogAnswer({File("a.zsm")});
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        EXPECT_EQ(d.ListItems(IDC_XYZ_FILES).size(), 3u);
        d.SelectListIndex(IDC_XYZ_FILES, 1);
        EXPECT_EQ(d.Text(IDC_XYZ_INPUT), CString(File("B.DEP")));
        d.SelectComboIndex(IDC_XYZ_KIND, 2);
        platform::test::QueueFileDialogAnswer(out);
        d.Click(IDC_XYZ_CHOOSE_OUTPUT);
        EXPECT_EQ(d.Text(IDC_XYZ_OUTPUT), CString(out));
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());  // Start leaves the dialog open
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Points follow the list order. The depth equals the last number of a record minus the one
    // before it: 1.00 - 5.00 = -4.00 for a.zsm and 1.000 - 2.000 = -1.00 for B.DEP.
    EXPECT_EQ(ReadBytes(out), "100.0,200.0,-4.00\r\n0.0000,500000.0000,-1.00\r\n");
    // The report: the points written, the files read and the file passed over, with why.
    EXPECT_EQ(postproc_test::MessageTexts(),
              std::vector<std::string>{"已写入散点文件 " + out + "：2 个点。\n\n读入 2 个文件：\n" + File("a.zsm") +
                                       "（1 条记录）\n" + File("B.DEP") + "（1 条记录）\n\n1 个文件没有读入：\n" +
                                       File("c.txt") + "：后缀不是 .zsm、.dep 或 .ss，已略过"});

    // Entries stand in the order the dialogs opened: two input choices, then the output choice, so
    // index 2 is the save dialog.
    const auto& dialogs = platform::test::CommonDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].filter, theApp.GetFileFilter(8));
    EXPECT_TRUE(dialogs[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_EQ(dialogs[0].defaultExt, "");
    EXPECT_EQ(dialogs[2].kind, platform::test::CommonDialogKind::FileSave);
    EXPECT_EQ(dialogs[2].defaultExt, "xyz");
    EXPECT_EQ(dialogs[2].filter, theApp.GetFileFilter(4));
}

TEST_F(DealXyzDlgTest, ProgressCoversEveryFileAndRemovingAndClearingTheList) {
    for (const char* name : {"1.zsm", "2.zsm", "3.zsm"}) WriteBytes(File(name), "1,d,t,1,2,3,4\r\n");
    CDealXyzDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer({File("1.zsm"), File("2.zsm"), File("3.zsm")});
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        d.Click(IDOK);  // no output path: nothing happens, and that is said
        EXPECT_EQ(platform::test::MessageBoxes().back().text, "请选择输出文件。");
        d.SetText(IDC_XYZ_OUTPUT, File("out.xyz").c_str());
        d.Click(IDOK);
        auto* bar = static_cast<CProgressCtrl*>(d.Item(IDC_XYZ_PROGRESS));
        int lo = 0, hi = 0;
        bar->GetRange(lo, hi);
        // Three files give a range of 300, that is 100 for each file, and the bar stands at its
        // end after the run.
        EXPECT_EQ(hi, 300);
        EXPECT_EQ(bar->GetPos(), 300);

        d.Click(IDC_XYZ_REMOVE);  // nothing selected: nothing removed
        EXPECT_EQ(d.ListItems(IDC_XYZ_FILES).size(), 3u);
        // Row 1 is 2.zsm; once it is gone, 3.zsm moves up from row 2 to row 1.
        d.SelectListIndex(IDC_XYZ_FILES, 1);
        d.Click(IDC_XYZ_REMOVE);
        std::vector<CString> items = d.ListItems(IDC_XYZ_FILES);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1], CString(File("3.zsm")));
        d.Click(IDC_XYZ_CLEAR);
        EXPECT_TRUE(d.ListItems(IDC_XYZ_FILES).empty());
        d.Cancel();
    });
    dlg.DoModal();
    // Removing and clearing came after Start, so the output still holds one point from each of the
    // three files, with 4 - 3 = 1.00 as its depth.
    EXPECT_EQ(ReadBytes(File("out.xyz")), "1,2,1.00\r\n1,2,1.00\r\n1,2,1.00\r\n");
    EXPECT_TRUE(dlg.m_listFiles.IsEmpty());
}

// A scatter output that names one of its inputs would empty that input before it is read.
TEST_F(DealXyzDlgTest, AnOutputThatIsOneOfTheInputsIsRefused) {
    const std::string text = "1,d,t,1,2,3,4\r\n";
    WriteBytes(File("1.zsm"), text);
    CDealXyzDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer({File("1.zsm")});
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        // Typing the path goes round the save dialog, so the refusal has to come from Start
        // itself.
        d.SetText(IDC_XYZ_OUTPUT, File("1.zsm").c_str());
        d.Click(IDOK);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(ReadBytes(File("1.zsm")), text);
    // The refusal is the sole message: no report of written points follows it.
    EXPECT_EQ(postproc_test::MessageTexts(),
              std::vector<std::string>{File("1.zsm") + "：输出文件就是这个输入文件本身，请另选保存目录或文件名"});
}

}  // namespace
