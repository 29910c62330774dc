// Parameter sets beside the datum file: the summary text, the set taken from the project and the
// controller's result-export file.
#include "ParamImport.h"
#include "ParamSummary.h"
#include "ProjectCoordinates.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {
constexpr double kPi = 3.141592653589793;
// A half turn has 180 * 3600 = 648000 arc-seconds.
constexpr double kArcSecond = kPi / 648000.0;
}  // namespace

TEST(ParamSummary, EnglishManagerSummaryLinesAndBlocks) {
    CDatumParam set;
    SetParamName(set, "Harbour");
    set.m_datum.m_strName = "BeiJing";
    set.m_datum.m_dA = 6378245.0;
    set.m_datum.m_dF = 298.3;
    set.m_datum.m_dM = 1.0;
    set.m_datum.m_strB0 = "0:00:00";
    set.m_datum.m_strL0 = "117:00:00";
    set.m_datum.m_dE0 = 500000.0;
    set.m_nTransType = 2;
    set.m_datum.m_dDx = 1.5;
    // Rotations are stored in radians and shown as angle text, so this one appears as
    // "-0:00:01.50000".
    set.m_datum.m_dEy = -1.5 * kArcSecond;
    set.m_datum.m_dK = 2e-6;
    set.m_bHorAdj = 1;
    // The manager's summary prints this offset as it is, "0.000003", while the last page shows it
    // as 3.000000 ppm. The slope of 1.2e-5 further down is shown in ppm by both, as 12.000000.
    set.m_Hor.dCk = 3e-6;
    set.m_Hor.dCa = 30.0 * kArcSecond;
    set.m_bVerAdj = 1;
    set.m_Ver.dA1 = 1.2e-5;
    const std::string text = FormatParamSummary(set, SummaryVariant::Manager, 1).GetString();
    // The whole text is compared, so label spelling, tabs, blank lines and decimals are all fixed
    // by this test. The long tail of 298.3 is the nearest double printed with twenty decimals.
    EXPECT_EQ(text,
              "Para.Name:Harbour\r\n\r\nCoordinate Sys.:BeiJing\r\n"
              "Semi-major axis:6378245.000000\r\nFlattening:298.30000000000001136868\r\n\r\n"
              "Scale factor:1.00000000000000000000\r\nProj.Height:0.000000\r\nOrigin latitude:0:00:00\r\n"
              "Central:117:00:00\r\nFalse northing:0.000000\r\nYFalse easting:500000.000000\r\n"
              "\r\n"
              "Transform: 2\r\nTranslation X:1.50000000000000000000\r\nTranslation Y:0.00000000000000000000\r\n"
              "Translation Z:0.00000000000000000000\r\nRotation X:0:00:00.00000\r\nRotation Y:-0:00:01.50000\r\n"
              "Rotation Z:0:00:00.00000\r\nScale factor(ppm):2.00000000000000000000\r\n"
              "\r\n"
              "Hori.adj:1\r\nOrigin north:\t0.000000\r\nOrigin east:\t0.000000\r\nTrans. north:\t0.000000\r\n"
              "Trans.east:\t0.000000\r\nRotationA:\t0:00:30.00000\r\nScale factor:\t0.000003\r\n"
              "\r\n"
              "Vert.adj:1\r\nOrigin north:\t0.000000\r\nOrigin east:\t0.000000\r\nSlope north:\t12.000000\r\n"
              "Slope east:\t0.000000\r\nConst.adj:\t0.000000\r\n");

    // The last page shows the horizontal scale as typed; the Chinese labels carry no tab.
    const std::string last = FormatParamSummary(set, SummaryVariant::LastPage, 0).GetString();
    EXPECT_NE(last.find("参数名称:Harbour\r\n"), std::string::npos);
    EXPECT_NE(last.find("旋转A:0:00:30.00000\r\n尺度:3.000000\r\n"), std::string::npos);
    EXPECT_NE(last.find("北斜坡:12.000000\r\n"), std::string::npos);
}

TEST(ParamSet, NamesAreCutTo255BytesWithoutSplittingACharacter) {
    CDatumParam set;
    // The 255th byte would be the first of a multi-byte character, so the whole character is
    // dropped and 254 bytes remain.
    SetParamName(set, CString(std::string(254, 'a').c_str()) + "坐标");
    EXPECT_EQ(std::strlen(set.m_szName), 254u);
    // With single-byte characters the limit is used in full.
    SetParamName(set, CString(std::string(300, 'b').c_str()));
    EXPECT_EQ(std::strlen(set.m_szName), 255u);
}

