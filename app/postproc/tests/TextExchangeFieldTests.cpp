// The text exchange dialogs of the chart: the export says what it wrote, and the number fields of
// the import settings take only what the import can use.
#include "DrawExportDlg.h"
#include "DrawImportDlg.h"
#include "DrawNavDepDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;

// As the base fixture is used unchanged, what differs between these tests is only the dialog and
// its queued script.
class TextExchangeFields : public DialogTest {};

TEST_F(TextExchangeFields, ExportSaysWhatItWroteOrWhyNot) {
    CDrawExportDlg dlg;
    // The callback supplies the objects to export. It writes three lines, and the report must give
    // that number.
    dlg.m_writeObjects = [](FILE* fp) { std::fputs("[Line]\nL1,2\n3456789.1,512345.6\n", fp); };
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // The parent folders do not exist, so opening the file fails before anything is written.
        d.SetText(IDC_DRAWEXP_PATH, File("no/such/folder/out.txt").c_str());
        d.Ok();  // cannot be written: said, and the dialog stays for another path
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());
        d.SetText(IDC_DRAWEXP_PATH, File("out.txt").c_str());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ReadBytes(File("out.txt")), "[Line]\nL1,2\n3456789.1,512345.6\n");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{File("no/such/folder/out.txt") + "：无法写入",
                                                        "已导出 " + File("out.txt") + "（3 行）。"}));
}

TEST_F(TextExchangeFields, ImportStartLineAndDepthThresholdOutsideWhatTheImportTakesAreRefused) {
    for (const char* bad : {"0", "101"}) {  // the field takes digits only
        // Each round expects exactly one message, so the messages recorded in the round before
        // have to be cleared first.
        platform::test::Reset();
        CDrawImportDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(IDC_DRAWIMP_START, bad);
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // A refused text must not reach the member, which still holds its starting value after
        // Cancel.
        EXPECT_EQ(dlg.m_nStartLine, 1) << bad;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"请输入一个介于 1 和 100 之间的整数。"}) << bad;
    }
    // The two texts fail for different reasons: "abc" is no number, while 20000 is one but exceeds
    // the upper limit of 11000. Each has its own message.
    for (const char* bad : {"abc", "20000"}) {
        platform::test::Reset();
        CDrawNavDepDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(IDC_NAVDEP_THRESHOLD, bad);
            d.Ok();
            EXPECT_TRUE(d.Dialog()->IsWindowVisible());
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The threshold is kept as text, so the comparison is with "0.0" and not with a number.
        EXPECT_EQ(dlg.m_strThreshold, CString("0.0")) << bad;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{std::string(bad) == "abc"
                                                               ? "请输入一个数。"
                                                               : "请输入一个介于 -11000 和 11000 之间的数。"})
            << bad;
    }
}

}  // namespace
