// The post-processing commands as the menu delivers them to the document: the depth-file shift
// opens on the project's own record and rewrites it only after a yes.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

const char kRecord[] =
    "N1D03-15-2021T08:30:00B10892050L43260520S12.340E0H1.200\r\n"
    "N2D03-15-2021T08:30:01B10892061L43260533S12.410E0H1.200\r\n";

TEST(PostProcessMenu, ShiftOfTheProjectRecordAsksFirstAndKeepsTheOriginal) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    testing_support::TempDir dir;
    const std::string rec = dir.file("L07-0315.dep");
    WriteBytes(rec, kRecord);
    const CString savedPar = theApp.m_strParFile;
    theApp.m_strParFile = dir.file("Quorvane.par").c_str();
    WriteBytes(dir.file("Quorvane.par"), "[DepFile Param]\r\nDeltaX=10\r\nDeltaY=0\r\nDeltaH=0\r\nDeltaS=0\r\n");

    CBrelmontDoc doc;
    doc.m_strRecFileHigh = rec.c_str();
    for (int answer : {IDNO, IDYES}) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(d.Dialog());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(DialogDriver(sheet->GetActivePage()).Text(IDC_REVI_PATH), rec.c_str());
            platform::test::QueueMessageBoxAnswer(answer);
            d.Ok();
            if (answer == IDNO) d.Cancel();
        });
        EXPECT_TRUE(doc.OnCmdMsg(CBrelmontDoc::CMD_SHIFT_DEPTH_FILE, CN_COMMAND, nullptr, nullptr));
        if (answer == IDNO) {
            EXPECT_EQ(ReadBytes(rec), kRecord);
        }
    }
    theApp.m_strParFile = savedPar;

    EXPECT_EQ(ReadBytes(rec + ".bak"), kRecord);
    // Only the latitude was shifted: depth and height keep the record's text.
    EXPECT_EQ(ReadBytes(rec), "N1D03-15-2021T08:30:00B10892060L43260520S12.340E0H1.200\r\n"
                              "N2D03-15-2021T08:30:01B10892071L43260533S12.410E0H1.200\r\n");
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);  // the question twice, then what was done
    EXPECT_NE(boxes[0].text.Find("注意：这是本工程的原始记录文件。"), -1);
    EXPECT_EQ(boxes[2].text, ("已改写 " + rec + "：2 条记录已改正。\n原文件已备份为 " + rec + ".bak。").c_str());
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
}

// A positioning file with two points in grid metres and one in latitude and longitude: the shift
// moves the two and says so; the third is written as it was.
TEST(PostProcessMenu, PositionShiftCountsOnlyTheRecordsItChanged) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    testing_support::TempDir dir;
    const std::string pos = dir.file("L07.pos");
    WriteBytes(pos, "Harbour,2021-03-15,L07,3456000.0,512000.0\r\n"
                    "1,08:30:00,3456789.1234,512345.6789,a,b,c,d,12.30\r\n"
                    "2,08:30:01,30:15:20.5,120:10:05.2,a,b,c,d,12.30\r\n"
                    "3,08:30:02,3456790.1234,512346.6789,a,b,c,d,12.30\r\n");
    const CString savedPar = theApp.m_strParFile;
    theApp.m_strParFile = dir.file("Quorvane.par").c_str();
    WriteBytes(dir.file("Quorvane.par"), "");
    CBrelmontDoc doc;
    doc.m_strPosFilePath = pos.c_str();
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        DialogDriver page(static_cast<CPropertySheet*>(d.Dialog())->GetActivePage());
        page.SetText(IDC_REVI_DN, "1");
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    EXPECT_TRUE(doc.OnCmdMsg(CBrelmontDoc::CMD_SHIFT_POSITION_FILE, CN_COMMAND, nullptr, nullptr));
    theApp.m_strParFile = savedPar;
    const auto& boxes = platform::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);  // the question, then what was done
    EXPECT_EQ(boxes[1].text.Left(boxes[1].text.Find('\n')), ("已改写 " + pos + "：2 条记录已改正。").c_str());
    EXPECT_NE(ReadBytes(pos).find("2,08:30:01,30:15:20.5,120:10:05.2,a,b,c,d,12.30"), std::string::npos);
}

}  // namespace
