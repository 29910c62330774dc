// The DXF reader on small drawings written here and on the real drawings beside the project.
#include "DxfTestUtil.h"
#include "DxfWriter.h"
#include "TestSupport.h"

#include <algorithm>
#include <optional>
#include <random>

using namespace dxf_test;

namespace {

const std::string kTwoLines = R"(0
SECTION
2
TABLES
0
TABLE
2
LTYPE
70
1
0
LTYPE
2
DASHED
70
0
3
Dashed __ __
72
65
73
2
40
0.75
49
0.5
49
-0.25
0
ENDTAB
0
TABLE
2
LAYER
70
1
0
LAYER
2
Roads
70
0
62
3
6
DASHED
0
ENDTAB
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
Roads
62
5
10
1.5
20
2.5
30
0.0
11
3.5
21
4.5
31
0.0
0
LINE
8
Nowhere
6
DASHED
10
-1
20
-2
11
-3
21
-4
0
ENDSEC
0
EOF
)";

std::string WithLineEnds(const std::string& lf, const std::string& end) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += end;
        else out += c;
    }
    return out;
}

}  // namespace

TEST(DxfReader, ReadsTheSameWhateverTheLineEnds) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        DrawingStore store;
        DxfReadResult r;
        ASSERT_EQ(1, Load(store, WithLineEnds(kTwoLines, end), &r));
        ASSERT_EQ(1u, store.Layers().size());
        ASSERT_EQ(1u, store.LineTypes().size());
        const LineTypeRecord& lt = store.LineTypes()[0];
        EXPECT_EQ("DASHED", lt.name);
        EXPECT_EQ(2, lt.dashCount);
        EXPECT_DOUBLE_EQ(0.5, lt.dashes[0]);
        EXPECT_DOUBLE_EQ(-0.25, lt.dashes[1]);
        EXPECT_EQ(lt.id, store.Layers()[0].lineTypeId);
        EXPECT_EQ(3, store.Layers()[0].color);

        const EntityList& top = store.TopLevel();
        ASSERT_EQ(2u, top.Count());
        const StoredEntity& first = top.items[0];
        EXPECT_EQ(store.Layers()[0].id, first.header.layerId);
        EXPECT_EQ(5, first.header.color);
        EXPECT_EQ(0u, first.header.lineTypeId);
        const LineData& l = std::get<LineData>(first.data);
        EXPECT_DOUBLE_EQ(1.5, l.start.x);
        EXPECT_DOUBLE_EQ(4.5, l.end.y);
        // An unknown layer gives id 0; a known line type is found by name; colour defaults to by-layer.
        EXPECT_EQ(0u, top.items[1].header.layerId);
        EXPECT_EQ(lt.id, top.items[1].header.lineTypeId);
        EXPECT_EQ(256, top.items[1].header.color);
    }
}

TEST(DxfReader, IdsStartAt16AndAreSharedByEveryKindOfItem) {
    DrawingStore store;
    ASSERT_EQ(1, Load(store, kTwoLines));
    EXPECT_EQ(16u, store.LineTypes()[0].id);
    EXPECT_EQ(17u, store.Layers()[0].id);
    EXPECT_EQ(18u, store.TopLevel().items[0].header.id);
    EXPECT_EQ(19u, store.TopLevel().items[1].header.id);
}

TEST(DxfReader, CodeLinesAreNumbersAfterBlanksAndValuesAreExact) {
    // "  0" and "0 " are code 0; "LINE " is not a LINE and is skipped with its groups.
    const std::string file = EntitiesFile(Lines({"  0", "LINE ", "10", "9", "20", "9", "0 ", "POINT", " 10",
                                                 "1", "20", "2", "0", "CIRCLE", "40", "2.5"}));
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    EXPECT_EQ((std::map<WORD, int>{{ENT_POINT, 1}, {ENT_CIRCLE, 1}}), Kinds(store.TopLevel()));
    EXPECT_DOUBLE_EQ(1, DataAt<PointData>(store.TopLevel(), 0).pt.x);
    EXPECT_DOUBLE_EQ(2.5, DataAt<CircleData>(store.TopLevel(), 1).radius);
}

TEST(DxfReader, UnknownEntitiesAreSkippedWithoutTouchingTheirNeighbours) {
    const std::string file = EntitiesFile(Lines({"0", "LINE", "10", "1", "0", "LWPOLYLINE", "90", "2", "10", "5",
                                                 "20", "5", "10", "6", "20", "6", "0", "MTEXT", "1", "hello",
                                                 "0", "HATCH", "2", "SOLID", "0", "ARC", "40", "3", "50", "10",
                                                 "51", "80"}));
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    ASSERT_EQ(2u, store.TopLevel().Count());
    EXPECT_DOUBLE_EQ(1, DataAt<LineData>(store.TopLevel(), 0).start.x);
    EXPECT_DOUBLE_EQ(0, DataAt<LineData>(store.TopLevel(), 0).end.x);
    const ArcData& arc = DataAt<ArcData>(store.TopLevel(), 1);
    EXPECT_DOUBLE_EQ(3, arc.radius);
    EXPECT_DOUBLE_EQ(10, arc.startAngle);
    EXPECT_DOUBLE_EQ(80, arc.endAngle);
}

TEST(DxfReader, EveryKindReadsItsGroups) {
    const std::string file = EntitiesFile(Lines({
        "0", "TEXT", "1", "Depth 5", "7", "NoSuchStyle", "10", "1", "20", "2", "11", "3", "21", "4", "40", "2.5",
        "41", "0.8", "50", "30", "72", "1", "73", "2",                                                 //
        "0", "SOLID", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1", "13", "1", "23", "1",  //
        "0", "ELLIPSE", "10", "1", "20", "1", "11", "2", "21", "0", "40", "0.5", "41", "0", "42", "6.28",   //
        "0", "POINT", "10", "7", "20", "8", "30", "9", "39", "1.5", "48", "2",                          //
        "0", "DIMENSION", "1", "12.5", "3", "NoStyle", "10", "5", "20", "3", "13", "0", "23", "0", "14", "10",
        "24", "0", "53", "0"}));
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    const EntityList& top = store.TopLevel();
    ASSERT_EQ(5u, top.Count());
    const TextData& t = DataAt<TextData>(top, 0);
    EXPECT_EQ("Depth 5", t.text);
    EXPECT_EQ(0u, t.styleId);
    EXPECT_DOUBLE_EQ(4, t.second.y);
    EXPECT_DOUBLE_EQ(0.8, t.widthFactor);
    EXPECT_EQ(0x0201, t.justification);
    EXPECT_DOUBLE_EQ(1, DataAt<SolidData>(top, 1).corner[3].y);
    EXPECT_DOUBLE_EQ(6.28, DataAt<EllipseData>(top, 2).endParam);
    EXPECT_DOUBLE_EQ(9, DataAt<PointData>(top, 3).pt.z);
    EXPECT_DOUBLE_EQ(1.5, top.items[3].header.thickness);
    EXPECT_DOUBLE_EQ(2, top.items[3].header.lineTypeScale);
    const DimensionData& d = DataAt<DimensionData>(top, 4);
    EXPECT_EQ("12.5", d.text);
    EXPECT_DOUBLE_EQ(10, d.def2.x);
    EXPECT_DOUBLE_EQ(3, d.dimLine.y);
    EXPECT_EQ(0u, d.blockId);  // no style the store holds: no block is built
}