TEST(ParamSet, TheProjectTemplateCopiesTheProjectsValuesUnchanged) {
    // The template is built from globals shared with other tests, so they are put back at the end.
    // The checks between are EXPECTs, which let the test run on to that point after a failure.
    const CDatum savedDatum = g_ProjectDatum;
    const FourParam savedFour = g_FourParam;
    const ElevFit savedElev = g_ElevFit;
    const int savedType = g_nDatumTransType, savedFourOn = g_bFourParam, savedElevOn = g_bElevFit;
    g_ProjectDatum.m_strName = "Local";
    g_ProjectDatum.m_dDx = 12.0;
    g_nDatumTransType = 1;
    g_bFourParam = 1;
    // Origin x and y, shift x and y, rotation, scale. The template keeps 1.0000025 as a full
    // factor: it neither subtracts one nor converts to ppm.
    g_FourParam = {1.0, 2.0, 3.0, 4.0, 0.5, 1.0000025};
    g_bElevFit = 1;
    g_ElevFit = {10.0, 20.0, 1e-6, 2e-6, 0.3};

    CDatumParam set = ParamFromProject("From project");
    EXPECT_STREQ(set.m_szName, "From project");
    EXPECT_EQ(set.m_datum.m_strName, "Local");
    EXPECT_DOUBLE_EQ(set.m_datum.m_dDx, 12.0);
    EXPECT_EQ(set.m_nTransType, 1);
    // The template leaves the projection type at 0, unlike a set read from the datum file, which
    // gets 1.
    EXPECT_EQ(set.m_nProjType, 0);
    EXPECT_EQ(set.m_bHorAdj, 1);
    EXPECT_DOUBLE_EQ(set.m_Hor.dOrgx, 1.0);
    EXPECT_DOUBLE_EQ(set.m_Hor.dTransy, 4.0);
    EXPECT_DOUBLE_EQ(set.m_Hor.dCa, 0.5);
    EXPECT_DOUBLE_EQ(set.m_Hor.dCk, 1.0000025);  // k as it stands
    EXPECT_EQ(set.m_bVerAdj, 1);
    EXPECT_DOUBLE_EQ(set.m_Ver.dA1, 1e-6);
    EXPECT_DOUBLE_EQ(set.m_Ver.dA0, 0.3);

    g_ProjectDatum = savedDatum;
    g_FourParam = savedFour;
    g_ElevFit = savedElev;
    g_nDatumTransType = savedType;
    g_bFourParam = savedFourOn;
    g_bElevFit = savedElevOn;
}

TEST(ResultImport, ReadsTheBlockPairByPairWithItsConditionalGroups) {
    testing_support::TempDir dir;
    const std::string path = dir.file("result.rpt");
    // A block starts at a bracket line whose next line is 16. After it come pairs of a label line
    // and a value line. Kind 2 brings three shifts, three rotations and the ppm scale, and Hor 1
    // brings six more pairs. Ver 0 brings none, so the block ends there and the trailing line is
    // ignored.
    testing_support::WriteBytes(path,
                                "Header of the export\r\n"
                                "[Points]\r\n"
                                "3\r\n"  // a bracket line not followed by 16: passed over with its next line
                                "[Coordinate system]\r\n16\r\n"
                                "Ellipsoid\r\nXian 80 local\r\n"
                                "a\r\n6378140\r\n"
                                "1/f\r\n298.257\r\n"
                                "N0\r\n-100\r\n"
                                "E0\r\n500000\r\n"
                                "B0\r\n0:00:00\r\n"
                                "L0\r\n114:30:00\r\n"
                                "Bm\r\n22:30:00\r\n"
                                "Height\r\n35.5\r\n"
                                "Kind\r\n2\r\n"
                                "dX\r\n1\r\ndY\r\n2\r\ndZ\r\n3\r\n"
                                "rX\r\n1.5\r\nrY\r\n-2\r\nrZ\r\n0\r\n"
                                "ppm\r\n4\r\n"
                                "Hor\r\n1\r\n"
                                "N\r\n100\r\nE\r\n200\r\ndN\r\n0.5\r\ndE\r\n-0.5\r\nrot\r\n0.25\r\nppm\r\n7\r\n"
                                "Ver\r\n0\r\n"
                                "Trailing line\r\n");
    CDatumParam set;
    ASSERT_TRUE(ImportResultFile(path.c_str(), set));
    const CDatum& d = set.m_datum;
    EXPECT_EQ(d.m_strName, "Xian 80 local");
    EXPECT_DOUBLE_EQ(d.m_dA, 6378140.0);
    EXPECT_DOUBLE_EQ(d.m_dF, 298.257);
    EXPECT_DOUBLE_EQ(d.m_dN0, -100.0);
    EXPECT_EQ(d.m_strL0, "114:30:00");
    EXPECT_EQ(d.m_strBm, "22:30:00");
    EXPECT_DOUBLE_EQ(d.m_dMapHigh, 35.5);
    EXPECT_DOUBLE_EQ(d.m_dM, 1.0);  // not in the file
    EXPECT_EQ(set.m_nTransType, 2);
    EXPECT_DOUBLE_EQ(d.m_dDz, 3.0);
    // The rotations come in arc-seconds and the scale in ppm; both are converted to radians and a
    // plain offset, so 1.5 becomes about 7.27e-6.
    EXPECT_NEAR(d.m_dEx, 1.5 * kArcSecond, 1e-18);
    EXPECT_NEAR(d.m_dEy, -2.0 * kArcSecond, 1e-18);
    EXPECT_NEAR(d.m_dK, 4e-6, 1e-18);
    EXPECT_EQ(set.m_bHorAdj, 1);
    EXPECT_DOUBLE_EQ(set.m_Hor.dTransy, -0.5);
    // The horizontal rotation comes in degrees, unlike the three rotations above, so its
    // conversion factor is 3600 times larger.
    EXPECT_NEAR(set.m_Hor.dCa, 0.25 * kPi / 180.0, 1e-15);
    EXPECT_NEAR(set.m_Hor.dCk, 7e-6, 1e-18);
    EXPECT_EQ(set.m_bVerAdj, 0);
}

