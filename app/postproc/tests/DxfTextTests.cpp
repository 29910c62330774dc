// DXF text of chart objects: the exact bytes written, the entities read back from hand-made and
// real drawings, and the limits of the readers.
#include "ChartDxfExchange.h"
#include "DxfText.h"

#include "PlatformUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Checks the conversion between chart objects and DXF text in both directions, along with number
// parsing, line-end cutting, label code pages and the plain block format. The helpers Line and
// Point build objects that the test owns; ChartObjectRefs only points at them, so they must live
// until the writer returns. Both directions swap the axes: an object's x goes to group 20 and its
// y to group 10. Writers go through each kind from last to first, while the importer keeps file
// order, so objects read back from an export stand in reverse.
std::unique_ptr<CPline> Line(std::initializer_list<CFloatPoint> vertices) {
    auto line = std::make_unique<CPline>();
    for (const CFloatPoint& v : vertices) line->m_arrVertex.Add(v);
    return line;
}

// Arguments are in object order, not file order: Point(10, 20) is written with 20 in group 10 and
// 10 in group 20.
std::unique_ptr<CSurveyPoint> Point(double x, double y) {
    auto point = std::make_unique<CSurveyPoint>();
    point->m_dX = x;
    point->m_dY = y;
    return point;
}

// Right-aligned group codes, as CAD programs write them.
std::string Dxf(std::initializer_list<const char*> lines) {
    std::string text;
    // Each item becomes one line, the last one included, so a list must alternate group codes and
    // values, and a further list or raw label bytes can follow directly.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

TEST(DxfTextExport, ObjectsAreWrittenLastFirstWithSwappedAxesAndSkipsWhatHasNoShape) {
    TempDir dir;
    auto twoVertex = Line({{100, 200}, {110, 205}});
    auto threeVertex = Line({{1, 2}, {3, 4}, {5, 6}});
    auto single = Line({{7, 8}});
    auto deleted = Line({{9, 9}, {10, 10}});
    // Deleted objects stay in the references and are left out by the writer, not by the caller.
    deleted->m_bDeleted = TRUE;
    auto p1 = Point(10, 20), p2 = Point(30, 40);
    // The arguments are x, y, height, text and angle. The padded "  word  " is written trimmed,
    // and the empty label is not written at all.
    CText label(5, 6, 2.5, "  word  ", 0), empty(1, 1, 1, "", 0), chinese(2, 3, 1.5, "水深", 0);

    ChartObjectRefs refs;
    // The number of vertices picks the entity: three give a POLYLINE, two give a LINE, and a
    // single vertex gives nothing.
    refs.lines = {twoVertex.get(), threeVertex.get(), single.get(), deleted.get()};
    refs.points = {p1.get(), p2.get()};
    refs.texts = {&label, &empty, &chinese};
    ASSERT_TRUE(ExportChartObjectsDxf(dir.file("out.dxf").c_str(), refs));
    // Lines come first, then points, then texts. Within each kind the order is reversed, so the
    // three-vertex line precedes the two-vertex one and the point (30, 40) precedes (10, 20).
    EXPECT_EQ(ReadBytes(dir.file("out.dxf")),
              "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
              "0\r\nPOLYLINE\r\n8\r\nPolyline\r\n70\r\n0\r\n66\r\n1\r\n10\r\n0.0\r\n20\r\n0.0\r\n"
              "0\r\nVERTEX\r\n8\r\nPolyline\r\n10\r\n2.000000\r\n20\r\n1.000000\r\n"
              "0\r\nVERTEX\r\n8\r\nPolyline\r\n10\r\n4.000000\r\n20\r\n3.000000\r\n"
              "0\r\nVERTEX\r\n8\r\nPolyline\r\n10\r\n6.000000\r\n20\r\n5.000000\r\n"
              "0\r\nSEQEND\r\n8\r\n0\r\n"
              "0\r\nLINE\r\n8\r\nline\r\n10\r\n200.000000\r\n20\r\n100.000000\r\n11\r\n205.000000\r\n21\r\n110.000000\r\n"
              "0\r\nPOINT\r\n8\r\npoint\r\n10\r\n40.000000\r\n20\r\n30.000000\r\n"
              "0\r\nPOINT\r\n8\r\npoint\r\n10\r\n20.000000\r\n20\r\n10.000000\r\n"
              "0\r\nTEXT\r\n8\r\ntext\r\n7\r\nStyle1\r\n10\r\n3.000000\r\n20\r\n2.000000\r\n40\r\n1.500000\r\n1\r\n水深\r\n"
              "0\r\nTEXT\r\n8\r\ntext\r\n7\r\nStyle1\r\n10\r\n6.000000\r\n20\r\n5.000000\r\n40\r\n2.500000\r\n1\r\nword\r\n"
              "0\r\nENDSEC\r\n0\r\nEOF\r\n");

    // Read back (its group codes are not right-aligned), it gives the objects written.
    ImportedChartObjects back;
    DxfImportReport report;
    ASSERT_TRUE(ImportChartObjectsDxf(dir.file("out.dxf").c_str(), back, &report));
    EXPECT_TRUE(report.dxf);
    // Nothing was skipped, cut or damaged, so each entity the exporter writes is one the importer
    // accepts.
    EXPECT_EQ(report.skipped, 0);
    EXPECT_FALSE(report.cut || report.damaged);
    ASSERT_EQ(back.lines.size(), 2u);
    // The three-vertex line was second in the references but first in the file, hence index 0
    // here. Its last vertex is (5, 6) again because the second swap undoes the first.
    ASSERT_EQ(back.lines[0]->GetVertexCount(), 3);
    EXPECT_DOUBLE_EQ(back.lines[0]->m_arrVertex[2].x, 5);
    EXPECT_DOUBLE_EQ(back.lines[0]->m_arrVertex[2].y, 6);
    ASSERT_EQ(back.lines[1]->GetVertexCount(), 2);
    EXPECT_DOUBLE_EQ(back.lines[1]->m_arrVertex[1].x, 110);
    EXPECT_DOUBLE_EQ(back.lines[1]->m_arrVertex[1].y, 205);
    ASSERT_EQ(back.points.size(), 2u);
    EXPECT_DOUBLE_EQ(back.points[1]->m_dX, 10);
    EXPECT_DOUBLE_EQ(back.points[1]->m_dY, 20);
    ASSERT_EQ(back.texts.size(), 2u);
    EXPECT_EQ(back.texts[0]->m_strText, CString("水深"));
    EXPECT_EQ(back.texts[1]->m_strText, CString("word"));
    EXPECT_DOUBLE_EQ(back.texts[1]->m_dHeight, 2.5);

    // The folder "missing" does not exist; the export reports failure and does not create it.
    EXPECT_FALSE(ExportChartObjectsDxf(dir.file("missing/out.dxf").c_str(), refs));
    EXPECT_EQ(DxfText::HasDoubleByteText("水深"), 1);
    EXPECT_EQ(DxfText::HasDoubleByteText("depth 12.5"), 0);
}

TEST(DxfTextImport, EntitiesOfEachKindBecomeObjectsInFileOrder) {
    TempDir dir;
    WriteBytes(dir.file("in.dxf"),
               Dxf({"  0", "SECTION", "  2", "ENTITIES",
                    // A 2-D line ends right after its last coordinate.
                    "  0", "LINE", "  8", "0", " 10", "200.5", " 20", "100.25", " 11", "205", " 21", "110",
                    "  0", "POINT", "  8", "0", " 10", "  7.5xyz", " 20", "-3e2", " 30", "0.0",
                    "  0", "TEXT", "  8", "0", " 10", "1", " 20", "2", " 40", "3.5", "  1", "深度 12.3", " 50", "30",
                    " 72", "0",
                    // A label in the Chinese code page.
                    "  0", "TEXT", " 10", "0", " 20", "0", " 40", "1", "  1", "\xcb\xae\xc9\xee", "  0",
                    // Without a height: not imported.
                    "  0", "TEXT", "  8", "0", " 10", "1", " 20", "2", "  1", "no height",
                    // Without the end point: not imported.
                    "  0", "LINE", "  8", "0", " 10", "1", " 20", "2", " 11", "3",
                    "  0", "POLYLINE", "  8", "0", " 66", "1", " 10", "0.0", " 20", "0.0",
                    "  0", "VERTEX", "  8", "0", " 10", "1", " 20", "2", " 30", "0",
                    "  0", "VERTEX", "  8", "0", " 10", "3", " 20", "4",
                    "  0", "SEQEND", "  8", "0",
                    // A polyline of one vertex is dropped.
                    "  0", "POLYLINE", "  8", "0", "  0", "VERTEX", " 10", "9", " 20", "9", " 30", "0", "  0", "SEQEND",
                    "  0", "LWPOLYLINE", "  8", "0", " 90", "3", " 10", "1", " 20", "1", " 10", "2", " 20", "2",
                    " 20", "99", " 10", "3", " 20", "3",
                    "  0", "ENDSEC", "  0", "EOF"}));
    ImportedChartObjects in;
    ASSERT_TRUE(ImportChartObjectsDxf(dir.file("in.dxf").c_str(), in));
    // These are the LINE, the POLYLINE and the LWPOLYLINE. The LINE without group 21 and the
    // polyline with one vertex add nothing, and neither leaves values behind that upset the
    // entities after it.
    ASSERT_EQ(in.lines.size(), 3u);
    ASSERT_EQ(in.points.size(), 1u);
    ASSERT_EQ(in.texts.size(), 2u);
    EXPECT_EQ(in.texts[1]->m_strText, CString("水深"));

    const CPline& line = *in.lines[0];
    ASSERT_EQ(line.GetVertexCount(), 2);
    // Group 10 (200.5) becomes y and group 20 (100.25) becomes x.
    EXPECT_DOUBLE_EQ(line.m_arrVertex[0].x, 100.25);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[0].y, 200.5);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[1].x, 110);
    EXPECT_DOUBLE_EQ(line.m_arrVertex[1].y, 205);

    // Coordinates accept an exponent, so -3e2 is -300, and a number ends at the first character
    // that does not fit, so "  7.5xyz" is 7.5.
    EXPECT_DOUBLE_EQ(in.points[0]->m_dX, -300);
    EXPECT_DOUBLE_EQ(in.points[0]->m_dY, 7.5);

    const CText& text = *in.texts[0];
    EXPECT_EQ(text.m_strText, CString("深度 12.3"));
    EXPECT_DOUBLE_EQ(text.m_dX, 2);
    EXPECT_DOUBLE_EQ(text.m_dY, 1);
    EXPECT_DOUBLE_EQ(text.m_dHeight, 3.5);
    // Group 50 stands after the label's text in group 1, so a TEXT must be collected up to the
    // next group 0 before it is stored.
    EXPECT_DOUBLE_EQ(text.m_dCharAngle, 30);

    // VERTEX with groups 8, 10, 20, 30 gives one point; one ending after its 20 gives one too.
    const CPline& poly = *in.lines[1];
    // The 0.0 pair in the POLYLINE's own groups is not a vertex; only the two VERTEX entities
    // count.
    ASSERT_EQ(poly.GetVertexCount(), 2);
    EXPECT_DOUBLE_EQ(poly.m_arrVertex[1].x, 4);
    EXPECT_DOUBLE_EQ(poly.m_arrVertex[1].y, 3);

    // A y without an x before it is no vertex.
    const CPline& lw = *in.lines[2];
    ASSERT_EQ(lw.GetVertexCount(), 3);
    // The stray 99 neither adds a vertex nor changes one: the last vertex still comes from the
    // pair 3, 3.
    EXPECT_DOUBLE_EQ(lw.m_arrVertex[2].x, 3);
    EXPECT_DOUBLE_EQ(lw.m_arrVertex[2].z, 0);

    EXPECT_FALSE(ImportChartObjectsDxf(dir.file("none.dxf").c_str(), in));
}

