// Contexts of real windows (painting and outside it), and contexts shared between threads.
#include "Dc.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// The tests draw into real windows from inside and outside painting, then read the result back
// with Picture. Painted must run first: until the window has painted itself, a later WM_PAINT
// could cover what a test has drawn.
class DcWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
    }
    void TearDown() override { platform::test::Pump(); }
};

// A window that paints a red square through a memory context, as the chart view does.
class PaintedWnd : public CWnd {
public:
    int paints = 0;
    BOOL CreateTop() {
        // A popup without border or caption is all client area, so the captured picture measures
        // exactly 120 x 80.
        return CreateEx(0, AfxRegisterWndClass(0), "paint", WS_POPUP | WS_VISIBLE, 30, 30, 120, 80, nullptr, nullptr);
    }
    afx_msg void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // Holds because the callers invalidate the whole window; a partial Invalidate would give a
        // smaller paint rectangle and fail here.
        EXPECT_EQ(CRect(dc.m_ps.rcPaint), client);
        // Declared after dc and therefore destroyed before it, while the paint context it was
        // built on still exists.
        CMemDC mem(&dc, &client);
        mem->FillSolidRect(&client, RGB(255, 255, 255));
        mem->FillSolidRect(10, 10, 20, 20, kRed);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintedWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

platform::Image Picture(CWnd* wnd) {
    CClientDC dc(wnd);
    return platform::CaptureDC(&dc);
}

// Shows the window and waits for its first painting.
void Painted(PaintedWnd& w) {
    // The ASSERT ends just this helper on failure, not the calling test. The extra Pump lets
    // repaints still under way finish, so that the paint count stays steady afterwards.
    w.Invalidate();
    ASSERT_TRUE(platform::test::PumpUntil([&] { return w.paints > 0; }));
    platform::test::Pump(20);
}

TEST_F(DcWindowTest, PaintingDrawsIntoTheWindowsPicture) {
    PaintedWnd w;
    ASSERT_TRUE(w.CreateTop());
    Painted(w);
    platform::Image img = Picture(&w);
    ASSERT_EQ(img.Width(), 120);
    ASSERT_EQ(img.Height(), 80);
    EXPECT_GE(w.paints, 1);
    EXPECT_EQ(img.Pixel(15, 15), kRed);
    EXPECT_EQ(img.Pixel(35, 15), RGB(255, 255, 255));
    // The square is 20 x 20 pixels, given as position and size, so it ends before x = 30 and the
    // pixel at 35 is white.
    EXPECT_EQ(img.CountColor(kRed), 400);
}

TEST_F(DcWindowTest, RubberBandOnAClientContextComesOffWhenDrawnAgain) {
    PaintedWnd w;
    ASSERT_TRUE(w.CreateTop());
    Painted(w);
    platform::Image before = Picture(&w);
    int paintsBefore = w.paints;
    auto band = [&] {
        CClientDC dc(&w);
        CPen pen(PS_DOT, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        // The outline alone is wanted; a filled interior would be combined with the picture as
        // well.
        dc.SelectStockObject(HOLLOW_BRUSH);
        // The result is NOT (pen XOR pixel). With a black pen that simply inverts the pixel: white
        // becomes black, and the second pass turns it white again.
        dc.SetROP2(R2_NOTXORPEN);
        dc.Rectangle(5, 5, 100, 60);
        // The pen is destroyed before the context, so it must be deselected first.
        dc.SelectObject(old);
    };
    band();
    platform::test::Pump(20);
    platform::Image once = Picture(&w);
    // The outline of a 95 x 55 rectangle has 296 pixels, of which the dotted pen changes a part.
    EXPECT_GT(once.CountDifferences(before), 100);
    band();
    platform::test::Pump(20);
    EXPECT_EQ(Picture(&w), before);
    EXPECT_EQ(w.paints, paintsBefore) << "drawing outside painting does not ask the window to paint itself";
}

TEST_F(DcWindowTest, AnotherThreadDrawsIntoAWindow) {
    PaintedWnd w;
    ASSERT_TRUE(w.CreateTop());
    Painted(w);
    std::thread worker([&] {
        CClientDC dc(&w);
        dc.FillSolidRect(50, 50, 10, 10, kBlue);
    });
    worker.join();
    platform::test::Pump(20);
    EXPECT_EQ(Picture(&w).CountColor(kBlue), 100);
}

TEST_F(DcWindowTest, AnotherThreadDrawsWhileTheWindowIsResizedAndPainted) {
    // As the echo sounder's processing thread draws each ping on its view while the user drags
    // the frame's edge: only this thread resizes the picture, and painting reads it under the lock.
    PaintedWnd w;
    ASSERT_TRUE(w.CreateTop());
    Painted(w);
    std::atomic<bool> stop{false};
    std::atomic<int> drawn{0};
    std::thread worker([&] {
        while (!stop) {
            // A new context for each round, so that drawing keeps meeting the window at its
            // current size.
            CClientDC dc(&w);
            dc.FillSolidRect(0, 0, 40, 40, kBlue);
            dc.FillSolidRect(40, 0, 40, 40, kRed);
            ++drawn;
        }
    });
    for (int i = 0; i < 60; ++i) {
        // Widths run through 7 values from 100 to 280 and heights through 5 from 60 to 160. As 7
        // and 5 share no factor, 35 different sizes come up before one repeats.
        w.MoveWindow(30, 30, 100 + (i % 7) * 30, 60 + (i % 5) * 25);
        w.Invalidate();
        platform::test::Pump(2);
        platform::test::CaptureWindow(&w);
    }
    while (drawn < 10) std::this_thread::yield();
    stop = true;
    worker.join();
    platform::test::Pump(20);
    // Drawn after the worker has ended and pending painting is done, so the expected picture does
    // not depend on how the two threads interleaved.
    std::thread([&] {
        CClientDC dc(&w);
        dc.FillSolidRect(0, 0, 40, 40, kBlue);
    }).join();
    const platform::Image picture = Picture(&w);
    // The last step is i = 59: 59 % 7 = 3 gives a width of 190. The blue square of 40 x 40 = 1600
    // pixels fits inside.
    EXPECT_EQ(picture.Width(), 100 + (59 % 7) * 30);
    EXPECT_EQ(picture.CountColor(kBlue), 1600);
}

TEST_F(DcWindowTest, ScreenContextMeasuresWithoutAWindow) {
    CClientDC screen(nullptr);
    EXPECT_GT(screen.GetTextExtent("text").cx, 0);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_TRUE(screen.Rectangle(0, 0, 10, 10));
    // Drawing on the screen context succeeds but leaves no picture to capture.
    EXPECT_TRUE(platform::CaptureDC(&screen).IsNull());
}

TEST_F(DcWindowTest, ContextsOfOneDeviceMayBeUsedFromTwoThreads) {
    // One thread draws columns into a memory strip while this one copies it out, as the echogram does.
    CDC strip;
    strip.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&strip, 200, 50);
    CBitmap* old = strip.SelectObject(&bitmap);
    platform::ImageDC view(200, 50);
    std::atomic<bool> done{false};
    std::atomic<bool> copying{false};
    std::thread painter([&] {
        // Start once copies are under way, so that the two really overlap.
        while (!copying) std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) {
            int x = i % 200;
            for (int y = 0; y < 50; ++y) strip.SetPixel(x, y, (i / 200) % 2 ? kRed : kBlue);
            CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
            CPen* was = strip.SelectObject(&pen);
            strip.MoveTo(x, 0);
            strip.LineTo(x, 25);
            strip.SelectObject(was);
        }
        done = true;
    });
    int copies = 0;
    // Copies before testing the flag: the painter waits for `copying`, which is set only after the
    // first copy.
    do {
        view.BitBlt(0, 0, 200, 50, &strip, 0, 0, SRCCOPY);
        ++copies;
        copying = true;
    } while (!done);
    painter.join();
    // The last copy in the loop may have begun before the final columns were drawn; this one sees
    // the finished strip.
    view.BitBlt(0, 0, 200, 50, &strip, 0, 0, SRCCOPY);
    EXPECT_GT(copies, 0);
    EXPECT_EQ(view.GetPixel(10, 30), kRed);  // the last pass (i = 1800 ... 1999) was red
    // LineTo leaves out its end point, so green covers y = 0 to 24 and the column's own colour
    // shows from 25 down.
    EXPECT_EQ(view.GetPixel(10, 10), RGB(0, 255, 0));
    // The bitmap is destroyed before the strip, so it is deselected first.
    strip.SelectObject(old);
}

}  // namespace
