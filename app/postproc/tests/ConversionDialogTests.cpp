// The common and special conversion dialogs driven as a user would.
#include "DealDialogTestSupport.h"
#include "ToolPlusDlg.h"
#include "ToolSpeDlg.h"

namespace {

using platform::test::DialogDriver;

// Takes the base fixture as it is. Its language setting of 0 is why the messages below are
// expected in Chinese.
class ConversionDialogs : public DealDialogTest {};

TEST_F(ConversionDialogs, CommonConversionPreviewsTheInputAndConvertsIt) {
    std::string text = "P1,1.5,7\r\nP2,3,8,extra\r\n";
    // Starts at 3 because two records are written by hand above, which makes 450 in total, more
    // than the preview shows.
    for (int i = 3; i <= 450; ++i) text += "P" + std::to_string(i) + ",1,1\r\n";
    std::string in = File("in.txt", text), out = tmp.file("out.txt");
    CToolPlusDlg dlg;
    // The answer must be queued before the click that opens the file dialog, and the script before
    // DoModal, since both block until they are answered.
    platform::test::QueueFileDialogAnswer(in);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(IDC_PLUS_BROWSEIN);
        EXPECT_EQ(d.Text(IDC_PLUS_INPUT), in.c_str());
        // The preview stops at 400 of the 450 records.
        EXPECT_EQ(dlg.m_listPreview.GetItemCount(), 400);
        EXPECT_EQ(dlg.m_listPreview.GetHeaderCtrl()->GetItemCount(), 4);  // "行\列" and three columns
        EXPECT_EQ(dlg.m_listPreview.GetItemText(1, 3), "8");
        // The second record has a fourth field, "extra", yet the choice stays at the three columns
        // of the first record.
        EXPECT_EQ(d.ComboItems(IDC_PLUS_COLUMN2), (std::vector<CString>{"1", "2", "3"}));
        EXPECT_EQ(d.ComboItems(IDC_PLUS_OP1A), (std::vector<CString>{"+", "-", "×", "÷"}));

        d.SelectComboIndex(IDC_PLUS_COLUMN1, 1);  // column 2
        d.SelectComboIndex(IDC_PLUS_OP1A, 0);
        d.SetText(IDC_PLUS_ARG1A, "10");
        d.Click(IDOK);  // nothing without an output path, and that is said
        EXPECT_FALSE(PathFileExists(out.c_str()));
        d.SetText(IDC_PLUS_OUTPUT, out.c_str());
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->IsWindow());  // the dialog stays open
        EXPECT_EQ(dlg.m_progress.GetPos(), 100);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "请选择输出文件。");
    // This box comes from the second OK; the first OK produced the request for an output file.
    EXPECT_EQ(boxes[1].text, ("已写入 1 个文件：\n" + out + "（450 条记录）").c_str());
    std::string converted = Read("out.txt");
    // Column 2 plus 10: 1.5 becomes 11.5000 with four decimals, while the whole numbers 3 and 1
    // become 13 and 11 without any. The uneven record keeps its extra field. The 35 characters are
    // two full lines of 14 and 15 with their line ends, and 6 of the third.
    EXPECT_EQ(converted.substr(0, 35), "P1,11.5000,7\r\nP2,13,8,extra\r\nP3,11,");
    // The limit of the preview does not limit the conversion: 450 lines come out.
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
        // Switching the mark mode changes the label from a character to a position; the mode is
        // put back because the marks typed below are commas.
        d.SelectComboIndex(IDC_SPE_MARKMODE, 1);
        EXPECT_EQ(d.Text(IDC_SPE_STARTLABEL), "起始位置");
        d.SelectComboIndex(IDC_SPE_MARKMODE, 0);
        d.Click(IDC_SPE_BROWSEIN);
        EXPECT_EQ(d.ListItems(IDC_SPE_PREVIEW).size(), 4u);
        EXPECT_EQ(d.ListItems(IDC_SPE_PREVIEW).front(), "A,12.5,x");  // the preview is sorted
        d.SetText(IDC_SPE_OUTPUT, out.c_str());
        d.SetText(IDC_SPE_STARTMARK, ",");
        d.SetText(IDC_SPE_ENDMARK, ",");
        // Operator 7 filters by the parameter: a line whose number between the marks is above 10
        // is left out.
        d.SelectComboIndex(IDC_SPE_OPERATOR, 7);
        d.SetText(IDC_SPE_PARAM, ">10");
        // A start line that is no number must stop the run before any output exists. The same
        // dialog then converts once the field is corrected.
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
    ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请输入一个整数。");
    EXPECT_EQ(platform::test::MessageBoxes()[1].text, ("已写入 1 个文件：\n" + out + "（写入 2 行，略去 2 行）").c_str());
}

