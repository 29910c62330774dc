// The drawing store: tables, blocks, entities, extents and the view.
#include "DxfTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace dxf_test;

namespace {

// AddEntity refuses an entity whose kind does not match the type of its data, so the kind given
// here must agree with the data passed beside it.
EntityHeader Header(WORD kind) {
    EntityHeader h;
    h.kind = kind;
    return h;
}

// Block 0 stands for the drawing's top level. The result is the new entity's id, or 0 when the
// store refuses it, as for a block id it does not know.
DWORD AddLine(DrawingStore& s, DWORD block, double x1, double y1, double x2, double y2) {
    return s.AddEntity(block, Header(ENT_LINE), LineData{{x1, y1, 0}, {x2, y2, 0}});
}

}  // namespace

TEST(DrawingStore, TablesRefuseRepeatsFullTablesAndDanglingReferences) {
    DrawingStore s;
    LineTypeRecord dashed;
    dashed.name = "DASHED";
    const DWORD lt = s.AddTableEntry(dashed);
    // The first id a store gives out is 16, which leaves 0 free to mean both "refused" and "no
    // reference".
    EXPECT_EQ(16u, lt);
    EXPECT_EQ(0u, s.AddTableEntry(dashed));
    EXPECT_EQ(StoreRefusal::Duplicate, s.LastRefusal());

    LayerRecord layer;
    layer.name = "Roads";
    layer.lineTypeId = 999;
    EXPECT_EQ(0u, s.AddTableEntry(layer));
    EXPECT_EQ(StoreRefusal::BadReference, s.LastRefusal());
    layer.lineTypeId = 0;  // no line type at all is fine
    EXPECT_NE(0u, s.AddTableEntry(layer));
    LayerRecord roads2 = layer;
    roads2.name = "roads";  // names are compared exactly
    EXPECT_NE(0u, s.AddTableEntry(roads2));

    DimStyleRecord dim;
    dim.name = "D";
    // lt is a live id, but of a line type. The reference is looked up in the table it belongs to,
    // so existing somewhere in the store is not enough.
    dim.textStyleId = lt;  // an id of another table is no text style
    EXPECT_EQ(0u, s.AddTableEntry(dim));
    dim.textStyleId = 0;
    EXPECT_NE(0u, s.AddTableEntry(dim));

    // Starts at the number of layers already held, the two named Roads and roads, so the loop
    // fills the table to exactly its limit.
    for (size_t i = s.Layers().size(); i < dxf_limits::kLayers; ++i) {
        layer.name = "L" + std::to_string(i);
        ASSERT_NE(0u, s.AddTableEntry(layer));
    }
    // A new name, so that the refusal can only come from the full table and not from a repeat.
    layer.name = "one too many";
    EXPECT_EQ(0u, s.AddTableEntry(layer));
    EXPECT_EQ(StoreRefusal::Full, s.LastRefusal());
}

TEST(DrawingStore, FindModesWalkTheTableWithItsCursor) {
    DrawingStore s;
    for (const char* n : {"A", "B", "C"}) {
        TextStyleRecord r;
        r.name = n;
        s.AddTableEntry(r);
    }
    TextStyleRecord r;
    // Before the first find the cursor stands on no entry, so there is nothing to step back from.
    EXPECT_EQ(0u, s.FindTableEntry(FIND_PREV, r));
    EXPECT_EQ(16u, s.FindTableEntry(FIND_FIRST, r));
    EXPECT_EQ(17u, s.FindTableEntry(FIND_NEXT, r));
    EXPECT_EQ("B", r.name);
    EXPECT_EQ(18u, s.FindTableEntry(FIND_NEXT, r));
    // Stepping past the end finds nothing and leaves the cursor on C. The FIND_PREV that follows
    // therefore gives B, id 17, and not C again.
    EXPECT_EQ(0u, s.FindTableEntry(FIND_NEXT, r));
    EXPECT_EQ(17u, s.FindTableEntry(FIND_PREV, r));
    EXPECT_EQ(18u, s.FindTableEntry(FIND_LAST, r));
    // The record carries the search key in and the found entry out: FIND_BY_NAME reads its name,
    // FIND_BY_ID its id. It is cleared before the search by id, so the name checked afterwards
    // must come from the table.
    r.name = "A";
    EXPECT_EQ(16u, s.FindTableEntry(FIND_BY_NAME, r));
    r = {};
    r.id = 18;
    EXPECT_EQ(18u, s.FindTableEntry(FIND_BY_ID, r));
    EXPECT_EQ("C", r.name);
    int kind = 0;
    EXPECT_EQ(17u, s.FindAnyTableEntry(FIND_BY_NAME, "B", 0, &kind));
    EXPECT_EQ(TABLE_STYLE, kind);
    EXPECT_EQ(0u, s.FindAnyTableEntry(FIND_BY_NAME, "Z", 0));
}

