// Every command that writes an output file, run again onto the name it wrote: it asks before it
// replaces the file, naming it, however the name was made (typed, chosen, or a folder and the
// input's name). No leaves the file as it was; Yes replaces it.
#include "DealDialogTestSupport.h"
#include "DealOptPage.h"
#include "DealSampDlg.h"
#include "DealTideProcDlg.h"
#include "DealXyzDlg.h"
#include "DrawExportDlg.h"
#include "PostProcessCommands.h"
#include "SectionDlg.h"
#include "ToolPlusDlg.h"
#include "ToolSpeDlg.h"
#include "TransDepDlg.h"

#include <functional>

namespace {

using platform::test::DialogDriver;

const char kKept[] = "kept\r\n";
const char kSamples[] = "1,03-15-2021,08:30:00,10.0,20.0,5.00,0.00\r\n2,03-15-2021,08:30:05,12.0,21.0,5.10,0.00\r\n";

class OutputReplace : public DealDialogTest {
protected:
    // The question of the file dialogs and the drawing export, for one file.
    static std::string Question(const std::string& path) { return path + " 已存在。\n要替换它吗?"; }

    // `run` runs the command once onto `output`, answering its question (when it asks) with the
    // answer queued before it. The first run writes the file; it is then marked, and a second run
    // answered No must ask `question` and leave the mark, a third answered Yes must replace it.
    void ExpectAskedBeforeReplacing(const std::string& output, const std::function<void()>& run,
                                    std::string question = std::string()) {
        if (question.empty()) question = Question(output);
        m_answer = 0;
        run();
        ASSERT_TRUE(PathFileExists(output.c_str())) << "the first run wrote nothing";
        testing_support::WriteBytes(output, kKept);
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
            const size_t before = platform::test::MessageBoxes().size();
            platform::test::QueueMessageBoxAnswer(answer);
            m_answer = answer;
            run();
            const auto& boxes = platform::test::MessageBoxes();
            ASSERT_GT(boxes.size(), before) << "no question";
            EXPECT_EQ(boxes[before].text, question.c_str());
            EXPECT_EQ(boxes[before].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
            EXPECT_EQ(boxes[before].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
            if (answer == IDNO) EXPECT_EQ(testing_support::ReadBytes(output), kKept);
            else EXPECT_NE(testing_support::ReadBytes(output), kKept);
        }
    }

    int m_answer = 0;  // the answer queued for the run under way (0: none, the file is new)
};

// A typed output path: the scatter file of the sparse points.
TEST_F(OutputReplace, SparsePoints) {
    const std::string input = File("a.zsm", kSamples), output = tmp.file("points.xyz");
    CDealXyzDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(std::vector<std::string>{input});
        d.Click(IDC_XYZ_CHOOSE_INPUT);
        d.SetText(IDC_XYZ_OUTPUT, output.c_str());
        ExpectAskedBeforeReplacing(output, [&] { d.Click(IDOK); });
        // Chosen in the save dialog, which asked: the next start does not ask again, the one after
        // it does.
        platform::test::QueueFileDialogAnswer(output);
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Click(IDC_XYZ_CHOOSE_OUTPUT);
        const size_t asked = platform::test::MessageBoxes().size();
        d.Click(IDOK);
        EXPECT_EQ(platform::test::MessageBoxes().size(), asked + 1);  // only the report
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_EQ(platform::test::MessageBoxes().back().text, Question(output).c_str());
        d.Cancel();
    });
    dlg.DoModal();
}

// An output folder and each input's title with the layout's extension: the file conversion, with
// two files at once, listed in one question.
TEST_F(OutputReplace, FileConversion) {
    const std::string a = File("a.zsm", kSamples), b = File("b.zsm", kSamples);
    CreateDirectory(tmp.file("out").c_str());
    CTransDepDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboIndex(IDC_TDEP_TYPE, 1);
        d.SelectComboIndex(IDC_TDEP_FORMAT, 21);
        platform::test::QueueFileDialogAnswer(std::vector<std::string>{a, b});
        d.Click(IDC_TDEP_ADD);
        d.SetText(IDC_TDEP_FOLDER, tmp.file("out").c_str());
        const std::string outA = tmp.file("out") + "/a.xyz", outB = tmp.file("out") + "/b.xyz";
        ExpectAskedBeforeReplacing(outA, [&] {
            d.Click(IDOK);
            testing_support::WriteBytes(outB, kKept);  // both exist at the next run
        }, "以下 2 个文件已存在：\n" + outA + "\n" + outB + "\n要替换它们吗?");
        d.Cancel();
    });
    dlg.DoModal();
}

TEST_F(OutputReplace, CrossSections) {
    std::string scatter;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) scatter += std::to_string(5 * i) + "," + std::to_string(5 * j) + ",-1.00\r\n";
    File("bed.xyz", scatter);
    File("lines.sdb", "S1,0,0,1,0,20,2,0,NULL\r\n");
    const std::string output = tmp.file("out.sec");
    CSectionDlg dlg;
    dlg.m_nSectionPauseMs = 0;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(tmp.file("bed.xyz"));
        d.Click(IDC_SEC_OPEN_SCATTER);
        platform::test::QueueFileDialogAnswer(tmp.file("lines.sdb"));
        d.Click(IDC_SEC_OPEN_LINES);
        // The name of a new file is given in a save dialog.
        platform::test::QueueFileDialogAnswer(output);
        d.Click(IDC_SEC_SAVE_PATH);
        EXPECT_EQ(platform::test::CommonDialogs().back().kind, platform::test::CommonDialogKind::FileSave);
        d.SelectComboIndex(IDC_SEC_MODE, 1);
        ExpectAskedBeforeReplacing(output, [&] { d.Click(IDC_SEC_START); });
        d.Cancel();
    });
    dlg.DoModal();
}

