// The datum record and the datum file "Cavrel.dat", written to real files and read back.
#include "DatumParam.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;

// Fills the record with mostly non-zero values of mixed sign, so that a lost, swapped or unsigned
// line shows up after reading. The name is copied without a length check and must fit m_szName
// with its terminator.
CDatumParam MakeSet(const char* name) {
    CDatumParam set;
    std::strcpy(set.m_szName, name);
    set.m_datum.m_strName = "Krassovsky";
    set.m_datum.m_dA = 6378245.0;
    set.m_datum.m_dF = 298.3;
    set.m_datum.m_dN0 = -12.5;
    set.m_datum.m_dE0 = 500000.0;
    set.m_datum.m_dM = 0.9996;
    set.m_datum.m_dMapHigh = 52.25;
    set.m_datum.m_strBm = "30:15:00";
    set.m_datum.m_dDx = -15.415;
    set.m_datum.m_dDy = 157.025;
    set.m_datum.m_dDz = 94.74;
    set.m_datum.m_dEx = 1.2e-6;
    set.m_datum.m_dEy = -0.5e-6;
    set.m_datum.m_dEz = 2.25e-6;
    set.m_datum.m_dK = 3.5e-6;
    set.m_datum.m_strB0 = "0";
    set.m_datum.m_strL0 = "117:00:00";
    // Deliberately not 1, because the reader sets 1 whatever the file says.
    set.m_nProjType = 2;
    set.m_nTransType = 2;
    set.m_bHorAdj = 1;
    // Origin x and y, shift x and y, rotation in radians, and the scale as an offset from one,
    // here 1 ppm.
    set.m_Hor = {3400000.125, 500100.5, -1.25, 2.5, -0.001, 1e-6};
    set.m_bVerAdj = 1;
    // Origin x and y, the two slopes, and the constant last, although its name dA0 suggests it
    // comes first.
    set.m_Ver = {3400000.0, 500000.0, 2e-6, -3e-6, 0.75};
    return set;
}

}  // namespace