TEST(DrawingStore, BlocksEntitiesAndEnumeration) {
    DrawingStore s;
    BlockRecord b;
    b.name = "B";
    const DWORD block = s.AddBlock(b);
    ASSERT_NE(0u, block);
    EXPECT_EQ(0u, s.AddBlock(b));
    // With the block added above, these 255 make 256, the most a store takes; the next one is
    // refused although its name is new.
    for (int i = 1; i < 256; ++i) {
        b.name = "B" + std::to_string(i);
        ASSERT_NE(0u, s.AddBlock(b));
    }
    b.name = "one too many";
    EXPECT_EQ(0u, s.AddBlock(b));

    const DWORD inBlock = AddLine(s, block, 0, 0, 1, 1);
    const DWORD a = AddLine(s, 0, 0, 0, 1, 1);
    const DWORD c = s.AddEntity(0, Header(ENT_POINT), PointData{{5, 5, 0}});
    EXPECT_EQ(0u, s.AddEntity(0, Header(ENT_CIRCLE), LineData{}));  // kind and data disagree
    EXPECT_EQ(0u, AddLine(s, 12345, 0, 0, 1, 1));                     // no such block

    EntityHeader h;
    EntityData d;
    // A null block name walks the top level. The line in block B was added first but does not
    // appear in this walk.
    EXPECT_EQ(a, s.EnumEntities(nullptr, FIND_FIRST, h, d));
    EXPECT_EQ(c, s.EnumEntities(nullptr, FIND_NEXT, h, d));
    EXPECT_EQ(ENT_POINT, h.kind);
    EXPECT_EQ(0u, s.EnumEntities(nullptr, FIND_NEXT, h, d));
    EXPECT_EQ(c, s.EnumEntities(nullptr, FIND_LAST, h, d));
    // Unlike the table search, this walk does not go backwards: a comes before c, yet FIND_PREV
    // after FIND_LAST finds nothing.
    EXPECT_EQ(0u, s.EnumEntities(nullptr, FIND_PREV, h, d));
    // FIND_BY_ID takes the id from the header passed in, which is then filled with the entity
    // found.
    h.id = a;
    EXPECT_EQ(a, s.EnumEntities(nullptr, FIND_BY_ID, h, d));
    EXPECT_EQ(inBlock, s.EnumEntities("B", FIND_FIRST, h, d));
    EXPECT_EQ(0u, s.EnumEntities("nope", FIND_FIRST, h, d));
}

