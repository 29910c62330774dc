// The batch-correction and system-error commands: their sheets driven through the harness, the
// files they write read back.
#include "DealDialogTestSupport.h"
#include "DealOptPage.h"
#include "DealTablePage.h"
#include "FieldRefusals.h"
#include "PostProcessCommands.h"

namespace {

using platform::test::DialogDriver;

class PostProcessCommands : public DealDialogTest {
protected:
    static CPropertySheet* Sheet(DialogDriver& d) { return dynamic_cast<CPropertySheet*>(d.Dialog()); }
    // Goes to the file page, ticks the adopt check, chooses the files and types the folder.
    static void ChooseFiles(DialogDriver& d, const std::vector<std::string>& files, const std::string& folder,
                            bool adopt = true) {
        CPropertySheet* sheet = Sheet(d);
        ASSERT_NE(sheet, nullptr);
        sheet->SetActivePage(1);
        DialogDriver page(sheet->GetActivePage());
        page.Click(IDC_OPT_ADOPT);
        platform::test::QueueFileDialogAnswer(files);
        page.Click(IDC_OPT_CHOOSE);
        page.SetText(IDC_OPT_FOLDER, folder.c_str());
        if (!adopt) page.Click(IDC_OPT_ADOPT);
    }
};

TEST_F(PostProcessCommands, SounderDeviationCorrectsEveryChosenFileIntoTheFolder) {
    testing_support::WriteBytes(par, "[SndFile Param]\r\nPar000=003\r\nPar001=10:0.20\r\nPar002=0:0.00\r\n"
                                     "Par003=5:0.10\r\n");
    const std::string a = File("a.zsm", "1,03-15-2021,08:30:00,1,2,4.00,0.00\r\n2,03-15-2021,08:30:01,1,2,7.50,0.00\r\n");
    const std::string b = File("b.zsm", "1,03-15-2021,08:30:00,1,2,12.00,0.00\r\n");
    CreateDirectory(tmp.file("out").c_str(), nullptr);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CPropertySheet* sheet = Sheet(d);
        ASSERT_NE(sheet, nullptr);
        CString caption;
        sheet->GetWindowText(caption);
        EXPECT_EQ(caption, "测深仪误差改正");
        EXPECT_EQ(sheet->GetPageCount(), 2);
        EXPECT_FALSE(sheet->GetDlgItem(ID_APPLY_NOW) && sheet->GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
        ChooseFiles(d, {a, b}, tmp.file("out") + "/");
        d.Ok();
    });
    RunDepthCorrectionCommand(SounderDeviation);
    // The page saved the table sorted by depth before the files were corrected with it.
    EXPECT_EQ(Setting(par, "SndFile Param", "Par001"), "0:0.00");
    EXPECT_EQ(Read("out/a.zsm"), "1,03-15-2021,08:30:00,1,2,4.10,0.00\r\n2,03-15-2021,08:30:01,1,2,7.70,0.00\r\n");
    EXPECT_EQ(Read("out/b.zsm"), "1,03-15-2021,08:30:00,1,2,12.20,0.00\r\n");
    EXPECT_EQ(g_DealFileList.GetCount(), 0);
    // What was written is said, file by file.
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    const std::string out = tmp.file("out") + "/";
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, ("已写入 2 个文件：\n" + out + "a.zsm（2 条记录已改正）\n" + out +
                                                       "b.zsm（1 条记录已改正）")
                                                          .c_str());
}

// The folder of the files themselves would overwrite them: nothing is written, and the report
// names each file and why.
TEST_F(PostProcessCommands, CorrectionIntoTheFilesOwnFolderSaysWhyNothingWasWritten) {
    const std::string text = "1,03-15-2021,08:30:00,1,2,4.00,0.00\r\n";
    const std::string a = File("a.zsm", text);
    for (DepthCorrectionKind kind : {SounderDeviation, DynamicWaterline}) {
        platform::test::Reset();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            ChooseFiles(d, {a}, tmp.dir());
            d.Ok();
        });
        RunDepthCorrectionCommand(kind);
        EXPECT_EQ(Read("a.zsm"), text);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text,
                  ("1 个文件没有写入：\n" + a + "：输出文件就是这个输入文件本身，请另选保存目录或文件名").c_str());
        EXPECT_EQ(platform::test::MessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    }
}

