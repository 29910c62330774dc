// Lines: project-file record and class tags, geometry, scan line, hit-tests, vertex editing with
// the mouse, drawing into a picture and the text block.
#include "ChartTestSupport.h"
#include "Pline.h"
#include "SurveyPoint.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::test::MessageBoxes;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 200 x 100 chart at one pixel per metre: screen (px, py) shows north 100 - py, east px.
class PlineTest : public ::testing::Test {
protected:
    // Resets the platform test state before the view is built, because the tests share
    // process-wide data: one of them expects exactly two recorded message boxes, and the scan line
    // lives in globals.
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        const RECT rc{0, 0, 200, 100};
        view.mw = MakeInitialMapWindow(&rc);
    }
    // A line through the given screen points.
    static std::unique_ptr<CPline> LineThrough(std::initializer_list<POINT> screen, double z = 0.0) {
        // Converts with north = 100 - py and east = px, so screen (50, 40) becomes x = 60, y = 50.
        // The conversion holds only for the 200 x 100 window set up above. All vertices of one
        // line share the same height z, and the line starts as an open one in the constructor's
        // default state.
        auto line = std::make_unique<CPline>(kGreen, 1, PS_SOLID);
        for (POINT p : screen) line->m_arrVertex.Add(CFloatPoint(100.0 - p.y, p.x, z));
        return line;
    }
    TestChartView view;
    platform::ImageDC dc{200, 100};
    testing_support::TempDir dir;
};

// Compares the whole stored byte string with one built field by field, then loads it and stores it
// again. A change to the order, width or number of stored fields breaks the comparison, and with
// it the reading of existing project files.
TEST_F(PlineTest, ProjectFileRecordFollowsTheHeadAndLoadsBackByteForByte) {
    CPline line(RGB(1, 2, 3), 2, PS_DASH);
    line.m_nKind = CPline::kAxis;
    line.m_strName = "A1";
    line.m_bClosed = TRUE;
    line.m_bShowName = TRUE;
    line.m_bCurrent = FALSE;  // not stored
    line.m_strSecond = "x";   // not stored
    line.m_arrVertex.Add(CFloatPoint(1.5, 2.5, 0.0));
    line.m_arrVertex.Add(CFloatPoint(3.0, 4.0, 5.0));
    const std::string bytes = StoreObjects(dir, {&line});

    // The pen constructor's reset clears the fill colour again.
    const std::string head = Le32(0) + Le32(RGB(1, 2, 3)) + Le32(0) + Le16(2) + Le16(PS_DASH) + Le16(0) +
                             Le32(0) + Le32(R2_COPYPEN) + std::string(16, '\0');
    // The kind comes first, then the name with a length byte, three 32-bit flags, a 16-bit vertex
    // count and three doubles per vertex. The name literal is split after \x02 because A and 1 are
    // hex digits and would otherwise be taken into the escape.
    const std::string own = Le32(2) + std::string("\x02" "A1") + Le32(1) + Le32(0) + Le32(1) + Le16(2) +
                            LeDouble(1.5) + LeDouble(2.5) + LeDouble(0.0) + LeDouble(3.0) + LeDouble(4.0) +
                            LeDouble(5.0);
    EXPECT_EQ(bytes, ClassTag("CPline") + head + own);

    std::unique_ptr<CPline> back(static_cast<CPline*>(LoadObjects(dir, bytes, 1)[0]));
    EXPECT_EQ(back->m_strName, "A1");
    EXPECT_EQ(back->m_nKind, CPline::kAxis);
    // FALSE was set before storing, so TRUE here can only come from the constructor. The same goes
    // for the empty m_strSecond: fields outside the record return to their defaults on loading.
    EXPECT_TRUE(back->m_bCurrent);
    EXPECT_EQ(back->m_strSecond, "");
    ASSERT_EQ(back->GetVertexCount(), 2);
    EXPECT_DOUBLE_EQ(back->m_arrVertex[1].z, 5.0);
    EXPECT_EQ(StoreObjects(dir, {back.get()}), bytes);
}