TEST(DrawingStore, ExtentsCoverBoxedEntitiesOnly) {
    DrawingStore s;
    tag_REALRECT box;
    s.ComputeExtents(box);
    // The start values lie the wrong way round, left beyond right, so that the first real box
    // replaces them. A caller recognises an empty drawing by that.
    EXPECT_GT(box.dLeft, box.dRight);  // the start values: nothing boxed

    // Text and arcs do not count.
    s.AddEntity(0, Header(ENT_TEXT), TextData{});
    s.AddEntity(0, Header(ENT_ARC), ArcData{{100, 100, 0}, 50, 0, 90});
    s.ComputeExtents(box);
    EXPECT_EQ(EmptyExtents().dTop, box.dTop);

    // Everything below the x axis: the top is the largest y, not 0.
    AddLine(s, 0, -5, -10, 5, -3);
    s.AddEntity(0, Header(ENT_CIRCLE), CircleData{{0, -20, 0}, 2});
    s.ComputeExtents(box);
    EXPECT_DOUBLE_EQ(-3, box.dTop);
    // The circle reaches down to -20 - 2 = -22. Its x range, -2 to 2, lies inside the line's, so
    // the line alone sets left and right.
    EXPECT_DOUBLE_EQ(-22, box.dBottom);
    EXPECT_DOUBLE_EQ(-5, box.dLeft);
    EXPECT_DOUBLE_EQ(5, box.dRight);

    // A polyline without vertices has no box.
    EXPECT_EQ(0, s.GetEntityBounds(Header(ENT_POLYLINE), PolylineData{}, box));
}

// Places a block's box through an insert: each coordinate is scaled, then moved. The line's x
// range 0 to 1 times -2 plus 10 gives 10 to 8, and y 0 to 2 times 3 plus 20 gives 20 to 26. A
// negative scale swaps the ends, so they must be put in order again.
TEST(DrawingStore, InsertBoundsScaleMirrorAndSurviveCycles) {
    DrawingStore s;
    BlockRecord b;
    b.name = "SQ";
    const DWORD sq = s.AddBlock(b);
    AddLine(s, sq, 0, 0, 1, 2);
    InsertData ins;
    ins.blockId = sq;
    ins.insert = {10, 20, 0};
    ins.scale = {-2, 3, 1};
    tag_REALRECT box;
    ASSERT_EQ(1, s.GetEntityBounds(Header(ENT_INSERT), ins, box));
    EXPECT_DOUBLE_EQ(8, box.dLeft);
    EXPECT_DOUBLE_EQ(10, box.dRight);
    EXPECT_DOUBLE_EQ(20, box.dBottom);
    EXPECT_DOUBLE_EQ(26, box.dTop);

    // A block that inserts itself ends the walk instead of recursing for ever.
    InsertData self;
    self.blockId = sq;
    // The store accepts an insert into the very block it names, so whatever walks nested blocks
    // has to cope with such a cycle itself.
    s.AddEntity(sq, Header(ENT_INSERT), self);
    s.AddEntity(0, Header(ENT_INSERT), ins);
    s.ComputeExtents(box);
    EXPECT_DOUBLE_EQ(26, box.dTop);

    // An insert of a missing block gives the start values, which merging ignores.
    ins.blockId = 4242;
    // The result is still 1 here, so a caller cannot tell a missing block by the return value and
    // must merge the box as it is.
    ASSERT_EQ(1, s.GetEntityBounds(Header(ENT_INSERT), ins, box));
    EXPECT_EQ(EmptyExtents().dTop, box.dTop);
}

