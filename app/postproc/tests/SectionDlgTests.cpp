// The cross-section dialog and its settings dialog driven through the harness.
#include "SectionDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DarkPixels;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Runs the section dialog from its input files to its results: a scatter file and a section file
// are written for each test, opened through the buttons, and Start samples levels along the chosen
// lines into a .sec file and the chart. The tests judge the file's text, the chart's pixels and
// the recorded message boxes. A script is queued before the DoModal or the click that opens the
// dialog it serves, and scripts nest: the one for the settings dialog is queued from inside the
// section dialog's script.
class SectionDlgTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A bed sloping down to the east: level = -0.1·y, on a 5 m lattice.
        std::string scatter;
        char line[64];
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                // j = 20 gives y = 100 and level -10.00, the low end of the range shown later.
                // Subtracting from 0.0 makes j = 0 print "0.00"; a plain -0.5 * j would print
                // "-0.00".
                std::snprintf(line, sizeof line, "%d,%d,%.2f\r\n", 5 * i, 5 * j, 0.0 - 0.5 * j);
                scatter += line;
            }
        // This line must be skipped: the 21 × 21 lattice points alone give the count of 441.
        scatter += "bad line\r\n";
        WriteBytes(File("bed.xyz"), scatter);
        // The fields are the name, start x, y and h, end x, y and h, a number and the next
        // section's name. The line with three fields must not reach the list.
        WriteBytes(File("lines.sdb"),
                   "S1,0,0,1,0,100,2,25,S2\r\n"
                   "S2,25,0,1,25,100,2,25,S3\r\n"
                   "short,1,2\r\n"
                   "S3,50,0,1,50,100,2,25,S4\r\n"
                   "S4,75,0,1,75,100,2,0,NULL\r\n");
    }
    // Opens both files through the buttons.
    void OpenFiles(DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("bed.xyz"));
        d.Click(IDC_SEC_OPEN_SCATTER);
        platform::test::QueueFileDialogAnswer(File("lines.sdb"));
        d.Click(IDC_SEC_OPEN_LINES);
        platform::test::QueueFileDialogAnswer(File("out.sec"));
        d.Click(IDC_SEC_SAVE_PATH);
    }
};

TEST_F(SectionDlgTest, OneSectionIsWrittenAndDrawnInTheChart) {
    CSectionDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        OpenFiles(d);
        EXPECT_EQ(d.Text(IDC_SEC_POINT_COUNT), CString("441"));
        EXPECT_EQ(d.Text(IDC_SEC_LEVEL_RANGE), CString("(-10.00,0.00)"));
        EXPECT_EQ(d.ListItems(IDC_SEC_LIST), (std::vector<CString>{"S1", "S2", "S3", "S4"}));
        d.SelectListIndex(IDC_SEC_LIST, 1);
        EXPECT_EQ(d.Text(IDC_SEC_START_X), CString("25"));
        EXPECT_EQ(d.Text(IDC_SEC_END_Y), CString("100"));
        EXPECT_EQ(d.Text(IDC_SEC_END_H), CString("2"));
        EXPECT_EQ(d.Text(IDC_SEC_NEXT), CString("S3"));
        EXPECT_FALSE(d.IsVisible(IDC_SEC_SHOW_SET));
        EXPECT_FALSE(d.IsVisible(IDC_SEC_PRINT));
        // 20 intervals over a length of 100 put the samples 5 apart, both ends included, so there
        // are 21 points.
        d.SetText(IDC_SEC_SAMPLES, "20");
        d.Click(IDC_SEC_START);

        // The profile falls from 0 at the start to -10 at the end: dark pixels along the
        // chart's diagonal, none in the empty corner above it.
        platform::test::Pump();
        SectionChart& chart = dlg.Chart();
        platform::Image image = platform::CaptureDC(chart.GetDC());
        const CRect plot = chart.GetPlotArea();
        // The level falls 0.1 per metre, so 50 along the section lies at -5. A small box around
        // that pixel allows for rounding.
        const CPoint mid = chart.WorldToPixel(plot, 50.0, -5.0);
        EXPECT_GT(DarkPixels(image, RECT{mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4}), 0);
        // At 77.5 the profile is down at -7.75, far below -1, and the place is midway between the
        // samples at 75 and 80.
        const CPoint empty = chart.WorldToPixel(plot, 77.5, -1.0);
        EXPECT_EQ(DarkPixels(image, RECT{empty.x - 2, empty.y - 2, empty.x + 3, empty.y + 3}), 0);
        EXPECT_EQ(chart.GetPoints().size(), 21u);
        d.Cancel();
    });
    dlg.DoModal();
    const std::string text = ReadBytes(File("out.sec"));
    // rfind limited to position 0 returns 0 only if the file starts with this text: the section's
    // own line is copied first, then come the samples at y 0 and 5.
    EXPECT_EQ(text.rfind("<section>\r\nS2,25,0,1,25,100,2,25,S3\r\n25.0000,0.0000,0.00\r\n25.0000,5.0000,-0.50\r\n", 0), 0u);
    EXPECT_NE(text.find("25.0000,100.0000,-10.00\r\n</section>\r\n\r\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21 + 4);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"已写入断面文件 " + File("out.sec") + "：1 个断面，每个断面 21 个采样点。"});
}

TEST_F(SectionDlgTest, AllSectionsInFileOrderWithTheProgressAtTheEnd) {
    CSectionDlg dlg;
    dlg.m_nSectionPauseMs = 0;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        OpenFiles(d);
        d.SelectComboIndex(IDC_SEC_MODE, 1);
        d.Click(IDC_SEC_START);
        auto* bar = static_cast<CProgressCtrl*>(d.Item(IDC_SEC_PROGRESS));
        int lo = 0, hi = 0;
        bar->GetRange(lo, hi);
        // 400 is 4 sections × 100 samples; the script leaves the sample count as it was.
        EXPECT_EQ(hi, 400);
        EXPECT_EQ(bar->GetPos(), 400);
        d.Cancel();
    });
    dlg.DoModal();
    const std::string text = ReadBytes(File("out.sec"));
    // The start x is searched too because S2 to S4 are also named as the next section on the line
    // before theirs. Asserting s4 alone is enough: npos is the largest size_t, so a missing
    // earlier section fails its comparison.
    size_t s1 = text.find("S1,"), s2 = text.find("S2,25"), s3 = text.find("S3,50"), s4 = text.find("S4,75");
    ASSERT_NE(s4, std::string::npos);
    EXPECT_LT(s1, s2);
    EXPECT_LT(s2, s3);
    EXPECT_LT(s3, s4);
    size_t blocks = 0;
    for (size_t at = text.find("<section>"); at != std::string::npos; at = text.find("<section>", at + 1)) ++blocks;
    EXPECT_EQ(blocks, 4u);
}

