// The water depth sampling dialog driven through the harness.
#include "DealSampDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Six fixes one second apart, each 20 hundredths of an arc-second (about 6.1 m) north of the last.
std::string SixFixes() {
    std::string text;
    char line[128];
    for (int i = 0; i < 6; ++i) {
        // The first line is N1 at 10:20:30 with B0 and depth 5.000, the last N6 at 10:20:35 with
        // B100 and depth 10.000. The distinct depths and seconds let a test recognise a fix.
        std::snprintf(line, sizeof line, "N%dD05-17-2023T10:20:%02dB%dL0S%.3fE0H1.500\r\n", i + 1, 30 + i, 20 * i,
                      5.0 + i);
        text += line;
    }
    return text;
}

// Adds nothing to the shared fixture; the tests reach into the dialog's samples and graph
// directly, beside driving its controls.
class DealSampDlgTest : public DialogTest {};

TEST_F(DealSampDlgTest, OpenSampleAndSaveTheSamplesWithTheirCompanion) {
    WriteBytes(File("line-1.dep"), SixFixes());
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_SAMP_INTERVAL), CString("5.0"));
        EXPECT_EQ(d.ComboIndex(IDC_SAMP_HSCALE), 3);  // "40"
        EXPECT_EQ(d.ComboIndex(IDC_SAMP_VSCALE), 4);  // "100"
        EXPECT_EQ(dlg.GetStatusText(0), CString("打开"));
        EXPECT_EQ(dlg.GetStatusText(1), CString("保存"));
        // Gives the first of the three messages expected below and opens no file dialog.
        d.Click(IDC_SAMP_SAVE);  // before sampling
        platform::test::QueueFileDialogAnswer(File("line-1.dep"));
        d.Click(IDC_SAMP_OPEN);
        EXPECT_EQ(d.Text(IDC_SAMP_DATE), CString("05-17-2023"));
        EXPECT_EQ(d.Text(IDC_SAMP_TIME), CString("10:20:30"));
        EXPECT_EQ(d.Text(IDC_SAMP_DEPTH), CString("5.000"));
        // Replaces the 5.0 the dialog starts with. At 6.1 m between fixes, 10 leaves some of them
        // out.
        d.SetText(IDC_SAMP_INTERVAL, "10");
        d.Click(IDC_SAMP_SAMPLE);
        platform::test::QueueFileDialogAnswer(File("line-1.zsm"));
        d.Click(IDC_SAMP_SAVE);
        // Saving reuses both status texts: the second names the sample file, and the first, which
        // said "打开" before, names the companion.
        EXPECT_EQ(dlg.GetStatusText(1), CString("保存") + File("line-1.zsm").c_str());
        EXPECT_EQ(dlg.GetStatusText(0), CString("保存") + File("line-1_E.dep").c_str());
        // A second save rewrites both files without asking.
        WriteBytes(File("line-1.zsm"), "");
        WriteBytes(File("line-1_E.dep"), "");
        d.Click(IDC_SAMP_SAVE);
        d.Cancel();
    });
    dlg.DoModal();
    // Each save says what it wrote.
    const std::string saved = "已写入 2 个文件：\n" + File("line-1.zsm") + "（4 条记录）\n" + File("line-1_E.dep") + "（6 条记录）";
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"请先进行采样!", saved, saved}));
    const auto& dialogs = platform::test::CommonDialogs();
    // One dialog for opening and one for the first save; a third would mean that the second save
    // asked again.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].filter, theApp.GetFileFilter(2));
    EXPECT_EQ(dialogs[1].defaultExt, "zsm");
    // The suggested name is the input's full path without its extension.
    EXPECT_EQ(dialogs[1].initialName, CString(File("line-1")));
    EXPECT_EQ(dialogs[1].filter, theApp.GetFileFilter(10));

    // Run distances 12.3, 24.6 and 30.7 m reach the thresholds 10, 20 and 30.
    const std::string samples = ReadBytes(File("line-1.zsm"));
    // The first fix is a sample as well, which makes four with the three thresholds: fixes 1, 3, 5
    // and 6, at 10:20:30, :32, :34 and :35.
    EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 4);
    // rfind from position 0 returning 0 means that the text begins with this. The sample numbers
    // run 1 to 4 and are not the fix numbers.
    EXPECT_EQ(samples.rfind("1,05-17-2023,10:20:30,0.0000,500000.0000,5.000,1.50\r\n2,05-17-2023,10:20:32,", 0), 0u);
    EXPECT_NE(samples.find("\r\n4,05-17-2023,10:20:35,"), std::string::npos);
    // The companion holds the six fixes, sampled or not; without an edit it equals the input byte
    // for byte.
    EXPECT_EQ(ReadBytes(File("line-1_E.dep")), SixFixes());
}