// At 20 pixels per unit the centre pixel (200, 150) shows the world point (110, 57.5). Zoom 2
// makes that 40 pixels per unit, so the origin has to move from (100, 50) to (105, 53.75) to keep
// the point there.
TEST(DrawingStore, ZoomLevelKeepsTheWindowCentreInPlace) {
    DrawingStore s;
    s.ResetView(0, 0, 400, 300);
    tag_VIEW v = s.view;
    v.dOriginX = 100;
    v.dOriginY = 50;
    ASSERT_EQ(1, s.SetView(v));
    // The inverse of the mapping described at tag_VIEW, without its truncation to whole pixels.
    // Rows count downwards while world y grows upwards, hence bottom - py.
    const auto worldAt = [&](int px, int py) {
        const double k = s.view.dPixelsPerUnit * s.view.dZoom;
        return std::pair{s.view.dOriginX + (px - s.view.rcWindow.left) / k,
                         s.view.dOriginY + (s.view.rcWindow.bottom - py) / k};
    };
    const auto before = worldAt(200, 150);
    ASSERT_EQ(1, s.SetZoomLevel(2.0));
    const auto after = worldAt(200, 150);
    EXPECT_DOUBLE_EQ(before.first, after.first);
    EXPECT_DOUBLE_EQ(before.second, after.second);
    EXPECT_DOUBLE_EQ(2.0, s.view.dZoom);
    // The corner is derived from origin and scale, so a zoom must renew it as well: 400 pixels at
    // 20 × 2 pixels per unit are 10 units.
    EXPECT_DOUBLE_EQ(s.view.dOriginX + 400 / 40.0, s.view.dCornerX);

    // A zoom or scale that is not a positive number is refused and changes nothing.
    const tag_VIEW kept = s.view;
    EXPECT_EQ(0, s.SetZoomLevel(0));
    // A comparison with NaN is false, so a check for zoom <= 0 alone would let it through and
    // spoil the origin and corners.
    EXPECT_EQ(0, s.SetZoomLevel(NAN));
    v = s.view;
    v.dPixelsPerUnit = 0;
    EXPECT_EQ(0, s.SetView(v));
    EXPECT_EQ(0, std::memcmp(&kept, &s.view, sizeof kept));
}

TEST(DrawingStore, FitExtentsCentresTheDrawingWithAMargin) {
    DrawingStore s;
    s.ResetView(0, 0, 600, 400);
    AddLine(s, 0, 0, 0, 100, 50);
    ASSERT_EQ(1, s.FitExtents());
    // The window less 20 pixels in each direction is shared out over the drawing. The height would
    // allow 0.38, the width only 0.29, and the smaller one is taken so that both fit.
    EXPECT_DOUBLE_EQ(0.29, s.view.dZoom);  // min(380 / (50 × 20), 580 / (100 × 20))
    const double k = 20 * 0.29;
    EXPECT_NEAR(300, (50 - s.view.dOriginX) * k, 1e-9);  // the drawing's centre at the window's
    EXPECT_NEAR(200, (25 - s.view.dOriginY) * k, 1e-9);
}

TEST(DrawingStore, FitExtentsOfDegenerateDrawings) {
    DrawingStore s;
    s.ResetView(0, 0, 600, 400);
    const tag_VIEW start = s.view;
    EXPECT_EQ(0, s.FitExtents());  // nothing to fit: the view stays
    EXPECT_EQ(0, std::memcmp(&start, &s.view, sizeof start));

    AddLine(s, 0, 10, 0, 10, 38);  // no width: the height alone limits
    ASSERT_EQ(1, s.FitExtents());
    // This gives 0.5. The width of 0 must be left out of the minimum, since dividing by it gives
    // no usable limit.
    EXPECT_DOUBLE_EQ(380.0 / (38 * 20), s.view.dZoom);

    DrawingStore p;
    p.ResetView(0, 0, 600, 400);
    p.AddEntity(0, Header(ENT_POINT), PointData{{7, 9, 0}});  // a single point is centred at the same zoom
    ASSERT_EQ(1, p.FitExtents());
    EXPECT_DOUBLE_EQ(1.0, p.view.dZoom);
    // Half the window is 300 by 200 pixels, which at 20 pixels per unit is 15 by 10 units from the
    // point to the left and bottom edges.
    EXPECT_DOUBLE_EQ(7 - 15, p.view.dOriginX);
    EXPECT_DOUBLE_EQ(9 - 10, p.view.dOriginY);
}