// Every group of TEXT and INSERT lands in its own field: each value is used once, so a group
// read into the wrong field or dropped shows.
TEST(DxfReader, TextAndInsertGroupsLandInTheirOwnFields) {
    const std::string file = Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "ENDBLK", "0",
                                    "ENDSEC"}) +
                             EntitiesFile(Lines({
                                 "0", "TEXT", "10", "1.5", "20", "2.5", "30", "3.5", "11", "4.5", "21", "5.5",
                                 "31", "6.5", "40", "7.5", "41", "8.5", "50", "9.5", "72", "2", "73", "3", "1", "T",
                                 "0", "INSERT", "2", "B", "10", "11.5", "20", "12.5", "30", "13.5", "41", "14.5",
                                 "42", "15.5", "43", "16.5", "50", "17.5"}));
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    ASSERT_EQ(2u, store.TopLevel().Count());
    const TextData& t = DataAt<TextData>(store.TopLevel(), 0);
    const double text[] = {t.first.x,  t.first.y, t.first.z,     t.second.x, t.second.y,
                           t.second.z, t.height,  t.widthFactor, t.rotation};
    const double textExpected[] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5};
    for (size_t i = 0; i < std::size(text); ++i) EXPECT_DOUBLE_EQ(textExpected[i], text[i]) << "TEXT field " << i;
    EXPECT_EQ(0x0302, t.justification);
    EXPECT_EQ("T", t.text);
    const InsertData& n = DataAt<InsertData>(store.TopLevel(), 1);
    const double insert[] = {n.insert.x, n.insert.y, n.insert.z, n.scale.x, n.scale.y, n.scale.z, n.rotation};
    const double insertExpected[] = {11.5, 12.5, 13.5, 14.5, 15.5, 16.5, 17.5};
    for (size_t i = 0; i < std::size(insert); ++i)
        EXPECT_DOUBLE_EQ(insertExpected[i], insert[i]) << "INSERT field " << i;
    EXPECT_EQ(store.BlockIdByName("B"), n.blockId);
}

TEST(DxfReader, PolylineVerticesAreKeptLastFirstWithTheirOwnBulges) {
    const std::string file = EntitiesFile(Lines({"0", "POLYLINE", "66", "1", "70", "1", "0", "VERTEX", "10", "1",
                                                 "20", "1", "0", "VERTEX", "10", "2", "20", "2", "42", "0.5", "0",
                                                 "VERTEX", "10", "3", "20", "3", "0", "SEQEND", "0", "LINE"}));
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    ASSERT_EQ(2u, store.TopLevel().Count());
    const PolylineData& p = DataAt<PolylineData>(store.TopLevel(), 0);
    EXPECT_EQ(1, p.flags);
    ASSERT_EQ(3u, p.vertices.size());
    EXPECT_DOUBLE_EQ(3, p.vertices[0].x);
    EXPECT_DOUBLE_EQ(0, p.vertices[0].bulge);  // a vertex without 42 after one with 0.5
    EXPECT_DOUBLE_EQ(0.5, p.vertices[1].bulge);
    EXPECT_DOUBLE_EQ(1, p.vertices[2].x);
    EXPECT_EQ(ENT_LINE, store.TopLevel().items[1].header.kind);
}

TEST(DxfReader, BlocksInsertsAndTheirOrder) {
    const std::string file = Lines({
        "0", "SECTION", "2", "BLOCKS",                                          //
        "0", "BLOCK", "8", "0", "2", "EMPTY", "70", "0", "10", "0", "20", "0", "0", "ENDBLK",  //
        "0", "BLOCK", "2", "MARK", "70", "0", "10", "1", "20", "2", "3", "MARK",            //
        "0", "INSERT", "2", "LATER", "10", "0", "20", "0",                                   //
        "0", "INSERT", "2", "EMPTY", "10", "0", "20", "0",                                   //
        "0", "CIRCLE", "40", "1", "0", "ENDBLK", "5", "2A",                                   //
        "0", "BLOCK", "2", "LATER", "0", "POINT", "0", "ENDBLK",                              //
        "0", "ENDSEC",                                                                      //
        "0", "SECTION", "2", "ENTITIES",                                                    //
        "0", "INSERT", "2", "MARK", "10", "5", "20", "6", "41", "2", "50", "45",            //
        "0", "INSERT", "2", "MISSING",                                                      //
        "0", "ENDSEC", "0", "EOF"});
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    ASSERT_EQ(3u, store.Blocks().size());
    EXPECT_EQ(0u, store.Blocks()[0].entities.Count());
    const StoreBlock& mark = store.Blocks()[1];
    EXPECT_DOUBLE_EQ(2, mark.record.baseY);
    // The insert of a block defined later is dropped; the one of an earlier block is kept.
    EXPECT_EQ((std::map<WORD, int>{{ENT_INSERT, 1}, {ENT_CIRCLE, 1}}), Kinds(mark.entities));
    EXPECT_EQ(1u, store.Blocks()[2].entities.Count());
    ASSERT_EQ(1u, store.TopLevel().Count());
    const InsertData& ins = DataAt<InsertData>(store.TopLevel(), 0);
    EXPECT_EQ(mark.record.id, ins.blockId);
    EXPECT_DOUBLE_EQ(2, ins.scale.x);
    EXPECT_DOUBLE_EQ(1, ins.scale.y);
    EXPECT_DOUBLE_EQ(45, ins.rotation);
}

TEST(DxfReader, LayerNamingAMissingLineTypeLoadsWithoutOne) {
    const std::string file = Lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2",
                                    "1", "70", "0", "6", "CONTINUOUS", "62", "1", "0", "ENDTAB", "0", "ENDSEC", "0",
                                    "SECTION", "2", "ENTITIES", "0", "LINE", "8", "1", "0", "ENDSEC", "0", "EOF"});
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    ASSERT_EQ(1u, store.Layers().size());
    EXPECT_EQ(0u, store.Layers()[0].lineTypeId);
    EXPECT_EQ(store.Layers()[0].id, store.TopLevel().items[0].header.layerId);
}

