/*
 * Builds the drawing pieces of a linear dimension and can store them as a block.
 * ConstructDimension projects the two definition points onto the dimension line and derives lines,
 * text and arrows from these feet. BuildDimensionBlock looks up the style, reserves a free block
 * name, adds the pieces with their colours and then links the block to the dimension. The store
 * must hold the style beforehand, as a missing one ends the build with 0.
 */
#include "DimensionGeometry.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kPi = 3.1415926535;

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// The unit vector along d, or the fallback when d has no length.
Vec UnitOr(Vec d, Vec fallback) {
    const double len = std::hypot(d.x, d.y);
    // The negated test also catches NaN, and an infinite length is refused because dividing by it
    // gives no unit vector.
    if (!(len > 0) || !std::isfinite(len)) return fallback;
    return {d.x / len, d.y / len};
}

Point3 P3(Vec v) { return Point3{v.x, v.y, 0}; }

// Characters of a UTF-8 text (continuation bytes do not count).
int CharCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The foot of p on the dimension line through p0 with slope t.
Vec Foot(Vec p, Vec p0, double t) {
    // A horizontal line is handled apart because the general formula divides by the slope.
    if (t == 0) return {p.x, p0.y};
    const double a = 1 / t;
    // This intersects the line with its perpendicular through p, whose slope is -1/t. For p (2, 0)
    // and a line through the origin with slope 1, x is 2 / 2 = 1 and the foot is (1, 1).
    const double x = (p0.x * t + p.x * a + p.y - p0.y) / (t + a);
    return {x, p0.y + t * (x - p0.x)};
}

// Adds the table shape matching both name and key, scaled, turned and moved to the foot; an
// unknown name adds nothing. A ClosedFilled arrow of size 2.5 at (10, 0) with turn 0 has its base
// at x 7.5.
void AddArrow(std::vector<DimPiece>& out, const std::string& name, int key, Vec at, double turn, double size) {
    for (const ArrowShape& row : ArrowShapeTable) {
        if (row.key != key || name != row.name) continue;
        const double c = std::cos(turn), s = std::sin(turn);
        // A solid reads all four points, so its table row must have a count of 4; a line reads the
        // first two.
        Vec p[4];
        for (int i = 0; i < row.count; ++i) {
            const double px = row.pts[i][0], py = row.pts[i][1];
            p[i] = {(c * px - s * py) * size + at.x, (s * px + c * py) * size + at.y};
        }
        if (row.kind == ENT_SOLID) {
            SolidData solid;
            for (int i = 0; i < 4; ++i) solid.corner[i] = P3(p[i]);
            out.push_back({DimColorRole::DimLine, solid});
        } else {
            out.push_back({DimColorRole::DimLine, LineData{P3(p[0]), P3(p[1])}});
        }
        return;
    }
}

}  // namespace

// The filled arrow is a triangle, so its last corner is given twice to fill the four of a solid.
// The oblique stroke is centred on the origin.
const ArrowShape ArrowShapeTable[4] = {
    {"ClosedFilled", 1, ENT_SOLID, 4, {{0, 0}, {-1, -0.1667}, {-1, 0.1667}, {-1, 0.1667}}},
    {"ClosedFilled", 2, ENT_SOLID, 4, {{0, 0}, {-1, -0.1667}, {-1, 0.1667}, {-1, 0.1667}}},
    {"Oblique", 1, ENT_LINE, 2, {{-0.5, -0.5}, {0.5, 0.5}, {0, 0}, {0, 0}}},
    {"Oblique", 2, ENT_LINE, 2, {{-0.5, -0.5}, {0.5, 0.5}, {0, 0}, {0, 0}}},
};

