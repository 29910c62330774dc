// The file page of the batch corrections and the system-error page, each in a property sheet.
#include "DealDialogTestSupport.h"
#include "DealOptPage.h"
#include "DealReviPage.h"

namespace {

using platform::test::DialogDriver;

// Adds nothing to the base fixture; the tests build their own sheet and page because a page needs
// a sheet around it to run.
class CorrectionPages : public DealDialogTest {};

TEST_F(CorrectionPages, FilePageChoosesFilesOnlyWhileAdoptedAndKeepsEveryChoice) {
    // The list is global and outlives a page. This entry proves that opening the page empties it.
    g_DealFileList.AddTail("left from an earlier run");
    CPropertySheet sheet("Test");
    CDealOptPage page;
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CWnd* p = sheet.GetActivePage();
        ASSERT_NE(p, nullptr);
        // Two drivers are used: pd reaches the controls on the page, d the sheet's own OK and
        // Cancel. The page is fetched inside the script, once the sheet is running.
        DialogDriver pd(p);
        EXPECT_EQ(g_DealFileList.GetCount(), 0);
        EXPECT_FALSE(pd.IsEnabled(IDC_OPT_CHOOSE));
        pd.Click(IDC_OPT_ADOPT);
        EXPECT_TRUE(pd.IsEnabled(IDC_OPT_CHOOSE));
        // Two files in one answer need a dialog that allows multiple selection, which is checked
        // at the end through its flags.
        platform::test::QueueFileDialogAnswer(std::vector<std::string>{"/data/a.zsm", "/data/b.zsm"});
        pd.Click(IDC_OPT_CHOOSE);
        // Adopt is a toggle: turning it off disables the folder field, and turning it on again
        // must not lose the two files already chosen.
        pd.Click(IDC_OPT_ADOPT);
        EXPECT_FALSE(pd.IsEnabled(IDC_OPT_FOLDER));
        pd.Click(IDC_OPT_ADOPT);
        platform::test::QueueFileDialogAnswer("/data/c.zsm");
        pd.Click(IDC_OPT_CHOOSE);
        // The second choice is added to the first: 2 files and 1 make 3, in the order they were
        // chosen.
        EXPECT_EQ(pd.ListItems(IDC_OPT_FILES).size(), 3u);
        platform::test::QueueFolderAnswer("/data/out");
        pd.Click(IDC_OPT_BROWSEFOLDER);
        // The folder comes back with a slash at its end, though the answer had none.
        EXPECT_EQ(pd.Text(IDC_OPT_FOLDER), "/data/out/");
        platform::test::QueueFolderCancel();
        pd.Click(IDC_OPT_BROWSEFOLDER);
        EXPECT_EQ(pd.Text(IDC_OPT_FOLDER), "/data/out/");  // a cancelled browse keeps the folder
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(page.m_bAdopt);
    EXPECT_EQ(page.m_strFolder, "/data/out/");
    ASSERT_EQ(g_DealFileList.GetCount(), 3);
    EXPECT_EQ(g_DealFileList.GetHead(), "/data/a.zsm");
    EXPECT_EQ(g_DealFileList.GetTail(), "/data/c.zsm");
    // Empties the global list again so that nothing is left for the tests that follow.
    g_DealFileList.RemoveAll();
    const auto& dialogs = platform::test::CommonDialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].defaultExt, "zsm");
    EXPECT_TRUE(dialogs[0].flags & OFN_ALLOWMULTISELECT);
}