TEST(DxfTextImport, PolylinesKeepTheirFirst2000Points) {
    TempDir dir;
    std::string lw = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n";
    std::string poly = "  0\r\nPOLYLINE\r\n  8\r\n0\r\n";
    // Both polylines get 2500 vertices with the running number in group 10, which becomes y.
    for (int i = 0; i < 2500; ++i) {
        lw += " 10\r\n" + std::to_string(i) + "\r\n 20\r\n" + std::to_string(2 * i) + "\r\n";
        poly += "  0\r\nVERTEX\r\n 10\r\n" + std::to_string(i) + "\r\n 20\r\n1\r\n 30\r\n0\r\n";
    }
    WriteBytes(dir.file("long.dxf"), lw + poly + "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    ImportedChartObjects in;
    // Going over the limit does not fail the import; the points beyond it are dropped.
    ASSERT_TRUE(ImportChartObjectsDxf(dir.file("long.dxf").c_str(), in));
    ASSERT_EQ(in.lines.size(), 2u);
    for (const auto& line : in.lines) {
        ASSERT_EQ(line->GetVertexCount(), 2000);
        // Vertex 1999 having y = 1999 proves that the first 2000 points were kept. Had the last
        // 2000 been kept, it would be 2499.
        EXPECT_DOUBLE_EQ(line->m_arrVertex[1999].y, 1999);
    }
}

TEST(DxfTextImport, RealDrawingsGiveTheirLinesPolylinesAndTexts) {
    struct Case {
        const char* file;
        size_t lines, points, texts;
    };
    // Entities inside block definitions are read too: the reader walks every section.
    const Case cases[] = {
        {"dxf/AC1003_LINE_Example.dxf", 13, 0, 0},
        {"dxf/ASCII_R12.dxf", 2, 0, 1},
        {"dxf/issue1106.dxf", 5, 0, 0},
        {"dxf/POLI-ALL210_12.DXF", 30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The macro also supplies testdata_path, which the import below uses.
        REQUIRE_TESTDATA(c.file);
        ImportedChartObjects in;
        ASSERT_TRUE(ImportChartObjectsDxf(testdata_path.c_str(), in));
        EXPECT_EQ(in.lines.size(), c.lines);
        EXPECT_EQ(in.points.size(), c.points);
        EXPECT_EQ(in.texts.size(), c.texts);
        for (const auto& line : in.lines) {
            // A line object with fewer than two vertices has no shape, so none may come out of the
            // importer, whatever the drawing contains.
            EXPECT_GE(line->GetVertexCount(), 2);
            for (int i = 0; i < line->GetVertexCount(); ++i)
                EXPECT_TRUE(std::isfinite(line->m_arrVertex[i].x) && std::isfinite(line->m_arrVertex[i].y));
        }
    }
}

// Labels are read in the code page the header names, else guessed (UTF-8 as it is, GBK where the
// high bytes pair up, else the western page); an escape stands for its character and any other
// backslash stays, never swallowing or swallowed by a character.
TEST(DxfTextImport, LabelsAreReadInTheDrawingsCodePage) {
    const struct {
        // A null version or page leaves that variable out of the header, which makes the reader
        // fall back on its guess.
        const char* version;
        const char* page;
        // Raw bytes of the label as they stand in the file. One literal is split after \xDF
        // because the letter e that follows is a hex digit and would otherwise be taken into the
        // escape.
        std::string bytes;
        // The expected label in UTF-8. Malformed escapes are expected unchanged: \U+03B has too
        // few digits, and \U+ZZZZ has none.
        const char* label;
    } cases[] = {
        {"AC1009", "ANSI_1252", "Stra\xDF" "e \xC4\xD6", "Straße ÄÖ"},
        {"AC1009", "ANSI_936", "\xCB\xAE\xC9\xEE 5.2", "水深 5.2"},
        {"AC1018", "ansi_936", "\xB1\\\xC9\xEE", "盶深"},  // a GBK character whose second byte is 0x5C
        {"AC1021", "ANSI_936", "水深 Ä", "水深 Ä"},           // 2007 and later write UTF-8
        {nullptr, nullptr, "M\xFCller caf\xE9", "Müller café"},
        {"AC1009", nullptr, "ABC\xC4\xDC\xD6\\U+03B1\\U+03B2", "ABCÄÜÖαβ"},
        {nullptr, nullptr, "\xD6\\P", "Ö\\P"},            // GBK would pair 0xD6 with the backslash
        {nullptr, nullptr, "\xCB\xAE\xC9\xEE", "水深"},    // GBK stays the guess for Chinese
        {nullptr, nullptr, "a\\b c:\\dir\\", "a\\b c:\\dir\\"},
        {nullptr, nullptr, "\\P\\\\x %%d", "\\P\\\\x %%d"},
        {nullptr, nullptr, "\\U+03B1\\U+03B\\U+ZZZZ", "α\\U+03B\\U+ZZZZ"},
        {nullptr, nullptr, "\\M+5CBAE\\M+9CBAE!", "水\\M+9CBAE!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        std::string header;
        // With neither value given, the file starts directly with its entities and has no HEADER
        // section.
        if (c.version || c.page) {
            header = Dxf({"  0", "SECTION", "  2", "HEADER"});
            if (c.version) header += Dxf({"  9", "$ACADVER", "  1", c.version});
            // Header variables are a name in group 9 followed by the value, whose group differs: 1
            // for the version, 3 for the code page.
            if (c.page) header += Dxf({"  9", "$DWGCODEPAGE", "  3", c.page});
            header += Dxf({"  0", "ENDSEC"});
        }
        // The label bytes are inserted between two Dxf calls, directly after group code 1, so they
        // reach the file untouched.
        WriteBytes(dir.file("in.dxf"), header + Dxf({"  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT", "  8", "0",
                                                     " 10", "1", " 20", "2", " 40", "3.5", "  1"}) +
                                           c.bytes + "\r\n" + Dxf({"  0", "ENDSEC", "  0", "EOF"}));
        ImportedChartObjects in;
        ASSERT_TRUE(ImportChartObjectsDxf(dir.file("in.dxf").c_str(), in));
        ASSERT_EQ(in.texts.size(), 1u);
        // Comparing as std::string checks the UTF-8 bytes themselves, so a wrong code page cannot
        // pass.
        EXPECT_EQ(std::string(in.texts[0]->m_strText), c.label);
    }
}

TEST(DxfTextImport, RealDrawingsLabelIsReadAsItsCharacters) {
    REQUIRE_TESTDATA("dxf/ASCII_R12.dxf");
    ImportedChartObjects in;
    ASSERT_TRUE(ImportChartObjectsDxf(testdata_path.c_str(), in));
    ASSERT_EQ(in.texts.size(), 1u);
    // The umlauts and the Greek letters have to come out together in one label, in a drawing made
    // outside these tests.
    EXPECT_EQ(std::string(in.texts[0]->m_strText), "ABCÄÜÖαβγ");
}

TEST(DxfTextRead, ValuesAndLineEnds) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"  12.5", 12.5}, {"-3.25abc", -3.25}, {"1e3", 1000}, {"2e", 2},
                          {".5", 0.5},      {"abc", 0},          {"", 0},       {"inf", 0}};
    // Leading blanks are passed over, and an exponent without digits is ignored, so "2e" is 2.
    // Text without a number gives 0, and so does "inf", so a coordinate cannot become infinite
    // through that word.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(DxfText::ValueOf(c.text), c.value) << c.text;

    // The function shortens the text in place, so these must be writable arrays and not pointers
    // to literals.
    char a[] = "  0\r\n", b[] = "\r\n", c[] = "x\ry\n";
    DxfText::CutLineEnd(a);
    DxfText::CutLineEnd(b);
    DxfText::CutLineEnd(c);
    EXPECT_STREQ(a, "  0");
    EXPECT_STREQ(b, "\r");  // the first character stays
    // The cut is at the first line-end character, not the last: "x\ry\n" loses the y as well.
    EXPECT_STREQ(c, "x");
}

