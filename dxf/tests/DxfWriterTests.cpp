// The DXF writer: exact output of small stores, round trips through our reader and through an
// independent reader (Debian's python3-ezdxf, when installed).
#include "DxfTestUtil.h"
#include "DxfWriter.h"
#include "TestSupport.h"

#include <cmath>
#include <cstdio>
#include <sys/wait.h>

using namespace dxf_test;

namespace {

// The defaults stand for an entity that sets nothing itself: layer id 0 names no layer, and colour
// 256 is DXF's by-layer value, for which the writer puts out no group 62. Colour 0 is by-block and
// is written.
EntityHeader Header(WORD kind, DWORD layer = 0, SHORT color = 256) {
    EntityHeader h;
    h.kind = kind;
    h.layerId = layer;
    h.color = color;
    return h;
}

// The writer ends its lines with CR LF, so expected pieces are built the same way. Each value, the
// last included, carries its line end, so a searched piece cannot match just the beginning of a
// longer last value.
std::string Crlf(std::initializer_list<const char*> lines) { return Lines(lines, "\r\n"); }

// Every stored value that the writer keeps (x and y; z and extrusion are not written) agrees.
void ExpectSameEntities(const EntityList& a, const EntityList& b) {
    // A failed ASSERT leaves only this function, not the calling test. It has to come before the
    // loop, which indexes b with positions counted in a.
    ASSERT_EQ(a.Count(), b.Count());
    for (size_t i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        const StoredEntity& x = a.items[i];
        const StoredEntity& y = b.items[i];
        // Differing kinds end the comparison here, before std::get asks y for the alternative that
        // x holds; on a mismatch std::get would throw instead of reporting the two kinds.
        ASSERT_EQ(x.header.kind, y.header.kind);
        EXPECT_EQ(x.header.color, y.header.color);
        // The tolerance follows from the six decimals that coordinates are written with: rounding
        // moves a value by at most 0.0000005. For example 0.1234567 is saved as 0.123457 and comes
        // back 0.0000003 off.
        const auto near = [](double p, double q) { EXPECT_NEAR(p, q, 1e-6); };
        // The stored alternative of x picks the branch. A kind without a branch here, such as a
        // point, is compared by kind and colour alone.
        if (auto* l = std::get_if<LineData>(&x.data)) {
            auto& m = std::get<LineData>(y.data);
            near(l->start.x, m.start.x), near(l->start.y, m.start.y), near(l->end.x, m.end.x), near(l->end.y, m.end.y);
        } else if (auto* c = std::get_if<CircleData>(&x.data)) {
            auto& m = std::get<CircleData>(y.data);
            near(c->centre.x, m.centre.x), near(c->centre.y, m.centre.y), near(c->radius, m.radius);
        } else if (auto* r = std::get_if<ArcData>(&x.data)) {
            auto& m = std::get<ArcData>(y.data);
            near(r->radius, m.radius), near(r->startAngle, m.startAngle), near(r->endAngle, m.endAngle);
        } else if (auto* t = std::get_if<TextData>(&x.data)) {
            auto& m = std::get<TextData>(y.data);
            EXPECT_EQ(t->text, m.text);
            near(t->first.x, m.first.x), near(t->height, m.height);
        } else if (auto* p = std::get_if<PolylineData>(&x.data)) {
            auto& m = std::get<PolylineData>(y.data);
            // Equal lengths are required before the loop below, which uses one index for both
            // vertex lists.
            ASSERT_EQ(p->vertices.size(), m.vertices.size());
            EXPECT_EQ(p->flags, m.flags);
            for (size_t v = 0; v < p->vertices.size(); ++v) {
                near(p->vertices[v].x, m.vertices[v].x), near(p->vertices[v].y, m.vertices[v].y);
                near(p->vertices[v].bulge, m.vertices[v].bulge);
            }
        } else if (auto* n = std::get_if<InsertData>(&x.data)) {
            auto& m = std::get<InsertData>(y.data);
            near(n->insert.x, m.insert.x), near(n->scale.x, m.scale.x), near(n->rotation, m.rotation);
        }
    }
}

bool IndependentReaderInstalled() {
    // The shell's status is 0 only when the interpreter runs and the import succeeds; a missing
    // interpreter or module gives another value. Both output streams are discarded to keep the
    // probe out of the test log.
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// Entity counts of the model space as the independent reader sees them ("LINE=2 TEXT=1"). A file
// the strict reading refuses is read in its recovering mode and marked " (recovered)"; an error
// leaves its text in *error.
std::string IndependentCounts(const std::string& path, std::string* error) {
    // The shell receives the script and the path in single quotes, so neither may contain one; the
    // script uses double quotes throughout. Standard error is joined to the output, which is how a
    // Python traceback reaches *error. Sorting the counter by name gives the same order as
    // CountsOf, so the two strings can be compared directly.
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, collections, ezdxf\n"
        "from ezdxf import recover\n"
        "mark = \"\"\n"
        "try:\n"
        "    doc = ezdxf.readfile(sys.argv[1])\n"
        "except ezdxf.DXFError:\n"
        "    doc, auditor = recover.readfile(sys.argv[1])\n"
        "    mark = \" (recovered)\"\n"
        "c = collections.Counter(e.dxftype() for e in doc.modelspace())\n"
        "print(\" \".join(k + \"=\" + str(v) for k, v in sorted(c.items())) + mark)' '" +
        path + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        // pclose returns a wait status, not an exit code, so WIFEXITED must hold before
        // WEXITSTATUS means anything. *error is written only on failure, so the caller has to pass
        // in an empty string.
        const int status = pclose(p);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) *error = out;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The names are those that dxftype() gives in the independent reader, since the counts from both
// sides are compared as text.
const char* KindName(WORD kind) {
    switch (kind) {
    case ENT_LINE: return "LINE";
    case ENT_POINT: return "POINT";
    case ENT_CIRCLE: return "CIRCLE";
    case ENT_TEXT: return "TEXT";
    case ENT_ARC: return "ARC";
    case ENT_SOLID: return "SOLID";
    case ENT_INSERT: return "INSERT";
    case ENT_POLYLINE: return "POLYLINE";
    // A kind without a name still shows up in the counts, as "?=1" for instance, and so causes a
    // mismatch instead of vanishing.
    default: return "?";
    }
}

// Counts go through a map keyed by name, which sorts them: two lines and one arc give "ARC=1
// LINE=2". Adding with += matters when several kinds share the name "?", as their counts are then
// summed.
std::string CountsOf(const EntityList& list) {
    std::map<std::string, int> c;
    for (const auto& [kind, n] : Kinds(list)) c[KindName(kind)] += n;
    std::string s;
    for (const auto& [name, n] : c) s += (s.empty() ? "" : " ") + name + "=" + std::to_string(n);
    return s;
}

}  // namespace

TEST(DxfWriter, EmptyStoreWritesTheBareSkeleton) {
    DrawingStore store;
    // The whole text is compared, which fixes the order of sections and tables and requires each
    // of them to be present even with nothing to hold.
    EXPECT_EQ(Crlf({"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE",
                    "2", "LTYPE", "0", "ENDTAB", "0", "TABLE", "2", "LAYER", "0", "ENDTAB", "0", "TABLE", "2",
                    "STYLE", "0", "ENDTAB", "0", "TABLE", "2", "DIMSTYLE", "0", "ENDTAB", "0", "ENDSEC", "0",
                    "SECTION", "2", "BLOCKS", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0",
                    "EOF"}),
              DxfWriteToString(store, nullptr));
}

TEST(DxfWriter, EntitiesTakeTheirLayerColourAndLineType) {
    DrawingStore store;
    LayerRecord roads;
    roads.name = "Roads";
    roads.color = 3;
    const DWORD layer = store.AddTableEntry(roads);
    store.AddEntity(0, Header(ENT_LINE, layer), LineData{{1, 2, 0}, {3.25, -4, 0}});
    store.AddEntity(0, Header(ENT_CIRCLE, 0, 0), CircleData{{0, 0, 0}, 1.5});
    const std::string text = DxfWriteToString(store, nullptr);
    // The layer's colour 3 appears as group 62. Group 6 says CONTINUOUS although the record was
    // given no line type here.
    EXPECT_NE(std::string::npos, text.find(Crlf({"0", "LAYER", "2", "Roads", "70", "0", "62", "3", "6", "CONTINUOUS"})));
    // Group 10 straight after the layer name shows that a by-layer colour writes no group 62. The
    // closing "0" starts the next entity and so proves that no z groups follow the end point.
    EXPECT_NE(std::string::npos, text.find(Crlf({"0", "LINE", "8", "Roads", "10", "1.000000", "20", "2.000000", "11",
                                                 "3.250000", "21", "-4.000000", "0"})));
    // Without a layer of its own an entity stays on the one written before; by-block is kept.
    EXPECT_NE(std::string::npos, text.find(Crlf({"0", "CIRCLE", "8", "Roads", "62", "0", "10"})));
}

TEST(DxfWriter, PolylinesKeepTheirVertexOrderAndBulges) {
    const std::string file = EntitiesFile(Lines({"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "1", "20", "1",
                                                 "0", "VERTEX", "10", "2", "20", "2", "42", "0.5", "0", "VERTEX",
                                                 "10", "3", "20", "3", "0", "SEQEND"}));
    DrawingStore store;
    ASSERT_EQ(1, Load(store, file));
    const std::string text = DxfWriteToString(store, nullptr);
    // The x values 1, 2 and 3 identify the vertices. Since npos is the largest size_t, finding c
    // and then checking a < b < c also proves that a and b were found.
    const size_t a = text.find("10\r\n1.000000"), b = text.find("10\r\n2.000000"), c = text.find("10\r\n3.000000");
    ASSERT_NE(std::string::npos, c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // The bulge has to follow the y of its own vertex and precede the next VERTEX, otherwise it
    // would belong to another segment.
    EXPECT_NE(std::string::npos, text.find("20\r\n2.000000\r\n42\r\n0.500000\r\n0\r\nVERTEX"));

    DrawingStore again;
    ASSERT_EQ(1, Load(again, text));
    ExpectSameEntities(store.TopLevel(), again.TopLevel());
}

TEST(DxfWriter, InsertsOfMissingBlocksAreLeftOut) {
    DrawingStore store;
    InsertData ins;
    // No block is added to this store, so the id leads nowhere. The point added afterwards shows
    // that writing goes on past the omitted insert.
    ins.blockId = 777;
    store.AddEntity(0, Header(ENT_INSERT), ins);
    store.AddEntity(0, Header(ENT_POINT), PointData{{1, 1, 0}});
    const std::string text = DxfWriteToString(store, nullptr);
    EXPECT_EQ(std::string::npos, text.find("INSERT"));
    EXPECT_NE(std::string::npos, text.find("POINT"));
}

TEST(DxfWriter, DimensionsBecomePlainEntitiesAndLeaveTheContextAsItWas) {
    DrawingStore store;
    TextStyleRecord ts;
    ts.name = "DIMTXT";
    // The text style goes in first because the dimension style below refers to it by the id
    // returned here.
    const DWORD textStyle = store.AddTableEntry(ts);
    DimStyleRecord ds;
    ds.name = "STD";
    ds.arrow1 = ds.arrow2 = "ClosedFilled";
    ds.dimtad = 1;
    ds.dimtxt = 2;
    ds.dimLineColor = 1;
    ds.textStyleId = textStyle;
    const DWORD dimStyle = store.AddTableEntry(ds);
    LayerRecord l;
    l.name = "Dims";
    const DWORD layer = store.AddTableEntry(l);
    DimensionData d;
    d.def2 = {10, 0, 0};
    d.dimLine = {5, 3, 0};
    d.text = "10";
    d.dimStyleId = dimStyle;
    // The dimension has colour 4 and its style gives the dimension line colour 1, so writing the
    // pieces involves colours other than by-layer. The plain line added next reveals whether any
    // of them lingers.
    store.AddEntity(0, Header(ENT_DIMENSION, layer, 4), d);
    store.AddEntity(0, Header(ENT_LINE, 0, 256), LineData{});
    const std::string text = DxfWriteToString(store, nullptr);

    DrawingStore again;
    ASSERT_EQ(1, Load(again, text));
    // The anonymous block is written with the blocks; the dimension itself as its pieces.
    ASSERT_NE(nullptr, again.BlockByName("*D1"));
    // One of the four lines is the plain line added after the dimension; the other three lines,
    // the points, the text and the solids are the dimension's pieces.
    EXPECT_EQ((std::map<WORD, int>{{ENT_POINT, 2}, {ENT_LINE, 4}, {ENT_TEXT, 1}, {ENT_SOLID, 2}}),
              Kinds(again.TopLevel()));
    const StoredEntity& last = again.TopLevel().items.back();
    // The plain line must come last and be by-layer again. It names no layer, so it stays on
    // "Dims", the one written before it.
    EXPECT_EQ(ENT_LINE, last.header.kind);
    EXPECT_EQ(256, last.header.color);
    EXPECT_EQ(again.LayerIdByName("Dims"), last.header.layerId);
    for (const StoredEntity& e : again.TopLevel().items)
        if (e.header.kind == ENT_TEXT) {
            // Ids belong to the store that issued them, so the style is looked up by name in the
            // second store, not compared with textStyle from the first.
            EXPECT_EQ(again.TextStyleIdByName("DIMTXT"), std::get<TextData>(e.data).styleId);
        }
}

TEST(DxfWriter, StepsOutOfOrderAreRefused) {
    // Each step returns 1 when accepted and 0 when refused. A refused step must leave the state
    // unchanged, as the later accepted steps of this sequence depend on it.
    DxfWriterContext w;
    EXPECT_EQ(0, w.BeginTable(TABLE_LAYER));  // not inside TABLES
    EXPECT_EQ(0, w.WriteLine(LineData{}));    // not inside ENTITIES
    EXPECT_EQ(0, w.EndSection());
    ASSERT_EQ(1, w.BeginSection(SECTION_TABLES));
    EXPECT_EQ(0, w.BeginSection(SECTION_ENTITIES));  // one open at a time
    EXPECT_EQ(0, w.Close());
    ASSERT_EQ(1, w.BeginTable(TABLE_LAYER));
    EXPECT_EQ(0, w.EndSection());  // the table is open
    EXPECT_EQ(1, w.EndTable());
    EXPECT_EQ(0, w.BeginTable(TABLE_LAYER));  // each table once
    EXPECT_EQ(1, w.EndSection());
    EXPECT_EQ(0, w.BeginSection(SECTION_TABLES));  // each section once
    EXPECT_EQ(0, w.BeginBlock(BlockRecord{}, "0"));
    EXPECT_EQ(0, w.SetDimStyle("never handed over"));
    // A refused dimension must not leave some of its pieces behind, so the text is compared before
    // and after the call.
    const std::string before = w.Text();
    EXPECT_EQ(0, WriteDimensionEntities(w, {}, {}, {}, 0, "x"));
    EXPECT_EQ(before, w.Text());
    // Closing needs no open section, but it does not require the other sections to have been
    // written: only TABLES was. A second close is refused.
    EXPECT_EQ(1, w.Close());
    EXPECT_EQ(0, w.Close());
}

TEST(DxfWriter, SavesToFilesAndReportsProgress) {
    testing_support::TempDir dir;
    DrawingStore store;
    for (int i = 0; i < 300; ++i) store.AddEntity(0, Header(ENT_POINT), PointData{{double(i), 0, 0}});
    std::vector<int> seen;
    const std::string path = dir.file("out.dxf");
    ASSERT_EQ(1, DxfWriter(store, path.c_str(), [&](int p) { seen.push_back(p); }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(0, seen.front());
    EXPECT_EQ(100, seen.back());
    // Strict growth means that no percentage is reported twice, so from 0 to 100 there are at most
    // 101 calls, however many entities are saved.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    DrawingStore again;
    ASSERT_EQ(1, DxfReader(again, 0, path.c_str(), nullptr));
    EXPECT_EQ(300u, again.TopLevel().Count());

    EXPECT_EQ(0, DxfWriter(store, nullptr, nullptr));
    EXPECT_EQ(0, DxfWriter(store, dir.file("no/such/folder/out.dxf").c_str(), nullptr));
    // Here a plain file stands where the path needs a folder, so the output cannot be created,
    // just as with the missing folder above.
    testing_support::WriteBytes(dir.file("afile"), "x");
    EXPECT_EQ(0, DxfWriter(store, dir.file("afile/out.dxf").c_str(), nullptr));
}

// The real drawings. The layer names of one are written with \U+ escapes, which are read as
// the characters they stand for; saved with their backslashes, the independent reader would refuse
// them until it recovered the file.
const struct {
    const char* file;
    // Text expected after the counts: empty when the strict reading must accept the saved file, "
    // (recovered)" for one that only the recovering mode reads.
    const char* independentMark;
} kRealDrawings[] = {{"dxf/AC1003_LINE_Example.dxf", ""},
                     {"dxf/ASCII_R12.dxf", ""},
                     {"dxf/POLI-ALL210_12.DXF", ""},
                     {"dxf/issue1106.dxf", ""}};

// Real drawings saved and read again keep their entities.
TEST(DxfWriter, RealDrawingsRoundTrip) {
    for (const auto& c : kRealDrawings) {
        SCOPED_TRACE(c.file);
        REQUIRE_TESTDATA(c.file);
        testing_support::TempDir dir;
        DrawingStore store;
        ASSERT_EQ(1, DxfReader(store, 0, testdata_path.c_str(), nullptr));
        const std::string saved = dir.file("saved.dxf");
        ASSERT_EQ(1, DxfWriter(store, saved.c_str(), nullptr));
        DrawingStore again;
        ASSERT_EQ(1, DxfReader(again, 0, saved.c_str(), nullptr));
        // A stored dimension is written as its pieces and an insert of a missing block is left
        // out, so a drawing whose store holds either would fail this comparison on the entity
        // count.
        ExpectSameEntities(store.TopLevel(), again.TopLevel());
        // Blocks are paired by position, so saving and reading must keep their order as well as
        // their number.
        ASSERT_EQ(store.Blocks().size(), again.Blocks().size());
        for (size_t b = 0; b < store.Blocks().size(); ++b)
            ExpectSameEntities(store.Blocks()[b].entities, again.Blocks()[b].entities);
        EXPECT_EQ(store.Layers().size(), again.Layers().size());
    }
}

// The saved real drawings hold the same entities for an independent reader; without that reader
// the check is skipped, not passed.
TEST(DxfWriter, RealDrawingsSavedReadTheSameInAnIndependentReader) {
    if (!IndependentReaderInstalled())
        GTEST_SKIP() << "python3-ezdxf is not installed: the saved drawings are not checked by an independent reader";
    for (const auto& c : kRealDrawings) {
        SCOPED_TRACE(c.file);
        REQUIRE_TESTDATA(c.file);
        testing_support::TempDir dir;
        DrawingStore store;
        ASSERT_EQ(1, DxfReader(store, 0, testdata_path.c_str(), nullptr));
        const std::string saved = dir.file("saved.dxf");
        ASSERT_EQ(1, DxfWriter(store, saved.c_str(), nullptr));
        std::string error;
        const std::string counts = IndependentCounts(saved, &error);
        // Checked apart from the counts so that a failing script shows its own message.
        EXPECT_EQ("", error);
        // The expected counts come from the store and the actual ones from the saved file, so an
        // entity lost in writing shows as a lower number. A polyline counts once on both sides,
        // whatever its number of vertices.
        EXPECT_EQ(CountsOf(store.TopLevel()) + c.independentMark, counts);
    }
}
