// The printout's pages: layout numbers and a page drawn into a picture.
#include "FilePrint.h"

#include "PlatformUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

FilePrintLayout Layout(int mode, int lineHeight) {
    FilePrintLayout l;
    l.mode = mode;
    l.deviceWidth = 2400;
    l.deviceHeight = 3300;
    l.lineHeight = lineHeight;
    return l;
}

TEST(FilePrintLayoutRules, PagesHoldEveryDataLine) {
    FilePrintLayout pos = Layout(PrintPositionFile, 50), dep = Layout(PrintDepthFile, 50);
    ASSERT_EQ(pos.LinesPerPage(), 55);  // (3300 - 250 - 300) / 50
    struct Case {
        const FilePrintLayout* layout;
        int lines;
        int pages;
    };
    const Case cases[] = {
        {&pos, 0, 1},  {&pos, 1, 1},  {&pos, 50, 1},  {&pos, 51, 2},  {&pos, 104, 2}, {&pos, 105, 3},
        {&dep, 0, 1},  {&dep, 1, 1},  {&dep, 55, 1},  {&dep, 56, 2},  {&dep, 109, 2}, {&dep, 110, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.layout->PageCount(c.lines), c.pages) << c.layout->mode << " " << c.lines;
    // Mode 0: lines-per-page - 6 point lines on page 1, the next one first on page 2.
    EXPECT_EQ(pos.RowsOnPage(1), 49);
    EXPECT_EQ(pos.FirstLineOfPage(2), 50);
    EXPECT_EQ(pos.FirstLineOfPage(3), 104);
    // Mode 1: lines 1 to lines-per-page - 1 on page 1, the last of lines-per-page + 1 lines on page 2.
    EXPECT_EQ(dep.RowsOnPage(1), 54);
    EXPECT_EQ(dep.FirstLineOfPage(2), 55);
    // A page too small for the title box still makes progress.
    FilePrintLayout tiny = Layout(PrintPositionFile, 600);
    EXPECT_EQ(tiny.RowsOnPage(1), 0);
    EXPECT_EQ(tiny.RowsOnPage(2), 3);
    EXPECT_EQ(tiny.PageCount(7), 3);
}

TEST(FilePrintLayoutRules, PositionColumns) {
    const int expected[] = {0, 50, 200, 400, 600, 700, 800, 900, 1000};
    for (int f = 0; f < 9; ++f) EXPECT_EQ(PositionColumnX(f, 100), expected[f]) << f;
}

bool DarkAt(const platform::Image& img, int x, int y) {
    COLORREF c = img.Pixel(x, y);
    return c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
}

int DarkIn(const platform::Image& img, int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) n += DarkAt(img, x, y) ? 1 : 0;
    return n;
}

TEST(FilePrintDrawing, PositionPageOneHasTitleBoxTableAndRows) {
    platform::EnsureUiRuntime();
    FilePrintLayout lay = Layout(PrintPositionFile, 40);
    platform::ImageDC dc(lay.deviceWidth, lay.deviceHeight);
    std::vector<CString> lines = {"Harbour,2021-03-15,L07,3456000.0,512000.0",
                                  "7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30"};
    DrawFilePrintPage(&dc, lay, lines, 1, 1);
    platform::Image img = dc.Capture();
    const int L = lay.left, T = lay.top, H = lay.lineHeight, c = lay.W() / 11;
    // Title box frame and its rules.
    EXPECT_TRUE(DarkAt(img, L, T + 3 * H));
    EXPECT_TRUE(DarkAt(img, lay.R() - 1, T + 3 * H));  // a rectangle ends one unit inside
    EXPECT_TRUE(DarkAt(img, L + 100, T + static_cast<int>(1.6 * H)));
    EXPECT_TRUE(DarkAt(img, L + lay.W() / 8, T + H));
    // Table: the rule of column 1 lies 50 units left of c; column 3 has no rule of its own.
    EXPECT_TRUE(DarkAt(img, L + c - 50, T + 20 * H));
    EXPECT_TRUE(DarkAt(img, L + 4 * c, T + 20 * H));
    EXPECT_FALSE(DarkAt(img, L + 3 * c, T + 20 * H));
    EXPECT_TRUE(DarkAt(img, L + 500, lay.Y() - 1));
    // The header fields and the point line's fields are written.
    EXPECT_GT(DarkIn(img, L + lay.W() / 8 + 20, T + H / 2, L + lay.W() / 2, T + 3 * H / 2), 0);
    const int row1 = T + 13 * H / 2;  // below the rule under the column titles
    EXPECT_GT(DarkIn(img, L + 2 * c + 15, row1 + 2, L + 4 * c, row1 + H), 0);
    EXPECT_EQ(DarkIn(img, L + 2 * c + 15, row1 + H + 2, L + 4 * c, row1 + 2 * H), 0);  // no second row
    // Page header above the top margin, page number below the bottom margin.
    EXPECT_GT(DarkIn(img, lay.R() - 400, 0, lay.R(), T), 0);
    EXPECT_GT(DarkIn(img, lay.R() - 400, lay.Y() + 2, lay.R(), lay.deviceHeight), 0);
}