// Each conversion field takes only what the conversion can use; a refused field, or an output
// that would replace its input, converts nothing and says why.
TEST_F(ConversionDialogs, FieldsTheConversionCannotUseAreRefusedWithTheReason) {
    const std::string text = "P1,1.5,7\r\nP2,3,8\r\n";
    std::string in = File("in.txt", text), out = tmp.file("out.txt");
    // op is an index into the operator list "+", "-", "×", "÷", so 3 with operand "0" is the
    // division by zero. The last row has a good operand but names the input as its output.
    struct PlusCase {
        int op;
        const char* operand;
        const char* output;
        const char* message;
    } plus[] = {
        {0, "abc", "out.txt", "请输入一个数。"},
        {3, "0", "out.txt", "除数不能为 0。"},
        {3, "", "out.txt", "请输入一个数。"},
        {0, "1", "in.txt", "1 个文件没有写入：\n%s：输出文件就是这个输入文件本身，请另选保存目录或文件名"},
    };
    for (const PlusCase& c : plus) {
        SCOPED_TRACE(c.operand);
        // Without the reset, messages of the previous row would still be counted and the check for
        // exactly one would fail.
        platform::test::Reset();
        CToolPlusDlg dlg;
        platform::test::QueueFileDialogAnswer(in);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.Click(IDC_PLUS_BROWSEIN);
            d.SelectComboIndex(IDC_PLUS_COLUMN1, 1);
            d.SelectComboIndex(IDC_PLUS_OP1A, c.op);
            d.SetText(IDC_PLUS_ARG1A, c.operand);
            d.SetText(IDC_PLUS_OUTPUT, tmp.file(c.output).c_str());
            d.Click(IDOK);
            d.Cancel();
        });
        dlg.DoModal();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        CString expected;
        // The one message with a %s gets the input path; the others have no placeholder and come
        // out unchanged.
        expected.Format(c.message, in.c_str());
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, expected);
        EXPECT_FALSE(PathFileExists(out.c_str()));
        // Matters most for the row whose output is the input: the bytes must survive the attempt.
        EXPECT_EQ(Read("in.txt"), text);
    }

    // Every row spoils one field and leaves the others usable, so the single message expected can
    // come from that field alone. In mark mode 1 the marks are positions, in mode 0 characters.
    struct SpecialCase {
        const char* startLine;
        int markMode;
        const char* startMark;
        int op;
        const char* parameter;
        const char* message;
    } special[] = {
        {"0", 0, ",", 0, "1", "请输入一个介于 1 和 100 之间的整数。"},
        {"1", 1, "0", 0, "1", "请输入一个介于 1 和 1000000 之间的整数。"},
        {"1", 1, "x", 4, "A", "请输入一个整数。"},
        {"1", 0, ",", 3, "0", "除数不能为 0。"},
        {"1", 0, ",", 2, "two", "请输入一个数。"},
        {"1", 0, ",", 7, "10", "过滤参数应为 >、< 或 = 后接一个数，例如 >10。"},
    };
    for (const SpecialCase& c : special) {
        SCOPED_TRACE(c.message);
        platform::test::Reset();
        CToolSpeDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // The path is typed rather than browsed, so no file dialog answer is queued here.
            d.SetText(IDC_SPE_INPUT, in.c_str());
            d.SetText(IDC_SPE_OUTPUT, out.c_str());
            d.SetText(IDC_SPE_STARTLINE, c.startLine);
            d.SelectComboIndex(IDC_SPE_MARKMODE, c.markMode);
            d.SetText(IDC_SPE_STARTMARK, c.startMark);
            // The end mark has to suit the mode, a position or a comma, or it would be refused in
            // place of the field under test.
            d.SetText(IDC_SPE_ENDMARK, c.markMode == 1 ? "3" : ",");
            d.SelectComboIndex(IDC_SPE_OPERATOR, c.op);
            d.SetText(IDC_SPE_PARAM, c.parameter);
            d.Click(IDOK);
            d.Cancel();
        });
        dlg.DoModal();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
        EXPECT_FALSE(PathFileExists(out.c_str()));
    }
}

}  // namespace
