// The tide correction dialog: its refusals, the station list and a run over two sample files.
#include "DealDialogTestSupport.h"
#include "DealTideDlg.h"
#include "DealTideProcDlg.h"
#include "FieldRefusals.h"

namespace {

using platform::test::DialogDriver;

class TideCorrectionDialog : public DealDialogTest {
protected:
    // Corrects the sample file with the station into the folder "out" as a user does; the report.
    std::string Correct(const std::string& samples, const std::string& station) {
        CreateDirectory(tmp.file("out").c_str());
        DeleteFile(tmp.file("out/" + postfile::FileNameOfPath(samples.c_str()).str()).c_str());
        const size_t before = platform::test::MessageBoxes().size();
        CDealTideProcDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueFileDialogAnswer(samples);
            d.Click(IDC_TIDEPROC_BROWSE);
            platform::test::QueueFolderAnswer(tmp.file("out"));
            d.Click(IDC_TIDEPROC_BROWSEFOLDER);
            platform::test::QueueFileDialogAnswer(station);
            d.Click(IDC_TIDEPROC_CHOOSESTATIONS);
            d.Click(IDC_TIDEPROC_START);
            d.Cancel();
        });
        dlg.DoModal();
        const auto& boxes = platform::test::MessageBoxes();
        return boxes.size() == before + 1 ? boxes.back().text.str() : std::string("(no single report)");
    }
};

// A reading's cells are checked as they are typed, as the fields below the table are: a level that
// is no number and a time that is no time of the day are refused with the cell named, and the file
// holds what was checked, without blanks. A station file written before (a level "abc", a time
// "25:99") gives no level: the fixes its unreadable readings cover are left as they were and the
// report says how many.
TEST_F(TideCorrectionDialog, UnreadableReadingsAreRefusedInTheEditorAndGiveNoLevelInTheCorrection) {
    const std::string station = tmp.file("Pier.tid");
    CDealTideDlg editor;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(station);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_NEW);
        d.SetText(IDC_TIDE_X, " 100 ");
        d.SetText(IDC_TIDE_Y, "200");
        SYSTEMTIME st{};
        st.wYear = 2021;
        st.wMonth = 3;
        st.wDay = 15;
        d.SetDateTime(IDC_TIDE_DATE, st);
        d.SetText(IDC_TIDE_START, " 08:30 ");
        d.SetText(IDC_TIDE_LEVEL, " 1.2 ");
        d.Click(IDC_TIDE_ADD);
        d.SetText(IDC_TIDE_LEVEL, "1.3");
        d.Click(IDC_TIDE_ADD);
        d.Click(IDC_TIDE_ADD);
        CGridCtrl& grid = editor.m_Grid;
        ASSERT_EQ(grid.GetRowCount(), 4);
        const auto& boxes = platform::test::MessageBoxes();
        struct Refused {
            int row, col;
            const char* typed;
            const char* message;
        } refused[] = {
            {2, 2, "abc", "第 2 行“水位”：请输入一个数。"},
            {2, 2, "1e400", "第 2 行“水位”：请输入一个数。"},
            {2, 2, "5000", "第 2 行“水位”：请输入一个介于 -1000 和 1000 之间的数。"},
            {2, 1, "25:99", "第 2 行“时间”：请输入 00:00 到 24:00 之间的时间（时:分，如 08:30）。"},
            {3, 0, "2021-02-30", "第 3 行“日期”：请输入“年-月-日”形式的日期（如 2021-03-15）。"},
        };
        for (const Refused& r : refused) {
            SCOPED_TRACE(r.typed);
            const CString before = grid.GetItemText(r.row, r.col);
            testing_support::TypeIntoCell(grid, r.row, r.col, r.typed);
            EXPECT_EQ(boxes.back().text, r.message);
            EXPECT_EQ(grid.GetItemText(r.row, r.col), before);
        }
        EXPECT_EQ(boxes.size(), std::size(refused));
        testing_support::TypeIntoCell(grid, 3, 2, " 1.4 ");
        testing_support::TypeIntoCell(grid, 3, 1, " 08:50 ");
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_SAVE);
        d.Dialog()->SendMessage(WM_COMMAND, ID_DEALTIDE_EXIT);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_EQ(Read("Pier.tid"), "100,200\r\n2021-03-15,08:30,1.2\r\n2021-03-15,08:40,1.3\r\n2021-03-15,08:50,1.40\r\n");

    const std::string samples = File("s.zsm", "1,03-15-2021,08:25:00,1,2,5.00,0.00\r\n2,03-15-2021,08:35:00,1,2,5.00,0.00\r\n"
                                              "3,03-15-2021,08:45:00,1,2,5.00,0.00\r\n");
    const std::string out = tmp.file("out") + "/s.zsm";
    EXPECT_EQ(Correct(samples, station), "已写入 1 个文件：\n" + out + "（3 条记录，其中 3 条已加入潮位）");
    EXPECT_EQ(Read("out/s.zsm"), "1,03-15-2021,08:25:00,1,2,5.00,1.20\r\n2,03-15-2021,08:35:00,1,2,5.00,1.30\r\n"
                                 "3,03-15-2021,08:45:00,1,2,5.00,1.40\r\n");

    // "abc" covers 08:30 to 08:40; "25:99" cannot be placed, so the reading after it may not speak
    // for the time before it either.
    const std::string older = File("Old.tid", "100,200\r\n2021-03-15,08:30,1.20\r\n2021-03-15,08:40,abc\r\n"
                                               "2021-03-15,25:99,1.40\r\n2021-03-15,09:00,1.50\r\n2021-03-15,09:10,1.60\r\n");
    File("s.zsm", "1,03-15-2021,08:25:00,1,2,5.00,0.00\r\n2,03-15-2021,08:35:00,1,2,5.00,0.00\r\n"
                  "3,03-15-2021,08:55:00,1,2,5.00,0.00\r\n4,03-15-2021,09:05:00,1,2,5.00,0.00\r\n");
    EXPECT_EQ(Correct(samples, older), "已写入 1 个文件：\n" + out + "（4 条记录，其中 2 条已加入潮位）\n"
                                       "其中 2 条记录没有改正：覆盖它们的验潮数据无法读取。");
    EXPECT_EQ(Read("out/s.zsm"), "1,03-15-2021,08:25:00,1,2,5.00,1.20\r\n2,03-15-2021,08:35:00,1,2,5.00,0.00\r\n"
                                 "3,03-15-2021,08:55:00,1,2,5.00,0.00\r\n4,03-15-2021,09:05:00,1,2,5.00,1.60\r\n");
}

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