TEST(DatumFile, SetsWrittenAndReadBackKeepTheirValuesInOrder) {
    testing_support::TempDir dir;
    const std::string path = dir.file("Cavrel.dat");
    CDatumParamArray sets;
    sets.Add(MakeSet("Harbour"));
    CDatumParam second = MakeSet("River");
    second.m_nTransType = 1;
    // The switch is off but the values behind it stay filled. The comparison below expects them
    // back, so the file carries them whatever the switch says.
    second.m_bHorAdj = 0;
    second.m_Hor.dCa = 0.0;
    second.m_datum.m_strName = "";  // an empty ellipsoid name must not take the first set's
    // South of the equator and west of Greenwich: the angles keep their sign.
    second.m_datum.m_strBm = second.m_datum.m_strB0 = "-37:30:00.00000";
    second.m_datum.m_strL0 = "-87:00:00.00000";
    sets.Add(second);
    ASSERT_TRUE(WriteDatumFile(path.c_str(), sets));

    CDatumParamArray back;
    ASSERT_TRUE(ReadDatumFile(path.c_str(), back));
    ASSERT_EQ(back.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        const CDatumParam& a = sets[i];
        const CDatumParam& b = back[i];
        // Puts the set's name into each failure message of this pass.
        SCOPED_TRACE(a.m_szName);
        EXPECT_STREQ(b.m_szName, a.m_szName);
        EXPECT_EQ(b.m_datum.m_strName, a.m_datum.m_strName);
        EXPECT_DOUBLE_EQ(b.m_datum.m_dA, a.m_datum.m_dA);
        EXPECT_DOUBLE_EQ(b.m_datum.m_dF, a.m_datum.m_dF);
        EXPECT_DOUBLE_EQ(b.m_datum.m_dN0, a.m_datum.m_dN0);
        EXPECT_DOUBLE_EQ(b.m_datum.m_dE0, a.m_datum.m_dE0);
        EXPECT_DOUBLE_EQ(b.m_datum.m_dM, a.m_datum.m_dM);
        EXPECT_DOUBLE_EQ(b.m_datum.m_dMapHigh, a.m_datum.m_dMapHigh);
        EXPECT_EQ(b.m_datum.m_strBm, a.m_datum.m_strBm);
        EXPECT_EQ(b.m_datum.m_strB0, a.m_datum.m_strB0);
        EXPECT_EQ(b.m_datum.m_strL0, a.m_datum.m_strL0);
        // Walks the seven transformation values through member pointers. EXPECT_DOUBLE_EQ allows
        // four units in the last place, so the file text must carry nearly full double precision
        // for them.
        for (auto field : {&CDatum::m_dDx, &CDatum::m_dDy, &CDatum::m_dDz, &CDatum::m_dEx, &CDatum::m_dEy,
                           &CDatum::m_dEz, &CDatum::m_dK})
            EXPECT_DOUBLE_EQ(b.m_datum.*field, a.m_datum.*field);
        EXPECT_EQ(b.m_nProjType, 1);  // always 1 after reading
        EXPECT_EQ(b.m_nTransType, a.m_nTransType);
        EXPECT_EQ(b.m_bHorAdj, a.m_bHorAdj);
        EXPECT_EQ(b.m_bVerAdj, a.m_bVerAdj);
        EXPECT_DOUBLE_EQ(b.m_Hor.dOrgx, a.m_Hor.dOrgx);
        EXPECT_DOUBLE_EQ(b.m_Hor.dOrgy, a.m_Hor.dOrgy);
        EXPECT_DOUBLE_EQ(b.m_Hor.dTransx, a.m_Hor.dTransx);
        EXPECT_DOUBLE_EQ(b.m_Hor.dTransy, a.m_Hor.dTransy);
        // The rotation keeps 1e-5 arc-seconds, cut toward zero.
        EXPECT_NEAR(b.m_Hor.dCa, a.m_Hor.dCa, 1e-5 / 3600 * kPi / 180);
        // Rounding could enlarge the value, cutting can't. For -0.001 rad, or 206.264806
        // arc-seconds, the file holds 206.26480, where rounding would have given 206.26481.
        EXPECT_LE(std::fabs(b.m_Hor.dCa), std::fabs(a.m_Hor.dCa));
        // Six decimals of a ppm value resolve 1e-12, coarser than this tolerance. It is met
        // because the scale and slopes in MakeSet are whole ppm; a value such as 1.23456789e-6
        // would fail here.
        EXPECT_NEAR(b.m_Hor.dCk, a.m_Hor.dCk, 1e-13);
        EXPECT_DOUBLE_EQ(b.m_Ver.dX0, a.m_Ver.dX0);
        EXPECT_DOUBLE_EQ(b.m_Ver.dY0, a.m_Ver.dY0);
        EXPECT_NEAR(b.m_Ver.dA1, a.m_Ver.dA1, 1e-13);
        EXPECT_NEAR(b.m_Ver.dA2, a.m_Ver.dA2, 1e-13);
        EXPECT_DOUBLE_EQ(b.m_Ver.dA0, a.m_Ver.dA0);
    }

    // The file itself: 31 lines a set, the scale and slopes in ppm, the rotation as angle text.
    const std::string text = testing_support::ReadBytes(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 62);
    // rfind with position 0 tests for a prefix: the set's name in brackets, then the ellipsoid's
    // name, then the axis.
    EXPECT_EQ(text.rfind("[Harbour]\nKrassovsky\n6378245.000000\n", 0), 0u);
    // -0.001 rad is -206.2648 arc-seconds, or 3 minutes and 26.2648 seconds below zero. The scale
    // of 1 ppm and the vertical switch follow it.
    EXPECT_NE(text.find("\n-0:03:26.26480\n1.000000\n1\n"), std::string::npos);
    EXPECT_NE(text.find("\n2.000000\n-3.000000\n0.750000\n"), std::string::npos);
}

TEST(DatumFile, NamesWithBlanksReadBackWholeAndTheMeanLatitudeFiltered) {
    testing_support::TempDir dir;
    const std::string path = dir.file("Cavrel.dat");
    // The names try what could break a line-based reader: inner blanks, brackets within the name,
    // and an empty ellipsoid line. "a]b ]" is written as "[a]b ]]", so the reader may take off
    // just the last bracket and must keep the blank before the inner one.
    const struct {
        const char* setName;
        const char* ellipsoid;
    } cases[] = {
        {"Lower Bay", "BeiJing 1954"},
        {"Harbour", "Xian 1980 (local)"},
        {"a]b ]", "WGS-84"},
        {"Plain", ""},
    };
    CDatumParamArray sets;
    for (const auto& c : cases) {
        CDatumParam set = MakeSet(c.setName);
        set.m_datum.m_strName = c.ellipsoid;
        set.m_datum.m_strBm = "-30:30:00";
        sets.Add(set);
    }
    ASSERT_TRUE(WriteDatumFile(path.c_str(), sets));
    EXPECT_EQ(testing_support::ReadBytes(path).rfind("[Lower Bay]\nBeiJing 1954\n", 0), 0u);
    CDatumParamArray back;
    ASSERT_TRUE(ReadDatumFile(path.c_str(), back));
    // A misread name line would shift the rest and change the number of sets, so the count is
    // asserted before back[i] is compared with cases[i].
    ASSERT_EQ(back.GetSize(), INT_PTR(std::size(cases)));
    for (INT_PTR i = 0; i < back.GetSize(); ++i) {
        SCOPED_TRACE(cases[i].setName);
        EXPECT_STREQ(back[i].m_szName, cases[i].setName);
        EXPECT_EQ(back[i].m_datum.m_strName, CString(cases[i].ellipsoid));
        EXPECT_EQ(back[i].m_datum.m_strBm, CString("-30:30:00"));  // the sign is kept
        EXPECT_DOUBLE_EQ(back[i].m_datum.m_dA, 6378245.0);        // the lines after the names stay in place
        EXPECT_DOUBLE_EQ(back[i].m_Ver.dA0, 0.75);
    }
}

