// The file page of the batch corrections and the system-error page, each in a property sheet.
#include "DealDialogTestSupport.h"
#include "DealOptPage.h"
#include "DealReviPage.h"

namespace {

using platform::test::DialogDriver;

class CorrectionPages : public DealDialogTest {};

TEST_F(CorrectionPages, FilePageChoosesFilesOnlyWhileAdoptedAndKeepsEveryChoice) {
    // The list is global and outlives a sheet, so an entry is planted to show that opening the
    // page empties it.
    g_DealFileList.AddTail("left from an earlier run");
    CPropertySheet sheet("Test");
    CDealOptPage page;
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CWnd* p = sheet.GetActivePage();
        ASSERT_NE(p, nullptr);
        // The controls belong to the page, so they need a driver of their own; OK and Cancel
        // belong to the sheet and go through d.
        DialogDriver pd(p);
        EXPECT_EQ(g_DealFileList.GetCount(), 0);
        EXPECT_FALSE(pd.IsEnabled(IDC_OPT_CHOOSE));
        pd.Click(IDC_OPT_ADOPT);
        EXPECT_TRUE(pd.IsEnabled(IDC_OPT_CHOOSE));
        platform::test::QueueFileDialogAnswer(std::vector<std::string>{"/data/a.zsm", "/data/b.zsm"});
        pd.Click(IDC_OPT_CHOOSE);
        // Unticking disables the file controls but must not drop the two files already chosen.
        // After ticking again, one more choice is appended, which gives three entries.
        pd.Click(IDC_OPT_ADOPT);
        EXPECT_FALSE(pd.IsEnabled(IDC_OPT_FOLDER));
        pd.Click(IDC_OPT_ADOPT);
        platform::test::QueueFileDialogAnswer("/data/c.zsm");
        pd.Click(IDC_OPT_CHOOSE);
        EXPECT_EQ(pd.ListItems(IDC_OPT_FILES).size(), 3u);
        platform::test::QueueFolderAnswer("/data/out");
        pd.Click(IDC_OPT_BROWSEFOLDER);
        // The browsed folder gets a trailing backslash, so a file name can be appended to it
        // directly.
        EXPECT_EQ(pd.Text(IDC_OPT_FOLDER), "/data/out\\");
        platform::test::QueueFolderCancel();
        pd.Click(IDC_OPT_BROWSEFOLDER);
        EXPECT_EQ(pd.Text(IDC_OPT_FOLDER), "/data/out\\");  // a cancelled browse keeps the folder
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(page.m_bAdopt);
    EXPECT_EQ(page.m_strFolder, "/data/out\\");
    ASSERT_EQ(g_DealFileList.GetCount(), 3);
    EXPECT_EQ(g_DealFileList.GetHead(), "/data/a.zsm");
    EXPECT_EQ(g_DealFileList.GetTail(), "/data/c.zsm");
    // Emptied by hand because the list is global and would carry these paths into later tests.
    g_DealFileList.RemoveAll();
    const auto& dialogs = platform::test::CommonDialogs();
    // The check stops the test before dialogs[0] is read from an empty list.
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].defaultExt, "zsm");
    EXPECT_TRUE(dialogs[0].flags & OFN_ALLOWMULTISELECT);
}

TEST_F(CorrectionPages, ShiftPageRewritesThePositioningFileAndRemembersTheShifts) {
    std::string pos = File("line.pos", "H,2021-03-15,L1,0,0\r\n12,08:30:00,3456789.1234,512345.6789,a,b,c,d,12.3\r\n");
    CPropertySheet sheet("Test");
    CDealReviPage page;
    // Mode and path are set before the sheet opens, because the page's initial state depends on
    // them: here the depth shift is shown and the preset path cannot be edited.
    page.m_nMode = 0;
    page.m_strPath = pos.c_str();
    sheet.AddPage(&page);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        DialogDriver pd(sheet.GetActivePage());
        EXPECT_FALSE(pd.IsVisible(IDC_REVI_DS));
        EXPECT_TRUE(pd.IsVisible(IDC_REVI_DH));
        EXPECT_FALSE(pd.IsEnabled(IDC_REVI_PATH));
        EXPECT_EQ(pd.Text(IDC_REVI_DN), "0.00");  // read from the parameter file's default
        pd.SetText(IDC_REVI_DN, "1");
        pd.SetText(IDC_REVI_DE, "2");
        pd.SetText(IDC_REVI_DH, "0.5");
        pd.Click(IDC_REVI_BACKUP);  // no backup kept
        d.Ok();
    });
    sheet.DoModal();
    // The shifts are added field by field: 3456789.1234 + 1, 512345.6789 + 2 and 12.3 + 0.5, the
    // last written with two decimals as 12.80. The header line stays as it was.
    EXPECT_EQ(Read("line.pos"), "H,2021-03-15,L1,0,0\r\n12,08:30:00,3456790.1234,512347.6789,a,b,c,d,12.80\r\n");
    EXPECT_FALSE(PathFileExists((pos + ".bak").c_str()));
    // OK also stores the shifts in the parameter file, in the text form in which they were typed.
    EXPECT_EQ(Setting(par, "PosFile Param", "DeltaX"), "1");
    EXPECT_EQ(Setting(par, "PosFile Param", "DeltaH"), "0.5");
}

TEST_F(CorrectionPages, ShiftPageOfSampleFilesOnlyKeepsTheShiftsAndCancelChangesNothing) {
    const std::string text = "1,03-15-2021,08:30:00,1,2,5.00,0.00\r\n";
    std::string zsm = File("s.zsm", text);
    for (int answer : {IDCANCEL, IDOK}) {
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
            pd.SetText(IDC_REVI_DE, "6");
            if (answer == IDOK)
                d.Ok();
            else
                d.Cancel();
        });
        sheet.DoModal();
        EXPECT_EQ(Setting(par, "ZsmFile Param", "DeltaX"), answer == IDOK ? "5" : "<none>");
    }
    // Even after OK the sample file is unchanged and has no backup beside it: with m_bOtherFiles
    // set, the page keeps the shifts and leaves the file alone.
    EXPECT_EQ(Read("s.zsm"), text);
    EXPECT_EQ(Setting(par, "ZsmFile Param", "DeltaY"), "6");
    EXPECT_FALSE(PathFileExists((zsm + ".bak").c_str()));
}

}  // namespace