TEST_F(PostProcessCommands, WaterlineUsesItsOwnTableAndCaption) {
    testing_support::WriteBytes(par, "[WatFile Param]\r\nPar000=002\r\nPar001=0:0.00\r\nPar002=2:0.30\r\n");
    File("w.zsm", "1,03-15-2021,08:30:00,0,0,5.00,0.00\r\n2,03-15-2021,08:30:04,10,0,5.00,0.00\r\n");
    CreateDirectory(tmp.file("out").c_str(), nullptr);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "动态吃水误差改正");
        ChooseFiles(d, {tmp.file("w.zsm")}, tmp.file("out") + "/");
        d.Ok();
    });
    RunDepthCorrectionCommand(DynamicWaterline);
    // 10 m in 4 s: speed 2, correction 0.30; the first line is copied as it was.
    EXPECT_EQ(Read("out/w.zsm"), "1,03-15-2021,08:30:00,0,0,5.00,0.00\r\n2,03-15-2021,08:30:04,10,0,5.30,0.00\r\n");
}

// The waterline table's keys are knots, as its column says; the speeds of the fixes are compared
// in knots (whole knots, as the table is read). Values typed into the table are kept in its form.
TEST_F(PostProcessCommands, WaterlineComparesTheSpeedInKnots) {
    File("w.zsm", "1,03-15-2021,08:30:00,0,0,5.00,0.00\r\n"
                  "2,03-15-2021,08:30:10,0,25.21,5.00,0.00\r\n"    // 25.21 m in 10 s: 4.90 kn
                  "3,03-15-2021,08:30:20,0,32.93,5.00,0.00\r\n"    // 7.72 m: 1.50 kn
                  "4,03-15-2021,08:30:30,0,66.37,5.00,0.00\r\n");  // 33.44 m: 6.50 kn
    CreateDirectory(tmp.file("out").c_str(), nullptr);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* table = dynamic_cast<CDealTablePage*>(Sheet(d)->GetActivePage());
        ASSERT_NE(table, nullptr);
        DialogDriver page(table);
        const char* rows[][2] = {{"0", " 0 "}, {" 2", "0.05"}, {"4 ", "0.1 "}, {"6", " .15"}};
        for (int r = 1; r <= 4; ++r) {
            page.Click(IDC_TABLE_ADD);
            testing_support::TypeIntoCell(table->m_Grid, r, 0, rows[r - 1][0]);
            testing_support::TypeIntoCell(table->m_Grid, r, 1, rows[r - 1][1]);
        }
        ChooseFiles(d, {tmp.file("w.zsm")}, tmp.file("out") + "/");
        d.Ok();
    });
    RunDepthCorrectionCommand(DynamicWaterline);
    EXPECT_EQ(Setting(par, "WatFile Param", "Par002"), "2:0.05");
    EXPECT_EQ(Setting(par, "WatFile Param", "Par003"), "4:0.10");
    EXPECT_EQ(Setting(par, "WatFile Param", "Par004"), "6:0.15");
    EXPECT_EQ(Read("out/w.zsm"), "1,03-15-2021,08:30:00,0,0,5.00,0.00\r\n"
                                 "2,03-15-2021,08:30:10,0,25.21,5.10,0.00\r\n"
                                 "3,03-15-2021,08:30:20,0,32.93,5.05,0.00\r\n"
                                 "4,03-15-2021,08:30:30,0,66.37,5.15,0.00\r\n");
}