TEST(DxfReader, DimensionsGetAnAnonymousBlockFromTheirStyle) {
    const std::string file = Lines({
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "DIMSTYLE",                              //
        "0", "DIMSTYLE", "2", "STD", "6", "ClosedFilled", "7", "ClosedFilled", "41", "0.25", "42", "0.5",  //
        "44", "1", "77", "1", "140", "2", "147", "0.5", "176", "1", "177", "2", "178", "3",            //
        "0", "ENDTAB", "0", "ENDSEC",                                                           //
        "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "*D12", "70", "1", "0", "ENDBLK", "0", "ENDSEC",  //
        "0", "SECTION", "2", "ENTITIES",                                                        //
        "0", "DIMENSION", "2", "*D12", "3", "STD", "13", "0", "23", "0", "14", "10", "24", "0", "10", "5", "20",
        "3",  //
        "0", "DIMENSION", "3", "STD", "13", "0", "23", "0", "14", "10", "24", "0", "10", "5", "20", "3",  //
        "0", "ENDSEC", "0", "EOF"});
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    ASSERT_EQ(1u, store.DimStyles().size());
    EXPECT_EQ(0u, store.DimStyles()[0].textStyleId);
    ASSERT_EQ(2u, store.TopLevel().Count());
    // The file's own block is used; the second dimension is numbered after the highest seen.
    EXPECT_EQ(store.BlockIdByName("*D12"), DataAt<DimensionData>(store.TopLevel(), 0).blockId);
    const StoreBlock* built = store.BlockByName("*D13");
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(1, built->record.flags);
    EXPECT_EQ(built->record.id, DataAt<DimensionData>(store.TopLevel(), 1).blockId);
    EXPECT_EQ((std::map<WORD, int>{{ENT_POINT, 2}, {ENT_LINE, 3}, {ENT_TEXT, 1}, {ENT_SOLID, 2}}),
              Kinds(built->entities));
}

TEST(DxfReader, LoadingTwiceAddsEntitiesButNotTheSameTablesAndBlocks) {
    DrawingStore store;
    ASSERT_EQ(1, Load(store, kTwoLines));
    ASSERT_EQ(1, Load(store, kTwoLines));
    EXPECT_EQ(1u, store.Layers().size());
    EXPECT_EQ(1u, store.LineTypes().size());
    EXPECT_EQ(4u, store.TopLevel().Count());
    EXPECT_EQ(store.Layers()[0].id, store.TopLevel().items[2].header.layerId);
}

