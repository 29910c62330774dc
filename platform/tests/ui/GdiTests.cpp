// Drawing objects: handles and their lifetime, stock objects, system colours, regions, bitmaps
// and the pixel picture.
#include "Dc.h"
#include "UiRuntime.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A COLORREF keeps red in its lowest byte, so these read the other way round from RRGGBB.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureUiRuntime(); }
};

// Reads a pen, a brush and a font back through their log structures, then deletes the pen and
// checks that its old handle value no longer answers.
TEST_F(GdiTest, ObjectsDescribeThemselvesUntilDeleted) {
    CPen pen(PS_DASH, 0, kRed);
    LOGPEN lp{};
    ASSERT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnColor, kRed);
    EXPECT_EQ(pen.GetObjectType(), OBJ_PEN);
    EXPECT_EQ(CPen::FromHandle(pen), &pen) << "the wrapper that owns a handle is the one found";

    CBrush hatch(HS_CROSS, kBlue);
    LOGBRUSH lb{};
    hatch.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));

    LOGFONT in{};
    // A negative height asks for the character height instead of the cell height, and the
    // escapement is in tenths of a degree, so 900 is text running straight up.
    in.lfHeight = -12;
    in.lfEscapement = 900;
    in.lfWeight = FW_BOLD;
    in.lfCharSet = GB2312_CHARSET;
    std::strcpy(in.lfFaceName, "宋体");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&in));
    LOGFONT out{};
    font.GetLogFont(&out);
    EXPECT_EQ(out.lfEscapement, 900);
    EXPECT_EQ(out.lfCharSet, GB2312_CHARSET);
    EXPECT_STREQ(out.lfFaceName, "宋体");

    // The handle is copied first, because DeleteObject clears it in the wrapper, and the checks
    // below need the old value.
    HGDIOBJ raw = pen.GetSafeHandle();
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    EXPECT_EQ(GetObjectType(raw), 0u);
    EXPECT_FALSE(DeleteObject(raw));
    EXPECT_EQ(CGdiObject::FromHandle(raw), nullptr);
}

TEST_F(GdiTest, RawHandlesGetAWrapperThatDoesNotOwnThem) {
    HBRUSH raw = CreateSolidBrush(kRed);
    CBrush* temp = CBrush::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CBrush::FromHandle(raw), temp);
    LOGBRUSH lb{};
    temp->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, kRed);
    EXPECT_TRUE(DeleteObject(raw));  // the wrapper goes with it
}

// Among the refusals, 17 is no hatch style, a bitmap needs one plane, 8 bits a pixel is not taken,
// and 100000 x 100000 pixels of 4 bytes are 40,000,000,000 bytes, more than 32 bits can count.
TEST_F(GdiTest, BadArgumentsCreateNothing) {
    EXPECT_EQ(CreateHatchBrush(17, kRed), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x1234)), 0u);
    CPen pen;
    EXPECT_FALSE(pen.CreatePenIndirect(nullptr));
}

TEST_F(GdiTest, StockObjectsAreSharedAndSurviveDeletion) {
    struct Case {
        int index;
        DWORD type;
    };
    for (Case c : {Case{WHITE_BRUSH, OBJ_BRUSH}, Case{NULL_BRUSH, OBJ_BRUSH}, Case{BLACK_PEN, OBJ_PEN},
                   Case{NULL_PEN, OBJ_PEN}, Case{SYSTEM_FONT, OBJ_FONT}, Case{DEFAULT_GUI_FONT, OBJ_FONT}}) {
        HGDIOBJ h = GetStockObject(c.index);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetStockObject(c.index), h);
        EXPECT_EQ(GetObjectType(h), c.type);
        // Deleting a stock object reports success but must leave it alive, because other code
        // holds the same shared handle.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetObjectType(h), c.type);
    }
    LOGBRUSH lb{};
    GetObject(GetStockObject(GRAY_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    GetObject(GetStockObject(HOLLOW_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    // Index 9 is a gap in the stock numbering, between NULL_PEN and OEM_FIXED_FONT.
    EXPECT_EQ(GetStockObject(9), nullptr);
    CBrush stock;
    ASSERT_TRUE(stock.CreateStockObject(BLACK_BRUSH));
}

TEST_F(GdiTest, SystemColoursAreTheClassicScheme) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    EXPECT_EQ(GetSysColor(99), 0u);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    LOGBRUSH lb{};
    GetObject(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);

    // FillRect takes a system colour index plus one in place of a brush.
    platform::ImageDC dc(4, 4);
    RECT r{0, 0, 4, 4};
    // The one is added so that colour index 0 does not turn into a null brush handle.
    FillRect(dc.GetSafeHdc(), &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_INFOBK + 1)));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 225));
}