namespace {

// Every field of an entity as bytes, so that two entities compare bit for bit (-0.0 and NaN too).
std::string Bits(const EntityHeader& h, const EntityData& data) {
    // The fields are added one by one because a struct compared whole would include its padding,
    // whose bytes carry no meaning. A field added to an entity has to be added here too, or its
    // loss in the store goes unnoticed.
    std::string out;
    // Takes its argument by reference, so an array such as the extrusion keeps its size and goes
    // in whole.
    const auto put = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    const auto point = [&](const Point3& p) { put(p.x), put(p.y), put(p.z); };
    put(h.kind), put(h.id), put(h.layerId), put(h.lineTypeId), put(h.color), put(h.thickness), put(h.lineTypeScale);
    put(h.extrusion);
    std::visit(
        [&](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, LineData>) point(d.start), point(d.end);
            else if constexpr (std::is_same_v<T, PointData>) point(d.pt);
            else if constexpr (std::is_same_v<T, CircleData>) point(d.centre), put(d.radius);
            else if constexpr (std::is_same_v<T, EllipseData>)
                point(d.centre), point(d.majorEnd), put(d.ratio), put(d.startParam), put(d.endParam);
            else if constexpr (std::is_same_v<T, TextData>)
                point(d.first), point(d.second), put(d.height), put(d.rotation), put(d.widthFactor),
                    put(d.justification), put(d.styleId), out += d.text;
            else if constexpr (std::is_same_v<T, ArcData>)
                point(d.centre), put(d.radius), put(d.startAngle), put(d.endAngle);
            else if constexpr (std::is_same_v<T, SolidData>)
                for (const Point3& c : d.corner) point(c);
            else if constexpr (std::is_same_v<T, InsertData>)
                point(d.insert), point(d.scale), put(d.rotation), put(d.blockId);
            else if constexpr (std::is_same_v<T, PolylineData>) {
                put(d.flags);
                for (const PolylineVertex& v : d.vertices) put(v.x), put(v.y), put(v.z), put(v.bulge);
            } else if constexpr (std::is_same_v<T, DimensionData>)
                point(d.def1), point(d.def2), point(d.dimLine), put(d.rotation), put(d.blockId), put(d.dimStyleId),
                    out += d.text;
        },
        data);
    return out;
}

}  // namespace

