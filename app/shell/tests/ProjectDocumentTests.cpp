// The project document: the project file's layout with the objects' class records, purging of
// deleted objects on save, and the point-renumbering and lines-manager list commands.
#include "BrelmontDoc.h"
#include "PlineManagerDlg.h"
#include "ProjectCoordinates.h"
#include "ReviseParams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Returns a raw pointer that the caller hands to one of the document's arrays; nothing here
// deletes it.
CPline* MakeLine(const char* name, std::initializer_list<std::pair<double, double>> vertices) {
    auto* line = new CPline();
    line->m_strName = name;
    for (auto [x, y] : vertices) line->m_arrVertex.Add(CFloatPoint(x, y, 0.0));
    return line;
}

// Storing also changes the document, since Serialize purges deleted objects and one-vertex lines
// on the way out.
std::string Store(CBrelmontDoc& doc, const std::string& path) {
    {
        // The inner block ends before the file is read back, so the archive is flushed and the
        // file closed by then. The archive is declared after the file and so is destroyed first,
        // while the file it writes to still exists.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    return testing_support::ReadBytes(path);
}

// Calls Serialize directly, without the document's open command, so an archive error reaches the
// caller and whatever was read up to then stays in the document.
void Load(CBrelmontDoc& doc, const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    ar.Close();
}

TEST(ProjectDocument, ProjectFileReadsBackByteForByteWithClassRecords) {
    testing_support::TempDir dir;
    CBrelmontDoc doc;
    doc.m_strProjectName = "P1";
    doc.m_strProjectDate = "20261217";
    doc.m_strRecFileHigh = "rec.dep";
    doc.m_nProjIndex = 2;
    g_ReviseParams.dAntennaHeight = 1.25;
    doc.m_arrPline.Add(MakeLine("L1", {{1, 2}, {3, 4}}));
    doc.m_arrPline.Add(MakeLine("L2", {{5, 6}, {7, 8}, {9, 10}}));
    doc.m_arrText.Add(new CText(1.0, 2.0, 3.0, "label", 0.0));
    auto* point = new CSurveyPoint();
    point->m_strName = "pt";
    doc.m_arrPoint.Add(point);

    const std::string first = Store(doc, dir.file("a.svp"));
    // One length byte, then the characters. The explicit size of 3 keeps the comparison on raw
    // bytes.
    ASSERT_EQ(first.substr(0, 3), std::string("\x02P1", 3));
    // The first line brings its class record; the second refers to it by the tag 0x8000 | 1.
    const std::string record = std::string("\xFF\xFF\x01\x00\x06\x00", 6) + "CPline";
    // The record is the new-class tag FF FF, schema 1 and name length 6, both as little-endian
    // words, then the name. It is built with an explicit size because it contains zero bytes.
    const size_t at = first.find(record);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(first.substr(at - 2, 2), std::string("\x02\x00", 2));  // the element count
    // The tag 0x8001 is stored as 01 80. The search starts behind the class record so that an
    // earlier chance match does not count.
    EXPECT_NE(first.find(std::string("\x01\x80", 2), at + record.size()), std::string::npos);
    EXPECT_NE(first.find("CText"), std::string::npos);
    EXPECT_NE(first.find("CSurveyPoint"), std::string::npos);

    // Zeroed so that the 1.25 below has to come from the file.
    g_ReviseParams.dAntennaHeight = 0.0;
    CBrelmontDoc back;
    Load(back, dir.file("a.svp"));
    EXPECT_EQ(back.m_strProjectName, "P1");
    EXPECT_EQ(back.m_strRecFileHigh, "rec.dep");
    EXPECT_EQ(back.m_nProjIndex, 2);
    EXPECT_DOUBLE_EQ(g_ReviseParams.dAntennaHeight, 1.25);
    ASSERT_EQ(back.m_arrPline.GetSize(), 2);
    EXPECT_EQ(back.m_arrPline.GetAt(1)->m_strName, "L2");
    ASSERT_EQ(back.m_arrText.GetSize(), 1);
    ASSERT_EQ(back.m_arrPoint.GetSize(), 1);
    // Storing the loaded document again catches any field that loading drops, including those
    // without a check of their own.
    EXPECT_EQ(Store(back, dir.file("b.svp")), first);
    g_ReviseParams = ReviseParams();
}

TEST(ProjectDocument, SavePurgesDeletedObjectsAndOneVertexLines) {
    testing_support::TempDir dir;
    CBrelmontDoc doc;
    doc.m_arrPline.Add(MakeLine("keep", {{0, 0}, {1, 1}}));
    doc.m_arrPline.Add(MakeLine("single", {{0, 0}}));
    // The deleted line has two vertices, so only its flag can be the reason it goes, while
    // "single" goes for its vertex count alone.
    CPline* gone = MakeLine("gone", {{0, 0}, {2, 2}});
    gone->m_bDeleted = TRUE;
    doc.m_arrPline.Add(gone);
    doc.m_arrDelPline.Add(gone);
    Store(doc, dir.file("p.svp"));
    // The purge shows in the open document too, not just in the file.
    ASSERT_EQ(doc.m_arrPline.GetSize(), 1);
    EXPECT_EQ(doc.m_arrPline.GetAt(0)->m_strName, "keep");

    CBrelmontDoc back;
    Load(back, dir.file("p.svp"));
    EXPECT_EQ(back.m_arrPline.GetSize(), 1);
}

// The same pointer stands in the list twice with another object between, so comparing neighbours
// would not find the duplicate. Deleting it a second time would corrupt the heap.
TEST(ProjectDocument, ClearingDeletesAnObjectListedTwiceAsDeletedOnce) {
    CBrelmontDoc doc;
    CPline* gone = MakeLine("gone", {{0, 0}, {2, 2}});
    gone->m_bDeleted = TRUE;
    doc.m_arrDelPline.Add(gone);
    doc.m_arrDelPline.Add(MakeLine("other", {{1, 1}}));
    doc.m_arrDelPline.Add(gone);
    doc.DeleteContents();
    EXPECT_EQ(doc.m_arrDelPline.GetSize(), 0);
    EXPECT_EQ(doc.m_arrPline.GetSize(), 0);
}

TEST(ProjectDocument, DamagedFileFailsWithAnArchiveError) {
    testing_support::TempDir dir;
    CBrelmontDoc doc;
    doc.m_arrPline.Add(MakeLine("L1", {{1, 2}, {3, 4}}));
    const std::string bytes = Store(doc, dir.file("ok.svp"));
    // Five bytes off the end leave the header readable, so the failure comes late in the load.
    testing_support::WriteBytes(dir.file("cut.svp"), bytes.substr(0, bytes.size() - 5));
    CBrelmontDoc back;
    EXPECT_THROW(Load(back, dir.file("cut.svp")), CArchiveException);
    // A failed load leaves clearing to the caller, and the half-read document must still allow it.
    back.DeleteContents();
    EXPECT_EQ(back.m_arrPline.GetSize(), 0);
}

TEST(ProjectDocument, PointNumbersAndLinesManagerList) {
    CBrelmontDoc doc;
    for (const char* n : {"a", "b", "c"}) {
        auto* p = new CSurveyPoint();
        p->m_strName = n;
        doc.m_arrPoint.Add(p);
    }
    // Names become positions counted from 1 in array order: a, b, c turn into 1, 2, 3.
    doc.OnPointNumberToName();
    EXPECT_EQ(doc.m_arrPoint.GetAt(0)->m_strName, "1");
    EXPECT_EQ(doc.m_arrPoint.GetAt(2)->m_strName, "3");

    doc.m_arrPline.Add(MakeLine("first", {{1, 2}, {3, 4}}));
    doc.m_arrPline.Add(MakeLine("second", {{5, 6}, {7, 8}, {9, 10}}));
    doc.BuildPlineMgrList();
    ASSERT_EQ(g_PlineMgrList.GetCount(), 2);
    const pline_mgr& head = g_PlineMgrList.GetHead();
    // The list runs opposite to the array: the line added last is at the head. Its end is its last
    // vertex, (9, 10), hence the 9.0.
    EXPECT_EQ(head.strName, "second");
    EXPECT_EQ(head.nCount, 3);
    EXPECT_DOUBLE_EQ(head.dEndX, 9.0);
    // The list is global, so it is emptied for later tests; head refers into it and must not be
    // used after this.
    g_PlineMgrList.RemoveAll();
}

}  // namespace
