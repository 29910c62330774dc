// Message boxes as the post-processing dialogs show them: a short refusal still gives its box
// the width its caption needs, so the window manager shows the caption whole.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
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

TEST(MessageBoxes, AShortRefusalIsAsWideAsItsCaption) {
    testing_support::TempDir dir;
    const std::string program = shell_test::EnterProgramSandbox(dir);
    // Named as the program's entry names it: the boxes of the dialogs carry the name.
    static CString name;
    if (name.LoadString(AFX_IDS_APP_TITLE) && !name.IsEmpty()) theApp.m_pszAppName = name.GetString();
    CMainFrame* frame = shell_test::StartProgram(program, shell_test::kQuietStart);
    ASSERT_TRUE(shell_test::NewProject(frame, dir.dir()));
    platform::test::Reset();

    // Dispose > Cross section, started without a scatter file.
    QueueDialogScript([](DialogDriver& d) {
        d.Click(IDC_SEC_START);
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(frame, ID_DEAL_SECTION));
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请选择散点文件!");
    EXPECT_EQ(boxes[0].caption, "Quorvane");
    EXPECT_GE(boxes[0].width, boxes[0].captionWidth);
    shell_test::LeaveProgramSandbox();
}
