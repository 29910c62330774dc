// Survey points and labels: project-file records, symbols and labels drawn into pictures, hit
// tests, mouse editing and the text blocks.
#include "ChartTestSupport.h"
#include "Pline.h"
#include "SurveyPoint.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
// A COLORREF keeps red in the lowest byte and blue in the third, so kBlue is 255 * 65536 =
// 16711680. The text blocks below show this decimal number.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The 42 bytes which start both point and label records while their pen settings are at the
// defaults, with a width of 1 and a style of 0. A changed default in the common part breaks the
// record tests of both classes.
const std::string kDefaultHead = Le32(0) + Le32(0) + Le32(0) + Le16(1) + Le16(0) + Le16(0) + Le32(0) +
                                 Le32(R2_COPYPEN) + std::string(16, '\0');

// A 200 x 100 chart at one pixel per metre: screen (px, py) shows north 100 - py, east px.
class PointAndLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        const RECT rc{0, 0, 200, 100};
        view.mw = MakeInitialMapWindow(&rc);
    }
    TestChartView view;
    testing_support::TempDir dir;
};

// After the common head come north and east as doubles, then colour, size, the name flag and the
// name. Storing the loaded object again must give the same bytes, which also covers fields that
// are not checked one by one.
TEST_F(PointAndLabelTest, PointRecordAndTextBlock) {
    CSurveyPoint point(6, kBlue);
    point.m_dX = 1.5;
    point.m_dY = -2.0;
    point.m_strName = "P1";
    point.m_bShowName = TRUE;
    const std::string bytes = StoreObjects(dir, {&point});
    EXPECT_EQ(bytes, ClassTag("CSurveyPoint") + kDefaultHead + LeDouble(1.5) + LeDouble(-2.0) + Le32(kBlue) + Le32(6) +
                         Le32(1) + "\x02" "P1");
    std::unique_ptr<CSurveyPoint> back(static_cast<CSurveyPoint*>(LoadObjects(dir, bytes, 1)[0]));
    EXPECT_EQ(back->m_strName, "P1");
    EXPECT_EQ(back->m_nSize, 6);
    EXPECT_EQ(back->m_crPoint, kBlue);
    EXPECT_EQ(StoreObjects(dir, {back.get()}), bytes);

    CSurveyPoint plain;
    EXPECT_EQ(plain.m_nSize, 10);
    EXPECT_EQ(plain.m_crPoint, kRed);
    const std::string path = dir.file("points.txt");
    FILE* fp = std::fopen(path.c_str(), "wb");
    point.WriteText(fp);
    std::fclose(fp);
    EXPECT_EQ(testing_support::ReadBytes(path), "[Point]\r\n[N:P1 S:6 C:16711680 V:1]\r\n1.5000,-2.0000\r\n[E]\r\n\r\n");
}

// For size 10 the circle has radius 8 and the cross reaches 10 pixels from the centre (50, 50). At
// 45 degrees the circle is 8 / 1.414, about 5.7 pixels, away on each axis, so it passes near (44,
// 44). The three small squares probe outside it, on it and inside it, clear of the arms of the
// cross.
TEST_F(PointAndLabelTest, PointSymbolIsACircleOfFourFifthsTheSizeAndACrossOfTheSize) {
    RecordingDC dc(200, 100);
    CSurveyPoint point;  // size 10, red
    point.m_dX = 50;
    point.m_dY = 50;
    point.m_strName = "K3";
    point.m_bShowName = TRUE;
    point.Draw(&dc, &view);
    platform::Image image = dc.Capture();
    // The cross reaches 10 pixels each way; the circle of radius 8 stays inside it.
    EXPECT_EQ(image.Pixel(40, 50), kRed);
    EXPECT_EQ(image.Pixel(39, 50), kWhite);
    EXPECT_EQ(image.Pixel(50, 40), kRed);
    EXPECT_EQ(image.Pixel(50, 39), kWhite);
    EXPECT_EQ(image.CountColor(kRed, RECT{41, 41, 44, 44}), 0);  // outside the circle, inside the cross's square
    EXPECT_GT(image.CountColor(kRed, RECT{43, 43, 46, 46}), 0);   // on the circle at 45 degrees
    EXPECT_EQ(image.CountColor(kRed, RECT{52, 52, 55, 55}), 0);  // nothing inside the circle's quarter
    ASSERT_EQ(dc.pieces.size(), 1u);
    // The name starts half the size, 5 pixels, right of and below the centre.
    EXPECT_EQ(dc.pieces[0].x, 55);
    EXPECT_EQ(dc.pieces[0].y, 55);

    platform::ImageDC hidden(200, 100);
    point.m_dX = 150;  // north of the chart
    point.Draw(&hidden, &view);
    // The point returns to the chart before it is marked deleted, so that the deletion alone
    // accounts for the empty picture.
    point.m_dX = 50;
    point.m_bDeleted = TRUE;
    point.Draw(&hidden, &view);
    EXPECT_EQ(hidden.Capture().CountColor(kWhite), 200 * 100);
}

