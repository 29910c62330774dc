// The tide correction dialog: its refusals, the station list and a run over two sample files.
#include "DealDialogTestSupport.h"
#include "DealTideProcDlg.h"

namespace {

using platform::test::DialogDriver;

class TideCorrectionDialog : public DealDialogTest {};

TEST_F(TideCorrectionDialog, RefusesUntilFilesFolderAndStationsAreChosenThenCorrectsEveryFile) {
    std::string a = File("a.zsm", "1,03-15-2021,08:35:10,1,2,5.00,0.00\r\n");
    std::string b = File("b.zsm", "1,03-15-2021,07:00:00,1,2,5.00,0.00\r\n2,03-15-2021,09:00:00,1,2,5.00,0.00\r\n");
    std::string station = File("Pier.tid", "100,200\r\n2021-03-15,08:30,1.20\r\n2021-03-15,08:40,1.30\r\n");
    CreateDirectory(tmp.file("out").c_str());
    CDealTideProcDlg dlg;
    std::vector<int> positions;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(dlg.m_listStations.GetHeaderCtrl()->GetItemCount(), 2);
        d.Click(IDC_TIDEPROC_START);
        platform::test::QueueFileDialogAnswer(std::vector<std::string>{b, a});
        d.Click(IDC_TIDEPROC_BROWSE);
        EXPECT_EQ(d.ListItems(IDC_TIDEPROC_FILES).size(), 2u);
        d.Click(IDC_TIDEPROC_START);
        platform::test::QueueFolderAnswer(tmp.file("out"));
        d.Click(IDC_TIDEPROC_BROWSEFOLDER);
        d.Click(IDC_TIDEPROC_START);  // no station yet
        platform::test::QueueFileDialogAnswer(station);
        d.Click(IDC_TIDEPROC_CHOOSESTATIONS);
        CString upper = CString(station.c_str());
        upper.MakeUpper();
        platform::test::QueueFileDialogAnswer(std::vector<std::string>{station, upper.str()});
        d.Click(IDC_TIDEPROC_CHOOSESTATIONS);
        ASSERT_EQ(dlg.m_listStations.GetItemCount(), 1);  // the same station is listed once
        EXPECT_EQ(dlg.m_listStations.GetItemText(0, 0), "Pier");
        EXPECT_TRUE(dlg.m_listStations.GetCheck(0));
        d.SelectListIndex(IDC_TIDEPROC_FILES, 1);
        EXPECT_EQ(d.Text(IDC_TIDEPROC_PATH), b.c_str());
        d.Click(IDC_TIDEPROC_START);
        int lower = 0, upperRange = 0;
        dlg.m_progress.GetRange(lower, upperRange);
        EXPECT_EQ(upperRange, 200);
        EXPECT_EQ(dlg.m_progress.GetPos(), 200);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "没有选择待处理的水深文件");
    EXPECT_EQ(boxes[1].text, "请选择保存处理后文件保存目录！");
    EXPECT_EQ(boxes[2].text, "没有选择验潮站文件！");
    // The run says what it wrote: a fix without a covering reading keeps its level.
    const std::string out = tmp.file("out") + "/";
    EXPECT_EQ(boxes[3].text, ("已写入 2 个文件：\n" + out + "a.zsm（1 条记录，其中 1 条已加入潮位）\n" + out +
                              "b.zsm（2 条记录，其中 1 条已加入潮位）")
                                 .c_str());
    EXPECT_EQ(Read("out/a.zsm"), "1,03-15-2021,08:35:10,1,2,5.00,1.30\r\n");
    EXPECT_EQ(Read("out/b.zsm"), "1,03-15-2021,07:00:00,1,2,5.00,1.20\r\n2,03-15-2021,09:00:00,1,2,5.00,0.00\r\n");
}

// The folder of the sample files themselves would replace them: nothing is written, the files are
// kept and the report says why.
TEST_F(TideCorrectionDialog, CorrectionIntoTheFilesOwnFolderSaysWhy) {
    const std::string text = "1,03-15-2021,08:35:10,1,2,5.00,0.00\r\n";
    std::string a = File("a.zsm", text);
    std::string station = File("Pier.tid", "100,200\r\n2021-03-15,08:30,1.20\r\n2021-03-15,08:40,1.30\r\n");
    CDealTideProcDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(a);
        d.Click(IDC_TIDEPROC_BROWSE);
        platform::test::QueueFolderAnswer(tmp.dir());
        d.Click(IDC_TIDEPROC_BROWSEFOLDER);
        platform::test::QueueFileDialogAnswer(station);
        d.Click(IDC_TIDEPROC_CHOOSESTATIONS);
        d.Click(IDC_TIDEPROC_START);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(Read("a.zsm"), text);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text,
              ("1 个文件没有写入：\n" + a + "：输出文件就是这个输入文件本身，请另选保存目录或文件名").c_str());
}

}  // namespace
