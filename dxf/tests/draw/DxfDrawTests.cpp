// The exported class through the shared library, as the chart view uses it: a real window for
// progress and an image context for drawing.
#include "DxfTestUtil.h"
#include "DxfDraw.h"
#include "Dc.h"
#include "PlatformUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A window that records the progress it is sent.
class ProgressWnd : public CWnd {
public:
    std::vector<int> seen;
    BOOL CreateTop() {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr);
    }
    afx_msg LRESULT OnProgress(WPARAM w, LPARAM l) {
        EXPECT_EQ(0, l);
        seen.push_back(static_cast<int>(w));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgressWnd, CWnd)
    ON_MESSAGE(WM_DXF_PROGRESS, &ProgressWnd::OnProgress)
END_MESSAGE_MAP()

class DxfDraw : public testing::Test {
protected:
    void SetUp() override { platform::EnsureUiRuntime(); }

    std::string WriteDrawing(const std::string& name, const std::string& text) {
        const std::string path = m_dir.file(name);
        testing_support::WriteBytes(path, text);
        return path;
    }

    // A square of four lines from (0, 0) to (10, 10) on a red layer.
    std::string Square() {
        return WriteDrawing("square.dxf",
                            dxf_test::Lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER",
                                             "2", "RED", "62", "1", "0", "ENDTAB", "0", "ENDSEC"}) +
                                dxf_test::EntitiesFile(dxf_test::Lines(
                                    {"0", "LINE", "8", "RED", "10", "0", "20", "0", "11", "10", "21", "0",  //
                                     "0", "LINE", "8", "RED", "10", "10", "20", "0", "11", "10", "21", "10",  //
                                     "0", "LINE", "8", "RED", "10", "10", "20", "10", "11", "0", "21", "10",  //
                                     "0", "LINE", "8", "RED", "10", "0", "20", "10", "11", "0", "21", "0"})));
    }

    static platform::Image Draw(CDxfDraw& d, int w, int h) {
        platform::ImageDC dc(w, h, kBlack);
        EXPECT_EQ(1, d.Draw(dc.GetSafeHdc()));
        return dc.Capture();
    }

    testing_support::TempDir m_dir;
};

}  // namespace

TEST_F(DxfDraw, LifecycleOfTheStore) {
    CDxfDraw d;
    tag_VIEW v{};
    tag_REALRECT r{};
    // Without a store every operation fails and changes nothing.
    EXPECT_EQ(0, d.IsOpen());
    EXPECT_EQ(0, d.Destroy());
    EXPECT_EQ(0, d.LoadDxfFile(Square().c_str(), nullptr));
    EXPECT_EQ(0, d.InitZoomView(0, 0, 100, 100));
    EXPECT_EQ(0.0, d.GetZoomLevel());
    EXPECT_EQ(0, d.SetZoomLevel(2));
    EXPECT_EQ(0, d.GetZoomParameter(&v));
    EXPECT_EQ(0, d.SetZoomParameter(&v));
    EXPECT_EQ(0, d.GetZoomBound(&r));
    EXPECT_EQ(0, d.SetZoomExtents());
    EXPECT_EQ(0, d.SaveDxfFile(m_dir.file("x.dxf").c_str(), nullptr));
    platform::ImageDC dc(10, 10);
    EXPECT_EQ(0, d.Draw(dc.GetSafeHdc()));

    ASSERT_EQ(1, d.Create());
    EXPECT_EQ(0, d.Create());  // one store at a time; the first is kept
    EXPECT_EQ(1, d.IsOpen());
    EXPECT_EQ(0, d.IsLoad());
    ASSERT_EQ(1, d.LoadDxfFile(Square().c_str(), nullptr));
    EXPECT_EQ(0, d.Create());
    ASSERT_EQ(1, d.GetZoomBound(&r));
    EXPECT_DOUBLE_EQ(10, r.dTop);
    EXPECT_DOUBLE_EQ(0, r.dLeft);

    // Loading again adds the drawing's entities; a failed load clears the flag only.
    ASSERT_EQ(1, d.LoadDxfFile(Square().c_str(), nullptr));
    EXPECT_EQ(0, d.LoadDxfFile(m_dir.file("missing.dxf").c_str(), nullptr));
    EXPECT_EQ(0, d.IsLoad());
    ASSERT_EQ(1, d.LoadDxfFile(Square().c_str(), nullptr));
    EXPECT_EQ(1, d.Destroy());
    EXPECT_EQ(0, d.IsOpen());
    EXPECT_EQ(1, d.IsLoad());  // the last load's result stays until the next load
    EXPECT_EQ(0, d.GetZoomBound(&r));
}