TEST_F(PostProcessCommands, CancelOrAnUntickedAdoptCheckWritesNothing) {
    const std::string a = File("a.zsm", "1,03-15-2021,08:30:00,1,2,4.00,0.00\r\n");
    CreateDirectory(tmp.file("out").c_str(), nullptr);
    for (bool cancel : {true, false}) {
        platform::test::Reset();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            ChooseFiles(d, {a}, tmp.file("out") + "/", /*adopt=*/cancel);
            if (cancel)
                d.Cancel();
            else
                d.Ok();
        });
        RunDepthCorrectionCommand(SounderDeviation);
        EXPECT_FALSE(PathFileExists(tmp.file("out/a.zsm").c_str()));
        // Cancel is its own answer; an OK that corrects nothing says why.
        if (cancel) {
            EXPECT_TRUE(platform::test::MessageBoxes().empty());
        } else {
            ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
            EXPECT_EQ(platform::test::MessageBoxes()[0].text,
                      "改正表已保存。没有勾选“启用改正操作”，没有改正任何文件。");
        }
    }
    EXPECT_EQ(Read("a.zsm"), "1,03-15-2021,08:30:00,1,2,4.00,0.00\r\n");
}

TEST_F(PostProcessCommands, ShiftSheetStartsWithThePresetFileOrLetsTheUserChoose) {
    struct Case {
        int mode;
        bool preset;
        const char* caption;
        const char* tab;
    } cases[] = {
        {0, true, "定位文件系统差改正", "参数设置"},
        {1, false, "水深文件系统差改正", "参数设置"},
        {2, true, "ZSM文件系统差改正", "改正数设置"},
    };
    const std::string pos = File("line.pos", "H,2021-03-15,L1,0,0\r\n12,08:30:00,10.0000,20.0000,a,b,c,d,1.00\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = Sheet(d);
            ASSERT_NE(sheet, nullptr);
            CString caption;
            sheet->GetWindowText(caption);
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(sheet->GetPage(0)->GetCaption(), c.tab);
            DialogDriver page(sheet->GetActivePage());
            EXPECT_EQ(page.IsEnabled(IDC_REVI_PATH), !c.preset || c.mode == 2);
            EXPECT_EQ(page.Text(IDC_REVI_PATH), c.preset && c.mode == 0 ? CString(pos.c_str()) : CString());
            if (c.mode == 0) {
                page.SetText(IDC_REVI_DN, "1");
                page.Click(IDC_REVI_BACKUP);
                platform::test::QueueMessageBoxAnswer(IDYES);
                d.Ok();
            } else {
                d.Cancel();
            }
        });
        RunSystemShiftCommand(c.mode, c.preset ? CString(pos.c_str()) : CString());
    }
    EXPECT_EQ(Read("line.pos"), "H,2021-03-15,L1,0,0\r\n12,08:30:00,11.0000,20.0000,a,b,c,d,1.00\r\n");
}

// Fix lines as the survey records them.
const char kRecord[] =
    "N1D03-15-2021T08:30:00B10892050L43260520S12.340E0H1.200\r\n"
    "N2D03-15-2021T08:30:01B10892061L43260533S12.410E0H1.200\r\n"
    "N3D03-15-2021T08:30:02B10892072L43260546S12.470E0H1.210\r\n";

