// Draw > Coordinates library, points added to a library that has no file yet, then Exit: the
// save question's Yes asks for a name instead of failing, and the points are never lost.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "CoorLibDlg.h"
#include "MainFrm.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

}  // namespace

TEST(CoordinateLibraryExit, YesOnALibraryWithoutANameAsksForOneAndKeepsThePoints) {
    testing_support::TempDir dir;
    CMainFrame* frame = shell_test::StartProgram(shell_test::EnterProgramSandbox(dir), shell_test::kQuietStart);
    ASSERT_TRUE(shell_test::NewProject(frame, dir.dir()));
    platform::test::Reset();

    const std::string library = dir.file("points.klb");
    bool openAfterCancel = false;
    QueueDialogScript([&](DialogDriver& d) {
        d.Click(CCoorLibDlg::IDC_LIB_ADD);
        d.Click(CCoorLibDlg::IDC_LIB_ADD);
        // Exit, Yes, and the name dialog cancelled: the library stays open with its points.
        platform::test::QueueMessageBoxAnswer(IDYES);
        platform::test::QueueFileDialogCancel();
        d.Click(IDCANCEL);
        openAfterCancel = d.Dialog()->IsWindowVisible() != FALSE;
        // Exit, Yes, and a name: the library is written there and the dialog closes.
        platform::test::QueueMessageBoxAnswer(IDYES);
        platform::test::QueueFileDialogAnswer(library);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(ChooseMenuItem(frame, ID_COORD_LIBRARY));
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);  // the two questions, no file error
    for (const auto& box : boxes) EXPECT_EQ(box.text, "文件已经被更改，您要保存吗？");
    ASSERT_TRUE(PathFileExists(library.c_str()));
    // Two rows of four empty cells, after the four counts of the table.
    EXPECT_EQ(testing_support::ReadBytes(library).size(), 8u + 8u);
    shell_test::LeaveProgramSandbox();
}