TEST_F(DxfDraw, CopiesOwnTheirStores) {
    auto* original = new CDxfDraw;
    ASSERT_EQ(1, original->Create());
    ASSERT_EQ(1, original->LoadDxfFile(Square().c_str(), nullptr));
    CDxfDraw copy(*original);
    CDxfDraw assigned;
    assigned.Create();
    assigned = *original;
    EXPECT_EQ(1, original->Destroy());
    delete original;
    // Both copies still hold the drawing; destroying each frees only its own store.
    for (CDxfDraw* d : {&copy, &assigned}) {
        EXPECT_EQ(1, d->IsLoad());
        tag_REALRECT r{};
        ASSERT_EQ(1, d->GetZoomBound(&r));
        EXPECT_DOUBLE_EQ(10, r.dRight);
        d->InitZoomView(0, 0, 100, 100);
        d->SetZoomExtents();
        EXPECT_GT(Draw(*d, 100, 100).CountColor(RGB(255, 0, 0)), 100);
    }
    EXPECT_EQ(1, copy.Destroy());
    EXPECT_EQ(1, assigned.IsOpen());
    CDxfDraw& same = assigned;
    assigned = same;
    EXPECT_EQ(1, assigned.IsOpen());
}

// The chart view's use: load with no progress window, set its own view, draw on every paint.
TEST_F(DxfDraw, ChartViewAlignsTheMapWithItsOwnScale) {
    CDxfDraw d;
    ASSERT_EQ(1, d.Create());
    ASSERT_EQ(1, d.LoadDxfFile(Square().c_str(), nullptr));
    ASSERT_EQ(1, d.InitZoomView(0, 0, 300, 200));
    tag_VIEW v{};
    ASSERT_EQ(1, d.GetZoomParameter(&v));
    EXPECT_EQ(1, v.nDraw);
    EXPECT_EQ(300, v.rcWindow.right);
    EXPECT_DOUBLE_EQ(20.0, v.dPixelsPerUnit);
    // Easting -5 at the left edge, northing -2 at the bottom, 10 pixels a metre.
    v.dOriginX = -5;
    v.dOriginY = -2;
    v.dPixelsPerUnit = 1.0;
    v.dZoom = 10;
    ASSERT_EQ(1, d.SetZoomParameter(&v));
    ASSERT_EQ(1, d.GetZoomParameter(&v));
    EXPECT_DOUBLE_EQ(25, v.dCornerX);
    EXPECT_DOUBLE_EQ(18, v.dCornerY);
    const platform::Image img = Draw(d, 300, 200);
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(50, 180));   // (0, 0)
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(150, 80));   // (10, 10)
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(100, 180));  // the bottom side
    EXPECT_EQ(kBlack, img.Pixel(100, 130));          // the inside

    // Zooming about the centre keeps the centre; a zoom that is no positive number is refused.
    ASSERT_EQ(1, d.SetZoomLevel(20));
    EXPECT_DOUBLE_EQ(20, d.GetZoomLevel());
    ASSERT_EQ(1, d.GetZoomParameter(&v));
    EXPECT_DOUBLE_EQ(10, v.dOriginX + 150 / 20.0);
    EXPECT_DOUBLE_EQ(8, v.dOriginY + 100 / 20.0);
    EXPECT_EQ(0, d.SetZoomLevel(-1));
    v.dZoom = 0;
    EXPECT_EQ(0, d.SetZoomParameter(&v));
    EXPECT_DOUBLE_EQ(20, d.GetZoomLevel());
}

TEST_F(DxfDraw, ProgressReachesTheWindowFromZeroTo100) {
    ProgressWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    std::string body;
    for (int i = 0; i < 2000; ++i) body += "0\nPOINT\n10\n" + std::to_string(i) + "\n20\n1\n";
    const std::string path = WriteDrawing("points.dxf", dxf_test::EntitiesFile(body));
    CDxfDraw d;
    ASSERT_EQ(1, d.Create());
    ASSERT_EQ(1, d.LoadDxfFile(path.c_str(), wnd.m_hWnd));
    ASSERT_GE(wnd.seen.size(), 50u);
    EXPECT_EQ(0, wnd.seen.front());
    EXPECT_EQ(100, wnd.seen.back());
    for (size_t i = 1; i < wnd.seen.size(); ++i) EXPECT_GT(wnd.seen[i], wnd.seen[i - 1]);

    wnd.seen.clear();
    ASSERT_EQ(1, d.SaveDxfFile(m_dir.file("saved.dxf").c_str(), wnd.m_hWnd));
    ASSERT_FALSE(wnd.seen.empty());
    EXPECT_EQ(0, wnd.seen.front());
    EXPECT_EQ(100, wnd.seen.back());
    wnd.DestroyWindow();
}