TEST(FilePrintDrawing, DepthPageTwoContinuesWhereTheFirstStopped) {
    platform::EnsureUiRuntime();
    FilePrintLayout lay = Layout(PrintDepthFile, 40);
    std::vector<CString> lines(static_cast<size_t>(lay.LinesPerPage() + 1),
                               CString("N1D03-15-2021T08:30:00B1L2S3.00E0H1.20"));
    ASSERT_EQ(lay.PageCount(static_cast<int>(lines.size())), 2);
    platform::ImageDC dc(lay.deviceWidth, lay.deviceHeight);
    DrawFilePrintPage(&dc, lay, lines, 2, 2);
    platform::Image img = dc.Capture();
    const int T = lay.top, H = lay.lineHeight, c = lay.W() / 22;
    const int row1 = T + 3 * H / 2;  // below the rule under the column titles
    EXPECT_GT(DarkIn(img, lay.left + 5 * c + 110, row1 + 2, lay.left + 8 * c, row1 + H), 0);
    EXPECT_EQ(DarkIn(img, lay.left + 5 * c + 110, row1 + H + 2, lay.left + 8 * c, row1 + 2 * H), 0);
}

}  // namespace

namespace {

TEST(FilePrintInformation, DescribesTheFileLineByLine) {
    testing_support::TempDir dir;
    std::string path = dir.file("line.pos");
    testing_support::WriteBytes(path, "0123456789");
    CString info = FileInformationText(path.c_str());
    EXPECT_EQ(info.Left(info.Find("\r\n")), "文件名称   :   line.pos");
    EXPECT_GE(info.Find("文件大小   :   10 (字节)\r\n"), 0);
    CTime now = CTime::GetCurrentTime();
    CString today;
    today.Format("修改时间   :   %d-%.2d-%.2d , ", now.GetYear(), now.GetMonth(), now.GetDay());
    EXPECT_GE(info.Find(today), 0);
    EXPECT_GE(info.Find("最近访问   :   "), 0);
    EXPECT_GE(info.Find("文件属性   :   \r\n"), 0);
    EXPECT_EQ(info.Right(static_cast<int>(path.size()) + 2), CString(path.c_str()) + "\r\n");
    EXPECT_EQ(FileInformationText(dir.file("missing").c_str()), "");

    struct Case {
        BYTE attribute;
        const char* text;
    };
    const Case cases[] = {{CFile::readOnly, "只读"}, {CFile::archive, "存档"}, {CFile::hidden, "隐藏"},
                          {CFile::readOnly | CFile::archive, ""}, {CFile::normal, ""}};
    for (const Case& c : cases) EXPECT_EQ(FileAttributeText(c.attribute), c.text) << int(c.attribute);
}

}  // namespace