TEST(DxfReader, ProgressGoesFromZeroTo100AndOnlyGrows) {
    std::string body;
    for (int i = 0; i < 500; ++i) body += Lines({"0", "POINT", "10", "1", "20", "2"});
    std::vector<int> seen;
    DrawingStore store;
    ASSERT_EQ(1, DxfReaderFromBytes(store, 0, EntitiesFile(body), [&](int p) { seen.push_back(p); }));
    ASSERT_GE(seen.size(), 50u);
    EXPECT_EQ(0, seen.front());
    EXPECT_EQ(100, seen.back());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

// Each percentage is sent at the very step that reaches it, also when the total changes on the
// way (a file that shrinks while it is read).
TEST(DxfReader, ProgressSendsEachPercentageWhenItIsReached) {
    for (const std::uint64_t total : {1ULL, 3ULL, 7ULL, 99ULL, 100ULL, 101ULL, 250ULL, 12345ULL}) {
        std::vector<int> seen, expected{0};
        const DxfProgressFn sink = [&](int p) { seen.push_back(p); };
        DxfProgress progress(sink);
        progress.Start();
        const auto step = [&](std::uint64_t done, std::uint64_t of) {
            progress.Update(done, of);
            const int percent = static_cast<int>(done >= of ? 100 : done * 100 / of);
            if (percent > expected.back()) expected.push_back(percent);
        };
        for (std::uint64_t done = 0; done <= total / 2; ++done) step(done, total);
        const std::uint64_t shrunk = total - total / 3;
        for (std::uint64_t done = total / 2; done <= shrunk; ++done) step(done, shrunk);
        progress.Finish();
        if (expected.back() < 100) expected.push_back(100);
        EXPECT_EQ(expected, seen) << "total " << total;
    }
}

// Inputs that are no complete DXF drawing fail; what was read before the failure stays in the store.
TEST(DxfReader, BrokenInputsFailCleanly) {
    std::string longName(600, 'L');
    std::string manyLayers = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (int i = 0; i < 130; ++i) manyLayers += "0\nLAYER\n2\nL" + std::to_string(i) + "\n";
    manyLayers += "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    std::string manyBlocks = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < 257; ++i) manyBlocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nENDBLK\n";
    manyBlocks += "0\nENDSEC\n0\nEOF\n";
    std::mt19937 rng(7);
    std::string random(20000, '\0');
    for (char& c : random) c = static_cast<char>(rng());

    // A section after a header naming a western code page, in which a byte takes two in UTF-8.
    const std::string wide(300, '\xE9');
    const auto western = [](const std::string& section) {
        return "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n0\nSECTION\n2\n" + section +
               "\n0\nENDSEC\n0\nEOF\n";
    };
    const struct {
        const char* name;
        std::string bytes;
        std::optional<DxfReadResult> expected;  // none: any failure
    } cases[] = {
        {"empty", "", DxfReadResult::NotDxf},
        {"random bytes", random, std::nullopt},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x00SECTION", DxfReadResult::NotDxf},
        {"text without sections", "hello\nworld\n", DxfReadResult::NotDxf},
        {"value line too long", EntitiesFile("0\nTEXT\n1\n" + std::string(3000, 'x') + "\n"),
         DxfReadResult::LimitExceeded},
        {"layer name too long", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n" + longName +
                                    "\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n",
         DxfReadResult::LimitExceeded},
        // 300 western bytes are 600 in UTF-8: the limit holds for the name as stored.
        {"block name too long once read as UTF-8", western("BLOCKS\n0\nBLOCK\n2\n" + wide + "\n0\nENDBLK"),
         DxfReadResult::LimitExceeded},
        {"layer name too long once read as UTF-8", western("TABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n" + wide + "\n0\nENDTAB"),
         DxfReadResult::LimitExceeded},
        {"line type name too long once read as UTF-8",
         western("TABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\n" + wide + "\n0\nENDTAB"), DxfReadResult::LimitExceeded},
        {"line type description too long once read as UTF-8",
         western("TABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nD\n3\n" + wide + "\n0\nENDTAB"), DxfReadResult::LimitExceeded},
        {"text style font too long once read as UTF-8",
         western("TABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nS\n3\n" + wide + "\n0\nENDTAB"), DxfReadResult::LimitExceeded},
        {"dimension style arrow too long once read as UTF-8",
         western("TABLES\n0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n2\nD\n6\n" + std::string(10, '\xE9') + "\n0\nENDTAB"),
         DxfReadResult::LimitExceeded},
        {"dimension text too long once read as UTF-8",
         western("ENTITIES\n0\nDIMENSION\n1\n" + std::string(600, '\xE9')), DxfReadResult::LimitExceeded},
        {"129 layers", manyLayers, DxfReadResult::LimitExceeded},
        {"257 blocks", manyBlocks, DxfReadResult::LimitExceeded},
        {"31 dashes", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nX\n73\n31\n0\nENDTAB\n0\nENDSEC\n",
         DxfReadResult::LimitExceeded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingStore store;
        DxfReadResult r = DxfReadResult::Ok;
        EXPECT_EQ(0, Load(store, c.bytes, &r));
        if (c.expected) {
            EXPECT_EQ(*c.expected, r);
        }
        EXPECT_NE(DxfReadResult::Ok, r);
    }
}

// A file that ends before its 0 EOF loads what came before its end and says it was cut short;
// the item the end falls in is dropped, not kept half-read with its missing numbers at 0.
TEST(DxfReader, ACutFileKeepsWhatCameBeforeTheCut) {
    {
        const std::string lines = EntitiesFile(Lines({"0", "LINE", "10", "3400000", "20", "500000", "11", "3400010",
                                                      "21", "500010", "0", "LINE", "10", "3400020", "20", "500020",
                                                      "11", "3400030", "21", "500030"}));
        DrawingStore store;
        DxfReadResult r = DxfReadResult::Ok;
        ASSERT_EQ(1, Load(store, lines.substr(0, lines.find("11\n3400030")), &r));
        EXPECT_EQ(DxfReadResult::Truncated, r);
        ASSERT_EQ(1u, store.TopLevel().Count());
        tag_REALRECT box;
        store.ComputeExtents(box);
        EXPECT_DOUBLE_EQ(3400000, box.dLeft);
        EXPECT_DOUBLE_EQ(3400010, box.dRight);
        EXPECT_DOUBLE_EQ(500000, box.dBottom);
        EXPECT_DOUBLE_EQ(500010, box.dTop);
    }
    const struct {
        const char* name;
        std::string bytes;
        size_t layers, entities;
    } cases[] = {
        {"after a section name", "0\nSECTION\n2\nENTITIES\n", 0, 0},
        {"inside a table", kTwoLines.substr(0, kTwoLines.find("0\nENDTAB")), 0, 0},
        {"inside a table entry", kTwoLines.substr(0, kTwoLines.find("62\n3")), 0, 0},
        {"between a code and its value", kTwoLines.substr(0, kTwoLines.find("3.5")), 1, 0},
        {"inside a number", kTwoLines.substr(0, kTwoLines.find("-4") + 1), 1, 1},
        {"after the last entity's groups", kTwoLines.substr(0, kTwoLines.find("0\nENDSEC\n0\nEOF")), 1, 1},
        {"between sections", kTwoLines.substr(0, kTwoLines.find("0\nSECTION\n2\nENTITIES")), 1, 0},
        {"inside a polyline's vertices",
         "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n0\nVERTEX\n10\n1\n0\nVERTEX\n10\n2\n", 0, 0},
        {"inside a block", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingStore store;
        DxfReadResult r = DxfReadResult::Ok;
        EXPECT_EQ(1, Load(store, c.bytes, &r));
        EXPECT_EQ(DxfReadResult::Truncated, r);
        EXPECT_EQ(c.layers, store.Layers().size());
        EXPECT_EQ(c.entities, store.TopLevel().Count());
    }
}

TEST(DxfReader, ReadsFilesAcrossItsBufferAndFailsOnMissingOnes) {
    testing_support::TempDir dir;
    // Long enough for many 32 KB windows, with rewinds across their edges.
    std::string body;
    for (int i = 0; i < 4000; ++i)
        body += "0\r\nLINE\r\n8\r\nL\r\n10\r\n" + std::to_string(i) + ".25\r\n20\r\n1\r\n11\r\n2\r\n21\r\n3\r\n";
    const std::string path = dir.file("big.dxf");
    testing_support::WriteBytes(path, EntitiesFile(body, "\r\n"));
    DrawingStore store;
    ASSERT_EQ(1, DxfReader(store, 0, path.c_str(), nullptr));
    ASSERT_EQ(4000u, store.TopLevel().Count());
    EXPECT_DOUBLE_EQ(3999.25, DataAt<LineData>(store.TopLevel(), 3999).start.x);

    DxfReadResult r;
    EXPECT_EQ(0, DxfReader(store, 0, dir.file("none.dxf").c_str(), nullptr, &r));
    EXPECT_EQ(DxfReadResult::NoFile, r);
    EXPECT_EQ(0, DxfReader(store, 0, nullptr, nullptr, &r));
}

namespace {

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

}  // namespace

// The real drawings load with the entities of their files, for the kinds the store keeps, and
// exactly as before the reader learnt to step back into step: the drawing written back from the
// store is the same text, byte for byte.
TEST(DxfReader, RealDrawingsLoadWithTheirEntityCounts) {
    const struct {
        const char* file;
        std::map<WORD, int> top;
        size_t blocks;
        size_t layers;
        size_t written;  // bytes of the drawing written back, and their hash
        std::uint64_t hash;
    } cases[] = {
        {"dxf/AC1003_LINE_Example.dxf", {{ENT_LINE, 13}, {ENT_ARC, 9}}, 0, 1, 2189, 0x2a35bd66768e8f57ULL},
        {"dxf/ASCII_R12.dxf", {{ENT_INSERT, 1}, {ENT_LINE, 2}}, 3, 2, 1310, 0x7e97d58c8db7b413ULL},
        {"dxf/POLI-ALL210_12.DXF", {{ENT_POLYLINE, 30}}, 2, 2, 10001, 0xd11e3e6c1a3072beULL},
        {"dxf/issue1106.dxf", {{ENT_LINE, 5}, {ENT_CIRCLE, 3}, {ENT_ARC, 2}}, 2, 1, 1674, 0xe99b32b3b3224ae6ULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        REQUIRE_TESTDATA(c.file);
        DrawingStore store;
        DxfReadResult r;
        ASSERT_EQ(1, DxfReader(store, 0, testdata_path.c_str(), nullptr, &r));
        EXPECT_EQ(DxfReadResult::Ok, r);
        EXPECT_EQ(c.top, Kinds(store.TopLevel()));
        EXPECT_EQ(c.blocks, store.Blocks().size());
        EXPECT_EQ(c.layers, store.Layers().size());
        const std::string written = DxfWriteToString(store, nullptr);
        EXPECT_EQ(c.written, written.size());
        EXPECT_EQ(c.hash, Fnv1a(written));
    }
}

TEST(DxfReader, RealPolylinesKeepAllTheirVertices) {
    REQUIRE_TESTDATA("dxf/POLI-ALL210_12.DXF");
    DrawingStore store;
    ASSERT_EQ(1, DxfReader(store, 0, testdata_path.c_str(), nullptr));
    size_t vertices = 0;
    for (const StoredEntity& e : store.TopLevel().items) vertices += std::get<PolylineData>(e.data).vertices.size();
    EXPECT_EQ(101u, vertices);
}

namespace {

// A drawing with an optional header (its $ACADVER and $DWGCODEPAGE), a layer and a TEXT on it.
std::string TextDrawing(const char* version, const char* page, const std::string& layer, const std::string& text) {
    std::string s;
    if (version || page) {
        s += "0\nSECTION\n2\nHEADER\n";
        if (version) s += std::string("9\n$ACADVER\n1\n") + version + "\n";
        if (page) s += std::string("9\n$DWGCODEPAGE\n3\n") + page + "\n";
        s += "0\nENDSEC\n";
    }
    s += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n" + layer + "\n70\n0\n62\n1\n0\nENDTAB\n0\nENDSEC\n";
    s += "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + layer + "\n10\n1\n20\n2\n40\n2.5\n1\n" + text + "\n";
    s += "0\nENDSEC\n0\nEOF\n";
    return s;
}

}  // namespace

// Texts and names are kept as UTF-8: read in the code page the header names, else guessed (UTF-8
// as it is, GBK where the high bytes pair up, else the western page). An escape stands for its
// character; any other backslash stays, and never swallows or is swallowed by a character.
TEST(DxfReader, TextsAreReadInTheDrawingsCodePage) {
    const struct {
        const char* version;
        const char* page;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"AC1009", "ANSI_1252", "Stra\xDF" "e \xC4\xD6", "Straße ÄÖ"},
        {"AC1009", "ANSI_936", "\xCB\xAE\xC9\xEE 5.2", "水深 5.2"},
        {"AC1009", "ansi_936", "\xB1\\\xC9\xEE", "盶深"},  // a GBK character whose second byte is 0x5C
        {"AC1021", "ANSI_936", "水深 Ä", "水深 Ä"},         // 2007 and later write UTF-8
        {"AC1009", "UTF-8", "Ä水", "Ä水"},
        {nullptr, nullptr, "Stra\xDF" "e", "Straße"},
        {nullptr, nullptr, "M\xFCller caf\xE9", "Müller café"},
        {"AC1009", nullptr, "ABC\xC4\xDC\xD6\\U+03B1\\U+03B2", "ABCÄÜÖαβ"},
        {nullptr, nullptr, "\xD6\\P", "Ö\\P"},          // GBK would pair 0xD6 with the backslash
        {nullptr, nullptr, "\xCB\xAE\xC9\xEE", "水深"},  // GBK stays the guess for Chinese
        {nullptr, nullptr, "Ä水", "Ä水"},                // UTF-8 as it is
        {nullptr, nullptr, "a\\b c:\\dir\\", "a\\b c:\\dir\\"},
        {nullptr, nullptr, "\\P\\\\x %%d", "\\P\\\\x %%d"},
        {nullptr, nullptr, "\\U+03B1\\U+03B\\U+ZZZZ\\U+0000", "α\\U+03B\\U+ZZZZ\\U+0000"},
        {nullptr, nullptr, "\\M+5CBAE\\M+9CBAE!", "水\\M+9CBAE!"},
        // A line end or other control character would break the line the text is saved on.
        {nullptr, nullptr, "a\\U+000Ab\\U+000D\\U+001F\\U+0020", "a\\U+000Ab\\U+000D\\U+001F "},
        {nullptr, nullptr, "\\M+1010A", "\\M+1010A"},
        {"AC1009", "ANSI_1252", "\x81\xE9", "\xC2\x81\xC3\xA9"},  // no byte lost, even one 1252 leaves out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        testing_support::TempDir dir;
        const std::string path = dir.file("text.dxf");
        testing_support::WriteBytes(path, TextDrawing(c.version, c.page, "Lay " + c.bytes, c.bytes));
        DrawingStore store;
        ASSERT_EQ(1, DxfReader(store, 0, path.c_str(), nullptr));
        ASSERT_EQ(1u, store.TopLevel().Count());
        EXPECT_EQ(c.text, DataAt<TextData>(store.TopLevel(), 0).text);
        // The layer's name and the entity's reference to it read the same.
        ASSERT_EQ(1u, store.Layers().size());
        EXPECT_EQ("Lay " + c.text, store.Layers()[0].name);
        EXPECT_EQ(store.Layers()[0].id, store.TopLevel().items[0].header.layerId);
    }
}

TEST(DxfReader, RealDrawingsTextsAndLayerNamesAreReadAsTheirCharacters) {
    REQUIRE_TESTDATA("dxf/ASCII_R12.dxf");
    DrawingStore store;
    ASSERT_EQ(1, DxfReader(store, 0, testdata_path.c_str(), nullptr));
    std::vector<std::string> names;
    for (const LayerRecord& l : store.Layers()) names.push_back(l.name);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "ΛΑΓΕΡÄÜÖ"));
    std::vector<std::string> texts;
    for (const StoreBlock& b : store.Blocks())
        for (const StoredEntity& e : b.entities.items)
            if (auto* t = std::get_if<TextData>(&e.data)) texts.push_back(t->text);
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "ABCÄÜÖαβγ"));
}

