// The storage capacity dialog driven through the harness.
#include "CubageDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using testing_support::WriteBytes;

// Adds nothing to the shared fixture, whose File gives the paths used below.
class CubageDlgTest : public DialogTest {};

// The search resumes one character after a hit, so overlapping hits count too. Find gives -1 when
// there are no more, which ends the loop.
int Count(const CString& text, const char* what) {
    int n = 0;
    for (int at = text.Find(what); at >= 0; at = text.Find(what, at + 1)) ++n;
    return n;
}

TEST_F(CubageDlgTest, ReadsTheSectionsReportsThemAndTheTotal) {
    // Both sections are 10 wide, with depth 10 in A and 30 in B, so B's area is 10 × 30 = 300.
    WriteBytes(File("v.sec"),
               "<section>\r\nA,0,0,0,10,0,0,99,B\r\n0,0,10\r\n10,0,10\r\n</section>\r\n\r\n"
               "<section>\r\nB,0,20,0,10,30,0,0,NULL\r\n0,0,30\r\n10,0,30\r\n</section>\r\n\r\n");
    CCubageDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_CUB_REPORT), CString("Please select the file\r\n\r\n------------------------------------------\r\n"));
        platform::test::QueueFileDialogAnswer(File("v.sec"));
        d.Click(IDC_CUB_CHOOSE);
        EXPECT_EQ(d.Text(IDC_CUB_PATH), CString(File("v.sec")));
        platform::test::QueueFileDialogAnswer(File("v.sec"));
        d.Click(IDC_CUB_CHOOSE);  // read twice: the list appears twice
        d.Click(IDOK);
        const CString report = d.Text(IDC_CUB_REPORT);
        // The file chosen answered the greeting's request: the report begins with the sections.
        EXPECT_EQ(report.Find("name:B"), 0);
        // Two, because the file was chosen twice and the report is appended to.
        EXPECT_EQ(Count(report, "name:B\r\narea:300.00\r\n"), 2);
        EXPECT_LT(report.Find("name:B"), report.Find("name:A"));  // last section of the file first
        EXPECT_NE(report.Find("Total Volume =\t5000.0000\r\n"), -1);
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.Cancel();
    });
    dlg.DoModal();
    // The mean of the areas 100 and 300, times 25. Reading the file twice lengthens the report but
    // does not double the volume.
    EXPECT_DOUBLE_EQ(dlg.m_dTotal, 5000.0);
    const auto& dialogs = platform::test::CommonDialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].defaultExt, "sec");
    EXPECT_EQ(dialogs[0].filter, theApp.GetFileFilter(3));
}

TEST_F(CubageDlgTest, AFileThatCannotBeReadKeepsTheSectionsOfTheLastOne) {
    WriteBytes(File("v.sec"), "<section>\r\nA,0,0,0,10,0,0,0,NULL\r\n0,0,1\r\n10,0,1\r\n</section>\r\n");
    CCubageDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("v.sec"));
        d.Click(IDC_CUB_CHOOSE);
        // This file is never written, so the read fails.
        platform::test::QueueFileDialogAnswer(File("gone.sec"));
        d.Click(IDC_CUB_CHOOSE);
        d.Cancel();
    });
    dlg.DoModal();
    // The section of the first file is still held, with area 10 × 1 = 10. An unknown name yields a
    // section whose name is empty.
    ASSERT_EQ(dlg.m_listSections.size(), 1u);
    EXPECT_DOUBLE_EQ(dlg.FindSection("A").area, 10.0);
    EXPECT_TRUE(dlg.FindSection("Z").name.IsEmpty());
}

}  // namespace