TEST_F(PlineTest, ObjectsOfTheProjectFileCarryClassRecordsOnceThenClassIndices) {
    CPline first, second;
    second.m_strName = "L2";
    CText label(1, 2, 0, 0, 3, 2, 0, kRed, "Arial", "T");
    CSurveyPoint point(6, kBlue);
    const std::string bytes = StoreObjects(dir, {&first, &label, &point, &second});
    // Classes and objects are counted together: CPline 1, its object 2, CText 3, ...
    const std::string firstRecord = ClassTag("CPline");
    EXPECT_EQ(bytes.substr(0, firstRecord.size()), firstRecord);
    EXPECT_NE(bytes.find(ClassTag("CText")), std::string::npos);
    EXPECT_NE(bytes.find(ClassTag("CSurveyPoint")), std::string::npos);
    // The first CPline class takes index 1, so the fourth object refers to it as 0x8000 | 1
    // instead of repeating the class name. Inserting another class before it in the list would
    // change this number.
    const std::string secondStart = Le16(0x8001) + Le32(0);  // known class, then the head
    // Counts back from the end: 42 bytes of head, 4 of kind, 3 for the length byte and "L2", 12
    // for three flags and 2 for the zero vertex count make 63, and the class tag adds 2 more. The
    // record must therefore start 65 bytes before the end.
    const size_t at = bytes.size() - (42 + 4 + 3 + 12 + 2) - 2;
    EXPECT_EQ(bytes.substr(at, secondStart.size()), secondStart);

    std::vector<CObject*> back = LoadObjects(dir, bytes, 4);
    EXPECT_TRUE(back[0]->IsKindOf(RUNTIME_CLASS(CPline)));
    EXPECT_TRUE(back[1]->IsKindOf(RUNTIME_CLASS(CText)));
    EXPECT_TRUE(back[2]->IsKindOf(RUNTIME_CLASS(CSurveyPoint)));
    // An ASSERT, since the static_cast on the next line is valid only if the object really is a
    // CPline.
    ASSERT_TRUE(back[3]->IsKindOf(RUNTIME_CLASS(CPline)));
    EXPECT_EQ(static_cast<CPline*>(back[3])->m_strName, "L2");
    // LoadObjects hands over raw pointers which the caller has to delete.
    for (CObject* ob : back) delete ob;
}

TEST_F(PlineTest, ADamagedVertexCountEndsAtTheEndOfTheFile) {
    CPline line;
    std::string bytes = StoreObjects(dir, {&line});
    // A line without vertices ends in its 16-bit count, so cutting two bytes removes exactly that
    // count. In its place goes 0xFFFF, which in an MFC archive announces a 32-bit count, here 200
    // million vertices, followed by only 8 of the 24 bytes that a single vertex takes.
    bytes.resize(bytes.size() - 2);
    bytes += Le16(0xFFFF) + Le32(200000000) + LeDouble(1.0);  // a huge count, one number
    // Loading has to stop with the archive's own end-of-file exception. Returning normally reaches
    // ADD_FAILURE, and an exception of another type, such as one for lack of memory, passes the
    // handler and fails the test as well.
    try {
        LoadObjects(dir, bytes, 1);
        ADD_FAILURE() << "loaded a cut vertex array";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

// The square has three stored segments of 10, hence 30, and setting m_bClosed does not add the
// fourth. The area takes the step from last to first vertex in any case, which gives 100 even
// while the line is open.
TEST_F(PlineTest, LengthLeavesTheClosingSegmentOutAndAreaAlwaysClosesThePolygon) {
    CPline square;
    for (CFloatPoint p : {CFloatPoint(0, 0), CFloatPoint(0, 10), CFloatPoint(10, 10), CFloatPoint(10, 0)})
        square.m_arrVertex.Add(p);
    EXPECT_DOUBLE_EQ(square.GetLength(), 30.0);
    EXPECT_DOUBLE_EQ(square.GetArea(), 100.0);
    square.m_bClosed = TRUE;
    EXPECT_DOUBLE_EQ(square.GetLength(), 30.0);

    // Base 6 from y = 5 to y = 11 and height 4 give 12. This polygon runs round in the opposite
    // sense to the square, so a signed cross-product sum would be negative for one of the two;
    // GetArea must return a positive value for both.
    CPline triangle;
    for (CFloatPoint p : {CFloatPoint(0, 5), CFloatPoint(4, 8), CFloatPoint(0, 11)}) triangle.m_arrVertex.Add(p);
    EXPECT_DOUBLE_EQ(triangle.GetArea(), 12.0);
    EXPECT_DOUBLE_EQ(CPline().GetLength(), 0.0);
    EXPECT_DOUBLE_EQ(CPline().GetArea(), 0.0);
}

TEST_F(PlineTest, BoundsEndsAndMoves) {
    // GetBounds widens the values passed in and does not initialise them, so a caller can run
    // several objects over the same four variables. A line without vertices leaves them as they
    // are.
    double minX = 5, minY = 5, maxX = 6, maxY = 6;
    CPline empty;
    empty.GetBounds(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ(minX, 5);
    EXPECT_EQ(maxY, 6);
    EXPECT_DOUBLE_EQ(empty.FirstVertex().x, 0.0);

    CPline line;
    for (CFloatPoint p : {CFloatPoint(1, 9, 2), CFloatPoint(7, 3, 2), CFloatPoint(4, 12, 2)}) line.m_arrVertex.Add(p);
    line.GetBounds(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(minY, 3);
    EXPECT_EQ(maxX, 7);
    EXPECT_EQ(maxY, 12);
    EXPECT_DOUBLE_EQ(line.LastVertex().y, 12.0);
    // The value is 3, the number of vertices, and not 2, the index of the last one.
    EXPECT_EQ(line.m_nEndIndex, 3);

    // An index moves one vertex only: vertex 1 goes from x = 7 to 17 while vertex 0 stays at 1.
    line.Move(10, 20, 1);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[1].x, 17);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[0].x, 1);
    line.Move(1, 1, 3);  // no such vertex
    // Index -1 moves the whole line. Vertex 0 ends at 1 - 1 = 0, which also shows that the call
    // with index 3 changed nothing, as a shift by 1 would have left it at 1. Heights are not
    // touched by any of the moves.
    line.Move(-1, -2, -1);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[0].x, 0);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[2].y, 10);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[1].z, 2);
}