// A real drawing cut short, or with a line lost, loads and draws what could be read, and the
// caller learns that it is incomplete; loading the whole file afterwards clears that.
TEST_F(DxfDraw, RealDrawingsCutShortShowWhatWasRead) {
    int drawn = 0;
    for (const char* file : {"dxf/AC1003_LINE_Example.dxf", "dxf/ASCII_R12.dxf", "dxf/POLI-ALL210_12.DXF",
                             "dxf/issue1106.dxf"}) {
        REQUIRE_TESTDATA(file);
        const std::string whole = testing_support::ReadBytes(testdata_path);
        for (int percent : {25, 50, 75, 99}) {
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(percent) + "%");
            const std::string bytes = whole.substr(0, whole.size() * percent / 100);
            DrawingStore reference;
            DxfReaderFromBytes(reference, 0, bytes, nullptr);

            CDxfDraw d;
            ASSERT_EQ(1, d.Create());
            EXPECT_EQ(0, d.IsTruncated());
            ASSERT_EQ(1, d.LoadDxfFile(WriteDrawing("cut.dxf", bytes).c_str(), nullptr));
            EXPECT_EQ(1, d.IsLoad());
            EXPECT_EQ(1, d.IsTruncated());
            EXPECT_EQ(0, d.IsDamaged());
            ASSERT_EQ(1, d.InitZoomView(0, 0, 400, 300));
            if (d.SetZoomExtents()) {
                EXPECT_GT(400 * 300 - Draw(d, 400, 300).CountColor(kBlack), 0);
                ++drawn;
            } else {
                tag_REALRECT box;  // nothing with a box came before the cut
                reference.ComputeExtents(box);
                EXPECT_GT(box.dLeft, box.dRight);
            }
            ASSERT_EQ(1, d.LoadDxfFile(testdata_path.c_str(), nullptr));
            EXPECT_EQ(0, d.IsTruncated());

            // The line where the cut fell deleted instead: damaged, not cut.
            const size_t lineStart = bytes.rfind('\n') + 1;
            const std::string lost = whole.substr(0, lineStart) + whole.substr(whole.find('\n', lineStart) + 1);
            ASSERT_EQ(1, d.LoadDxfFile(WriteDrawing("lost.dxf", lost).c_str(), nullptr));
            EXPECT_EQ(0, d.IsTruncated());
            EXPECT_EQ(1, d.IsDamaged());
            ASSERT_EQ(1, d.LoadDxfFile(testdata_path.c_str(), nullptr));
            EXPECT_EQ(0, d.IsDamaged());
        }
    }
    EXPECT_GT(drawn, 8);
}

// Done end to end: each real drawing loads, draws, saves and loads again with its entities.
TEST_F(DxfDraw, RealDrawingsLoadDrawAndSave) {
    for (const char* file : {"dxf/AC1003_LINE_Example.dxf", "dxf/ASCII_R12.dxf", "dxf/POLI-ALL210_12.DXF",
                             "dxf/issue1106.dxf"}) {
        SCOPED_TRACE(file);
        REQUIRE_TESTDATA(file);
        CDxfDraw d;
        ASSERT_EQ(1, d.Create());
        ASSERT_EQ(1, d.LoadDxfFile(testdata_path.c_str(), nullptr));
        ASSERT_EQ(1, d.InitZoomView(0, 0, 400, 300));
        ASSERT_EQ(1, d.SetZoomExtents());
        EXPECT_GT(400 * 300 - Draw(d, 400, 300).CountColor(kBlack), 200);
        tag_REALRECT before{}, after{};
        d.GetZoomBound(&before);

        const std::string saved = m_dir.file("saved.dxf");
        ASSERT_EQ(1, d.SaveDxfFile(saved.c_str(), nullptr));
        CDxfDraw again;
        ASSERT_EQ(1, again.Create());
        ASSERT_EQ(1, again.LoadDxfFile(saved.c_str(), nullptr));
        again.GetZoomBound(&after);
        EXPECT_NEAR(before.dTop, after.dTop, 1e-5);
        EXPECT_NEAR(before.dLeft, after.dLeft, 1e-5);
        EXPECT_NEAR(before.dBottom, after.dBottom, 1e-5);
        EXPECT_NEAR(before.dRight, after.dRight, 1e-5);
    }
}

// A real drawing on a white background: its colour-7 lines show once black is the foreground.
TEST_F(DxfDraw, ARealDrawingShowsOnAWhiteBackgroundWithABlackForeground) {
    REQUIRE_TESTDATA("dxf/ASCII_R12.dxf");
    CDxfDraw d;
    ASSERT_EQ(1, d.Create());
    ASSERT_EQ(1, d.LoadDxfFile(testdata_path.c_str(), nullptr));
    ASSERT_EQ(1, d.InitZoomView(0, 0, 400, 300));
    ASSERT_EQ(1, d.SetZoomExtents());
    const auto drawnOnWhite = [&] {
        platform::ImageDC dc(400, 300, RGB(255, 255, 255));
        EXPECT_EQ(1, d.Draw(dc.GetSafeHdc()));
        return dc.Capture().CountColor(kBlack);
    };
    EXPECT_EQ(0, drawnOnWhite());
    d.SetForeground(kBlack);
    EXPECT_GT(drawnOnWhite(), 200);
    CDxfDraw copy(d);
    platform::ImageDC dc(400, 300, RGB(255, 255, 255));
    ASSERT_EQ(1, copy.Draw(dc.GetSafeHdc()));
    EXPECT_GT(dc.Capture().CountColor(kBlack), 200);
}