TEST_F(GdiTest, RegionsAnswerPointsAndCombine) {
    CRgn rect, ellipse, poly, result;
    rect.CreateRectRgn(0, 0, 10, 10);
    // The ellipse has its centre at (15, 15) and a radius of 10: (9, 9) is about 8.5 away and
    // inside, (6, 6) about 12.7 away and outside although it lies in the bounding box.
    ellipse.CreateEllipticRgn(5, 5, 25, 25);
    // The triangle's upper edge runs at 45 degrees, so at y = 22 it reaches just to x = 2 and (9,
    // 22) is outside.
    POINT tri[] = {{0, 20}, {10, 30}, {0, 40}};
    poly.CreatePolygonRgn(tri, 3, ALTERNATE);
    // CombineRgn and CopyRgn write into a region that already exists, so result starts as an empty
    // one.
    result.CreateRectRgn(0, 0, 0, 0);

    EXPECT_TRUE(rect.PtInRegion(0, 0));
    EXPECT_TRUE(rect.PtInRegion(9, 9));
    EXPECT_FALSE(rect.PtInRegion(10, 5)) << "right and bottom edges are outside";
    EXPECT_TRUE(ellipse.PtInRegion(15, 15));
    EXPECT_FALSE(ellipse.PtInRegion(6, 6));
    EXPECT_TRUE(poly.PtInRegion(3, 30));
    EXPECT_FALSE(poly.PtInRegion(9, 22));

    EXPECT_EQ(result.CombineRgn(&rect, &ellipse, RGN_AND), SIMPLEREGION);
    EXPECT_TRUE(result.PtInRegion(9, 9));
    EXPECT_FALSE(result.PtInRegion(2, 2));
    EXPECT_EQ(result.CombineRgn(&rect, &ellipse, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(result.PtInRegion(2, 2));
    EXPECT_TRUE(result.PtInRegion(20, 20));
    result.CombineRgn(&rect, &ellipse, RGN_DIFF);
    EXPECT_FALSE(result.PtInRegion(9, 9));
    EXPECT_TRUE(result.PtInRegion(2, 2));
    result.CombineRgn(&rect, &ellipse, RGN_XOR);
    EXPECT_FALSE(result.PtInRegion(9, 9));
    EXPECT_TRUE(result.PtInRegion(20, 20));
    CRgn far;
    far.CreateRectRgn(50, 50, 60, 60);
    EXPECT_EQ(result.CombineRgn(&rect, &far, RGN_AND), NULLREGION);
    EXPECT_EQ(result.CombineRgn(&rect, nullptr, RGN_AND), RGN_ERROR);
    EXPECT_EQ(result.CopyRgn(&ellipse), COMPLEXREGION);
    EXPECT_TRUE(result.EqualRgn(&ellipse));

    CRect box;
    EXPECT_EQ(ellipse.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_NEAR(box.left, 5, 1);
    EXPECT_NEAR(box.top, 5, 1);
    EXPECT_NEAR(box.right, 25, 1);
    EXPECT_NEAR(box.bottom, 25, 1);
    ellipse.OffsetRgn(100, 0);
    EXPECT_TRUE(ellipse.PtInRegion(115, 15));
    // After the shift the ellipse's box starts at (105, 5), so the probe overlaps the box in one
    // pixel, but the curve does not reach that corner. The answer has to come from the shape, not
    // from the box.
    CRect probe(0, 0, 106, 6);
    EXPECT_FALSE(ellipse.RectInRegion(&probe));
}

TEST_F(GdiTest, PolygonRegionsFollowTheirFillMode) {
    POINT star[] = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
    CRgn alternate, winding;
    alternate.CreatePolygonRgn(star, 5, ALTERNATE);
    winding.CreatePolygonRgn(star, 5, WINDING);
    // The star's outline goes round its centre twice: ALTERNATE counts two crossings and leaves
    // the pentagon out, WINDING sees a nonzero count and fills it. The tip at (50, 20) is enclosed
    // once, so ALTERNATE keeps it.
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_TRUE(alternate.PtInRegion(50, 20));
}

TEST_F(GdiTest, BitmapsKeepTheirBits) {
    // 2 x 2 at 24 bits (rows of 6 bytes are already word aligned): blue, green, red in each pixel.
    const BYTE bits[] = {0, 0, 255, 255, 0, 0, 0, 255, 0, 1, 2, 3};
    // The last pixel's bytes 1, 2, 3 are blue, green, red, so it reads back as RGB(3, 2, 1).
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 24, bits));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    // The 24-bit input is kept at 32 bits, so the 2 x 2 bitmap takes 16 bytes below and red is
    // byte 2 of a pixel.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    platform::Image img = platform::ImageFromBitmap(bitmap);
    EXPECT_EQ(img.Pixel(0, 0), kRed);
    EXPECT_EQ(img.Pixel(1, 0), kBlue);
    EXPECT_EQ(img.Pixel(0, 1), RGB(0, 255, 0));
    EXPECT_EQ(img.Pixel(1, 1), RGB(3, 2, 1));

    BYTE back[16] = {};
    EXPECT_EQ(bitmap.GetBitmapBits(sizeof back, back), 16u);
    EXPECT_EQ(back[2], 255);  // red of the first pixel
    back[2] = 0;
    back[1] = 200;
    EXPECT_EQ(bitmap.SetBitmapBits(sizeof back, back), 16u);
    EXPECT_EQ(platform::ImageFromBitmap(bitmap).Pixel(0, 0), RGB(0, 200, 0));
}

TEST_F(GdiTest, PatternBrushesTileTheirBitmap) {
    platform::Image tile(2, 2, kRed);
    // Position (x, y) takes tile pixel (x % 2, y % 2): (3, 3) and (5, 5) land on the blue (1, 1),
    // (4, 5) on the red (0, 1).
    tile.SetPixel(1, 1, kBlue);
    CBitmap bitmap;
    bitmap.Attach(platform::CreateBitmapFromImage(tile));
    CBrush brush(&bitmap);
    platform::ImageDC dc(6, 6);
    CRect all(0, 0, 6, 6);
    dc.FillRect(&all, &brush);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(3, 3), kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
    EXPECT_EQ(dc.GetPixel(4, 5), kRed);
}

// Knows just the number 159, so 160 and any name make LoadBitmap fail.
bool TestBitmaps(UINT id, const char* name, platform::Image& out) {
    if (name || id != 159) return false;
    out = platform::Image(30, 20, RGB(1, 2, 3));
    return true;
}

TEST_F(GdiTest, ResourceBitmapsComeThroughTheLoader) {
    // The loader is shared by the whole program, so the one found here is kept and put back at the
    // end; SetBitmapLoader returns the loader it replaces.
    platform::BitmapLoader previous = platform::SetBitmapLoader(nullptr);
    CBitmap none;
    EXPECT_FALSE(none.LoadBitmap(159u)) << "no loader";
    platform::SetBitmapLoader(&TestBitmaps);
    CBitmap splash, missing;
    ASSERT_TRUE(splash.LoadBitmap(159u));
    EXPECT_FALSE(missing.LoadBitmap(160u));
    EXPECT_FALSE(missing.LoadBitmap("SPLASH"));
    BITMAP bm{};
    splash.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 20);
    EXPECT_EQ(platform::ImageFromBitmap(splash).Pixel(29, 19), RGB(1, 2, 3));
    EXPECT_EQ(platform::SetBitmapLoader(previous), &TestBitmaps);
}

TEST_F(GdiTest, PicturesSaveAndLoadAsPng) {
    testing_support::TempDir dir;
    platform::Image img(7, 5, RGB(10, 20, 30));
    img.SetPixel(6, 4, kRed);
    std::string path = dir.file("picture.png");
    ASSERT_TRUE(img.SavePng(path.c_str()));
    platform::Image back = platform::Image::FromFile(path.c_str());
    // PNG loses nothing, so the picture must come back exactly equal.
    EXPECT_EQ(back, img);
    std::string bytes = testing_support::ReadBytes(path);
    EXPECT_EQ(platform::Image::FromData(bytes.data(), bytes.size()), img);
    EXPECT_TRUE(platform::Image::FromData("not a picture", 13).IsNull());
    EXPECT_TRUE(platform::Image::FromFile(dir.file("missing.png").c_str()).IsNull());
    EXPECT_FALSE(platform::Image().SavePng(path.c_str()));
    // Columns run from 0 to 6, so x = 7 is the first one outside.
    EXPECT_EQ(img.Pixel(7, 0), CLR_INVALID);
}

}  // namespace