TEST_F(SectionDlgTest, MissingChoicesAreReportedAndLeaveTheOutputAlone) {
    // The file has to exist beforehand, both to show that it is left unchanged and to bring up the
    // replace question at texts[3].
    WriteBytes(File("out.sec"), "kept");
    CSectionDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // Start reports the first thing missing, in the order scatter file, section file, save
        // path, selection. Supplying one between clicks moves the next click on to the following
        // message.
        d.Click(IDC_SEC_START);
        platform::test::QueueFileDialogAnswer(File("bed.xyz"));
        d.Click(IDC_SEC_OPEN_SCATTER);
        d.Click(IDC_SEC_START);
        platform::test::QueueFileDialogAnswer(File("lines.sdb"));
        d.Click(IDC_SEC_OPEN_LINES);
        d.Click(IDC_SEC_START);
        platform::test::QueueFileDialogAnswer(File("out.sec"));
        d.Click(IDC_SEC_SAVE_PATH);
        d.Click(IDC_SEC_START);  // single mode without a selection
        d.SetText(IDC_SEC_SAMPLES, "0");
        d.SelectListIndex(IDC_SEC_LIST, 0);
        d.Click(IDC_SEC_START);  // refused by the data exchange
        d.Cancel();
    });
    dlg.DoModal();
    std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "请选择散点文件!");
    EXPECT_EQ(texts[1], "请选择断面文件!");
    EXPECT_EQ(texts[2], "请选择剖面保存路径!");
    EXPECT_EQ(texts[3], File("out.sec") + " 已存在。\n要替换它吗?");  // the save dialog's question
    EXPECT_EQ(texts[4], "选择要生成的断面");
    EXPECT_EQ(texts[5], "请输入一个介于 1 和 100000 之间的整数。");
    EXPECT_EQ(ReadBytes(File("out.sec")), "kept");
}

