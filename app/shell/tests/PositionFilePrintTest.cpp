// Dispose > Print positioning file, as the user prints: the file chosen in the dialog, printed on
// the file printer, the PDF read back. The table's rows are written in the font their height was
// measured with, not in the printer's own font a few device pixels high.
#include "ProgramSandbox.h"

#include "BrelmontApp.h"
#include "MainFrm.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::test::ChooseMenuItem;
using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// The sizes of the fonts text is shown in on the pages of a PDF file, in points: each "Tf" of the
// page streams, scaled by the stream's first transformation.
std::vector<double> PdfTextSizes(const std::string& pdf) {
    std::vector<double> sizes;
    for (size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 6)) {
        size_t begin = at + 6;
        if (pdf.compare(begin, 2, "\r\n") == 0) begin += 2;
        else if (pdf[begin] == '\n') begin += 1;
        else continue;
        const size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos) break;
        QByteArray packed(4, '\0');
        packed[0] = 0x01;  // a size hint of 16 MiB for the inflater
        packed.append(pdf.data() + begin, static_cast<qsizetype>(end - begin));
        const QByteArray page = qUncompress(packed);
        const std::string text(page.constData(), static_cast<size_t>(page.size()));
        double scale = 1.0;
        std::istringstream words(text);
        std::vector<std::string> last;
        for (std::string word; words >> word;) {
            if (word == "cm" && last.size() >= 6 && scale == 1.0) scale = std::fabs(std::atof(last[last.size() - 6].c_str()));
            if (word == "Tf" && !last.empty()) sizes.push_back(std::atof(last.back().c_str()) * scale);
            last.push_back(word);
        }
        at = end;
    }
    return sizes;
}

}  // namespace

TEST(PositionFilePrint, TheTableRowsArePrintedInTheRowsOwnFontSize) {
    testing_support::TempDir dir;
    const std::string program = shell_test::EnterProgramSandbox(dir);
    std::string text = "Harbour,2021-03-15,L07,3456000.0,512000.0\r\n";
    for (int i = 1; i <= 60; ++i)
        text += std::to_string(i) + ",08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n";
    const std::string file = dir.file("L07.pos");
    testing_support::WriteBytes(file, text);
    CMainFrame* frame = shell_test::StartProgram(program, shell_test::kQuietStart);
    ASSERT_TRUE(shell_test::NewProject(frame, dir.dir()));

    const std::string pdf = dir.file("L07.pdf");
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::QueueFileDialogAnswer(file);
        d.Click(IDC_PRINT_BROWSE);
        platform::test::QueuePrintDialogAnswer("file:" + pdf);
        d.Click(IDC_PRINT_PRINT);
        platform::test::Pump();
        d.Cancel();
    });
    ASSERT_TRUE(ChooseMenuItem(frame, ID_DEAL_PRINT_POS));

    // Every text of the printout, the table's rows as much as the header and footer, is of a size
    // that can be read (the rows' font is 12 points, the header's 10).
    const std::vector<double> sizes = PdfTextSizes(testing_support::ReadBytes(pdf));
    ASSERT_GT(sizes.size(), 20u);
    for (double points : sizes) EXPECT_GE(points, 9.0);
    shell_test::LeaveProgramSandbox();
}
