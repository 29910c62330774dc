// Per-call costs of drawing: the chart view redraws thousands of objects per paint, the DXF
// library sets lines pixel by pixel, the echogram copies a strip per ping.
#include "Dc.h"
#include "UiRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times single drawing calls on 1024 by 768 off-screen images. Each benchmark calls Runtime before
// it builds its device context, and keeps set-up it does not want to charge outside the timed
// loop. Except in the frame copy, a counter i moves the coordinates, so that successive passes do
// not repeat the same call. A pen or font selected into a context is replaced there before it is
// destroyed.
void Runtime() {
    // The last argument 0 keeps a value already in the environment. This comes before the runtime
    // starts because Qt reads the variable when its application object is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureUiRuntime();
}

// One chart object: its own pen, a short polyline of segments, the old pen back.
void BM_ObjectWithOwnPen(benchmark::State& state) {
    Runtime();
    platform::ImageDC dc(1024, 768);
    int i = 0;
    for (auto _ : state) {
        // Made and destroyed in every pass, so both costs are timed. The mask keeps red within
        // 0..255: i = 300 gives 44.
        CPen pen(PS_SOLID, 1, RGB(i & 255, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        // Start points stay within 0..899 and 0..699. The polyline adds at most 90 and 20, so it
        // ends inside the image.
        int x = i % 900, y = (i * 7) % 700;
        dc.MoveTo(x, y);
        // A zigzag: from (0, 0) it goes to (9, 20), (18, 0) and on to (90, 0).
        for (int k = 1; k <= 10; ++k) dc.LineTo(x + k * 9, y + (k & 1) * 20);
        // The pen has to leave the context before its destructor runs at the end of the pass.
        dc.SelectObject(old);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectWithOwnPen);

void BM_LineTo(benchmark::State& state) {
    Runtime();
    platform::ImageDC dc(1024, 768);
    int i = 0;
    for (auto _ : state) {
        dc.MoveTo(i % 1000, 10);
        dc.LineTo((i * 13) % 1000, 700);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineTo);

void BM_SetPixel(benchmark::State& state) {
    Runtime();
    platform::ImageDC dc(1024, 768);
    // Smaller than the image, so pixels in columns 1000 to 1023 or rows 700 to 767 time the
    // clipped case too.
    dc.IntersectClipRect(0, 0, 1000, 700);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dc.SetPixel(i % 1024, (i / 1024) % 768, RGB(0, 0, 255)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetPixel);

void BM_XorRubberBand(benchmark::State& state) {
    Runtime();
    platform::ImageDC dc(1024, 768);
    // range(0) is the pen style and range(1) the raster operation, in the order of the Args pairs
    // below.
    CPen pen(static_cast<int>(state.range(0)), 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.SelectStockObject(HOLLOW_BRUSH);
    dc.SetROP2(static_cast<int>(state.range(1)));
    int i = 0;
    for (auto _ : state) {
        dc.Rectangle(100, 100, 300 + i % 400, 200 + i % 300);
        ++i;
    }
    // The pen was declared after dc and is destroyed first, so a stock pen takes its place.
    dc.SelectStockObject(BLACK_PEN);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XorRubberBand)->Args({PS_DOT, R2_NOTXORPEN})->Args({PS_SOLID, R2_NOTXORPEN})->Args({PS_DOT, R2_COPYPEN})->Args({PS_SOLID, R2_COPYPEN});

// A label: its own font, transparent text, the old font back.
void BM_LabelWithOwnFont(benchmark::State& state) {
    Runtime();
    platform::ImageDC dc(1024, 768);
    dc.SetBkMode(TRANSPARENT);
    int i = 0;
    for (auto _ : state) {
        CFont font;
        // The angle is in tenths of a degree: i % 4 gives 0, 90, 180 and 270 degrees.
        font.CreateFont(-12, 0, (i % 4) * 900, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
        CFont* old = dc.SelectObject(&font);
        dc.TextOut(i % 900, (i * 7) % 700, "P123");
        dc.SelectObject(old);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelWithOwnFont);

void BM_FrameBlit(benchmark::State& state) {
    Runtime();
    platform::ImageDC screen(1024, 768);
    platform::ImageDC frame(1024, 768, RGB(128, 128, 128));
    for (auto _ : state) screen.BitBlt(0, 0, 1024, 768, &frame, 0, 0, SRCCOPY);
    // Counts four bytes per pixel, 3,145,728 bytes for one frame.
    state.SetBytesProcessed(state.iterations() * 1024 * 768 * 4);
}
BENCHMARK(BM_FrameBlit);

}  // namespace

namespace {

// The counterpart of BM_LabelWithOwnFont: the font is made and selected once before the loop, and
// the text is not rotated.
void BM_LabelSharedFont(benchmark::State& state) {
    Runtime();
    platform::ImageDC dc(1024, 768);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    dc.SelectObject(&font);
    int i = 0;
    for (auto _ : state) {
        dc.TextOut(i % 900, (i * 7) % 700, "P123");
        ++i;
    }
    dc.SelectStockObject(SYSTEM_FONT);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelSharedFont);

}  // namespace
