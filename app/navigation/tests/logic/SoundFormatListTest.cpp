// "Orlith.dev" written and read back as real files: field order, two-decimal numbers, line ends
// of either form, short lines and a file that cannot be opened.
#include "SoundFormatList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

SoundParam Format(const char* name, double mult, double wrap) {
    SoundParam f;
    f.strName = name;
    f.strHead = "DT";
    f.nTail = 10;
    f.nBegin = 3;
    f.nEnd = 6;
    f.dMult = mult;
    f.strError = "E";
    f.nErrPos = 7;
    f.nErrAnd = 2;
    f.dWrap = wrap;
    return f;
}

TEST(SoundFormatList, WritesTenFieldsALineAndReadsThemBackNumberedFromOne) {
    testing_support::TempDir dir;
    const std::string path = dir.file("Orlith.dev");
    CList<SoundParam> list;
    list.AddTail(Format("Tarvel-W61", 0.01, 1.5));
    list.AddTail(Format("Fine", 0.001, -0.004));
    ASSERT_TRUE(WriteSoundFormatList(path.c_str(), list));
    EXPECT_EQ(testing_support::ReadBytes(path), "Tarvel-W61,DT,10,3,6,0.01,E,7,2,1.50\r\nFine,DT,10,3,6,0.001,E,7,2,-0.004\r\n");

    CList<SoundParam> back;
    back.AddTail(Format("stale", 1, 0));
    ASSERT_TRUE(ReadSoundFormatList(path.c_str(), back));
    ASSERT_EQ(back.GetCount(), 2);
    const SoundParam& first = back.GetHead();
    EXPECT_EQ(first.nEnable, 0);
    EXPECT_EQ(first.nIndex, 1);
    EXPECT_EQ(first.strName, "Tarvel-W61");
    EXPECT_EQ(first.strHead, "DT");
    EXPECT_EQ(first.nTail, 10);
    EXPECT_EQ(first.nBegin, 3);
    EXPECT_EQ(first.nEnd, 6);
    EXPECT_DOUBLE_EQ(first.dMult, 0.01);
    EXPECT_EQ(first.strError, "E");
    EXPECT_EQ(first.nErrPos, 7);
    EXPECT_EQ(first.nErrAnd, 2);
    EXPECT_DOUBLE_EQ(first.dWrap, 1.5);
    const SoundParam& second = back.GetTail();
    EXPECT_EQ(second.nIndex, 2);
    // Two decimals, and as many more as a value needs: a millimetre multiplier stays one.
    EXPECT_EQ(second.dMult, 0.001);
    EXPECT_EQ(second.dWrap, -0.004);
}

TEST(SoundFormatList, LinesOfEitherEndAndShortLinesKeepTheRest) {
    testing_support::TempDir dir;
    const std::string path = dir.file("Orlith.dev");
    testing_support::WriteBytes(path, "A,$,13,2,5,1.00,1,0,0,0.00\nB,#\r\n\nC,,,,,,,,,\r\nD,x,9,1,2,2.5,E,3,4,0.25");
    CList<SoundParam> list;
    ASSERT_TRUE(ReadSoundFormatList(path.c_str(), list));
    ASSERT_EQ(list.GetCount(), 5);
    POSITION pos = list.GetHeadPosition();
    const SoundParam a = list.GetNext(pos), b = list.GetNext(pos), empty = list.GetNext(pos), c = list.GetNext(pos),
                     d = list.GetNext(pos);
    EXPECT_EQ(a.strError, "1");
    EXPECT_EQ(b.strName, "B");
    EXPECT_EQ(b.strHead, "#");  // no carriage return in the field
    EXPECT_EQ(b.nTail, 13);     // missing fields keep the constructor's values
    EXPECT_EQ(b.nEnd, 5);
    EXPECT_EQ(empty.nIndex, 3);
    EXPECT_EQ(empty.strName, "");
    EXPECT_EQ(c.nTail, 0);      // empty numbers read as 0
    EXPECT_EQ(c.dMult, 0.0);
    EXPECT_EQ(d.nIndex, 5);
    EXPECT_DOUBLE_EQ(d.dWrap, 0.25);  // the last line needs no line end
}

TEST(SoundFormatList, AFileThatCannotBeOpenedLeavesTheListAlone) {
    testing_support::TempDir dir;
    CList<SoundParam> list;
    list.AddTail(Format("kept", 1, 0));
    EXPECT_FALSE(ReadSoundFormatList(dir.file("absent.dev").c_str(), list));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead().strName, "kept");
    EXPECT_FALSE(WriteSoundFormatList(dir.file("no/such/folder/Orlith.dev").c_str(), list));
}

}  // namespace