TEST_F(CorrectionPages, ShiftPageRewritesThePositioningFileAndRemembersTheShifts) {
    // The first line is a header and has to pass through unchanged; the second is the one record
    // counted in the closing message.
    std::string pos = File("line.pos", "H,2021-03-15,L1,0,0\r\n12,08:30:00,3456789.1234,512345.6789,a,b,c,d,12.3\r\n");
    CPropertySheet sheet("Test");
    CDealReviPage page;
    page.m_nMode = 0;
    page.m_strPath = pos.c_str();
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        DialogDriver pd(sheet.GetActivePage());
        // Mode 0 offers a height shift but no DS field. The path was set before the sheet opened,
        // and its field is locked.
        EXPECT_FALSE(pd.IsVisible(IDC_REVI_DS));
        EXPECT_TRUE(pd.IsVisible(IDC_REVI_DH));
        EXPECT_FALSE(pd.IsEnabled(IDC_REVI_PATH));
        EXPECT_EQ(pd.Text(IDC_REVI_DN), "0.00");  // read from the parameter file's default
        pd.SetText(IDC_REVI_DN, "1");
        pd.SetText(IDC_REVI_DE, "2");
        pd.SetText(IDC_REVI_DH, "0.5");
        pd.Click(IDC_REVI_BACKUP);  // no backup kept
        // Queued ahead of OK because the question appears while OK is being handled.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // 3456789.1234 + 1 and 512345.6789 + 2 keep their four decimals, and 12.3 + 0.5 is written
    // with two, as 12.80. The letters between them are untouched.
    EXPECT_EQ(Read("line.pos"), "H,2021-03-15,L1,0,0\r\n12,08:30:00,3456790.1234,512347.6789,a,b,c,d,12.80\r\n");
    EXPECT_FALSE(PathFileExists((pos + ".bak").c_str()));
    // The DN field is stored under DeltaX.
    EXPECT_EQ(Setting(par, "PosFile Param", "DeltaX"), "1");
    EXPECT_EQ(Setting(par, "PosFile Param", "DeltaH"), "0.5");
    // Asked first, with the warning that nothing can be restored; then told what was done.
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, ("本操作将直接改写文件：\n" + pos +
                              "\n改正数：ΔN=1  ΔE=2  ΔH=0.5\n没有勾选“自动备份”：改写后无法恢复原始数据！\n\n是否继续？")
                                 .c_str());
    // The mask leaves the button set alone, so an icon flag in the type does not matter.
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(boxes[1].text, ("已改写 " + pos + "：1 条记录已改正。").c_str());
    EXPECT_EQ(boxes[1].caption, "Altmere");
}

TEST_F(CorrectionPages, ShiftPageOfSampleFilesShiftsTheirGridPositionsAfterAYes) {
    const std::string text = "1,03-15-2021,08:30:00,3456789.1234,512345.6789,5.00,0.00\r\n"
                             "2,03-15-2021,08:30:05,3456791.0000,512347.5000,5.10,0.00\r\n";
    // One file serves the three rounds, so Yes has to come last: the first two rounds must find
    // and leave it as written here.
    std::string zsm = File("s.zsm", text);
    // Cancel, then OK answered No, then OK answered Yes.
    for (int answer : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CPropertySheet sheet("Test");
        CDealReviPage page;
        page.m_nMode = 2;
        page.m_bOtherFiles = 1;
        sheet.AddPage(&page);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            DialogDriver pd(sheet.GetActivePage());
            EXPECT_FALSE(pd.IsVisible(IDC_REVI_DH));
            EXPECT_FALSE(pd.IsVisible(IDC_REVI_DS));
            platform::test::QueueFileDialogAnswer(zsm);
            pd.Click(IDC_REVI_BROWSE);
            EXPECT_EQ(pd.Text(IDC_REVI_PATH), zsm.c_str());
            pd.SetText(IDC_REVI_DN, "5");
            pd.SetText(IDC_REVI_DE, "-6");
            // Returns before an answer is queued, because a cancelled sheet asks no question.
            if (answer == IDCANCEL) return d.Cancel();
            platform::test::QueueMessageBoxAnswer(answer);
            d.Ok();
            if (answer == IDNO) {  // the sheet stays open and nothing is done
                EXPECT_TRUE(d.Dialog()->IsWindowVisible());
                d.Cancel();
            }
        });
        sheet.DoModal();
        EXPECT_EQ(Setting(par, "ZsmFile Param", "DeltaX"), answer == IDYES ? "5" : "<none>");
        if (answer != IDYES) {
            EXPECT_EQ(Read("s.zsm"), text);
        }
    }
    // Both records move by +5 and -6: 3456789.1234 becomes 3456794.1234 and 512345.6789 becomes
    // 512339.6789. The last two columns stay.
    EXPECT_EQ(Read("s.zsm"), "1,03-15-2021,08:30:00,3456794.1234,512339.6789,5.00,0.00\r\n"
                             "2,03-15-2021,08:30:05,3456796.0000,512341.5000,5.10,0.00\r\n");
    EXPECT_EQ(Setting(par, "ZsmFile Param", "DeltaY"), "-6");
    // The backup box was not touched in this test, so a copy with the bytes from before the shift
    // is expected.
    EXPECT_EQ(Read("s.zsm.bak"), text);
    EXPECT_EQ(platform::test::MessageBoxes().back().text,
              ("已改写 " + zsm + "：2 条记录已改正。\n原文件已备份为 " + zsm + ".bak。").c_str());
}

