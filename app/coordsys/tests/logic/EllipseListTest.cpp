// The ellipsoid list "ellipse.dat": its lines as written, read back, and the list operations.
#include "EllipseList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

ellipse Entry(int id, const char* name, double a, double f) {
    ellipse e;
    e.nID = id;
    e.strName = name;
    e.dA = a;
    e.dF = f;
    return e;
}

}  // namespace

TEST(EllipseFile, WritesOneFormattedLineAnEntryAndReadsThemBack) {
    testing_support::TempDir dir;
    const std::string path = dir.file("ellipse.dat");
    CEllipseList list;
    list.Add(Entry(1, "BeiJing 1954", 6378245.0, 298.3));
    list.Add(Entry(205, "Harbour grid", 6378137.1234, 298.257223563));
    ASSERT_TRUE(SaveEllipses(path.c_str(), list));
    // The id is padded to three places, the axis has three decimals and the flattening value nine.
    // The fourth decimal of 6378137.1234 is lost here, so the check after reading expects
    // 6378137.123.
    EXPECT_EQ(testing_support::ReadBytes(path),
              "  1,BeiJing 1954,6378245.000,298.300000000\r\n"
              "205,Harbour grid,6378137.123,298.257223563\r\n");

    CEllipseList back;
    back.Add(Entry(9, "stale", 1, 1));  // reading empties the list first
    ASSERT_TRUE(LoadEllipses(path.c_str(), back));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0].nID, 1);
    EXPECT_EQ(back[0].strName, "BeiJing 1954");  // blanks kept
    EXPECT_DOUBLE_EQ(back[0].dF, 298.3);
    EXPECT_EQ(back[1].nID, 205);
    EXPECT_DOUBLE_EQ(back[1].dA, 6378137.123);
}

TEST(EllipseFile, SkipsLinesWithoutExactlyFourFieldsAndReadsGbkNames) {
    testing_support::TempDir dir;
    const std::string path = dir.file("ellipse.dat");
    // Between the two good entries stand lines with one, five and no fields, and a line with three
    // ends the file. Both LF and CR LF endings occur. The GBK literal is split before "54" because
    // the hex escape would otherwise swallow these digits.
    testing_support::WriteBytes(path,
                                "  0,WGS-84,6378137.000,298.257223563\n"
                                "garbage line\n"
                                "  7,Too,many,6378137,298.25\n"
                                "\n"
                                "  2,\xB1\xB1\xBE\xA9""54,6378245.000,298.300000000\r\n"  // GBK "北京54"
                                "  3,NoFlattening,6378137\n");
    CEllipseList list;
    ASSERT_TRUE(LoadEllipses(path.c_str(), list));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0].strName, "WGS-84");
    EXPECT_EQ(list[1].nID, 2);
    EXPECT_EQ(list[1].strName, "北京54");
    EXPECT_DOUBLE_EQ(list[1].dF, 298.3);
}

TEST(EllipseFile, AMissingFileGivesAnEmptyList) {
    testing_support::TempDir dir;
    CEllipseList list;
    list.Add(Entry(1, "x", 1, 1));
    // A failed load still empties the list, so entries from before can't pass for the file's.
    EXPECT_FALSE(LoadEllipses(dir.file("none.dat").c_str(), list));
    EXPECT_EQ(list.GetSize(), 0);
    // User ids start at 201, which an empty list therefore offers first.
    EXPECT_EQ(NextFreeEllipseId(list), 201);
}

TEST(EllipseList, FindTakesTheLastAndRemoveTheFirstOfOneId) {
    CEllipseList list;
    list.Add(Entry(201, "first", 1, 1));
    list.Add(Entry(202, "other", 2, 2));
    list.Add(Entry(201, "second", 3, 3));
    ellipse found;
    // Of two entries with one id the later wins when looking up, while removal takes out just the
    // earlier, so "second" can still be found afterwards.
    ASSERT_TRUE(FindEllipse(list, 201, found));
    EXPECT_EQ(found.strName, "second");
    EXPECT_FALSE(FindEllipse(list, 5, found));
    RemoveEllipse(list, 201);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0].strName, "other");
    EXPECT_EQ(list[1].strName, "second");
}

TEST(EllipseList, NextFreeIdFillsGapsAndEndsWhenAllUserIdsAreTaken) {
    CEllipseList list;
    list.Add(Entry(0, "built in", 1, 1));
    list.Add(Entry(201, "a", 1, 1));
    list.Add(Entry(203, "b", 1, 1));
    list.Add(Entry(900, "beyond", 1, 1));  // ids above 700 block nothing
    // 201 and 203 are taken, so the gap at 202 comes before 204. The built-in id 0 plays no part.
    EXPECT_EQ(NextFreeEllipseId(list), 202);
    // Fills the whole user range of 500 ids. 201 and 203 now occur twice, which does no harm; with
    // nothing free up to 700 the answer is -1, although 701 is unused.
    for (int id = 201; id <= 700; ++id) list.Add(Entry(id, "u", 1, 1));
    EXPECT_EQ(NextFreeEllipseId(list), -1);
}