// A group code is read the same whatever its form: blanks before it, leading zeros, more than four
// digits, a sign; a huge code is clamped and skipped like any unknown one.
TEST(DxfReader, GroupCodesInEveryForm) {
    for (const char* code : {"10", "  10", "010", "00000010", "+10", " 10 ", "10\t"}) {
        SCOPED_TRACE(code);
        DrawingStore store;
        const std::string body = std::string("0\nLINE\n99999999999999\nx\n") + code + "\n5.5\n20\n1\n11\n2\n21\n3\n";
        ASSERT_EQ(1, Load(store, EntitiesFile(body)));
        ASSERT_EQ(1u, store.TopLevel().Count());
        EXPECT_DOUBLE_EQ(5.5, DataAt<LineData>(store.TopLevel(), 0).start.x);
    }
}

namespace {

// The items of a drawing as the writer gives it back (each group 0 with the pairs up to the next),
// without the pairs that name a layer, line type or text style: an item that loses its table entry
// is the same item still. A POLYLINE with its VERTEX and SEQEND items is one item, so that a
// polyline that lost vertices is no item of the whole drawing.
std::vector<std::string> WrittenItems(const DrawingStore& store) {
    const std::string text = DxfWriteToString(store, nullptr);
    std::vector<std::string> lines;
    for (size_t b = 0, e; b < text.size(); b = e + 2) {
        e = text.find("\r\n", b);
        if (e == std::string::npos) e = text.size();
        lines.push_back(text.substr(b, e - b));
    }
    std::vector<std::string> items;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& code = lines[i];
        if (code == "0" && lines[i + 1] != "VERTEX" && lines[i + 1] != "SEQEND") items.emplace_back();
        if (items.empty() || code == "8" || code == "6" || code == "7") continue;
        items.back() += code + "\n" + lines[i + 1] + "\n";
    }
    return items;
}

// How many items of `all` are missing from `some`, when `some` keeps the others in their order;
// -1 when `some` holds an item `all` has not there.
long MissingItems(const std::vector<std::string>& all, const std::vector<std::string>& some) {
    size_t j = 0;
    for (size_t i = 0; i < all.size() && j < some.size(); ++i)
        if (all[i] == some[j]) ++j;
    return j == some.size() ? static_cast<long>(all.size() - some.size()) : -1;
}

std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> out;
    for (size_t b = 0, e; b < bytes.size(); b = e + 1) {
        e = bytes.find('\n', b);
        if (e == std::string::npos) e = bytes.size() - 1;
        out.push_back(bytes.substr(b, e + 1 - b));
    }
    return out;
}

const char* const kRealDrawings[] = {"dxf/AC1003_LINE_Example.dxf", "dxf/ASCII_R12.dxf", "dxf/POLI-ALL210_12.DXF",
                                     "dxf/issue1106.dxf"};

}  // namespace