TEST(ResultImport, TranslationsOnlyAndALaterBlockWins) {
    testing_support::TempDir dir;
    const std::string path = dir.file("two.rpt");
    // Kind 1 brings the three shifts and no rotations or scale, so "hor" follows directly on z.
    // With hor 0 the vertical switch comes next, and its 1 brings five pairs. Reading a group that
    // isn't there would shift all later values.
    std::string block = "[A]\n16\nn\nFirst\na\n1\nf\n2\nn0\n0\ne0\n0\nb0\n0\nl0\n0\nbm\n0\nh\n0\nkind\n1\n"
                        "x\n10\ny\n20\nz\n30\nhor\n0\nver\n1\nx0\n1\ny0\n2\na1\n3\na2\n4\na0\n5\n";
    // The second block differs in its name alone, which is enough to tell which of the two ended
    // up in the set.
    std::string second = block;
    second.replace(second.find("First"), 5, "Second");
    testing_support::WriteBytes(path, block + second);
    CDatumParam set;
    ASSERT_TRUE(ImportResultFile(path.c_str(), set));
    EXPECT_EQ(set.m_datum.m_strName, "Second");
    EXPECT_DOUBLE_EQ(set.m_datum.m_dDz, 30.0);
    EXPECT_DOUBLE_EQ(set.m_datum.m_dEx, 0.0);
    EXPECT_EQ(set.m_bHorAdj, 0);
    // No ppm conversion is applied to the slopes, in contrast to the horizontal scale, which is
    // divided by a million.
    EXPECT_DOUBLE_EQ(set.m_Ver.dA2, 4.0);  // slopes as read
    EXPECT_DOUBLE_EQ(set.m_Ver.dA0, 5.0);
}

TEST(ResultImport, AFileWithoutABlockLeavesTheDefaults) {
    testing_support::TempDir dir;
    // Both bracket lines lack the 16 on the next line: one is followed by 15, the other by text
    // that merely contains it.
    testing_support::WriteBytes(dir.file("none.rpt"), "[Header]\n15\n[x]\nnot 16\nplain\n");
    // A fresh set serves as the yardstick, so the test does not depend on what the default values
    // are.
    CDatumParam set, defaults;
    // True means that the file could be read, not that a block was found; a caller can't tell from
    // it whether the set was filled.
    ASSERT_TRUE(ImportResultFile(dir.file("none.rpt").c_str(), set));
    EXPECT_EQ(set.m_datum.m_strName, defaults.m_datum.m_strName);
    EXPECT_DOUBLE_EQ(set.m_datum.m_dA, defaults.m_datum.m_dA);
    EXPECT_EQ(set.m_nTransType, 0);
    EXPECT_FALSE(ImportResultFile(dir.file("missing.rpt").c_str(), set));
}