// The depth-file shift opens on the project's own record with the last shifts filled in: OK asks
// first (No leaves the record as it was), says what it did, and a later run never replaces the
// backup that holds the original.
TEST_F(PostProcessCommands, ProjectRecordIsRewrittenOnlyAfterAYesAndEveryRunKeepsItsBackup) {
    const std::string rec = File("L07-0315.dep", kRecord);
    testing_support::WriteBytes(par, "[DepFile Param]\r\nDeltaX=10\r\nDeltaY=-20\r\nDeltaH=0\r\nDeltaS=0.1\r\n");
    auto run = [&](int answer) {
        platform::test::Reset();
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            DialogDriver page(Sheet(d)->GetActivePage());
            EXPECT_EQ(page.Text(IDC_REVI_PATH), rec.c_str());
            EXPECT_EQ(page.Text(IDC_REVI_DN), "10");
            EXPECT_TRUE(page.IsChecked(IDC_REVI_BACKUP));
            platform::test::QueueMessageBoxAnswer(answer);
            d.Ok();
            if (answer == IDNO) {
                EXPECT_TRUE(d.Dialog()->IsWindowVisible());
                d.Cancel();
            }
        });
        RunSystemShiftCommand(1, rec.c_str());
    };
    run(IDNO);
    EXPECT_EQ(Read("L07-0315.dep"), kRecord);
    EXPECT_FALSE(PathFileExists((rec + ".bak").c_str()));
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text,
              ("本操作将直接改写文件：\n" + rec + "\n改正数：ΔN=10  ΔE=-20  ΔH=0  ΔS=0.1\n原文件将备份为：" + rec +
               ".bak\n注意：这是本工程的原始记录文件。\n\n是否继续？")
                  .c_str());

    run(IDYES);
    const std::string once = "N1D03-15-2021T08:30:00B10892060L43260500S12.440E0H1.200\r\n"
                             "N2D03-15-2021T08:30:01B10892071L43260513S12.510E0H1.200\r\n"
                             "N3D03-15-2021T08:30:02B10892082L43260526S12.570E0H1.210\r\n";
    EXPECT_EQ(Read("L07-0315.dep"), once);
    EXPECT_EQ(Read("L07-0315.dep.bak"), kRecord);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(platform::test::MessageBoxes()[1].text,
              ("已改写 " + rec + "：3 条记录已改正。\n原文件已备份为 " + rec + ".bak。").c_str());

    // Run again and again: the first backup, the only copy of the original, stays; every run keeps
    // the file as it found it under the next number.
    std::vector<std::string> states = {kRecord, once};
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        run(IDYES);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
        EXPECT_EQ(platform::test::MessageBoxes()[1].text,
                  ("已改写 " + rec + "：3 条记录已改正。\n原文件已备份为 " + rec + ".bak" + std::to_string(n) + "。").c_str());
        states.push_back(Read("L07-0315.dep"));
        EXPECT_EQ(Read("L07-0315.dep.bak"), kRecord);
        for (int k = 2; k <= n; ++k) EXPECT_EQ(Read("L07-0315.dep.bak" + std::to_string(k)), states[k - 1]);
    }
    const std::string fourTimes = "N1D03-15-2021T08:30:00B10892090L43260440S12.740E0H1.200\r\n";
    EXPECT_EQ(Read("L07-0315.dep").substr(0, fourTimes.size()), fourTimes);
}

// The shift keeps the record's own form: a field whose shift is 0 keeps its text byte for byte, a
// height moved by 5 mm keeps the millimetres, and a latitude moved by 12.5 hundredths of an
// arc-second moves every fix by 13, north and south of the equator alike. Shifts typed with blanks
// are asked about and kept without them.
TEST_F(PostProcessCommands, DepthFileShiftKeepsTheRecordsFormAndMovesEveryFixAlike) {
    const std::string rec = File("line.dep", "N1D03-15-2021T08:30:00B10892050L43260520S12.345E0H16.400\r\n"
                                             "N2D03-15-2021T08:30:01B-10892050L-43260520S7.5E0H16.4\r\n");
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        DialogDriver page(Sheet(d)->GetActivePage());
        page.SetText(IDC_REVI_DN, " 12.5 ");
        page.SetText(IDC_REVI_DE, "0");
        page.SetText(IDC_REVI_DH, "0.005 ");
        page.SetText(IDC_REVI_DS, " 0");
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    RunSystemShiftCommand(1, rec.c_str());
    EXPECT_EQ(Read("line.dep"), "N1D03-15-2021T08:30:00B10892063L43260520S12.345E0H16.405\r\n"
                                "N2D03-15-2021T08:30:01B-10892037L-43260520S7.5E0H16.405\r\n");
    ASSERT_FALSE(platform::test::MessageBoxes().empty());
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find("改正数：ΔN=12.5  ΔE=0  ΔH=0.005  ΔS=0\n"), -1);
    EXPECT_EQ(Setting(par, "DepFile Param", "DeltaX"), "12.5");
    EXPECT_EQ(Read("Quorvane.par").find("= "), std::string::npos);  // kept without the blanks
}

TEST_F(PostProcessCommands, EnglishTabTitleOfTheShiftPage) {
    theApp.m_nLanguage = 1;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* sheet = Sheet(d);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPage(0)->GetCaption(), "Parameter");
        d.Cancel();
    });
    RunSystemShiftCommand(2, CString());
}

}  // namespace
