// A drawing object made where a deleted one lived is drawn as itself, not as the deleted one.
#include "Dc.h"
#include "Wnd.h"
#include "UiRuntime.h"

#include <gtest/gtest.h>

namespace {

// Height of the ink that "Mg" leaves in a memory picture with a font of the given height.
int InkHeight(CDC& dc, CBitmap& picture, int fontHeight) {
    dc.FillSolidRect(0, 0, 200, 100, RGB(255, 255, 255));
    CFont font;
    font.CreateFont(-fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FF_SWISS, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(2, 2, "Mg");
    dc.SelectObject(old);
    platform::Image img = platform::ImageFromBitmap(picture);
    int top = -1, bottom = -1;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Pixel(x, y) != RGB(255, 255, 255)) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(DcObjectReuse, AFontMadeAfterAnotherWasDeletedDrawsInItsOwnSize) {
    platform::EnsureUiRuntime();
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&screen, 200, 100);
    CBitmap* oldBitmap = dc.SelectObject(&picture);
    int big = InkHeight(dc, picture, 40);
    // Fonts are made and deleted in turn, as a window that recreates its font for every text does.
    int small = InkHeight(dc, picture, 12);
    int bigAgain = InkHeight(dc, picture, 40);
    dc.SelectObject(oldBitmap);
    ::ReleaseDC(nullptr, screen.Detach());
    EXPECT_GT(big, 2 * small);
    EXPECT_EQ(bigAgain, big);
}

}  // namespace
