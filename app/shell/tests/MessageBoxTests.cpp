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
    testing_support::WriteBytes(program + "Quorvane.ini", "[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n");
    // Named as the program's entry names it: the boxes of the dialogs carry the name.
    static CString name;
    if (name.LoadString(AFX_IDS_APP_TITLE) && !name.IsEmpty()) theApp.m_pszAppName = name.GetString();
    ASSERT_TRUE(theApp.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    QueueDialogScript([&](DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Harbour");
        d.SetText(CTaskNewPage::IDC_SAVE_PATH, dir.dir().c_str());
        d.Ok();
    });
    ASSERT_TRUE(ChooseMenuItem(frame, CBrelmontDoc::CMD_PROJECT_NEW));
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