TEST_F(DealSampDlgTest, DraggingAPointChangesItsDepthInBothFiles) {
    WriteBytes(File("d.dep"), SixFixes());
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("d.dep"));
        d.Click(IDC_SAMP_OPEN);
        // Lets pending window messages run before the graph's rectangle is read and the mouse is
        // used on it.
        platform::test::Pump();
        const CRect rect = dlg.GetGraphRect();
        ASSERT_FALSE(rect.IsRectEmpty());
        // The third fix, with depth 7.0 at 10:20:32. s refers into the array, so its values are
        // turned into a screen point before the drag changes them.
        const CDealSampDlg::CSample& s = dlg.m_arrSample[2];
        const CPoint p = dlg.ToScreen(rect, s.time, s.depth);
        platform::test::MouseDown(platform::test::ClientPoint(&dlg, p.x, p.y));
        // The button flag marks the move as a drag; the release is at the same point, 40 pixels
        // below the press.
        platform::test::MouseMove(platform::test::ClientPoint(&dlg, p.x, p.y + 40), MK_LBUTTON);
        platform::test::MouseUp(platform::test::ClientPoint(&dlg, p.x, p.y + 40));
        platform::test::Pump();
        double time = 0, depth = 0;
        // The expected depth is worked out by the dialog's own inverse mapping at the release
        // point, so the test does not depend on the size of the window.
        dlg.FromScreen(rect, p.x, p.y + 40, &time, &depth);
        EXPECT_EQ(dlg.m_arrSample[2].editFlag, 1);
        EXPECT_DOUBLE_EQ(dlg.m_arrSample[2].depth, depth);
        // The depth read from the file is kept beside the edited one.
        EXPECT_DOUBLE_EQ(dlg.m_arrSample[2].recordedDepth, 7.0);
        EXPECT_EQ(d.Text(IDC_SAMP_TIME), CString("10:20:32"));
        platform::Image image = platform::test::CaptureWindow(&dlg);
        EXPECT_GT(image.CountColor(RGB(21, 169, 225)), 10);  // the recorded depths around the edit

        // The interval stays at 5.0 here. Fix 3 lies 12.3 m along the run, past the threshold of
        // 10, so the edited point is among the samples.
        d.Click(IDC_SAMP_SAMPLE);
        platform::test::QueueFileDialogAnswer(File("d.zsm"));
        d.Click(IDC_SAMP_SAVE);
        d.Cancel();
    });
    dlg.DoModal();
    CString edited;
    // An edited depth is written with two decimals, between the S and E marks of its record; the
    // untouched ones have three. The sample file must carry the same value, followed by the 1.50
    // that comes from H1.500.
    edited.Format("S%.2fE", dlg.m_arrSample[2].depth);
    const std::string companion = ReadBytes(File("d_E.dep"));
    EXPECT_NE(companion.find(edited.str()), std::string::npos);
    edited.Format(",%.2f,1.50", dlg.m_arrSample[2].depth);
    EXPECT_NE(ReadBytes(File("d.zsm")).find(edited.str()), std::string::npos);
}

