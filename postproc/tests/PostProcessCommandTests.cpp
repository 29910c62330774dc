// The batch-correction and system-error commands: their sheets driven through the harness, the
// files they write read back.
#include "DealDialogTestSupport.h"
#include "DealOptPage.h"
#include "PostProcessCommands.h"

namespace {

using platform::test::DialogDriver;

class PostProcessCommands : public DealDialogTest {
protected:
    // Gives null when the dialog on screen is not a property sheet, so callers check the result
    // before using it.
    static CPropertySheet* Sheet(DialogDriver& d) { return dynamic_cast<CPropertySheet*>(d.Dialog()); }
    // Goes to the file page, ticks the adopt check, chooses the files and types the folder.
    static void ChooseFiles(DialogDriver& d, const std::vector<std::string>& files, const std::string& folder,
                            bool adopt = true) {
        // A failed ASSERT leaves only this helper; the calling script goes on with its next step.
        CPropertySheet* sheet = Sheet(d);
        ASSERT_NE(sheet, nullptr);
        // The file page is the second page and has to be activated first, since GetActivePage
        // would otherwise return the correction page.
        sheet->SetActivePage(1);
        DialogDriver page(sheet->GetActivePage());
        // The tick comes first because the choose button and the folder field are disabled without
        // it.
        page.Click(IDC_OPT_ADOPT);
        platform::test::QueueFileDialogAnswer(files);
        page.Click(IDC_OPT_CHOOSE);
        page.SetText(IDC_OPT_FOLDER, folder.c_str());
        // A second click takes the tick away after files and folder are filled in, so the tick
        // alone decides whether they are used.
        if (!adopt) page.Click(IDC_OPT_ADOPT);
    }
};

TEST_F(PostProcessCommands, SounderDeviationCorrectsEveryChosenFileIntoTheFolder) {
    // Par000 holds the number of entries and each entry is depth:correction. They are written out
    // of order on purpose, to show the table being sorted.
    testing_support::WriteBytes(par, "[SndFile Param]\r\nPar000=003\r\nPar001=10:0.20\r\nPar002=0:0.00\r\n"
                                     "Par003=5:0.10\r\n");
    const std::string a = File("a.zsm", "1,03-15-2021,08:30:00,1,2,4.00,0.00\r\n2,03-15-2021,08:30:01,1,2,7.50,0.00\r\n");
    const std::string b = File("b.zsm", "1,03-15-2021,08:30:00,1,2,12.00,0.00\r\n");
    // The output folder is made beforehand, so the test does not depend on the command creating
    // it.
    CreateDirectory(tmp.file("out").c_str(), nullptr);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CPropertySheet* sheet = Sheet(d);
        ASSERT_NE(sheet, nullptr);
        CString caption;
        sheet->GetWindowText(caption);
        EXPECT_EQ(caption, "测深仪误差改正");
        EXPECT_EQ(sheet->GetPageCount(), 2);
        // GetDlgItem may return null for a sheet without an Apply button, so a missing button and
        // a hidden one both pass.
        EXPECT_FALSE(sheet->GetDlgItem(ID_APPLY_NOW) && sheet->GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
        ChooseFiles(d, {a, b}, tmp.file("out") + "/");
        d.Ok();
    });
    RunDepthCorrectionCommand(SounderDeviation);
    // The page saved the table sorted by depth before the files were corrected with it.
    EXPECT_EQ(Setting(par, "SndFile Param", "Par001"), "0:0.00");
    // The entry at the next greater depth applies, without interpolation: 4.00 takes 0.10 from
    // depth 5 and 7.50 takes 0.20 from depth 10.
    EXPECT_EQ(Read("out/a.zsm"), "1,03-15-2021,08:30:00,1,2,4.10,0.00\r\n2,03-15-2021,08:30:01,1,2,7.70,0.00\r\n");
    // 12.00 lies beyond the deepest entry and takes the last correction, 0.20.
    EXPECT_EQ(Read("out/b.zsm"), "1,03-15-2021,08:30:00,1,2,12.20,0.00\r\n");
    // The command leaves the global file list empty, so the next run does not correct these files
    // again.
    EXPECT_EQ(g_DealFileList.GetCount(), 0);
}

TEST_F(PostProcessCommands, WaterlineUsesItsOwnTableAndCaption) {
    testing_support::WriteBytes(par, "[WatFile Param]\r\nPar000=002\r\nPar001=0:0.00\r\nPar002=2:0.30\r\n");
    // Two lines are needed because the correction depends on speed, which comes from the distance
    // and time between neighbouring positions.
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

TEST_F(PostProcessCommands, CancelOrAnUntickedAdoptCheckWritesNothing) {
    const std::string a = File("a.zsm", "1,03-15-2021,08:30:00,1,2,4.00,0.00\r\n");
    CreateDirectory(tmp.file("out").c_str(), nullptr);
    for (bool cancel : {true, false}) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // Each round has one reason to write nothing: first the tick is set but the sheet is
            // cancelled, then the sheet is confirmed but the tick is missing.
            ChooseFiles(d, {a}, tmp.file("out") + "/", /*adopt=*/cancel);
            if (cancel)
                d.Cancel();
            else
                d.Ok();
        });
        RunDepthCorrectionCommand(SounderDeviation);
        EXPECT_FALSE(PathFileExists(tmp.file("out/a.zsm").c_str()));
    }
    // The source file must stay unchanged too, not just the output folder.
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
        // Names the mode in a failure message, since the three cases share the same checks.
        SCOPED_TRACE(c.mode);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = Sheet(d);
            ASSERT_NE(sheet, nullptr);
            CString caption;
            sheet->GetWindowText(caption);
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(sheet->GetPage(0)->GetCaption(), c.tab);
            DialogDriver page(sheet->GetActivePage());
            // Only a preset path in mode 0 fills and locks the field. Mode 2 is given a path as
            // well, yet its field stays empty and open for the user's choice.
            EXPECT_EQ(page.IsEnabled(IDC_REVI_PATH), !c.preset || c.mode == 2);
            EXPECT_EQ(page.Text(IDC_REVI_PATH), c.preset && c.mode == 0 ? CString(pos.c_str()) : CString());
            // Only mode 0 is confirmed; the others are cancelled, so the file checked at the end
            // carries a single shift.
            if (c.mode == 0) {
                page.SetText(IDC_REVI_DN, "1");
                page.Click(IDC_REVI_BACKUP);
                d.Ok();
            } else {
                d.Cancel();
            }
        });
        RunSystemShiftCommand(c.mode, c.preset ? CString(pos.c_str()) : CString());
    }
    // 10.0000 + 1 gives 11.0000. The second coordinate and the depth stay because their shifts
    // were left at the default.
    EXPECT_EQ(Read("line.pos"), "H,2021-03-15,L1,0,0\r\n12,08:30:00,11.0000,20.0000,a,b,c,d,1.00\r\n");
}

TEST_F(PostProcessCommands, EnglishTabTitleOfTheShiftPage) {
    // The language is set before the command builds its sheet, because the tab title is checked as
    // soon as the sheet is open.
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