// Every shift field takes only what the shift can use, says why in the program's language and
// keeps the file and the remembered shifts as they were; OK without a file or with nothing to
// shift says so too.
TEST_F(CorrectionPages, ShiftPageRefusesWhatTheShiftCannotUse) {
    const std::string rec = "N1D03-15-2021T08:30:00B10892050L43260520S12.340E0H1.200\r\n";
    std::string dep = File("line.dep", rec);
    // The stored shifts fill the fields a case does not set. Those of DepFile are not zero, so a
    // lost or overwritten value would show at the end; those of PosFile are zero, so typing "0"
    // leaves nothing to shift.
    testing_support::WriteBytes(par, "[DepFile Param]\r\nDeltaX=10\r\nDeltaY=-20\r\nDeltaH=0\r\nDeltaS=0.1\r\n"
                                     "[PosFile Param]\r\nDeltaX=0\r\nDeltaY=0\r\nDeltaH=0\r\n");
    // The limits depend on mode and field: 40000000 is refused for DN in mode 1, where the bound
    // is 32400000, but would fit DE with its 64800000. "1e400" is beyond a double and counts as no
    // number. The row without a path has a good shift, so the missing file is what gets reported.
    struct Case {
        int mode;
        bool path;
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {1, true, IDC_REVI_DN, "abc", "请输入一个数。"},
        {1, true, IDC_REVI_DN, "1e400", "请输入一个数。"},
        {1, true, IDC_REVI_DN, "40000000", "请输入一个介于 -32400000 和 32400000 之间的数。"},
        {1, true, IDC_REVI_DE, "-70000000", "请输入一个介于 -64800000 和 64800000 之间的数。"},
        {1, true, IDC_REVI_DS, "1500", "请输入一个介于 -1000 和 1000 之间的数。"},
        {0, true, IDC_REVI_DN, "20000000", "请输入一个介于 -10000000 和 10000000 之间的数。"},
        {0, true, IDC_REVI_DH, "", "请输入一个数。"},
        {0, true, IDC_REVI_DN, "0", "改正数都为 0，文件没有改动。"},
        {1, false, IDC_REVI_DN, "10", "请选择要进行系统差改正的文件。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::test::Reset();
        CPropertySheet sheet("Test");
        CDealReviPage page;
        page.m_nMode = c.mode;
        // The mode 0 rows are given the .dep file too; they are to be refused before its content
        // matters.
        if (c.path) page.m_strPath = dep.c_str();
        sheet.AddPage(&page);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            DialogDriver pd(sheet.GetActivePage());
            pd.SetText(c.field, c.text);
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());  // the sheet stays open
            d.Cancel();
        });
        sheet.DoModal();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
    }
    // Checked once after the whole loop: a write by any of the cases would still show here.
    EXPECT_EQ(Read("line.dep"), rec);
    EXPECT_FALSE(PathFileExists((dep + ".bak").c_str()));
    EXPECT_EQ(Setting(par, "DepFile Param", "DeltaX"), "10");
    EXPECT_EQ(Setting(par, "DepFile Param", "DeltaS"), "0.1");
}

}  // namespace