// Points and labels use the same half-open square round the anchor as line vertices, 46 to 53 for
// an anchor at 50. The lambda calls HitTest on the concrete objects and uses the base pointer only
// to choose between them.
TEST_F(PointAndLabelTest, AnchorHitsAndRubberBandDeleteOfPointsAndLabels) {
    CSurveyPoint point;
    point.m_dX = 50;
    point.m_dY = 50;
    CText label(50, 50, 0, 0, 5, 3, 0, 0, "Arial", "T");
    for (CGraph* g : std::initializer_list<CGraph*>{&point, &label}) {
        auto hit = [&](int x, int y) {
            return g == &point ? point.HitTest(x, y, &view) : label.HitTest(x, y, &view);
        };
        EXPECT_TRUE(hit(46, 46));
        EXPECT_TRUE(hit(53, 53));
        EXPECT_FALSE(hit(54, 50));
        EXPECT_FALSE(hit(45, 50));
    }
    // The anchor lies exactly on the right and bottom edges, which do not belong to the rectangle.
    // The second deletion further down returns FALSE because an object that is already deleted is
    // not reported again.
    EXPECT_FALSE(point.DeleteIfInRect(&view, CRect(0, 0, 50, 50)));  // right and bottom edges are out
    EXPECT_TRUE(point.DeleteIfInRect(&view, CRect(40, 40, 60, 60)));
    EXPECT_FALSE(point.DeleteIfInRect(&view, CRect(40, 40, 60, 60)));
    EXPECT_TRUE(label.DeleteIfInRect(&view, CRect(60, 60, 40, 40)));
    EXPECT_TRUE(label.IsDeleted());

    double minX = 60, minY = 60, maxX = 60, maxY = 60;
    // The point is already deleted here and still pulls minX down to 50, so GetBounds does not
    // look at the deleted flag.
    point.GetBounds(&minX, &minY, &maxX, &maxY);
    label.m_dX = 70;
    label.GetBounds(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ(minX, 50);
    EXPECT_EQ(maxX, 70);
    EXPECT_EQ(minY, 50);
    EXPECT_EQ(maxY, 60);
}

TEST_F(PointAndLabelTest, PointMousePlacesDragsDeletesAndBecomesTheTargetOnlyInMeasurement) {
    platform::ImageDC dc(200, 100);
    CSurveyPoint point;
    view.m_nToolStep = 1;
    // Step 1 places the anchor at the click: screen (30, 40) is north 100 - 40 = 60, east 30.
    point.OnLButtonDown(&dc, &view, 30, 40);
    EXPECT_DOUBLE_EQ(point.m_dX, 60);
    EXPECT_DOUBLE_EQ(point.m_dY, 30);
    EXPECT_EQ(dc.Capture().Pixel(30, 40), kRed);

    // Drag with the edit tool: the anchor follows on release.
    point.m_bEdit = TRUE;
    view.m_nTool = 4;
    view.m_nToolStep = 3;
    view.m_bDragging = 1;
    // The press clears the view's dragging flag and sets the point's own, and from then on the
    // object itself tracks the drag. The anchor stays in place until the button is released.
    point.OnLButtonDown(&dc, &view, 31, 41);
    EXPECT_EQ(view.m_bDragging, 0);
    EXPECT_TRUE(point.m_bDragging);
    // Mouse moves erase the symbol at m_ptLast before drawing the next one, so this has to be the
    // place where the drag began.
    view.m_ptLast = CPoint(30, 40);
    point.OnMouseMove(&dc, &view, 100, 20);
    EXPECT_EQ(view.m_ptLast, CPoint(100, 20));
    EXPECT_EQ(point.m_nDrawMode, R2_NOTXORPEN);
    const int refreshes = view.refreshes;
    point.OnLButtonUp(&dc, &view, 100, 20);
    EXPECT_FALSE(point.m_bDragging);
    EXPECT_DOUBLE_EQ(point.m_dX, 80);
    EXPECT_DOUBLE_EQ(point.m_dY, 100);
    EXPECT_GT(view.refreshes, refreshes);

    view.m_nToolStep = 4;
    point.OnLButtonDown(&dc, &view, 150, 50);  // a miss
    EXPECT_FALSE(point.IsDeleted());
    point.OnLButtonDown(&dc, &view, 100, 20);
    EXPECT_TRUE(point.IsDeleted());

    CSurveyPoint target;
    target.m_dX = 10;
    target.m_dY = 20;
    view.m_nTool = 0;
    view.m_nToolStep = 0;
    // Recognisable start values show whether a click touched the globals. Work mode 3 must leave
    // the azimuth at 45, while mode 1 takes the anchor (10, 20) for the scan line and sets the
    // azimuth to 0.
    g_ScanLine = ScanLine{1, 2, 3, 4};
    g_dLineAzimuth = 45;
    view.m_nWorkMode = 3;
    target.OnLButtonDown(&dc, &view, 20, 90);
    EXPECT_DOUBLE_EQ(g_dLineAzimuth, 45);
    view.m_nWorkMode = 1;
    target.OnLButtonDown(&dc, &view, 20, 90);
    EXPECT_DOUBLE_EQ(g_dLineAzimuth, 0);
    EXPECT_DOUBLE_EQ(g_ScanLine.x1, 10);
    EXPECT_DOUBLE_EQ(g_ScanLine.y2, 20);
}

// The constructor takes the character angle 15 before the text direction 30, but the record stores
// them the other way round. The length byte of a string counts bytes, not characters: two Chinese
// characters take 6.
TEST_F(PointAndLabelTest, LabelRecordTextBlockAndTheImportConstructor) {
    CText label(10, 20, 15, 30, 2.5, 1.25, 0.5, kBlue, "宋体", "水深");
    label.m_nReserved = 3;
    label.m_nDrawStyle = 1;
    label.m_nDrawParam = 2;
    const std::string bytes = StoreObjects(dir, {&label});
    EXPECT_EQ(bytes, ClassTag("CText") + kDefaultHead + LeDouble(10) + LeDouble(20) + LeDouble(30) + LeDouble(15) +
                         LeDouble(2.5) + LeDouble(1.25) + LeDouble(0.5) + "\x06" "宋体" + Le32(kBlue) + Le32(3) +
                         "\x06" "水深" + Le32(1) + Le32(2));
    std::unique_ptr<CText> back(static_cast<CText*>(LoadObjects(dir, bytes, 1)[0]));
    EXPECT_EQ(back->m_strText, "水深");
    EXPECT_DOUBLE_EQ(back->m_dAngle, 30);
    EXPECT_EQ(StoreObjects(dir, {back.get()}), bytes);

    const std::string path = dir.file("labels.txt");
    FILE* fp = std::fopen(path.c_str(), "wb");
    label.WriteText(fp);
    std::fclose(fp);
    EXPECT_EQ(testing_support::ReadBytes(path),
              "[Text]\r\n[F:宋体 C:16711680 H:2.50 W:1.25 M:30.00 N:15.00 S:0.50]\r\n水深\r\n[E]\r\n\r\n");

    // This constructor takes position, height, text and one angle. The angle goes into the text
    // direction with its sign reversed and into the character angle unchanged, so 30 becomes -30
    // and 30.
    CText imported(1, 2, 2.5, "A", 30);
    EXPECT_DOUBLE_EQ(imported.m_dWidth, 1.0);
    EXPECT_DOUBLE_EQ(imported.m_dAngle, -30);
    EXPECT_DOUBLE_EQ(imported.m_dCharAngle, 30);
    EXPECT_EQ(imported.m_strFace, "宋体");
    EXPECT_EQ(imported.m_crText, 0u);
}

// Each character is a separate piece. A wide one advances by 24 pixels and a narrow one by 12,
// giving 20, 44, 56 and 80. The escapement is in tenths of a degree, so the character angle of 15
// appears as 150 and turns the glyphs without tilting the row.
TEST_F(PointAndLabelTest, LabelAdvancesFurtherAfterWideCharactersAlongItsDirection) {
    RecordingDC dc(200, 100);
    // Height 12, width 10, spacing 4 metres at one pixel per metre; the line of text runs east.
    CText label(50, 20, 15, 0, 12, 10, 4, kBlue, "Arial", "中A中B");
    label.Draw(&dc, &view);
    ASSERT_EQ(dc.pieces.size(), 4u);
    const int xs[] = {20, 44, 56, 80};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dc.pieces[i].x, xs[i]) << i;
        EXPECT_EQ(dc.pieces[i].y, 50);
        EXPECT_EQ(dc.pieces[i].height, 12);
        EXPECT_EQ(dc.pieces[i].escapement, 150);
    }
    EXPECT_EQ(dc.pieces[0].text, "中");
    EXPECT_GT(dc.Capture().CountColor(kBlue), 0);

    // Turned 90 degrees clockwise the text runs south (down the screen); a GB2312 pair is one
    // wide character too.
    RecordingDC down(200, 100);
    // The anchor is at screen (20, 10), and the rows follow as 10 + 24 = 34 and 34 + 12 = 46 with
    // px fixed. The literal is split so that A and 1 are not read as more hex digits of the \xD0
    // escape.
    CText south(90, 20, 0, 90, 12, 10, 4, kBlue, "Arial", "\xD6\xD0" "A1");
    south.Draw(&down, &view);
    ASSERT_EQ(down.pieces.size(), 3u);
    EXPECT_EQ(down.pieces[0].text, "\xD6\xD0");
    EXPECT_EQ(down.pieces[1].y, 34);
    EXPECT_EQ(down.pieces[2].y, 46);
    EXPECT_EQ(down.pieces[2].x, 20);
}

