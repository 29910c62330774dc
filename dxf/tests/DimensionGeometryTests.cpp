// Linear dimensions built from their points and style.
#include "DimensionGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the dimension line, extension lines and text the colours 1, 2 and 3, so that a piece
// coloured from the wrong part shows. The coordinates expected below are worked out from the
// lengths set here; changing one moves them.
DimStyleRecord Style(int dimtad) {
    DimStyleRecord s;
    s.name = "STD";
    s.arrow1 = "ClosedFilled";
    s.arrow2 = "ClosedFilled";
    s.arrowSize = 1;
    s.dimexo = 0.5;
    s.dimexe = 1;
    s.dimtad = static_cast<BYTE>(dimtad);
    s.dimtxt = 2;
    s.dimgap = 0.5;
    s.dimLineColor = 1;
    s.extLineColor = 2;
    s.textColor = 3;
    return s;
}

// Measures from (0, 0) to (10, 0) with the dimension line at height 3, so its feet are (0, 3) and
// (10, 3). No style id is set; a test that puts the dimension into a store does that itself.
DimensionData Horizontal(const char* text = "10") {
    DimensionData d;
    d.def1 = {0, 0, 0};
    d.def2 = {10, 0, 0};
    d.dimLine = {5, 3, 0};
    d.rotation = 0;
    d.text = text;
    return d;
}

void ExpectLine(const DimPiece& p, double x1, double y1, double x2, double y2) {
    // std::get throws when the piece holds another kind, so a piece out of its expected place
    // fails the test here.
    const LineData& l = std::get<LineData>(p.data);
    EXPECT_NEAR(x1, l.start.x, 1e-9);
    EXPECT_NEAR(y1, l.start.y, 1e-9);
    EXPECT_NEAR(x2, l.end.x, 1e-9);
    EXPECT_NEAR(y2, l.end.y, 1e-9);
}

// Adds up a piece's x and y coordinates and tests the sum: one NaN or infinity among them leaves
// the sum not finite, so a single check covers them together. z is not looked at, and a kind
// without a branch counts as finite.
bool AllFinite(const std::vector<DimPiece>& pieces) {
    for (const DimPiece& p : pieces) {
        bool ok = true;
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, LineData>)
                    ok = std::isfinite(d.start.x + d.start.y + d.end.x + d.end.y);
                else if constexpr (std::is_same_v<T, PointData>)
                    ok = std::isfinite(d.pt.x + d.pt.y);
                else if constexpr (std::is_same_v<T, TextData>)
                    ok = std::isfinite(d.first.x + d.first.y);
                else if constexpr (std::is_same_v<T, SolidData>)
                    for (const Point3& c : d.corner) ok = ok && std::isfinite(c.x + c.y);
            },
            p.data);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

TEST(DimensionGeometry, HorizontalDimensionWithTextAbove) {
    const auto pieces = ConstructDimension(Horizontal(), Style(1));
    // The tests pick pieces by position: the two definition points, the dimension line, the text,
    // the two arrows and the two extension lines. A change of that order breaks the indices below.
    ASSERT_EQ(8u, pieces.size());
    EXPECT_DOUBLE_EQ(0, std::get<PointData>(pieces[0].data).pt.x);
    EXPECT_DOUBLE_EQ(10, std::get<PointData>(pieces[1].data).pt.x);
    EXPECT_EQ(DimColorRole::Own, pieces[0].role);
    ExpectLine(pieces[2], 0, 3, 10, 3);
    const TextData& t = std::get<TextData>(pieces[3].data);
    EXPECT_NEAR(5, t.first.x, 1e-9);  // the turn by 90 degrees uses pi to ten places
    // 4.5 is the line's height 3 plus DIMGAP 0.5 plus half of DIMTXT 2.
    EXPECT_NEAR(4.5, t.first.y, 1e-9);
    EXPECT_EQ(4, t.justification);
    EXPECT_DOUBLE_EQ(2, t.height);
    EXPECT_EQ(DimColorRole::Text, pieces[3].role);
    // The first arrow's body lies towards +x from its tip at (0, 3): it points to -x.
    const SolidData& a1 = std::get<SolidData>(pieces[4].data);
    EXPECT_NEAR(0, a1.corner[0].x, 1e-9);
    EXPECT_NEAR(3, a1.corner[0].y, 1e-9);
    EXPECT_NEAR(1, a1.corner[1].x, 1e-9);
    const SolidData& a2 = std::get<SolidData>(pieces[5].data);
    EXPECT_NEAR(10, a2.corner[0].x, 1e-9);
    EXPECT_NEAR(9, a2.corner[1].x, 1e-9);
    EXPECT_EQ(DimColorRole::DimLine, pieces[5].role);
    // The extension line starts DIMEXE 1 beyond the dimension line, at 3 + 1 = 4, and stops DIMEXO
    // 0.5 short of the definition point at y = 0.
    ExpectLine(pieces[6], 0, 4, 0, 0.5);
    ExpectLine(pieces[7], 10, 4, 10, 0.5);
    EXPECT_EQ(DimColorRole::ExtLine, pieces[7].role);
}

TEST(DimensionGeometry, CentredTextLeavesAGapInTheDimensionLine) {
    // Five characters, DIMTXT 2, DIMGAP 0.5: a gap half-width of 4 on each side of the middle.
    const auto pieces = ConstructDimension(Horizontal("12.50"), Style(0));
    // The middle is x = 5, so the gap runs from 1 to 9 and leaves a stub of length 1 at each foot.
    // The split line takes two places, which moves the text from index 3 to 4.
    ExpectLine(pieces[2], 0, 3, 1, 3);
    ExpectLine(pieces[3], 9, 3, 10, 3);
    EXPECT_DOUBLE_EQ(3, std::get<TextData>(pieces[4].data).first.y);
    // Any other placement draws neither the dimension line nor the text.
    EXPECT_EQ(6u, ConstructDimension(Horizontal(), Style(2)).size());
}