TEST(ChartObjectsText, BlocksOfLinesThenLabelsThenPointsLastFirst) {
    TempDir dir;
    auto a = Line({{1, 2}, {3, 4}}), b = Line({{5, 6}, {7, 8}});
    // The names only serve to find the two line blocks in the text; b is last in the references
    // and so is written first.
    b->m_strName = "B";
    a->m_strName = "A";
    auto p = Point(1, 1), gone = Point(2, 2);
    gone->m_bDeleted = TRUE;
    CText label(5, 6, 2.5, "L", 0);
    ChartObjectRefs refs;
    refs.lines = {a.get(), b.get()};
    refs.points = {p.get(), gone.get()};
    refs.texts = {&label};
    FILE* fp = std::fopen(dir.file("blocks.txt").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    WriteChartObjectsText(fp, refs);
    // Closing comes before reading because buffered text may not have reached the file yet.
    std::fclose(fp);
    const std::string text = ReadBytes(dir.file("blocks.txt"));
    const size_t lineB = text.find("[N:B "), lineA = text.find("[N:A "), labelAt = text.find("[Text]");
    const size_t pointAt = text.find("[Point]");
    // Each block must be found before positions are compared: npos is the largest size_t, so a
    // missing later block would still pass the "less than" checks.
    ASSERT_NE(lineB, std::string::npos);
    ASSERT_NE(lineA, std::string::npos);
    ASSERT_NE(labelAt, std::string::npos);
    ASSERT_NE(pointAt, std::string::npos);
    EXPECT_LT(lineB, lineA);
    EXPECT_LT(lineA, labelAt);
    EXPECT_LT(labelAt, pointAt);
    EXPECT_EQ(text.find("[Point]", pointAt + 1), std::string::npos);  // not the deleted one
}

}  // namespace
