// Depth file conversion: the values of each input kind and the 22 output layouts.
#include "DepthConversion.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Feeds text lines through ExtractDepthLineValues and BuildDepthLayoutLine and compares the
// resulting text, then runs ConvertDepthFile on temporary files. The line tests extract the values
// once and pass them to the builder with a layout index, so a wrong value and a wrong layout show
// up separately. The file tests add what the line functions cannot show: line endings, progress,
// and refusal of unusable paths.
TEST(DepthConversion, EveryLayoutOfASampleLine) {
    DepthLineValues v = ExtractDepthLineValues("12,05-17-2023,10:20:30,3456789.1234,512345.6789,5.20,10.00", kDepthInputSample);
    // The array is sized by the constant, so a layout added without its text leaves a null entry
    // that fails the comparison. The -4.80 is 5.20 - 10.00, and the layouts showing 4.80 take the
    // difference the other way round.
    const char* const expected[kDepthLayoutCount] = {
        "3456789.1234,512345.6789,5.20\n",
        "512345.6789,3456789.1234,5.20\n",
        "12,3456789.1234,512345.6789,-4.80\n",
        "12,512345.6789,3456789.1234,-4.80\n",
        "12,3456789.1234,512345.6789,5.20\n",
        "12,512345.6789,3456789.1234,5.20\n",
        "12,3456789.1234,512345.6789,-4.80\n",
        "12,512345.6789,3456789.1234,-4.80\n",
        "12,3456789.1234,512345.6789,4.80\n",
        "12,512345.6789,3456789.1234,4.80\n",
        "12,3456789.1234,512345.6789,-4.80,10.00\n",
        "12,512345.6789,3456789.1234,-4.80,10.00\n",
        "12,,3456789.1234,512345.6789,5.20\n",
        "12,,512345.6789,3456789.1234,5.20\n",
        "12,,3456789.1234,512345.6789,-4.80\n",
        "12,,512345.6789,3456789.1234,-4.80\n",
        "12,,3456789.1234,512345.6789,4.80\n",
        "12,,512345.6789,3456789.1234,4.80\n",
        "12,,3456789.1234,512345.6789,-4.80,10.00\n",
        "12,,512345.6789,3456789.1234,-4.80,10.00\n",
        "12,,512345.6789,3456789.1234,4.80\n",
        " 12 3456789.1 512345.7  4.80\n",
    };
    for (int i = 0; i < kDepthLayoutCount; ++i) EXPECT_STREQ(BuildDepthLayoutLine(v, i), expected[i]) << "layout " << i;
    // Index 22 is one past the last layout and must give an empty text rather than read outside
    // the table.
    EXPECT_STREQ(BuildDepthLayoutLine(v, 22), "");
}

TEST(DepthConversion, ValuesOfEachInputKind) {
    // A recorded line at 30 degrees on the central meridian: the grid position is computed.
    DepthLineValues v = ExtractDepthLineValues("N5D05-17-2023T10:20:30B10800000L0S12.346E0H1.5", kDepthInputRecord);
    EXPECT_STREQ(v.number, "5");
    // 30 degrees is 30 * 3600 * 100 = 10800000 hundredths of an arc-second, the unit of the
    // recorded field.
    EXPECT_STREQ(v.x, "3320113.3979");
    EXPECT_STREQ(v.y, "500000.0000");
    EXPECT_STREQ(BuildDepthLayoutLine(v, 0), "3320113.3979,500000.0000,12.346\n");
    // 1.5 - 12.346 = -10.846, rounded to two decimals. Layout 0 above copies the depth text with
    // its three decimals instead.
    EXPECT_STREQ(BuildDepthLayoutLine(v, 8), "5,3320113.3979,500000.0000,-10.85\n");
    // Without "N" the number runs from the line's start.
    EXPECT_STREQ(ExtractDepthLineValues("77D05-17-2023T1B0L0S1E0H0", kDepthInputRecord).number, "77");

    v = ExtractDepthLineValues("P3,100.5,200.25,a,b,7.5,1", kDepthInputOther);
    // The computed column is 7.5 - 1 = 6.50, while the last column repeats the input text "1"
    // unformatted.
    EXPECT_STREQ(BuildDepthLayoutLine(v, 10), "P3,100.5,200.25,6.50,1\n");
    // Unparsable numbers count as 0 in the computed values.
    v = ExtractDepthLineValues("P4,1,2,,,deep,", kDepthInputOther);
    EXPECT_STREQ(BuildDepthLayoutLine(v, 8), "P4,1,2,0.00\n");
}

TEST(DepthConversion, FilesLineByLineIncludingEmptyLines) {
    TempDir dir;
    WriteBytes(dir.file("in.zsm"), "1,d,t,10.0,20.0,5.20,10.00\r\n\r\n2,d,t,11.0,21.0,6.00,10.00\r\n");
    std::vector<int> progress;
    ASSERT_TRUE(ConvertDepthFile(dir.file("in.zsm").c_str(), dir.file("out.txt").c_str(), kDepthInputSample, 4, 200,
                                 [&](int p) { progress.push_back(p); }));
    // The empty input line is not dropped: layout 4 still writes its three commas around empty
    // values, so output and input lines stay paired.
    EXPECT_EQ(ReadBytes(dir.file("out.txt")), "1,10.0,20.0,5.20\r\n,,,\r\n2,11.0,21.0,6.00\r\n");
    ASSERT_FALSE(progress.empty());
    // The argument 200 is a base added to the percentage, so a complete file ends at 200 + 100.
    EXPECT_EQ(progress.back(), 300);
    EXPECT_GT(progress.front(), 200);
}

TEST(DepthConversion, NeverEmptiesItsOwnInput) {
    TempDir dir;
    const std::string input = dir.file("line.dep");
    const std::string text = "N1D05-17-2023T10:20:30B0L0S1.000E0H0.000\r\n";
    WriteBytes(input, text);
    EXPECT_FALSE(ConvertDepthFile(input.c_str(), input.c_str(), kDepthInputRecord, 0, 0));
    // The same file spelled through "/./" must be refused too, so comparing the two path texts
    // would not be enough.
    EXPECT_FALSE(ConvertDepthFile(input.c_str(), (dir.path() + "/./line.dep").c_str(), kDepthInputRecord, 0, 0));
    EXPECT_EQ(ReadBytes(input), text);
    EXPECT_FALSE(ConvertDepthFile(dir.file("missing.dep").c_str(), dir.file("o.txt").c_str(), 0, 0, 0));
    EXPECT_FALSE(ConvertDepthFile(input.c_str(), dir.file("no/dir/o.txt").c_str(), 0, 0, 0));
}

TEST(DepthConversion, OutputExtensions) {
    const char* const expected[] = {".zsm", ".dep", ".dat", ".txt", ".xyz"};
    for (int i = 0; i < kDepthExtensionCount; ++i) EXPECT_STREQ(DepthOutputExtension(i), expected[i]);
    // An index below the table falls back to the first extension.
    EXPECT_STREQ(DepthOutputExtension(-1), ".zsm");
}

}  // namespace