// Files written before, including hand-edited ones with stray blanks, read as they always did.
TEST(DatumFile, OlderFilesReadTheSame) {
    testing_support::TempDir dir;
    const std::string path = dir.file("Cavrel.dat");
    // Blanks, tabs and a CR around either name are dropped, a missing closing bracket is
    // tolerated, and "[]" gives an empty name without ending the file.
    const struct {
        const char* nameLine;
        const char* ellipsoidLine;
        const char* setName;
        const char* ellipsoid;
    } cases[] = {
        {"[Harbour]", "Krassovsky", "Harbour", "Krassovsky"},
        {"[Harbour]  \t", "  Krassovsky \t", "Harbour", "Krassovsky"},
        {"[Harbour]\r", "Krassovsky\r", "Harbour", "Krassovsky"},
        {"[NoBracket", "WGS-84", "NoBracket", "WGS-84"},
        {"[]", "", "", ""},
    };
    // These 29 lines and the two name lines make the 31 of one set. The fourth, "0.000000 0", has
    // a stray second number; the central meridian two lines further on shows that it is not taken
    // for a line of its own.
    const std::string rest =
        "6378245.000000\n298.30000000000001136868\n1.00000000000000000000\n0.000000 0\n0\n117:00:00\n"
        "0.000000\n500000.000000\n0\n"
        "0\n0\n0\n0\n0\n0\n0\n"
        "0\n0\n0\n0\n0\n0:00:00.00000\n0\n"
        "0\n0\n0\n0\n0\n0.750000\n";
    std::string text;
    // The cases follow one another in a single file, so one that consumed a line too many or too
    // few would also spoil the sets after it.
    for (const auto& c : cases) text += std::string(c.nameLine) + "\n" + c.ellipsoidLine + "\n" + rest;
    testing_support::WriteBytes(path, text);
    CDatumParamArray back;
    ASSERT_TRUE(ReadDatumFile(path.c_str(), back));
    ASSERT_EQ(back.GetSize(), INT_PTR(std::size(cases)));
    for (INT_PTR i = 0; i < back.GetSize(); ++i) {
        SCOPED_TRACE(cases[i].nameLine);
        EXPECT_STREQ(back[i].m_szName, cases[i].setName);
        EXPECT_EQ(back[i].m_datum.m_strName, CString(cases[i].ellipsoid));
        EXPECT_EQ(back[i].m_datum.m_strL0, CString("117:00:00"));
        EXPECT_DOUBLE_EQ(back[i].m_datum.m_dE0, 500000.0);
        EXPECT_DOUBLE_EQ(back[i].m_Ver.dA0, 0.75);
    }
}

TEST(DatumFile, ALongSetNameDoesNotShiftTheLinesAfterIt) {
    testing_support::TempDir dir;
    const std::string path = dir.file("Cavrel.dat");
    CDatumParamArray sets;
    // With its brackets the name line is 202 characters long. A reader with a shorter line buffer
    // would take the rest for the next line, which the second set's values would reveal.
    const std::string longName(200, 'n');
    sets.Add(MakeSet(longName.c_str()));
    sets.Add(MakeSet("Next"));
    ASSERT_TRUE(WriteDatumFile(path.c_str(), sets));
    CDatumParamArray back;
    ASSERT_TRUE(ReadDatumFile(path.c_str(), back));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(std::string(back[0].m_szName), longName);
    EXPECT_STREQ(back[1].m_szName, "Next");
    EXPECT_DOUBLE_EQ(back[1].m_datum.m_dA, 6378245.0);
    EXPECT_DOUBLE_EQ(back[1].m_Ver.dA0, 0.75);
}

TEST(DatumFile, MissingFileGivesAnEmptyListAndAnEmptyListAnEmptyFile) {
    testing_support::TempDir dir;
    CDatumParamArray sets;
    sets.Add(MakeSet("Stale"));
    EXPECT_FALSE(ReadDatumFile(dir.file("absent.dat").c_str(), sets));
    // The failed read has emptied the list, and the write below uses it as the empty list.
    EXPECT_EQ(sets.GetSize(), 0);

    const std::string path = dir.file("Cavrel.dat");
    // The old contents must be gone afterwards: writing no sets still truncates the file.
    testing_support::WriteBytes(path, "old contents\n");
    ASSERT_TRUE(WriteDatumFile(path.c_str(), sets));
    EXPECT_EQ(testing_support::ReadBytes(path), "");
    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(WriteDatumFile(dir.file("no/such/folder/Cavrel.dat").c_str(), sets));
}