// The store packs what it keeps (defaults left out, short decimals as integers); whatever goes in
// comes out bit for bit, through walking the list and through indexing it. reserved: the bytes the
// list is told to expect first (2 MB and more: blocks of large pages).
static void CheckEntitiesComeBackBitForBit(size_t reserved, int count) {
    // A fixed seed makes each run draw the same entities, so a failure can be repeated.
    std::mt19937_64 rng(5);
    // Values at the edges of a packed form: both zeros, the smallest subnormal, NaN and infinity,
    // which no decimal integer can stand for, and numbers on both sides of 2^31 and 2^47, where a
    // signed 32-bit or 48-bit integer ends.
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 1e300, -1e-300, 5e-324, std::nan(""), HUGE_VAL,
                               2147483647.5, 3000000.1234, 0.1, 1e15, 140737488355328.0,
                               14073748835532.79, -14073748835532.79, 140737488355327.0, 2147483648.0};
    const auto number = [&]() -> double {
        switch (rng() % 5) {
        case 0: return specials[rng() % std::size(specials)];
        case 1: return static_cast<double>(static_cast<std::int64_t>(rng() % 200000000) - 100000000) / 1e4;
        // Four decimals between -10000 and 9999.9999. The next case has up to 14 digits divided by
        // 1 to 10,000,000, so entities mix numbers with different counts of decimals.
        case 2: return static_cast<double>(rng() % 100000000000000ULL) / std::pow(10.0, static_cast<int>(rng() % 8));
        case 3: return std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 120) - 60);
        // 53 random bits fill a double's whole mantissa; such a number hardly ever has a short
        // decimal form and has to be kept as it is.
        default: return std::round(static_cast<double>(rng() % 100000)) / 8;
        }
    };
    // Without z the third coordinate is exactly 0, the default, so both entities that can leave it
    // out and entities that cannot are tried.
    const auto pt = [&](bool z) { return Point3{number(), number(), z ? number() : 0.0}; };
    DrawingStore s;
    // Has to come before the first entity, since it decides the memory the list starts in.
    s.ReserveEntityBytes(0, reserved);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        const bool z = rng() % 4 == 0;
        EntityHeader h;
        // These ids name no layer or line type the store holds. AddEntity keeps them as they are,
        // unlike AddTableEntry, which refuses a dangling reference.
        h.layerId = rng() % 3 == 0 ? static_cast<DWORD>(rng()) : 0;
        h.lineTypeId = rng() % 5 == 0 ? static_cast<DWORD>(rng() % 300) : 0;
        if (rng() % 3 == 0) h.color = static_cast<SHORT>(rng());
        if (rng() % 7 == 0) h.thickness = number();
        if (rng() % 7 == 0) h.lineTypeScale = number();
        if (rng() % 11 == 0) h.extrusion[rng() % 3] = number();
        EntityData data;
        switch (rng() % 10) {
        case 0: data = LineData{pt(z), pt(z)}; break;
        case 1: data = PointData{pt(z)}; break;
        case 2: data = CircleData{pt(z), number()}; break;
        case 3: data = EllipseData{pt(z), pt(z), number(), number(), number()}; break;
        case 4: {
            TextData t;
            t.first = pt(z), t.second = pt(z), t.height = number(), t.rotation = number(), t.widthFactor = number();
            t.justification = static_cast<WORD>(rng()), t.styleId = static_cast<DWORD>(rng());
            t.text = std::string(rng() % 300, static_cast<char>('a' + rng() % 26));
            data = t;
            break;
        }
        case 5: data = ArcData{pt(z), number(), number(), number()}; break;
        case 6: data = SolidData{{pt(z), pt(z), pt(z), pt(z)}}; break;
        case 7: {
            InsertData n;
            n.insert = pt(z);
            if (rng() % 2) n.scale = pt(true);
            n.rotation = number();
            n.blockId = static_cast<DWORD>(rng());
            data = n;
            break;
        }
        case 8: {
            PolylineData p;
            p.flags = static_cast<WORD>(rng());
            // Now and then a polyline of 5000 vertices, 160,000 bytes as plain doubles, lands
            // among entities of a few dozen bytes.
            p.vertices.resize(rng() % 40 == 0 ? 5000 : rng() % 8);
            const bool bulges = rng() % 2;
            for (PolylineVertex& v : p.vertices) v = {number(), number(), z ? number() : 0.0, bulges ? number() : 0.0};
            data = p;
            break;
        }
        default: {
            DimensionData d;
            d.def1 = pt(z), d.def2 = pt(z), d.dimLine = pt(z), d.rotation = number();
            d.blockId = static_cast<DWORD>(rng()), d.text = std::string(rng() % 20, '7');
            data = d;  // with a block, so that none is built
            // Block id 0 would make the store build a block and set the id, so the entity would
            // differ from what went in. The continue skips the whole round, and expected gets no
            // entry for it.
            if (d.blockId == 0) continue;
            break;
        }
        }
        h.kind = KindOfData(data);
        // The id the store gave goes into the header before the bytes are taken, so the comparison
        // covers the id as well.
        h.id = s.AddEntity(0, h, data);
        ASSERT_NE(0u, h.id);
        expected.push_back(Bits(h, data));
    }
    const EntityList& list = s.TopLevel();
    ASSERT_EQ(expected.size(), list.Count());
    size_t i = 0;
    for (const StoredEntity& e : list.items) {
        ASSERT_EQ(expected[i], Bits(e.header, e.data)) << "entity " << i << " walking";
        ++i;
    }
    // Indexing must find an entity without having walked to it from the start; every seventh one
    // is enough to land at varied places in the list.
    for (size_t k = 0; k < expected.size(); k += 7)
        ASSERT_EQ(expected[k], Bits(list.items[k].header, list.items[k].data)) << "entity " << k << " by index";
    // The last entity is the one to look at in the copy: it comes back right only if the packed
    // data before it was carried over in step.
    DrawingStore copy(s);
    EXPECT_EQ(expected.back(), Bits(copy.TopLevel().items.back().header, copy.TopLevel().items.back().data));
}