// x is north and y is east, so the azimuth is counted clockwise from north and kept in 0 to 360:
// from (0, 0) to (1, -1) runs north-west and gives 315, not -45. SetScanLine writes the globals
// g_ScanLine and g_dLineAzimuth, which the assertions read back.
TEST_F(PlineTest, ScanLineAzimuthInEveryQuadrantAndOnlyTwoVertexLinesShowAsScanLine) {
    struct Case {
        double x1, y1, x2, y2, azimuth;
    };
    for (const Case& c : {Case{0, 0, 1, 1, 45}, Case{0, 0, 1, -1, 315}, Case{1, 0, 0, 1, 135}, Case{1, 1, 0, 0, 225},
                          Case{0, 0, 0, 5, 90}, Case{0, 5, 0, 0, 270}, Case{0, 0, 3, 0, 0}}) {
        CPline::SetScanLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(g_dLineAzimuth, c.azimuth, 1e-9) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
    // These values are those of the last case in the list, (0, 0) to (3, 0), so that case has to
    // stay last. They also serve as the starting state for the three-vertex line below, which must
    // leave x2 at 3.
    EXPECT_DOUBLE_EQ(g_ScanLine.x1, 0);
    EXPECT_DOUBLE_EQ(g_ScanLine.x2, 3);

    auto three = LineThrough({{10, 10}, {50, 10}, {90, 10}});
    three->ShowAsScanLine();
    EXPECT_DOUBLE_EQ(g_ScanLine.x2, 3);
    // Screen rows 90 and 10 are north 10 and 90, so the line points due north and its azimuth is
    // 0.
    auto two = LineThrough({{10, 90}, {10, 10}});
    two->ShowAsScanLine();
    EXPECT_DOUBLE_EQ(g_ScanLine.x1, 10);
    EXPECT_DOUBLE_EQ(g_ScanLine.x2, 90);
    EXPECT_DOUBLE_EQ(g_dLineAzimuth, 0.0);
}

// The hit area is a half-open square round the vertex: for a vertex at 50 the pixels 46 to 53
// count, while 45 and 54 miss. A hit also stores the index and the vertex's own screen position,
// (50, 50) for a click at (46, 46), and not the mouse position.
TEST_F(PlineTest, VertexHitReachesFourPixelsLeftAndAboveButThreeRightAndBelow) {
    auto line = LineThrough({{10, 10}, {50, 50}});
    EXPECT_EQ(line->HitVertex(CPoint(46, 46), &view), 1);
    EXPECT_EQ(line->m_nHitIndex, 1);
    EXPECT_EQ(line->m_ptHit.x, 50);
    EXPECT_EQ(line->HitVertex(CPoint(53, 53), &view), 1);
    EXPECT_EQ(line->HitVertex(CPoint(54, 50), &view), -1);
    EXPECT_EQ(line->HitVertex(CPoint(50, 54), &view), -1);
    EXPECT_EQ(line->HitVertex(CPoint(45, 50), &view), -1);
}

// Segment i joins vertex i - 1 to vertex i, and segment 0 joins the last vertex to the first. A
// line of two vertices therefore has segments 0 and 1 on the same pixels and reports 0, so callers
// must not read the result as a vertex index without handling 0.
TEST_F(PlineTest, SegmentHitBandsIncludingTheClosingChordOfAnOpenLine) {
    auto flat = LineThrough({{20, 50}, {180, 50}});
    EXPECT_EQ(flat->HitSegment(100, 53, &view), 0);  // segment 0 (last to first) lies on the same stretch
    EXPECT_EQ(flat->HitSegment(100, 60, &view), -1);

    auto upright = LineThrough({{100, 10}, {100, 90}});
    // With width 3 the band is 3 + 4 = 7 pixels: x = 106 is 6 pixels from the line and hits, x =
    // 108 is 8 away and misses.
    upright->m_nPenWidth = 3;
    EXPECT_GE(upright->HitSegment(106, 50, &view), 0);  // the band reaches width + 4 pixels aside
    EXPECT_EQ(upright->HitSegment(108, 50, &view), -1);

    // An L: the chord from the last vertex back to the first is tested first.
    auto ell = LineThrough({{10, 10}, {100, 10}, {100, 90}});
    // The chord from (100, 90) to (10, 10) has its midpoint at exactly (55, 50). The clicks after
    // it lie well away from the chord, so they fall through to segments 1 and 2.
    EXPECT_EQ(ell->HitSegment(55, 50, &view), 0);
    EXPECT_EQ(ell->HitSegment(55, 12, &view), 1);
    EXPECT_EQ(ell->HitSegment(102, 50, &view), 2);
    EXPECT_EQ(ell->HitSegment(150, 50, &view), -1);
}

// Runs one line through the steps of edit tool 4: step 2 inserts, 3 moves and 4 deletes. Each
// stage works on the vertices the previous one left, so the indices below depend on this order.
TEST_F(PlineTest, EditToolInsertsMovesAndDeletesVertices) {
    view.m_nTool = 4;
    auto ell = LineThrough({{10, 10}, {100, 10}, {100, 90}}, 7.0);
    ell->m_bEdit = TRUE;

    // Insert: a click on segment 0 inserts at index 1.
    view.m_nToolStep = 2;
    // The click becomes north 50, east 55. The new vertex at index 1 pushes (100, 10) to index 2
    // and (100, 90) to index 3, which the move below relies on.
    ell->OnLButtonDown(&dc, &view, 55, 50);
    ASSERT_EQ(ell->GetVertexCount(), 4);
    EXPECT_DOUBLE_EQ(ell->m_arrVertex[1].x, 50.0);
    EXPECT_DOUBLE_EQ(ell->m_arrVertex[1].y, 55.0);
    EXPECT_EQ(view.m_pCurGraph, ell.get());
    EXPECT_EQ(ell->m_nDrawMode, R2_NOTXORPEN);

    // Move: press on vertex 2 (100, 10), drag, release; the vertex loses its height.
    view.m_nToolStep = 3;
    // The press is one pixel off the vertex, yet m_ptDown takes the vertex position (100, 10), so
    // the drag starts from the vertex and not from the mouse.
    ell->OnLButtonDown(&dc, &view, 101, 11);
    EXPECT_EQ(view.m_nHitVertex, 2);
    EXPECT_EQ(view.m_bDragging, 1);
    EXPECT_TRUE(view.m_bClickTaken);
    EXPECT_EQ(view.m_ptDown, CPoint(100, 10));
    ell->OnMouseMove(&dc, &view, 130, 40);
    ell->OnMouseMove(&dc, &view, 120, 30);
    // Only the release position counts for the result: (120, 30) gives north 70, east 120. The
    // height of 7 is lost for the moved vertex alone, as vertex 3 shows.
    ell->OnLButtonUp(&dc, &view, 120, 30);
    EXPECT_EQ(view.m_bDragging, 0);
    EXPECT_FALSE(ell->m_bDragging);
    EXPECT_DOUBLE_EQ(ell->m_arrVertex[2].x, 70.0);
    EXPECT_DOUBLE_EQ(ell->m_arrVertex[2].y, 120.0);
    EXPECT_DOUBLE_EQ(ell->m_arrVertex[2].z, 0.0);
    EXPECT_DOUBLE_EQ(ell->m_arrVertex[3].z, 7.0);

    // Delete point: removes while three or more remain, never below two.
    view.m_nToolStep = 4;
    ell->OnLButtonDown(&dc, &view, 120, 30);
    EXPECT_EQ(ell->GetVertexCount(), 3);
    ell->OnLButtonDown(&dc, &view, 100, 90);
    EXPECT_EQ(ell->GetVertexCount(), 2);
    ell->OnLButtonDown(&dc, &view, 10, 10);
    EXPECT_EQ(ell->GetVertexCount(), 2);

    // Without the edit flag nothing happens.
    ell->m_bEdit = FALSE;
    view.m_nToolStep = 2;
    ell->OnLButtonDown(&dc, &view, 30, 50);
    EXPECT_EQ(ell->GetVertexCount(), 2);
}

// The band is drawn with R2_NOTXORPEN, where drawing the same line twice restores the background.
// On white, a green part of 160 gives NOT(255 XOR 160) = 160, and a second pass gives NOT(160 XOR
// 160) = 255, white again. The erasing pass needs the exact old end point, so m_ptLast must be
// updated on each move.
TEST_F(PlineTest, DigitisingRubberBandFollowsTheMouseFromTheLastVertex) {
    auto line = LineThrough({{20, 50}});
    view.m_nToolStep = 1;
    view.m_bDragging = 1;
    // Before the first move the last point equals the only vertex, so there is no band to take
    // away yet.
    view.m_ptLast = CPoint(20, 50);
    line->OnMouseMove(&dc, &view, 100, 50);
    EXPECT_EQ(dc.Capture().Pixel(60, 50), kGreen);
    line->OnMouseMove(&dc, &view, 20, 90);
    platform::Image image = dc.Capture();
    EXPECT_EQ(image.Pixel(60, 50), kWhite);  // the old band is gone
    EXPECT_EQ(image.Pixel(20, 70), kGreen);
    EXPECT_EQ(view.m_ptLast, CPoint(20, 90));
    EXPECT_EQ(line->m_nDrawMode, R2_NOTXORPEN);
}

// The legs are 30 and 40 metres long: tool 10 reports 30 + 40 = 70 and tool 11 reports 30 * 40 / 2
// = 600 for the polygon closed from last to first. The third click hits neither vertex nor segment
// and must not add a third box.
TEST_F(PlineTest, DistanceAndAreaToolsReportInMessageBoxes) {
    auto line = LineThrough({{10, 10}, {10, 40}, {50, 40}});
    view.m_nTool = 10;
    view.m_bDragging = 1;
    line->OnLButtonDown(&dc, &view, 10, 25);
    view.m_nTool = 11;
    view.m_bDragging = 1;
    line->OnLButtonDown(&dc, &view, 50, 40);
    line->OnLButtonDown(&dc, &view, 150, 90);  // nothing hit
    ASSERT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(MessageBoxes()[0].text, "直线长度为: 70.000000 米");
    EXPECT_EQ(MessageBoxes()[0].caption, "长度");
    EXPECT_EQ(MessageBoxes()[1].text, "面积为: 600.0000 平方米");
    EXPECT_EQ(MessageBoxes()[1].caption, "面积");
    EXPECT_EQ(view.m_bDragging, 1);  // the area tool leaves it
    EXPECT_EQ(view.m_pCurGraph, line.get());
}

TEST_F(PlineTest, AClickInMeasurementOrDemoModePicksTheSegmentAsScanLine) {
    view.m_nTool = 0;
    view.m_nWorkMode = 1;
    auto line = LineThrough({{10, 90}, {10, 50}, {60, 50}});
    // A new line counts as current and is drawn red anyway. Clearing the flag makes the red pixel
    // below evidence of what the click did.
    line->m_bCurrent = FALSE;
    line->OnLButtonDown(&dc, &view, 35, 50);  // segment 2: vertex 1 to 2
    EXPECT_EQ(view.m_nToolStep, 9);
    EXPECT_DOUBLE_EQ(g_ScanLine.x1, 50);
    EXPECT_DOUBLE_EQ(g_ScanLine.y1, 10);
    EXPECT_DOUBLE_EQ(g_ScanLine.y2, 60);
    EXPECT_DOUBLE_EQ(g_dLineAzimuth, 90);
    EXPECT_EQ(dc.Capture().Pixel(35, 50), kRed);

    // A two-vertex line hit on its last vertex's segment still gives its one segment.
    view.m_nWorkMode = 3;
    // Here the hit test reports segment 0, which has no vertex before it. The scan line must still
    // run from vertex 0 to vertex 1, north 10 to 90.
    auto two = LineThrough({{150, 90}, {150, 10}});
    two->OnLButtonDown(&dc, &view, 151, 50);
    EXPECT_DOUBLE_EQ(g_ScanLine.x1, 10);
    EXPECT_DOUBLE_EQ(g_ScanLine.x2, 90);

    // Tracks and other work modes are left alone.
    auto track = LineThrough({{10, 20}, {190, 20}});
    track->m_nKind = CPline::kTrack;
    // A pick sets the tool step to 9, so starting from 0 lets the single check at the end cover
    // both clicks: the track in work mode 3 and the plain line in mode 2.
    view.m_nToolStep = 0;
    track->OnLButtonDown(&dc, &view, 100, 20);
    view.m_nWorkMode = 2;
    two->OnLButtonDown(&dc, &view, 151, 50);
    EXPECT_EQ(view.m_nToolStep, 0);
}

TEST_F(PlineTest, DrawingColoursCurrentLinesRedTracksBlueWithCirclesAndOthersInTheirColour) {
    auto line = LineThrough({{20, 50}, {180, 50}});
    line->Draw(&dc, &view);
    EXPECT_EQ(dc.Capture().Pixel(100, 50), kRed);  // a new line counts as current

    // Each stage draws into a fresh picture, because pixels left by the previous colour could hide
    // a missing line.
    platform::ImageDC plain(200, 100);
    line->m_bCurrent = FALSE;
    line->Draw(&plain, &view);
    EXPECT_EQ(plain.Capture().Pixel(100, 50), kGreen);

    platform::ImageDC track(200, 100);
    line->m_nKind = CPline::kTrack;
    line->Draw(&track, &view);
    platform::Image image = track.Capture();
    EXPECT_EQ(image.Pixel(100, 50), kBlue);
    EXPECT_EQ(image.Pixel(20, 46), kBlack);  // top of the circle of radius 4
    EXPECT_EQ(image.Pixel(180, 46), kBlack);

    platform::ImageDC none(200, 100);
    // A deleted line and a line of one vertex share this picture, and neither may change any of
    // its 20000 white pixels.
    line->m_bDeleted = TRUE;
    line->Draw(&none, &view);
    auto single = LineThrough({{20, 50}});
    single->Draw(&none, &view);
    EXPECT_EQ(none.Capture().CountColor(kWhite), 200 * 100);
}

// The name comes first, 2 pixels right of and below the first vertex. The numbers count from 1 and
// stand 2 pixels right of and 14 above their vertices: 50 - 14 = 36. The vertex at px 250 gets no
// number, but the segment leading to it is still drawn up to the edge at px 199.
TEST_F(PlineTest, NameNumbersAndEditMarksAtTheVisibleVertices) {
    RecordingDC rec(200, 100);
    auto line = LineThrough({{20, 50}, {180, 50}, {250, 50}});  // the last one lies off the chart
    line->m_bCurrent = FALSE;
    line->m_strName = "L7";
    line->m_bShowName = TRUE;
    line->m_bNumbering = TRUE;
    line->m_bEdit = TRUE;
    const int rop = rec.GetROP2();
    line->Draw(&rec, &view);
    ASSERT_EQ(rec.pieces.size(), 3u);
    EXPECT_EQ(rec.pieces[0].text, "L7");
    EXPECT_EQ(rec.pieces[0].x, 22);
    EXPECT_EQ(rec.pieces[0].y, 52);
    EXPECT_EQ(rec.pieces[0].height, 16);
    EXPECT_EQ(rec.pieces[1].text, "1");
    EXPECT_EQ(rec.pieces[1].y, 36);
    EXPECT_EQ(rec.pieces[2].text, "2");
    EXPECT_EQ(rec.pieces[2].x, 182);
    EXPECT_EQ(rec.pieces[2].height, 12);
    platform::Image image = rec.Capture();
    EXPECT_EQ(image.Pixel(17, 47), kRed);  // edit mark of vertex 0
    EXPECT_EQ(image.Pixel(199, 50), kGreen);
    // Draw has to put the previous raster mode back, otherwise whatever is painted next into the
    // same context would be combined with the picture in the line's mode.
    EXPECT_EQ(rec.GetROP2(), rop);

    // A closed line shows no name.
    RecordingDC closed(200, 100);
    line->m_bClosed = TRUE;
    // With numbering off, a name would be the only possible text piece, so an empty list proves
    // that it was left out.
    line->m_bNumbering = FALSE;
    line->Draw(&closed, &view);
    EXPECT_TRUE(closed.pieces.empty());
}

TEST_F(PlineTest, InvertedDrawingAndHandlesTakeThemselvesAway) {
    auto line = LineThrough({{20, 20}, {180, 80}});
    line->m_nDrawMode = R2_NOTXORPEN;
    line->Draw(&dc, &view);
    EXPECT_GT(dc.Capture().CountColor(kWhite), 0);
    EXPECT_LT(dc.Capture().CountColor(kWhite), 200 * 100);
    // The second pass removes the line before the handles are tested. A new line is red, and an
    // inverted red handle on a red pixel would turn white, so the check at (20, 20) needs a white
    // background.
    line->Draw(&dc, &view);
    line->DrawHandles(&dc, &view);
    EXPECT_EQ(dc.Capture().Pixel(20, 20), kRed);
    line->DrawHandles(&dc, &view);
    EXPECT_EQ(dc.Capture().CountColor(kWhite), 200 * 100);
}

// AddVertex takes north, east and height and draws only what is new. The first vertex has no
// predecessor and leaves the picture white; the second draws the segment from px 20 to px 120 in
// row 50, a circle and the view's fix number at its end.
TEST_F(PlineTest, TrackRecorderDrawsEachNewSegmentWithItsFixNumber) {
    RecordingDC rec(200, 100);
    CPline track(kGreen, 1, PS_SOLID);
    track.m_nKind = CPline::kTrack;
    track.m_bNumbering = TRUE;
    view.fixNumber = 12;
    track.AddVertex(&rec, &view, 50, 20, 1.5);
    EXPECT_EQ(rec.Capture().CountColor(kWhite), 200 * 100);
    track.AddVertex(&rec, &view, 50, 120, 0);
    platform::Image image = rec.Capture();
    EXPECT_EQ(image.Pixel(70, 50), kBlue);
    EXPECT_EQ(image.Pixel(120, 46), kBlack);
    ASSERT_EQ(rec.pieces.size(), 1u);
    EXPECT_EQ(rec.pieces[0].text, "12");
    ASSERT_EQ(track.GetVertexCount(), 2);
    EXPECT_DOUBLE_EQ(track.m_arrVertex[0].z, 1.5);
}

// RemoveVertex returns the screen position of the vertex before the removed one, from which
// drawing can go on. Index 0 and indices past the end remove nothing and return the last vertex,
// so a line never loses its first point this way.
TEST_F(PlineTest, RemovingVerticesKeepsTheFirst) {
    auto line = LineThrough({{10, 10}, {20, 20}, {30, 30}});
    EXPECT_EQ(line->RemoveVertex(&view, 2), CPoint(20, 20));
    EXPECT_EQ(line->GetVertexCount(), 2);
    EXPECT_EQ(line->RemoveVertex(&view, 0), CPoint(20, 20));  // nothing removed: the last vertex
    EXPECT_EQ(line->RemoveVertex(&view, 5), CPoint(20, 20));
    EXPECT_EQ(line->RemoveVertex(&view, 1), CPoint(10, 10));
    EXPECT_EQ(line->RemoveVertex(&view, 0), CPoint(10, 10));
    EXPECT_EQ(line->GetVertexCount(), 1);
}

TEST_F(PlineTest, RubberBandDeletesWholeLinesAndVertices) {
    const CRect band(40, 40, 60, 60);
    auto lone = LineThrough({{50, 50}});
    EXPECT_FALSE(lone->DeleteIfInRect(&view, band));  // an open line of one vertex has no segment
    // Closing gives the lone vertex a segment from itself to itself, which lies inside the band.
    lone->m_bClosed = TRUE;
    EXPECT_TRUE(lone->DeleteIfInRect(&view, band));
    EXPECT_FALSE(lone->DeleteIfInRect(&view, band));  // already deleted

    auto across = LineThrough({{10, 10}, {90, 90}});  // both ends outside, passing through
    // The rectangle is passed with left and right swapped, as when the mouse is dragged leftwards,
    // and must be put in order before the comparison.
    EXPECT_TRUE(across->DeleteIfInRect(&view, CRect(60, 40, 40, 60)));
    auto beside = LineThrough({{10, 10}, {90, 30}});
    EXPECT_FALSE(beside->DeleteIfInRect(&view, band));
    // The open line misses the band. Unlike the segment hit test, which always includes the chord
    // from last to first, deletion counts it only once m_bClosed is set.
    auto chord = LineThrough({{10, 10}, {90, 10}, {90, 90}});  // only its closing chord crosses
    EXPECT_FALSE(chord->DeleteIfInRect(&view, band));
    chord->m_bClosed = TRUE;
    EXPECT_TRUE(chord->DeleteIfInRect(&view, band));

    auto zigzag = LineThrough({{10, 10}, {45, 45}, {50, 50}, {55, 55}, {90, 90}});
    zigzag->DeleteVerticesInRect(&view, band);
    EXPECT_EQ(zigzag->GetVertexCount(), 2);
    EXPECT_EQ(view.m_pCurGraph, zigzag.get());
    EXPECT_EQ(view.m_nHitVertex, 1);
    // Both vertices lie in the band, but the minimum of two vertices keeps them.
    auto pair = LineThrough({{45, 45}, {55, 55}});
    pair->DeleteVerticesInRect(&view, band);
    EXPECT_EQ(pair->GetVertexCount(), 2);
}

// S is the vertex count, C the colour as a decimal COLORREF and O the closed flag. Coordinates are
// rounded to four decimals, 1.23456 to 1.2346, and the third number appears only for a height
// other than 0. The pen style is not written, so PS_DOT leaves no trace.
TEST_F(PlineTest, TextBlockWritesTwoNumbersForFlatVerticesAndThreeWithHeight) {
    CPline line(255, 2, PS_DOT);
    line.m_strName = "测线1";
    line.m_arrVertex.Add(CFloatPoint(1.23456, 2, 0));
    line.m_arrVertex.Add(CFloatPoint(3, 4, 0.5));
    CPline track;
    track.m_nKind = CPline::kTrack;
    track.m_bClosed = TRUE;
    const std::string path = dir.file("export.txt");
    // Binary mode keeps the \r\n pairs as written; text mode on Windows would turn each \n into
    // another \r\n.
    FILE* fp = std::fopen(path.c_str(), "wb");
    line.WriteText(fp);
    track.WriteText(fp);
    std::fclose(fp);
    EXPECT_EQ(testing_support::ReadBytes(path),
              "[Line]\r\n[N:测线1 S:2 W:2 C:255 T:计划线 O:0]\r\n1.2346,2.0000\r\n3.0000,4.0000,0.5000\r\n[E]\r\n\r\n"
              "[Line]\r\n[N: S:0 W:1 C:0 T:船迹线 O:1]\r\n[E]\r\n\r\n");
}

}  // namespace