TEST_F(PointAndLabelTest, LabelsTooSmallOrTooLargeShowOnlyTheirEditMark) {
    // The two heights lie outside the range that is drawn, one on each side. The red mark at the
    // anchor must appear all the same, otherwise such a label could not be found for editing.
    for (double height : {0.5, 6001.0}) {
        RecordingDC dc(200, 100);
        CText label(50, 50, 0, 0, height, 1, 0, kBlue, "Arial", "X");
        label.m_bEdit = TRUE;
        label.Draw(&dc, &view);
        EXPECT_TRUE(dc.pieces.empty()) << height;
        EXPECT_EQ(dc.Capture().Pixel(50, 50), kRed) << height;
    }
}

// Style 1 reads the parameter: 2 splits at the decimal point and supplies "0" where there are no
// decimals, 1 writes the text whole, and 0 falls back to single characters. Style 0 ignores the
// parameter and style 2 draws nothing.
TEST_F(PointAndLabelTest, UprightDepthLabelsPutTheDecimalsLowerInHalfTheHeight) {
    struct Case {
        const char* text;
        int style, param;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"12.34", 1, 2, {"12", "34"}},
        {"12", 1, 2, {"12", "0"}},
        {"12.34", 1, 1, {"12.34"}},
        {"12.34", 1, 0, {"1", "2", ".", "3", "4"}},
        {"12.34", 0, 2, {"1", "2", ".", "3", "4"}},
        {"12.34", 2, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(c.style) + " type " + std::to_string(c.param));
        RecordingDC dc(200, 100);
        CText label(50, 20, 0, 0, 20, 6, 0, kBlue, "Arial", c.text);
        label.m_nDrawStyle = c.style;
        label.m_nDrawParam = c.param;
        label.DrawLabel(&dc, &view);
        // An ASSERT, because the loop below indexes dc.pieces by the expected count.
        ASSERT_EQ(dc.pieces.size(), c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(dc.pieces[i].text, c.pieces[i]);
        if (c.style == 1 && c.param == 2) {
            EXPECT_EQ(dc.pieces[0].height, 20);
            EXPECT_EQ(dc.pieces[1].height, 10);
            // The decimals start after the two whole digits, 20 + 2 * 6 = 32, and 10 pixels below
            // the anchor row: 50 + 10 = 60. Both cases with this layout have two whole digits, so
            // one formula serves them.
            EXPECT_EQ(dc.pieces[1].x, 20 + 2 * 6);
            EXPECT_EQ(dc.pieces[1].y, 60);
        }
    }
}