TEST(DimensionGeometry, RotatedAndVerticalDimensionsPointTheirArrowsOutwards) {
    // Upright, leaning and pointing to the lower left: the last two have a negative cosine, where
    // a direction taken without its sign would turn the arrows round.
    for (double rotation : {90.0, 135.0, 210.0}) {
        SCOPED_TRACE(rotation);
        DimensionData d;
        const double r = rotation * 3.14159265358979 / 180;
        d.def1 = {1, 1, 0};
        d.def2 = {1 + 8 * std::cos(r), 1 + 8 * std::sin(r), 0};
        d.dimLine = {1 - 2 * std::sin(r), 1 + 2 * std::cos(r), 0};
        d.rotation = rotation;
        const auto pieces = ConstructDimension(d, Style(1));
        const LineData& line = std::get<LineData>(pieces[2].data);
        const SolidData& a1 = std::get<SolidData>(pieces[4].data);
        const SolidData& a2 = std::get<SolidData>(pieces[5].data);
        // Each arrow's body lies between the feet, so it points away from the other foot.
        const auto between = [&](const Point3& p) {
            // An arrow corner 1 unit inside a foot is about 1 and 7 from the two feet, both below
            // 8; the same corner outside would be about 9 from the far foot and fail.
            const double len = std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
            return std::hypot(p.x - line.start.x, p.y - line.start.y) < len &&
                   std::hypot(p.x - line.end.x, p.y - line.end.y) < len;
        };
        EXPECT_TRUE(between(a1.corner[1]));
        EXPECT_TRUE(between(a2.corner[1]));
        EXPECT_NEAR(8, std::hypot(line.end.x - line.start.x, line.end.y - line.start.y), 1e-5);
    }
}

// Feet that coincide give the dimension line no length, and a division by that length would yield
// NaN or infinity. Both placements run, because 0 splits the line around the text and 1 keeps it
// whole.
TEST(DimensionGeometry, DegenerateDimensionsStayFinite) {
    DimensionData same = Horizontal();
    same.def2 = same.def1;  // both feet on one point
    DimensionData onLine = Horizontal();
    onLine.dimLine = {5, 0, 0};  // definition points on the dimension line
    onLine.rotation = 30;
    DimensionData allZero;
    for (const DimensionData& d : {same, onLine, allZero})
        for (int tad : {0, 1}) EXPECT_TRUE(AllFinite(ConstructDimension(d, Style(tad))));
}

TEST(DimensionGeometry, UnknownArrowNamesGiveNoArrowAndObliqueGivesLines) {
    DimStyleRecord s = Style(1);
    s.arrow1 = "";
    s.arrow2 = "Oblique";
    const auto pieces = ConstructDimension(Horizontal(), s);
    // One piece fewer than with two filled arrows: the empty name leaves no piece, so index 4 is
    // already the second arrow. Its stroke is centred on the foot (10, 3) and reaches half the
    // arrow size, 0.5, each way along both axes.
    ASSERT_EQ(7u, pieces.size());
    ExpectLine(pieces[4], 9.5, 2.5, 10.5, 3.5);
}

TEST(DimensionGeometry, BlocksAreNumberedAndBoundsGrowByTheStyle) {
    DrawingStore store;
    const DWORD style = store.AddTableEntry(Style(1));
    ASSERT_NE(0u, style);
    EntityHeader h;
    h.kind = ENT_DIMENSION;
    h.color = 5;
    DimensionData d = Horizontal();
    d.dimStyleId = style;
    store.AddEntity(0, h, d);
    store.AddEntity(0, h, d);
    const StoreBlock* second = store.BlockByName("*D2");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second->record.id, std::get<DimensionData>(store.TopLevel().items[1].data).blockId);
    // Pieces take the style's colours; the definition points keep the dimension's own.
    EXPECT_EQ(5, second->entities.items[0].header.color);
    EXPECT_EQ(1, second->entities.items[2].header.color);

    tag_REALRECT box;
    // The definition points and the dimension line span x 0 to 10 and y 0 to 3; with this style
    // the box grows by 2.5 on each side. Without a style, below, the top stays at 3.
    ASSERT_EQ(1, DimensionBounds(store, d, box));
    EXPECT_DOUBLE_EQ(-2.5, box.dLeft);
    EXPECT_DOUBLE_EQ(12.5, box.dRight);
    EXPECT_DOUBLE_EQ(-2.5, box.dBottom);
    EXPECT_DOUBLE_EQ(5.5, box.dTop);
    d.dimStyleId = 0;
    ASSERT_EQ(1, DimensionBounds(store, d, box));
    EXPECT_DOUBLE_EQ(3, box.dTop);
}

TEST(DimensionGeometry, NoBlockIsBuiltAfterTheLargestNumber) {
    DrawingStore store;
    const DWORD style = store.AddTableEntry(Style(1));
    // This is the largest value of a 32-bit int, so numbering one more block would overflow.
    store.RaiseHighestDimensionBlock(2147483647);  // a drawing whose dimension named *D2147483647
    EntityHeader h;
    h.kind = ENT_DIMENSION;
    DimensionData d = Horizontal();
    d.dimStyleId = style;
    ASSERT_NE(0u, store.AddEntity(0, h, d));
    // The dimension is kept without a block, as when the block table is full.
    EXPECT_EQ(0u, std::get<DimensionData>(store.TopLevel().items[0].data).blockId);
    EXPECT_TRUE(store.Blocks().empty());
    EXPECT_EQ(2147483647, store.HighestDimensionBlock());
}