// The two batch corrections write the input's name into their folder: correcting for the sounder's
// deviation and then for the tide, both into "out", asks before the tide correction replaces the
// deviation's output.
TEST_F(OutputReplace, SounderDeviationThenTideCorrection) {
    const std::string input = File("a.zsm", kSamples);
    const std::string station = File("Pier.tid", "100,200\r\n2021-03-15,08:40,1.20\r\n");
    CreateDirectory(tmp.file("out").c_str());
    const std::string output = tmp.file("out") + "/a.zsm";
    bool sheetStayed = false;
    const auto deviation = [&] {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
            ASSERT_NE(sheet, nullptr);
            sheet->SetActivePage(1);
            DialogDriver page(sheet->GetActivePage());
            page.Click(IDC_OPT_ADOPT);
            platform::test::QueueFileDialogAnswer(std::vector<std::string>{input});
            page.Click(IDC_OPT_CHOOSE);
            page.SetText(IDC_OPT_FOLDER, tmp.file("out").c_str());
            d.Ok();
            // No keeps the sheet open for another folder.
            if (m_answer == IDNO) {
                sheetStayed = d.Dialog()->IsWindowVisible();
                d.Cancel();
            }
        });
        RunDepthCorrectionCommand(SounderDeviation);
    };
    ExpectAskedBeforeReplacing(output, deviation);
    EXPECT_TRUE(sheetStayed);
    const std::string corrected = testing_support::ReadBytes(output);

    const auto tide = [&] {
        CDealTideProcDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueFileDialogAnswer(input);
            d.Click(IDC_TIDEPROC_BROWSE);
            platform::test::QueueFolderAnswer(tmp.file("out"));
            d.Click(IDC_TIDEPROC_BROWSEFOLDER);
            platform::test::QueueFileDialogAnswer(station);
            d.Click(IDC_TIDEPROC_CHOOSESTATIONS);
            d.Click(IDC_TIDEPROC_START);
            d.Cancel();
        });
        dlg.DoModal();
    };
    const size_t before = platform::test::MessageBoxes().size();
    platform::test::QueueMessageBoxAnswer(IDNO);
    tide();
    ASSERT_GT(platform::test::MessageBoxes().size(), before);
    EXPECT_EQ(platform::test::MessageBoxes()[before].text, Question(output).c_str());
    EXPECT_EQ(testing_support::ReadBytes(output), corrected);  // the deviation's correction is kept
    DeleteFile(output.c_str());
    ExpectAskedBeforeReplacing(output, tide);
}

// Typed output paths of the common and the special conversion and of the text export.
TEST_F(OutputReplace, ConversionsAndTextExport) {
    const std::string input = File("in.txt", "P1,1.5,7\r\n");
    const std::string output = tmp.file("out.txt");
    {
        CToolPlusDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueFileDialogAnswer(input);
            d.Click(IDC_PLUS_BROWSEIN);
            d.SetText(IDC_PLUS_OUTPUT, output.c_str());
            ExpectAskedBeforeReplacing(output, [&] { d.Click(IDOK); });
            d.Cancel();
        });
        dlg.DoModal();
    }
    DeleteFile(output.c_str());
    {
        CToolSpeDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            platform::test::QueueFileDialogAnswer(input);
            d.Click(IDC_SPE_BROWSEIN);
            d.SetText(IDC_SPE_OUTPUT, output.c_str());
            ExpectAskedBeforeReplacing(output, [&] { d.Click(IDOK); });
            d.Cancel();
        });
        dlg.DoModal();
    }
    DeleteFile(output.c_str());
    ExpectAskedBeforeReplacing(output, [&] {
        CDrawExportDlg dlg;
        dlg.m_writeObjects = [](FILE* fp) { std::fputs("LINE\n", fp); };
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SetText(IDC_DRAWEXP_PATH, output.c_str());
            d.Ok();
            if (m_answer == IDNO) d.Cancel();  // the dialog stays for another name
        });
        dlg.DoModal();
    });
}

// The sampling's save dialog asks about the sample file; the depth file it writes beside it is
// asked about before it is replaced.
TEST_F(OutputReplace, SamplingCompanion) {
    const std::string depth = File("line-1.dep", "N1D05-17-2023T10:20:30B0L0S5.000E0H1.500\r\n"
                                                 "N2D05-17-2023T10:20:31B20L0S6.000E0H1.500\r\n"
                                                 "N3D05-17-2023T10:20:32B40L0S7.000E0H1.500\r\n");
    const std::string samples = tmp.file("line-1.zsm"), companion = tmp.file("line-1_E.dep");
    testing_support::WriteBytes(companion, kKept);
    CDealSampDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(depth);
        d.Click(IDC_SAMP_OPEN);
        d.Click(IDC_SAMP_SAMPLE);
        for (int answer : {IDNO, IDYES}) {
            const size_t before = platform::test::MessageBoxes().size();
            platform::test::QueueFileDialogAnswer(samples);
            platform::test::QueueMessageBoxAnswer(answer);
            d.Click(IDC_SAMP_SAVE);
            const auto& boxes = platform::test::MessageBoxes();
            ASSERT_GT(boxes.size(), before);
            EXPECT_EQ(boxes[before].text, Question(companion).c_str());
            EXPECT_EQ(PathFileExists(samples.c_str()), answer == IDYES);
            EXPECT_EQ(testing_support::ReadBytes(companion) == kKept, answer == IDNO);
        }
        d.Cancel();
    });
    dlg.DoModal();
}

}  // namespace