// The first fixes of a file are drawn clear of the depth scale: each fix number shows above its
// fix, beside the scale's labels, not under them.
TEST_F(DealSampDlgTest, TheFirstFixNumbersShowBesideTheDepthScale) {
    WriteBytes(File("d.dep"), SixFixes());
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("d.dep"));
        d.Click(IDC_SAMP_OPEN);
        platform::test::Pump();
        const CRect rect = dlg.GetGraphRect();
        const platform::Image image = platform::test::CaptureWindow(&dlg);
        // The scale's labels are blue, the fix numbers black: the row of the numbers holds black
        // ink above each of the first two fixes, and none over the scale's "0.00".
        CClientDC dc(&dlg);
        // Measured with the dialog's device context rather than fixed, since the width of the
        // label depends on the font.
        const int scaleWidth = dc.GetTextExtent("0.00").cx;
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i + 1);
            const CPoint p = dlg.ToScreen(rect, dlg.m_arrSample[i].time, dlg.m_arrSample[i].depth);
            EXPECT_GE(p.x, rect.left + scaleWidth);
            // The box is 11 pixels wide, centred on the fix, and covers the top 14 rows of the
            // graph. More than 3 dark pixels are asked for, so a stray one does not pass for a
            // digit.
            EXPECT_GT(postproc_test::DarkPixels(image, RECT{p.x - 5, rect.top, p.x + 6, rect.top + 14}), 3);
        }
        // The blue of the scale does not count as dark, so a dark pixel here would belong to a fix
        // number drawn over the label.
        EXPECT_EQ(postproc_test::DarkPixels(image, RECT{rect.left, rect.top, rect.left + scaleWidth, rect.top + 14}), 0);
        d.Cancel();
    });
    dlg.DoModal();
}

TEST_F(DealSampDlgTest, AFileOfOneRecordShowsItButHasNothingToSample) {
    // One record gives a position but no distance to thin by. The date, time and depth can still
    // be shown while the sample array stays empty.
    WriteBytes(File("one.dep"), "N9D01-02-2024T03:04:05B0L0S2.500E0H0.000\r\n");
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("one.dep"));
        d.Click(IDC_SAMP_OPEN);
        EXPECT_EQ(d.Text(IDC_SAMP_TIME), CString("03:04:05"));
        EXPECT_EQ(d.Text(IDC_SAMP_DEPTH), CString("2.500"));
        d.Click(IDC_SAMP_SAMPLE);
        d.Click(IDC_SAMP_SAVE);
        // A step to the next point with no points at all: it must do no harm and add no message to
        // the two expected.
        d.PressKey(IDC_SAMP_INTERVAL, VK_RIGHT);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_TRUE(dlg.m_arrSample.empty());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{File("one.dep") + "：没有可处理的记录", "请先进行采样!"}));
}

// The interval takes only what the thinning can use, (0, 1000] metres: anything else is refused in
// the program's language and the samples and the text typed before stay as they were.
TEST_F(DealSampDlgTest, SampleIntervalOutsideWhatTheThinningTakesIsRefused) {
    WriteBytes(File("line-2.dep"), SixFixes());
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"0", "请输入一个介于 0.001 和 1000 之间的数。"},
        {"-5", "请输入一个介于 0.001 和 1000 之间的数。"},
        {"5000", "请输入一个介于 0.001 和 1000 之间的数。"},
        {"abc", "请输入一个数。"},
        {"", "请输入一个数。"},
    };
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // Gives the message checked first at the end, before any file has been opened.
        d.Click(IDC_SAMP_SAMPLE);  // no file yet
        platform::test::QueueFileDialogAnswer(File("line-2.dep"));
        d.Click(IDC_SAMP_OPEN);
        d.SetText(IDC_SAMP_INTERVAL, "10");
        d.Click(IDC_SAMP_SAMPLE);
        // Copied values, not references, taken after a good run at 10. The cases share this one
        // dialog, so a refused run that changed the flags would show in its own case or a later
        // one.
        const std::vector<int> sampled = {dlg.m_arrSample[0].sampled, dlg.m_arrSample[1].sampled,
                                          dlg.m_arrSample[2].sampled, dlg.m_arrSample[3].sampled};
        for (const Case& c : cases) {
            d.SetText(IDC_SAMP_INTERVAL, c.text);
            d.Click(IDC_SAMP_SAMPLE);
            EXPECT_EQ(platform::test::MessageBoxes().back().text, c.message) << c.text;
            // The control shows the refused text, but the member still holds the last accepted
            // one.
            EXPECT_EQ(dlg.m_strInterval, "10") << c.text;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.m_arrSample[i].sampled, sampled[i]) << c.text;
        }
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(MessageTexts().front(), "没有打开的文件，请先打开或新建文件。");
    // One for the click without a file and five for the refused cases; the good run at 10 says
    // nothing.
    EXPECT_EQ(MessageTexts().size(), 6u);
}

}  // namespace