// Cut anywhere, a real drawing keeps only items it holds, in its order: nothing half-read, and
// its bounds never grow (a cut entity's missing numbers once stretched them to the origin).
TEST(DxfReader, RealDrawingsCutAnywhereKeepOnlyWholeItems) {
    for (const char* file : kRealDrawings) {
        SCOPED_TRACE(file);
        REQUIRE_TESTDATA(file);
        const std::string bytes = testing_support::ReadBytes(testdata_path);
        DrawingStore whole;
        ASSERT_EQ(1, Load(whole, bytes));
        const std::vector<std::string> items = WrittenItems(whole);
        tag_REALRECT box;
        whole.ComputeExtents(box);
        const size_t eof = bytes.rfind("EOF");
        for (size_t cut = 12; cut < bytes.size(); cut += cut % 2 ? 4 : 3) {  // from just after the first SECTION
            SCOPED_TRACE(cut);
            DrawingStore store;
            DxfReadResult r;
            ASSERT_EQ(1, Load(store, bytes.substr(0, cut), &r));
            EXPECT_EQ(cut >= eof + 3 ? DxfReadResult::Ok : DxfReadResult::Truncated, r);
            ASSERT_GE(MissingItems(items, WrittenItems(store)), 0);
            if (store.TopLevel().Count() == 0) continue;
            tag_REALRECT part;
            store.ComputeExtents(part);
            EXPECT_GE(part.dLeft, box.dLeft);
            EXPECT_LE(part.dRight, box.dRight);
            EXPECT_GE(part.dBottom, box.dBottom);
            EXPECT_LE(part.dTop, box.dTop);
        }
    }
}

// Every line of every real drawing deleted, and doubled, one at a time: the drawing loads, says it
// is incomplete, holds only items of the whole drawing in its order, and has lost at most the few
// around the damage (the entity, table entry or block it fell in, and a neighbour whose boundary
// it took).
TEST(DxfReader, RealDrawingsWithALineLostOrRepeatedLoadTheRest) {
    for (const char* file : kRealDrawings) {
        SCOPED_TRACE(file);
        REQUIRE_TESTDATA(file);
        const std::vector<std::string> lines = FileLines(testing_support::ReadBytes(testdata_path));
        DrawingStore whole;
        ASSERT_EQ(1, Load(whole, testing_support::ReadBytes(testdata_path)));
        const std::vector<std::string> items = WrittenItems(whole);
        for (const bool doubled : {false, true}) {
            for (size_t edit = 0; edit + 1 < lines.size(); ++edit) {  // the final EOF line apart
                SCOPED_TRACE((doubled ? "doubled line " : "deleted line ") + std::to_string(edit + 1) + ": " +
                             lines[edit]);
                std::string bytes;
                for (size_t i = 0; i < lines.size(); ++i)
                    if (i != edit) bytes += lines[i];
                    else if (doubled) bytes += lines[i] + lines[i];
                DrawingStore store;
                DxfReadResult r;
                ASSERT_EQ(1, Load(store, bytes, &r));
                EXPECT_NE(DxfReadResult::Ok, r);  // Damaged; Truncated where the 0 before EOF went
                const std::vector<std::string> kept = WrittenItems(store);
                ASSERT_GE(MissingItems(items, kept), 0);
                EXPECT_LE(items.size() - kept.size(), 4u);
            }
        }
    }
}