std::vector<DimPiece> ConstructDimension(const DimensionData& dim, const DimStyleRecord& style) {
    std::vector<DimPiece> out;
    const double theta = dim.rotation * kPi / 180;
    // With the shortened pi, 90 degrees gives a tangent of about 2.2e10, large but finite, so a
    // vertical line also goes through the general branch of Foot.
    const double t = std::tan(theta);
    const Vec along{std::cos(theta), std::sin(theta)};
    const Vec normal{-std::sin(theta), std::cos(theta)};
    const Vec p1{dim.def1.x, dim.def1.y}, p2{dim.def2.x, dim.def2.y}, p0{dim.dimLine.x, dim.dimLine.y};

    const Vec f1 = Foot(p1, p0, t), f2 = Foot(p2, p0, t);
    // A definition point on the dimension line has no direction towards its foot: the extension
    // line then runs along the line's normal.
    const Vec u1 = UnitOr(f1 - p1, normal), u2 = UnitOr(f2 - p2, normal);
    // The extension line starts dimexo away from the definition point and ends dimexe past the
    // foot. For a point (0, 0), a foot (0, 10), dimexo 0.5 and dimexe 1 it runs between (0, 0.5)
    // and (0, 11).
    const Vec e1 = f1 + style.dimexe * u1, s1 = p1 + style.dimexo * u1;
    const Vec e2 = f2 + style.dimexe * u2, s2 = p2 + style.dimexo * u2;
    const Vec m = 0.5 * (f1 + f2);

    out.push_back({DimColorRole::Own, PointData{dim.def1}});
    out.push_back({DimColorRole::Own, PointData{dim.def2}});

    TextData text;
    text.height = style.dimtxt;
    text.rotation = dim.rotation;
    text.justification = 4;
    text.widthFactor = 0;
    text.styleId = style.textStyleId;
    text.text = dim.text;
    // Value 0 breaks the line around the text and 1 puts the text beside an unbroken line; other
    // values add neither line nor text.
    if (style.dimtad == 0) {
        // This is the distance kept on each side of the middle: five characters of height 2.5 with
        // dimgap 0.5 give 3.75 + 1 = 4.75.
        const double gap = style.dimtxt * CharCount(dim.text) * 0.3 + 2 * style.dimgap;
        // Each half of the dimension line stops short of the text, on the side of its own foot.
        const Vec q1 = m + gap * UnitOr(f1 - m, -1.0 * along);
        const Vec q2 = m + gap * UnitOr(f2 - m, along);
        out.push_back({DimColorRole::DimLine, LineData{P3(f1), P3(q1)}});
        out.push_back({DimColorRole::DimLine, LineData{P3(q2), P3(f2)}});
        text.first = text.second = P3(m);
        out.push_back({DimColorRole::Text, text});
    } else if (style.dimtad == 1) {
        out.push_back({DimColorRole::DimLine, LineData{P3(f1), P3(f2)}});
        // The text point moves off the line by half its height plus the gap, 1.75 for height 2.5
        // and gap 0.5.
        const double lift = style.dimtxt / 2 + style.dimgap;
        const Vec at = m + lift * Vec{std::cos(theta + kPi / 2), std::sin(theta + kPi / 2)};
        text.first = text.second = P3(at);
        out.push_back({DimColorRole::Text, text});
    }

    // Both arrows point outwards, away from the other foot.
    const Vec out1 = UnitOr(f1 - f2, -1.0 * along);
    // When the feet coincide, the two fallbacks still turn the arrows opposite ways along the
    // line.
    const Vec out2 = UnitOr(f2 - f1, along);
    AddArrow(out, style.arrow1, 1, f1, std::atan2(out1.y, out1.x), style.arrowSize);
    AddArrow(out, style.arrow2, 2, f2, std::atan2(out2.y, out2.x), style.arrowSize);

    out.push_back({DimColorRole::ExtLine, LineData{P3(e1), P3(s1)}});
    out.push_back({DimColorRole::ExtLine, LineData{P3(e2), P3(s2)}});
    return out;
}

SHORT DimPieceColor(DimColorRole role, SHORT ownColor, const DimStyleRecord& style) {
    switch (role) {
    case DimColorRole::DimLine:
        return style.dimLineColor;
    case DimColorRole::ExtLine:
        return style.extLineColor;
    case DimColorRole::Text:
        return style.textColor;
    default:
        return ownColor;
    }
}

DWORD BuildDimensionBlock(DrawingStore& store, const EntityHeader& header, DimensionData& data) {
    const DimStyleRecord* found = store.DimStyleById(data.dimStyleId);
    if (!found) return 0;
    // The style is copied, so the loop below holds no pointer into a store that it is adding to.
    const DimStyleRecord style = *found;
    // A drawing that named the largest number leaves none for a new block.
    if (store.HighestDimensionBlock() == std::numeric_limits<int>::max()) return 0;
    // A drawing may already hold a block of the next number that no dimension named.
    int n = store.HighestDimensionBlock() + 1;
    while (n < 1000000 && store.BlockIdByName("*D" + std::to_string(n))) ++n;
    BlockRecord block;
    block.name = "*D" + std::to_string(n);
    block.flags = 1;
    block.layerId = header.layerId;
    const DWORD blockId = store.AddBlock(block);
    // The highest number is raised after the block was accepted, so a refused block does not use
    // up its number.
    if (!blockId) return 0;
    store.RaiseHighestDimensionBlock(n);
    for (DimPiece& piece : ConstructDimension(data, style)) {
        EntityHeader h = header;
        // The kind is taken from the piece because AddEntity refuses a header that disagrees with
        // its data; the other header values come from the dimension.
        h.kind = KindOfData(piece.data);
        h.color = DimPieceColor(piece.role, header.color, style);
        store.AddEntity(blockId, h, piece.data);
    }
    data.blockId = blockId;
    return blockId;
}

// Without a known style the bare box of the three points is returned, still with result 1. With
// dimgap 0.5 and dimtxt 2.5 each side moves out by 3.
int DimensionBounds(const DrawingStore& store, const DimensionData& d, tag_REALRECT& box) {
    box.dLeft = std::fmin(std::fmin(d.def1.x, d.def2.x), d.dimLine.x);
    box.dRight = std::fmax(std::fmax(d.def1.x, d.def2.x), d.dimLine.x);
    box.dBottom = std::fmin(std::fmin(d.def1.y, d.def2.y), d.dimLine.y);
    box.dTop = std::fmax(std::fmax(d.def1.y, d.def2.y), d.dimLine.y);
    if (const DimStyleRecord* style = store.DimStyleById(d.dimStyleId)) {
        const double grow = style->dimgap + style->dimtxt;
        box.dLeft -= grow;
        box.dBottom -= grow;
        box.dRight += grow;
        box.dTop += grow;
    }
    return 1;
}
