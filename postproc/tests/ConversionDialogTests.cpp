// The common and special conversion dialogs driven as a user would.
#include "DealDialogTestSupport.h"
#include "ToolPlusDlg.h"
#include "ToolSpeDlg.h"

namespace {

using platform::test::DialogDriver;

// The fixture adds nothing to DealDialogTest; File, Read and tmp, which the tests below use for
// their files, are inherited.
class ConversionDialogs : public DealDialogTest {};

TEST_F(ConversionDialogs, CommonConversionPreviewsTheInputAndConvertsIt) {
    std::string text = "P1,1.5,7\r\nP2,3,8,extra\r\n";
    // Two written lines and 448 generated ones (3 to 450) make 450, more than the 400 rows
    // expected in the preview, so a conversion that stopped at the previewed rows would fail the
    // line count at the end.
    for (int i = 3; i <= 450; ++i) text += "P" + std::to_string(i) + ",1,1\r\n";
    std::string in = File("in.txt", text), out = tmp.file("out.txt");
    CToolPlusDlg dlg;
    platform::test::QueueFileDialogAnswer(in);
    // The script is queued before DoModal because DoModal blocks; the final Cancel is what ends
    // it, since OK leaves this dialog open.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(IDC_PLUS_BROWSEIN);
        EXPECT_EQ(d.Text(IDC_PLUS_INPUT), in.c_str());
        EXPECT_EQ(dlg.m_listPreview.GetItemCount(), 400);
        EXPECT_EQ(dlg.m_listPreview.GetHeaderCtrl()->GetItemCount(), 4);  // "行\列" and three columns
        EXPECT_EQ(dlg.m_listPreview.GetItemText(1, 3), "8");
        EXPECT_EQ(d.ComboItems(IDC_PLUS_COLUMN2), (std::vector<CString>{"1", "2", "3"}));
        EXPECT_EQ(d.ComboItems(IDC_PLUS_OP1A), (std::vector<CString>{"+", "-", "×", "÷"}));

        d.SelectComboIndex(IDC_PLUS_COLUMN1, 1);  // column 2
        d.SelectComboIndex(IDC_PLUS_OP1A, 0);
        d.SetText(IDC_PLUS_ARG1A, "10");
        d.Click(IDOK);  // nothing without an output path
        EXPECT_FALSE(PathFileExists(out.c_str()));
        d.SetText(IDC_PLUS_OUTPUT, out.c_str());
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->IsWindow());  // the dialog stays open
        EXPECT_EQ(dlg.m_progress.GetPos(), 100);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    std::string converted = Read("out.txt");
    EXPECT_EQ(converted.substr(0, 35), "P1,11.5000,7\r\nP2,13,8,extra\r\nP3,11,");
    EXPECT_EQ(std::count(converted.begin(), converted.end(), '\n'), 450);
}

TEST_F(ConversionDialogs, SpecialConversionRefusesABadStartLineAndConvertsFromTheStartLine) {
    std::string in = File("in.txt", "title\r\nA,12.5,x\r\nB,7,y\r\nC,3,z\r\n"), out = tmp.file("out.txt");
    CToolSpeDlg dlg;
    CString startLabel, endLabel;
    platform::test::QueueFileDialogAnswer(in);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_SPE_STARTLINE), "1");
        EXPECT_EQ(d.Text(IDC_SPE_STARTLABEL), "起始字符");
        d.SelectComboIndex(IDC_SPE_MARKMODE, 1);
        EXPECT_EQ(d.Text(IDC_SPE_STARTLABEL), "起始位置");
        d.SelectComboIndex(IDC_SPE_MARKMODE, 0);
        d.Click(IDC_SPE_BROWSEIN);
        EXPECT_EQ(d.ListItems(IDC_SPE_PREVIEW).size(), 4u);
        EXPECT_EQ(d.ListItems(IDC_SPE_PREVIEW).front(), "A,12.5,x");  // the preview is sorted
        d.SetText(IDC_SPE_OUTPUT, out.c_str());
        // The two commas enclose the value under test: 12.5 in line A, 7 in line B and 3 in line
        // C.
        d.SetText(IDC_SPE_STARTMARK, ",");
        d.SetText(IDC_SPE_ENDMARK, ",");
        d.SelectComboIndex(IDC_SPE_OPERATOR, 7);
        d.SetText(IDC_SPE_PARAM, ">10");
        // A start line that is not a number must bring one message box and leave no output file.
        // The box's answer is queued before the click that raises it.
        d.SetText(IDC_SPE_STARTLINE, "x");
        platform::test::QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_FALSE(PathFileExists(out.c_str()));
        d.SetText(IDC_SPE_STARTLINE, "2");
        d.Click(IDOK);
        EXPECT_EQ(dlg.m_progress.GetPos(), 100);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Read("out.txt"), "B,7,y\r\nC,3,z\r\n");
}

}  // namespace