// Known answers for a lost or repeated line: which of three lines survive, and whether the layer
// table does. The item the damage falls in is dropped, and the one before it where the damage
// took the group 0 between them; section and table markers are found again from their names.
TEST(DxfReader, ALostOrRepeatedLineDropsOnlyTheItemItFallsIn) {
    const std::vector<std::string> drawing = {
        "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC",
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1",
        "0", "LAYER", "2", "Roads", "70", "0", "62", "3", "0", "ENDTAB", "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "LINE", "8", "Roads", "10", "3400000.5", "20", "500000.5", "11", "3400010.5", "21", "500010.5",
        "0", "LINE", "8", "Roads", "10", "3400020.5", "20", "500020.5", "11", "3400030.5", "21", "500030.5",
        "0", "LINE", "8", "Roads", "10", "3400040.5", "20", "500040.5", "11", "3400050.5", "21", "500050.5",
        "0", "ENDSEC", "0", "EOF"};
    // The index of the n-th line (from 0) equal to text.
    const auto at = [&](const char* text, int n) {
        for (size_t i = 0; i < drawing.size(); ++i)
            if (drawing[i] == text && n-- == 0) return i;
        ADD_FAILURE() << text;
        return size_t{0};
    };
    const size_t middle = at("LINE", 1);
    const struct {
        const char* name;
        size_t line;
        bool doubled;
        std::vector<double> kept;  // start x of the lines kept
        size_t layers;
    } cases[] = {
        {"lost code line", middle + 5, false, {3400000.5, 3400040.5}, 1},
        {"lost value line", middle + 6, false, {3400000.5, 3400040.5}, 1},
        {"repeated code line", middle + 3, true, {3400000.5, 3400040.5}, 1},
        {"repeated value line", middle + 10, true, {3400000.5, 3400040.5}, 1},
        {"repeated layer name", middle + 2, true, {3400000.5, 3400040.5}, 1},
        {"repeated 0 before an entity", middle - 1, true, {3400020.5, 3400040.5}, 1},
        {"lost 0 before an entity", middle - 1, false, {3400040.5}, 1},
        {"lost entity name", middle, false, {3400040.5}, 1},
        {"lost 0 SECTION of the entities", at("SECTION", 2), false, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"lost section name", at("ENTITIES", 0), false, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"lost code of the section name", at("ENTITIES", 0) - 1, false, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"repeated code of the section name", at("ENTITIES", 0) - 1, true, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"lost 0 ENDSEC", at("ENDSEC", 2) - 1, false, {3400000.5, 3400020.5}, 1},
        {"lost header line", at("$ACADVER", 0), false, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"lost 0 TABLE", at("TABLE", 0), false, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"lost table name", at("LAYER", 0), false, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"repeated code of the table name", at("LAYER", 0) - 1, true, {3400000.5, 3400020.5, 3400040.5}, 1},
        {"lost line of the layer", at("62", 0), false, {3400000.5, 3400020.5, 3400040.5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (size_t i = 0; i < drawing.size(); ++i) {
            if (i == c.line && !c.doubled) continue;
            bytes += drawing[i] + "\n";
            if (i == c.line) bytes += drawing[i] + "\n";
        }
        DrawingStore store;
        DxfReadResult r;
        ASSERT_EQ(1, Load(store, bytes, &r));
        EXPECT_EQ(DxfReadResult::Damaged, r);
        std::vector<double> kept;
        for (const StoredEntity& e : store.TopLevel().items) {
            kept.push_back(std::get<LineData>(e.data).start.x);
            EXPECT_EQ(store.Layers().empty() ? 0u : store.Layers()[0].id, e.header.layerId);
        }
        EXPECT_EQ(c.kept, kept);
        EXPECT_EQ(c.layers, store.Layers().size());
    }
}

// Where the pairs went out of step the reader reports damage: a code line that is no number, one
// longer than a code line may be, and a group 0 whose value is a code line.
TEST(DxfReader, LinesOutOfStepAreDamageNotFailure) {
    const struct {
        const char* name;
        std::string bytes;
        size_t points;
    } cases[] = {
        {"a word where a code belongs", EntitiesFile("0\nPOINT\n10\n1\nPOINT\n0\nPOINT\n10\n2\n"), 1},
        {"a code line too long", EntitiesFile(std::string(40, ' ') + "0\nPOINT\n0\nPOINT\n10\n2\n"), 1},
        {"a number as a group 0's value", EntitiesFile("0\nPOINT\n0\n10\n1\n0\nPOINT\n10\n2\n"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingStore store;
        DxfReadResult r;
        ASSERT_EQ(1, Load(store, c.bytes, &r));
        EXPECT_EQ(DxfReadResult::Damaged, r);
        ASSERT_EQ(c.points, store.TopLevel().Count());
        EXPECT_DOUBLE_EQ(2, DataAt<PointData>(store.TopLevel(), 0).pt.x);
    }
}

namespace {

// A drawing as a drafting program writes one: a circle with a linear, a radius, a diameter and an
// angular dimension, each drawn by its own anonymous block. Everything lies near (3400050, 500050).
const std::vector<std::string> kDimensionedDrawing = {
    "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "DIMSTYLE", "70", "1",
    "0", "DIMSTYLE", "2", "STANDARD", "70", "0", "6", "ClosedFilled", "7", "ClosedFilled", "41", "2.5", "42", "0.625",
    "44", "1.25", "77", "1", "140", "2.5", "147", "0.625", "176", "1", "177", "2", "178", "3",
    "0", "ENDTAB", "0", "ENDSEC",
    "0", "SECTION", "2", "BLOCKS",
    "0", "BLOCK", "8", "0", "2", "*D1", "70", "1", "10", "0.0", "20", "0.0",
    "0", "LINE", "8", "0", "10", "3400040.0", "20", "500070.0", "11", "3400060.0", "21", "500070.0",
    "0", "POINT", "8", "0", "10", "3400040.0", "20", "500060.0",
    "0", "TEXT", "8", "0", "10", "3400050.0", "20", "500071.0", "40", "2.5", "1", "20",
    "0", "ENDBLK", "8", "0",
    "0", "BLOCK", "8", "0", "2", "*D2", "70", "1", "10", "0.0", "20", "0.0",
    "0", "LINE", "8", "0", "10", "3400050.0", "20", "500050.0", "11", "3400057.071", "21", "500057.071",
    "0", "SOLID", "8", "0", "10", "3400057.071", "20", "500057.071", "11", "3400055.0", "21", "500055.5",
    "12", "3400055.5", "22", "500055.0", "13", "3400055.5", "23", "500055.0",
    "0", "TEXT", "8", "0", "10", "3400059.0", "20", "500059.0", "40", "2.5", "1", "R10",
    "0", "ENDBLK", "8", "0",
    "0", "BLOCK", "8", "0", "2", "*D3", "70", "1", "10", "0.0", "20", "0.0",
    "0", "LINE", "8", "0", "10", "3400040.0", "20", "500050.0", "11", "3400060.0", "21", "500050.0",
    "0", "TEXT", "8", "0", "10", "3400050.0", "20", "500051.0", "40", "2.5", "1", "%%c20",
    "0", "ENDBLK", "8", "0",
    "0", "BLOCK", "8", "0", "2", "*D4", "70", "1", "10", "0.0", "20", "0.0",
    "0", "ARC", "8", "0", "10", "3400050.0", "20", "500050.0", "40", "15.0", "50", "0.0", "51", "45.0",
    "0", "TEXT", "8", "0", "10", "3400064.0", "20", "500056.0", "40", "2.5", "1", "45%%d",
    "0", "ENDBLK", "8", "0",
    "0", "ENDSEC",
    "0", "SECTION", "2", "ENTITIES",
    "0", "CIRCLE", "8", "0", "10", "3400050.0", "20", "500050.0", "40", "10.0",
    "0", "DIMENSION", "8", "0", "2", "*D1", "3", "STANDARD", "70", "32", "1", "20",
    "10", "3400060.0", "20", "500070.0", "11", "3400050.0", "21", "500071.0",
    "13", "3400040.0", "23", "500060.0", "14", "3400060.0", "24", "500060.0",
    "0", "DIMENSION", "8", "0", "2", "*D2", "3", "STANDARD", "70", "36", "1", "R10",
    "10", "3400050.0", "20", "500050.0", "11", "3400059.0", "21", "500059.0",
    "15", "3400057.071", "25", "500057.071", "40", "0.0",
    "0", "DIMENSION", "8", "0", "2", "*D3", "3", "STANDARD", "70", "35", "1", "%%c20",
    "10", "3400040.0", "20", "500050.0", "11", "3400050.0", "21", "500051.0",
    "15", "3400060.0", "25", "500050.0", "40", "0.0",
    "0", "DIMENSION", "8", "0", "2", "*D4", "3", "STANDARD", "70", "34", "1", "45%%d",
    "10", "3400060.607", "20", "500060.607", "11", "3400064.0", "21", "500056.0",
    "13", "3400050.0", "23", "500050.0", "14", "3400065.0", "24", "500050.0",
    "15", "3400050.0", "25", "500050.0", "16", "3400063.858", "26", "500055.740",
    "0", "ENDSEC", "0", "EOF"};

// Every point that places an entity of a list.
void AddPlacingPoints(const EntityList& list, std::vector<Point3>& points) {
    for (const StoredEntity& e : list.items) {
        if (auto* d = std::get_if<LineData>(&e.data)) points.insert(points.end(), {d->start, d->end});
        else if (auto* d = std::get_if<PointData>(&e.data)) points.push_back(d->pt);
        else if (auto* d = std::get_if<TextData>(&e.data)) points.push_back(d->first);
        else if (auto* d = std::get_if<ArcData>(&e.data)) points.push_back(d->centre);
        else if (auto* d = std::get_if<CircleData>(&e.data)) points.push_back(d->centre);
        else if (auto* d = std::get_if<SolidData>(&e.data)) points.insert(points.end(), d->corner, d->corner + 4);
    }
}

// Every point that places an entity of a block: made-up ones (at x = 0 or y = 0) lie far outside.
std::vector<Point3> BlockPoints(const DrawingStore& store) {
    std::vector<Point3> points;
    for (const StoreBlock& b : store.Blocks()) AddPlacingPoints(b.entities, points);
    return points;
}

bool InTheDimensionedDrawing(const Point3& p) {
    return p.x > 3400000 && p.x < 3400100 && p.y > 500000 && p.y < 500100;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\n";
    return bytes;
}

}  // namespace

// A dimension whose block is lost to damage is drawn again only from what its own groups define:
// a linear one from its definition points; a radius, diameter or angular one, which the linear
// construction does not fit, keeps no picture (the load says the drawing is damaged). Every line
// deleted, and doubled, one at a time: no block ever holds a point outside the drawing.
TEST(DxfReader, ADimensionWhoseBlockIsLostIsDrawnOnlyFromItsOwnGroups) {
    DrawingStore whole;
    DxfReadResult r;
    ASSERT_EQ(1, Load(whole, Joined(kDimensionedDrawing), &r));
    ASSERT_EQ(DxfReadResult::Ok, r);
    ASSERT_EQ(4u, whole.Blocks().size());
    ASSERT_EQ(5u, whole.TopLevel().Count());
    for (size_t i = 1; i < 5; ++i) EXPECT_NE(0u, DataAt<DimensionData>(whole.TopLevel(), i).blockId);

    // Known answers: a line lost in the header of the linear dimension's block, then in the radius
    // dimension's: the block is dropped.
    const auto lineOf = [&](const char* text, int n) {
        for (size_t i = 0; i < kDimensionedDrawing.size(); ++i)
            if (kDimensionedDrawing[i] == text && n-- == 0) return i;
        ADD_FAILURE() << text;
        return size_t{0};
    };
    const struct {
        const char* name;
        size_t lost;           // a line of the block's header
        size_t dimension;      // the dimension's place among the top-level entities
        size_t rebuiltPieces;  // entities of the block built in place of the lost one
    } cases[] = {{"linear", lineOf("*D1", 0) + 1, 1, 8}, {"radius", lineOf("*D2", 0) + 1, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = kDimensionedDrawing;
        lines.erase(lines.begin() + static_cast<long>(c.lost));
        DrawingStore store;
        ASSERT_EQ(1, Load(store, Joined(lines), &r));
        EXPECT_EQ(DxfReadResult::Damaged, r);
        ASSERT_EQ(5u, store.TopLevel().Count());
        const DWORD block = DataAt<DimensionData>(store.TopLevel(), c.dimension).blockId;
        if (c.rebuiltPieces) {
            const StoreBlock* built = store.BlockById(block);
            ASSERT_NE(nullptr, built);
            EXPECT_EQ("*D5", built->record.name);
            EXPECT_EQ(c.rebuiltPieces, built->entities.Count());
        } else {
            EXPECT_EQ(0u, block);
            EXPECT_EQ(nullptr, store.BlockByName("*D5"));
        }
    }

    for (const bool doubled : {false, true}) {
        for (size_t edit = 0; edit + 1 < kDimensionedDrawing.size(); ++edit) {
            SCOPED_TRACE((doubled ? "doubled line " : "deleted line ") + std::to_string(edit + 1) + ": " +
                         kDimensionedDrawing[edit]);
            std::vector<std::string> lines = kDimensionedDrawing;
            if (doubled) lines.insert(lines.begin() + static_cast<long>(edit), lines[edit]);
            else lines.erase(lines.begin() + static_cast<long>(edit));
            DrawingStore store;
            ASSERT_EQ(1, Load(store, Joined(lines), &r));
            size_t outside = 0;
            std::string first;
            for (const Point3& p : BlockPoints(store)) {
                if (InTheDimensionedDrawing(p)) continue;
                if (outside++ == 0) first = std::to_string(p.x) + ", " + std::to_string(p.y);
            }
            EXPECT_EQ(0u, outside) << "the first at " << first;
        }
    }
}

// A whole drawing whose dimension names a block the file does not hold (no line lost): a rotated
// one with all its points is drawn again from them; one without its second definition point, and
// a radius one, keep no picture, and the load says the drawing is damaged.
TEST(DxfReader, ADimensionNamingABlockTheFileLacksIsDrawnAgainOnlyFromAllItsPoints) {
    const auto withoutBlock = [](const char* name) {
        std::vector<std::string> lines = kDimensionedDrawing;
        const auto named = std::find(lines.begin(), lines.end(), name);
        const auto begin = named - 5;  // "0" "BLOCK" "8" "0" "2" name
        const auto end = std::find(named, lines.end(), "ENDBLK") + 3;
        lines.erase(begin, end);
        return lines;
    };
    const struct {
        const char* what;
        const char* block;
        size_t dimension;
        bool secondPoint;
        size_t rebuiltPieces;
        DxfReadResult result;
    } cases[] = {{"rotated, all points", "*D1", 1, true, 8, DxfReadResult::Ok},
                 {"rotated, no second definition point", "*D1", 1, false, 0, DxfReadResult::Damaged},
                 {"radius", "*D2", 2, true, 0, DxfReadResult::Damaged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = withoutBlock(c.block);
        if (!c.secondPoint) {
            const std::vector<std::string> point = {"14", "3400060.0", "24", "500060.0"};
            const auto second = std::search(lines.begin(), lines.end(), point.begin(), point.end());
            ASSERT_NE(lines.end(), second);
            lines.erase(second, second + 4);
        }
        DrawingStore store;
        DxfReadResult r;
        ASSERT_EQ(1, Load(store, Joined(lines), &r));
        EXPECT_EQ(c.result, r);
        ASSERT_EQ(5u, store.TopLevel().Count());
        const StoreBlock* built = store.BlockById(DataAt<DimensionData>(store.TopLevel(), c.dimension).blockId);
        if (c.rebuiltPieces) {
            ASSERT_NE(nullptr, built);
            EXPECT_EQ(c.rebuiltPieces, built->entities.Count());
        } else {
            EXPECT_EQ(nullptr, built);
            EXPECT_EQ(3u, store.Blocks().size());  // the other dimensions' blocks only
        }
        for (const Point3& p : BlockPoints(store)) EXPECT_TRUE(InTheDimensionedDrawing(p)) << p.x << ", " << p.y;
    }
}

// Radius, diameter and angular dimensions are saved and bounded through their own blocks, not
// through the linear construction, which would put pieces at the origin; a linear one is still
// saved as its constructed pieces.
TEST(DxfReader, DimensionsAreSavedAndBoundedByTheirOwnPictures) {
    DrawingStore store;
    DxfReadResult r;
    ASSERT_EQ(1, Load(store, Joined(kDimensionedDrawing), &r));
    tag_REALRECT box;
    store.ComputeExtents(box);
    EXPECT_TRUE(InTheDimensionedDrawing({box.dLeft, box.dBottom, 0}));
    EXPECT_TRUE(InTheDimensionedDrawing({box.dRight, box.dTop, 0}));

    const std::string saved = DxfWriteToString(store, nullptr);
    DrawingStore reread;
    ASSERT_EQ(1, Load(reread, saved, &r));
    std::vector<Point3> points;
    AddPlacingPoints(reread.TopLevel(), points);
    for (const Point3& p : points) EXPECT_TRUE(InTheDimensionedDrawing(p)) << p.x << ", " << p.y;
    // The circle, the linear dimension's eight constructed pieces and the other three blocks'
    // seven entities in place.
    EXPECT_EQ(1u + 8u + 7u, reread.TopLevel().Count());
    size_t arcs = 0;
    for (const StoredEntity& e : reread.TopLevel().items) arcs += std::holds_alternative<ArcData>(e.data);
    EXPECT_EQ(1u, arcs);
}