TEST_F(PointAndLabelTest, LabelDragShowsTheTextInBlueAndMovesTheAnchorOnRelease) {
    RecordingDC dc(200, 100);
    CText label(50, 50, 0, 0, 10, 5, 0, kRed, "Arial", "AB");
    label.m_bEdit = TRUE;
    view.m_nTool = 4;
    view.m_nToolStep = 3;
    view.m_bDragging = 1;
    label.OnLButtonDown(&dc, &view, 52, 51);
    EXPECT_TRUE(label.m_bDragging);
    EXPECT_EQ(view.m_bDragging, 0);
    label.OnMouseMove(&dc, &view, 120, 30);
    // While dragged, the text goes out as one piece and not character by character. Its height of
    // -11 is independent of the label's own 10; in GDI a negative value means character height
    // instead of cell height.
    ASSERT_EQ(dc.pieces.size(), 1u);
    EXPECT_EQ(dc.pieces[0].x, 120);
    EXPECT_EQ(dc.pieces[0].height, -11);
    // Only some change from white inside the 22 x 12 box is required, since the exact glyph pixels
    // depend on the font.
    EXPECT_LT(dc.Capture().CountColor(kWhite, RECT{120, 30, 142, 42}), 22 * 12);
    label.OnLButtonUp(&dc, &view, 120, 30);
    EXPECT_DOUBLE_EQ(label.m_dX, 70);
    EXPECT_DOUBLE_EQ(label.m_dY, 120);
    EXPECT_FALSE(label.m_bDragging);

    view.m_nToolStep = 4;
    label.OnLButtonDown(&dc, &view, 120, 30);
    EXPECT_TRUE(label.IsDeleted());
    RecordingDC none(200, 100);
    // DrawLabel is called directly here, so it has to check the deleted flag itself and cannot
    // leave that to Draw.
    label.DrawLabel(&none, &view);
    EXPECT_TRUE(none.pieces.empty());
}

}  // namespace