TEST(DatumRecord, SystemParametersFollowTheRecord) {
    CDatum datum;  // defaults: WGS-84, L0 120
    SYSTEM_PARAMETERS s = datum.GetSystemParameters();
    EXPECT_DOUBLE_EQ(s.dA, 6378137.0);
    EXPECT_DOUBLE_EQ(s.dAProj, 6378137.0);
    // The record holds the inverse flattening, the system parameters the flattening itself.
    EXPECT_DOUBLE_EQ(s.dF, 1.0 / 298.2572235634);
    EXPECT_DOUBLE_EQ(s.dL0, 120.0 * kPi / 180);
    EXPECT_DOUBLE_EQ(s.dB0, 0.0);
    EXPECT_DOUBLE_EQ(s.dFalseEast, 0.0);
    EXPECT_DOUBLE_EQ(s.dK, 1.0);

    datum.m_dMapHigh = 100.0;
    datum.m_strBm = "30:00:00";
    datum.m_strL0 = "117:30:00";
    // The trailing S makes the angle negative, hence -10 degrees below.
    datum.m_strB0 = "10:00:00S";
    datum.m_dN0 = 10.0;
    datum.m_dE0 = 500000.0;
    datum.m_dM = 0.9996;
    datum.m_dEz = 1e-6;
    // The parameters are a copy made at the time of the call, so they are fetched again after the
    // changes.
    s = datum.GetSystemParameters();
    const double f = 1.0 / 298.2572235634, e2 = 2 * f - f * f;
    // The map height enlarges the projection's axis by height times the normal radius over the
    // axis. At latitude 30 the squared sine is 1/4, hence e2 / 4; 100 m of height adds about
    // 100.168 m. The axis dA itself stays as it was.
    EXPECT_NEAR(s.dAProj - s.dA, 100.0 * (1 - e2 / 4) / std::sqrt(1 - e2), 1e-9);
    EXPECT_DOUBLE_EQ(s.dL0, 117.5 * kPi / 180);
    EXPECT_DOUBLE_EQ(s.dB0, -10.0 * kPi / 180);
    EXPECT_DOUBLE_EQ(s.dFalseNorth, 10.0);
    EXPECT_DOUBLE_EQ(s.dK, 0.9996);
    EXPECT_DOUBLE_EQ(s.dRz, 1e-6);
}

TEST(DatumRecord, SevenParametersAndTheirFirstOrderInverse) {
    CDatum datum;
    datum.m_dDx = 100.0;
    datum.m_dDy = -50.0;
    datum.m_dDz = 25.0;
    datum.m_dEx = 1.0;  // arc-seconds in the copy handed to the transform
    datum.m_dEy = -2.0;
    datum.m_dEz = 0.5;
    datum.m_dK = 4e-6;
    const XYZ start(-2400000.0, 4800000.0, 3500000.0);
    XYZ p = start;
    p.bConvert(datum);
    // The first constant is one arc-second in radians.
    const double as = 4.848136811095274e-6, k = 1 + 4e-6;
    // Each line is shift plus scaled coordinate plus two small-angle terms; the scale does not
    // multiply the rotations. With m_dEy = -2 the term -Ey * Z turns into +2.0 * as * Z, about 34
    // m here.
    EXPECT_NEAR(p.X, 100.0 + k * start.X + 0.5 * as * start.Y + 2.0 * as * start.Z, 1e-6);
    EXPECT_NEAR(p.Y, -50.0 + k * start.Y - 0.5 * as * start.X + 1.0 * as * start.Z, 1e-6);
    EXPECT_NEAR(p.Z, 25.0 + k * start.Z - 2.0 * as * start.X - 1.0 * as * start.Y, 1e-6);

    CDatum inverse = datum;
    inverse.InvertSevenParams();
    EXPECT_DOUBLE_EQ(inverse.m_dDx, -100.0);
    EXPECT_DOUBLE_EQ(inverse.m_dEy, 2.0);
    // The scale is inverted exactly, not just negated: 4e-6 becomes about -3.999984e-6. Shifts and
    // rotations merely change sign, which is what leaves the small remainder after the way back.
    EXPECT_DOUBLE_EQ(inverse.m_dK, 1.0 / (1 + 4e-6) - 1);
    // p still holds the converted point, so this is the return trip.
    p.bConvert(inverse);
    // There and back differs from the start only by second-order terms.
    EXPECT_NEAR(p.X, start.X, 0.01);
    EXPECT_NEAR(p.Y, start.Y, 0.01);
    EXPECT_NEAR(p.Z, start.Z, 0.01);
}