TEST_F(SectionDlgTest, TheSavePathDialogTakesEnterAndHoldsTheDialogBeneath) {
    CSectionDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // While the file dialog is up, a click on Start beneath it does nothing; Enter there
        // accepts the typed name.
        platform::test::QueueFileDialogTyping(File("typed"), [&] {
            platform::test::MouseClick(platform::test::ClientPoint(d.Item(IDC_SEC_START), 5, 5));
        });
        d.Click(IDC_SEC_SAVE_PATH);
        EXPECT_EQ(d.Text(IDC_SEC_OUTPUT_PATH), CString(File("typed.sec")));
        d.Cancel();
    });
    dlg.DoModal();
    // Had the click reached Start, it would have reported that no scatter file was chosen.
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(platform::test::CommonDialogs().back().accepted);
}

// An output that names the scatter or the section file would empty it before it is read.
TEST_F(SectionDlgTest, AnOutputThatNamesAnInputIsRefused) {
    const std::string lines = ReadBytes(File("lines.sdb"));
    CSectionDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        OpenFiles(d);
        // This replaces the out.sec chosen in OpenFiles. The file exists, so the save dialog's
        // question is the first of the two messages.
        platform::test::QueueFileDialogAnswer(File("lines.sdb"));
        d.Click(IDC_SEC_SAVE_PATH);
        // All-sections mode needs no selection, so the refusal can come from the path alone.
        d.SelectComboIndex(IDC_SEC_MODE, 1);
        d.Click(IDC_SEC_START);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(ReadBytes(File("lines.sdb")), lines);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{File("lines.sdb") + " 已存在。\n要替换它吗?",
                                                        File("lines.sdb") + "：输出文件就是这个输入文件本身，请另选保存目录或文件名"}));
}

TEST_F(SectionDlgTest, SettingsRefuseAMaximumBelowTheMinimumAndReachTheSearch) {
    CSectionDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueDialogScript([&](DialogDriver& s) {
            EXPECT_EQ(s.Text(IDC_SSET_RADIUS), CString("5"));
            EXPECT_EQ(s.Text(IDC_SSET_MAX_POINTS), CString("10"));
            // 12 exceeds the maximum of 10, so OK is refused; the later 1 and 1 are equal and
            // pass.
            s.SetText(IDC_SSET_MIN_POINTS, "12");
            s.Ok();
            EXPECT_TRUE(s.Dialog()->IsWindowVisible());
            s.SetText(IDC_SSET_MIN_POINTS, "1");
            s.SetText(IDC_SSET_MAX_POINTS, "1");
            s.SetText(IDC_SSET_POWER, "3");
            s.SetText(IDC_SSET_RADIUS, "2.5");
            s.Ok();
        });
        d.Click(IDC_SEC_PARAMETERS);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Min > Max ?"});
    // A setting the search cannot use is refused and the dialog's value stays.
    struct Case {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_SSET_POWER, "12", "请输入一个介于 0 和 10 之间的整数。"},
        {IDC_SSET_MIN_POINTS, "0", "请输入一个介于 1 和 10000 之间的整数。"},
        {IDC_SSET_MAX_POINTS, "-3", "请输入一个介于 1 和 10000 之间的整数。"},
        {IDC_SSET_RADIUS, "0", "请输入一个介于 0.001 和 1000000 之间的数。"},
        {IDC_SSET_LEVEL_MAX, "ten", "请输入一个数。"},
    };
    // A new dialog per case, with the recorded messages cleared, ties one message to one bad value
    // and shows that the starting power of 2 and minimum of 3 stay.
    for (const Case& c : cases) {
        platform::test::Reset();
        CSectionDlg again;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueDialogScript([&](DialogDriver& s) {
                s.SetText(c.field, c.text);
                s.Ok();
                EXPECT_TRUE(s.Dialog()->IsWindowVisible());
                s.Cancel();
            });
            d.Click(IDC_SEC_PARAMETERS);
            d.Cancel();
        });
        again.DoModal();
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(again.m_settings.power, 2);
        EXPECT_EQ(again.m_settings.minPoints, 3);
    }
    EXPECT_EQ(dlg.m_settings.minPoints, 1);
    EXPECT_EQ(dlg.m_settings.maxPoints, 1);
    EXPECT_EQ(dlg.m_settings.power, 3);
    EXPECT_DOUBLE_EQ(dlg.m_settings.influenceRadius, 2.5);

    // The nearest point alone decides once the maximum is 1.
    dlg.m_arrScatter = {CFloatPoint(0, 0, 4), CFloatPoint(3, 0, 8)};
    // The point is 1 away from level 4 and 2 away from level 8, both inside the radius of 2.5. The
    // maximum of 1 drops the farther one; a blend of the two would lie above 4.
    ScatterPoint p{1, 0, 0};
    dlg.InterpolateLevel(p);
    EXPECT_DOUBLE_EQ(p.level, 4.0);
}

}  // namespace