TEST(DrawingStore, EntitiesComeBackBitForBit) {
    // The list grows from small chunks; or it starts in a block of large pages (2 MB) that it
    // outgrows (7000 entities take about 3 MB).
    CheckEntitiesComeBackBitForBit(0, 3000);
    CheckEntitiesComeBackBitForBit(size_t{2} << 20, 7000);
}

// Numbers that come with the decimals they were read from pack from those digits; they come back
// bit for bit as well, whatever decimals the list packs with at the time (fewer, more, beyond 48
// bits, -0.0), and a polyline's vertices find theirs in reverse.
TEST(DrawingStore, NumbersReadFromDecimalsComeBackBitForBit) {
    std::mt19937_64 rng(9);
    // Among these are zeros with a sign, trailing zeros, a number without a leading digit and
    // values on both sides of the 31, 32 and 48-bit limits.
    const char* edges[] = {"-0.0000", "0", "-0", "2.5", "2.50000", "140737488355327", "140737488355328",
                           "14073748835532.8", "-14073748835532.7", ".000000000000001", "999999999999999",
                           "2147483647", "-2147483648", "2147483648", "0.1", "7965.4298"};
    DrawingStore s;
    std::vector<std::string> expected;
    std::vector<DecimalNumber> known;
    const auto number = [&]() {
        std::string text;
        if (rng() % 4 == 0) {
            text = edges[rng() % std::size(edges)];
        } else {
            // With 5 digits and 2 decimals the point goes in before the digit at index 3, as in
            // 123.45. With as many decimals as digits it comes first, and with none it is never
            // written. At most 15 digits, which a double can tell apart.
            const int digits = 1 + static_cast<int>(rng() % 15), decimals = static_cast<int>(rng() % (digits + 1));
            if (rng() % 3 == 0) text += '-';
            for (int i = 0; i < digits; ++i) {
                if (i == digits - decimals) text += '.';
                text += static_cast<char>('0' + rng() % 10);
            }
        }
        const char* p = text.data();
        double v = 0;
        DecimalNumber n;
        EXPECT_TRUE(DxfPlainDecimal(p, text.data() + text.size(), v, n.digits, n.decimals)) << text;
        // The number is identified by its bits, not by its value, because -0.0 equals 0.0 and
        // would otherwise be taken for it.
        std::memcpy(&n.bits, &v, sizeof v);
        known.push_back(n);
        return v;
    };
    for (int i = 0; i < 4000; ++i) {
        // The list holds the numbers of the current entity only; the call below gets a pointer
        // into it, which the next round overwrites.
        known.clear();
        EntityData data;
        if (rng() % 3 == 0) {
            PolylineData p;
            p.vertices.resize(rng() % 12);
            // A bulge left at 0.0 is not drawn through number() and so has no entry in known. The
            // list can be shorter than the entity's count of numbers, and position alone does not
            // pair them.
            for (PolylineVertex& v : p.vertices) v.x = number(), v.y = number(), v.bulge = rng() % 4 ? 0.0 : number();
            data = p;
        } else {
            data = LineData{{number(), number(), 0}, {number(), number(), rng() % 5 ? 0.0 : number()}};
        }
        EntityHeader h = Header(KindOfData(data));
        h.id = s.AddEntity(0, h, data, DecimalNumbers{known.data(), known.size()});
        ASSERT_NE(0u, h.id);
        expected.push_back(Bits(h, data));
    }
    size_t i = 0;
    // The index is raised inside the comparison, so the entity number in the message counts from
    // 1.
    for (const StoredEntity& e : s.TopLevel().items) ASSERT_EQ(expected[i++], Bits(e.header, e.data)) << "entity " << i;
}
