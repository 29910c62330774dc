// A recorded depth file whose "E" marks rows without a sounding of their moment (no current depth,
// demo), through the dialogs that sample, scatter and convert depths: each leaves the marked rows
// out and says how many, in the interface's language; the samples' companion keeps every row.
#include "DealSampDlg.h"
#include "DealXyzDlg.h"
#include "TransDepDlg.h"

#include "DialogTestSupport.h"
#include "resource.h"

namespace {

using platform::test::DialogDriver;
using postproc_test::DialogTest;
using postproc_test::MessageTexts;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Six fixes a second apart, each about 6.1 m north of the last; the second and third without a
// current depth, the fifth of demo mode.
std::string MarkedFixes() {
    static const char* const marks[] = {"0", "U", "U", "0", "V", "0"};
    std::string text;
    char line[128];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(line, sizeof line, "N%dD05-17-2023T10:20:%02dB%dL0S%.3fE%sH1.500\r\n", i + 1, 30 + i, 20 * i,
                      5.0 + i, marks[i]);
        text += line;
    }
    return text;
}

class MarkedRowsTest : public DialogTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (GetParam()) {
            ASSERT_TRUE(m_english.Use());
        }
    }
    void TearDown() override {
        m_english.Release();
        DialogTest::TearDown();
    }
    // The note of the three rows left out, in the language of the test.
    std::string Skipped() const {
        return GetParam() ? "3 rows whose depth was not sounded at their moment (marked in E: no current depth, or demo) "
                            "were skipped"
                          : "3 行的水深不是当时测得的（E 标记为无当前水深或演示），已略过";
    }
    postproc_test::EnglishResources m_english;
};

TEST_P(MarkedRowsTest, ScatterTakesOnlySoundedRowsAndCountsTheOthers) {
    WriteBytes(File("line.dep"), MarkedFixes());
    CDealXyzDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_XYZ_KIND, 1);  // recorded depth files
        platform::test::QueueFileDialogAnswer({File("line.dep")});
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        d.SetText(IDC_XYZ_OUTPUT, File("line.xyz").c_str());
        d.Click(IDOK);
        d.Cancel();
    });
    dlg.DoModal();
    // Bed levels 1.5 - 5, 1.5 - 8 and 1.5 - 10 of the sounded rows.
    const std::string scatter = ReadBytes(File("line.xyz"));
    EXPECT_EQ(std::count(scatter.begin(), scatter.end(), '\n'), 3);
    EXPECT_NE(scatter.find(",-3.50\r\n"), std::string::npos);
    EXPECT_NE(scatter.find(",-6.50\r\n"), std::string::npos);
    EXPECT_NE(scatter.find(",-8.50\r\n"), std::string::npos);
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(Skipped()), std::string::npos) << texts[0];
}

TEST_P(MarkedRowsTest, ConversionWritesOnlySoundedRowsAndCountsTheOthers) {
    WriteBytes(File("line.dep"), MarkedFixes());
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_TDEP_TYPE, 0);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 4);  // N,X,Y,S
        d.SelectComboIndex(IDC_TDEP_EXT, 3);
        platform::test::QueueFileDialogAnswer({File("line.dep")});
        d.Click(IDC_TDEP_ADD);
        platform::test::QueueFolderAnswer(m_dir.path());
        d.Click(IDC_TDEP_CHOOSE_FOLDER);
        d.Click(IDOK);
        d.Cancel();
    });
    dlg.DoModal();
    const std::string converted = ReadBytes(File("line.txt"));
    EXPECT_EQ(std::count(converted.begin(), converted.end(), '\n'), 3);
    EXPECT_EQ(converted.rfind("1,", 0), 0u);
    EXPECT_NE(converted.find("\r\n4,"), std::string::npos);
    EXPECT_NE(converted.find("\r\n6,"), std::string::npos);
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(Skipped()), std::string::npos) << texts[0];
}

TEST_P(MarkedRowsTest, SamplingNeverTakesAMarkedRowAndItsCompanionKeepsEveryRow) {
    WriteBytes(File("line.dep"), MarkedFixes());
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(File("line.dep"));
        d.Click(IDC_SAMP_OPEN);
        // Every fix is past the next threshold of 5 m: each sounded one is taken.
        d.SetText(IDC_SAMP_INTERVAL, "5");
        d.Click(IDC_SAMP_SAMPLE);
        // The graph still shows all six.
        EXPECT_EQ(dlg.m_arrSample.size(), 6u);
        platform::test::QueueFileDialogAnswer(File("line.zsm"));
        d.Click(IDC_SAMP_SAVE);
        d.Cancel();
    });
    dlg.DoModal();
    const std::string samples = ReadBytes(File("line.zsm"));
    EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 3);
    EXPECT_NE(samples.find("10:20:30"), std::string::npos);
    EXPECT_NE(samples.find("10:20:33"), std::string::npos);
    EXPECT_NE(samples.find("10:20:35"), std::string::npos);
    EXPECT_EQ(ReadBytes(File("line_E.dep")), MarkedFixes());
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(Skipped()), std::string::npos) << texts[0];
}

INSTANTIATE_TEST_SUITE_P(Languages, MarkedRowsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
