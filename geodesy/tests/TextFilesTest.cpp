/*
 * Checks the text side of the library on real files and literal strings: line-based typed reading
 * and writing, code page conversion, ini files, and helpers for stations, fields, paths and packed
 * angles. The file tests write first, compare the raw bytes, then read the values back through the
 * class, so a failure shows which side moved. Failed reads are checked as closely as good ones,
 * since callers depend on the fallback values. The string loader is process-wide state and has to
 * be reset by the test that sets it.
 */
#include "IniFile.h"
#include "StdioFileEx.h"
#include "TextUtils.h"

#include "TestSupport.h"

#include <cmath>
#include <cstdio>

namespace {
const double kDeg = 3.14159265358979323846 / 180.0;

// The reads follow the order of the written lines, since each typed read consumes one whole line.
TEST(StdioFileEx, TypedReadsWritesAndEnd) {
    testing_support::TempDir dir;
    std::string path = dir.file("rec.txt");
    {
        CStdioFileEx f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.WriteString("  Header \n");
        f.WriteString("42\n");
        f.WriteString("-7x\n");
        f.WriteDouble(1.5);
        f.WriteString("word\n");
    }
    // Text mode turns \n into \r\n. WriteDouble gives 12 decimals and ends the line itself.
    EXPECT_EQ(testing_support::ReadBytes(path), "  Header \r\n42\r\n-7x\r\n1.500000000000\r\nword\r\n");
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    // The blanks around the label in the file are ignored in the comparison.
    EXPECT_TRUE(f.bReadString("Header"));
    EXPECT_EQ(f.ReadInt(), 42);
    // Parsing stops at the first character that is not part of the number, so "-7x" gives -7.
    EXPECT_EQ(f.ReadLong(), -7);
    int ok = 0;
    EXPECT_DOUBLE_EQ(f.ReadDouble(&ok), 1.5);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(f.nfeof());
    EXPECT_DOUBLE_EQ(f.ReadDouble(&ok), 0.0);  // "word" is no number
    // The flag says that a line was read, not that it held a number; at the end of the file the
    // value is again 0.0 but the flag is false.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(f.nfeof());
    EXPECT_EQ(f.ReadDouble(&ok), 0.0);
    EXPECT_FALSE(ok);
    CString line;
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_EQ(f.ReadInt(), 0);
}

TEST(StdioFileEx, OpeningConstructorThrowsForAMissingFile) {
    testing_support::TempDir dir;
    // The folder itself does not exist, so the open fails whatever the file name.
    EXPECT_THROW(CStdioFileEx((dir.path() + "/missing/x.txt").c_str(), CFile::modeRead), CFileException);
}

TEST(StdioFileEx, CodePageConversions) {
    wchar_t wide[8];
    // The count is in characters without the terminator: four UTF-8 bytes give three.
    EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("ab\xC2\xB0", wide, 8), 3);
    EXPECT_EQ(wide[2], L'\xB0');
    EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString("abcdefghij", wide, 8), 0);  // too small
    EXPECT_EQ(CStdioFileEx::GetUnicodeStringFromMultiByteString(nullptr, wide, 8), 0);
    // The required length includes the terminator, 1 + 1 + 2 + 1 = 5, while the conversion below
    // returns 4 without it.
    EXPECT_EQ(CStdioFileEx::GetRequiredMultiByteLengthForUnicodeString(L"ab\xB0"), 5);
    char bytes[8];
    EXPECT_EQ(CStdioFileEx::GetMultiByteStringFromUnicodeString(L"ab\xB0", bytes, 8), 4);
    EXPECT_STREQ(bytes, "ab\xC2\xB0");
    EXPECT_EQ(CStdioFileEx::GetMultiByteStringFromUnicodeString(L"ab", bytes, 0), 0);
    EXPECT_EQ(CStdioFileEx::GetCurrentLocaleCodePage(), 65001u);
}

TEST(IniFile, JobFileRoundTripAndKeyMatching) {
    testing_support::TempDir dir;
    CIniFile ini;
    ASSERT_TRUE(ini.CreateNewIniFile(dir.path().c_str(), "job.ini", "Harbour", 3, 2, 4, 1));
    EXPECT_TRUE(ini.WriteItemDouble("Scale", 0.5));
    ini.CloseIniFile();
    EXPECT_FALSE(ini.WriteItemInt("Late", 1));  // closed: nothing written
    EXPECT_EQ(testing_support::ReadBytes(dir.file("job.ini")),
              "\r\n[System Par]\r\nJobName = Harbour\r\nGPSType = 3\r\nRxPort = 2\r\nTxPort = 4\r\nScreen = 1\r\n"
              "Scale = 0.500000000000\r\n");

    CString job;
    // The starting value -1 differs from the expected ones, so an item that was not filled in
    // would show.
    int gps = -1, rx = -1, tx = -1, screen = -1;
    ASSERT_TRUE(ini.ReadIniFile(dir.path().c_str(), "job.ini", job, gps, rx, tx, screen));
    EXPECT_EQ(job, "Harbour");
    EXPECT_EQ(gps, 3);
    EXPECT_EQ(rx, 2);
    EXPECT_EQ(tx, 4);
    EXPECT_EQ(screen, 1);
    int port = 0;
    // "Port" is found inside "RxPort", which stands before "TxPort" in the file, so the result is
    // 2 and not 4.
    EXPECT_TRUE(ini.GetItemInt("System Par", "Port", port));  // matches anywhere before '='
    EXPECT_EQ(port, 2);
    double scale = 0;
    EXPECT_TRUE(ini.GetItemDouble("System Par", "Scale", scale));
    EXPECT_DOUBLE_EQ(scale, 0.5);
    int missing = 77;
    EXPECT_FALSE(ini.GetItemInt("System Par", "Nothing", missing));
    EXPECT_FALSE(ini.GetItemInt("No Section", "RxPort", missing));
    // A failed lookup leaves the caller's variable alone, so a default can be placed there
    // beforehand.
    EXPECT_EQ(missing, 77);
    ini.CloseIniFile();
    EXPECT_FALSE(ini.GetItemInt("System Par", "RxPort", missing));

    EXPECT_FALSE(ini.ReadHPIniFile(dir.path().c_str(), "absent.ini", rx, tx));
}

TEST(IniFile, ReaderAcceptsDoubledCarriageReturns) {
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir.file("hp.ini"), "\r\r\n[System Par]\r\r\nRxPort =  5 \r\r\nTxPort = 6\r\r\n");
    CIniFile ini;
    int rx = 0, tx = 0;
    ASSERT_TRUE(ini.ReadHPIniFile(dir.path().c_str(), "hp.ini", rx, tx));
    EXPECT_EQ(rx, 5);
    EXPECT_EQ(tx, 6);
    // Only spaces are stripped from the ends; the tab stays.
    EXPECT_EQ(CIniFile::GetValueString("  a b\t "), "a b\t");
}

TEST(TextUtils, Station) {
    // The part before the plus counts thousands: 2 * 1000 + 5.5. Without a plus the whole number
    // is taken as thousands, so "7" is 7000.
    EXPECT_DOUBLE_EQ(dString2Station("2+5.5"), 2005.5);
    EXPECT_DOUBLE_EQ(dString2Station("7"), 7000.0);
    EXPECT_DOUBLE_EQ(dString2Station("junk"), 0.0);
    EXPECT_EQ(strStation2String(5.5), "0+5.500");
    EXPECT_EQ(strStation2String(500.0), "0+500.000");
    EXPECT_EQ(strStation2String(2005.5), "2+5.500");
    char expected[32];
    std::snprintf(expected, sizeof expected, "1+%.3f", 999.9995 - 1000.0);
    EXPECT_EQ(strStation2String(999.9995), expected);
}

// Field rewrites its argument: runs of blanks and tabs become one space and the ends are trimmed.
// Single spaces beside a comma survive, hence " b ". An index outside the fields gives an empty
// string.
TEST(TextUtils, FieldNormalisesTheCallersText) {
    CString text("  a  ,\tb  ,  c ");
    EXPECT_EQ(Field(text, 1, ','), " b ");
    EXPECT_EQ(text, "a , b , c");
    EXPECT_EQ(Field(text, 0, ','), "a ");
    EXPECT_EQ(Field(text, 2, ','), " c");
    CString two("1,2,3");
    EXPECT_EQ(Field(two, 3, ','), "");
    EXPECT_EQ(Field(two, -1, ','), "");
    CString trailing("1,2,");
    EXPECT_EQ(Field(trailing, 2, ','), "");
    // Commas are counted, not fields: four fields give 3.
    EXPECT_EQ(nFieldCommaCount("a,b,,c"), 3);
    CString num("x 2.5 30.30");
    EXPECT_DOUBLE_EQ(DoubleField(num, 1, ' '), 2.5);
    // 30.30 is a packed angle, 30 degrees 30 minutes, which is 30.5 degrees.
    EXPECT_NEAR(RadDoubleField(num, 2, ' '), 30.5 * kDeg, 1e-12);
}

TEST(TextUtils, PathsAndDoubling) {
    EXPECT_EQ(strGetPath("C:\\data\\run.ini"), "C:\\data");
    // With no backslash to cut at, the whole text comes back, here and from strGetFileName.
    EXPECT_EQ(strGetPath("run.ini"), "run.ini");
    EXPECT_EQ(strGetFileName("C:\\data\\run.ini"), "run.ini");
    EXPECT_EQ(strGetFileName("run.ini"), "run.ini");
    EXPECT_EQ(strDuplicateChar("it's", '\''), "it''s");
    // A quote that is already doubled stays as it is, so a second pass changes nothing.
    EXPECT_EQ(strDuplicateChar("it''s", '\''), "it''s");
    EXPECT_EQ(strDuplicateChar("'a'", '\''), "''a''");
}

TEST(TextUtils, NmeaAndPackedAngles) {
    // Degrees and minutes are joined as in NMEA: 30.5 degrees is 30 * 100 + 30 = 3030. Latitudes
    // pad the degrees to two digits and longitudes to three, and the sign becomes the letter.
    EXPECT_EQ(strGetLat(30.5 * kDeg, 0), "3030.0000000N");
    EXPECT_EQ(strGetLat(30.5 * kDeg, 1), "3030.0000000,N,");
    EXPECT_EQ(strGetLat(-30.5 * kDeg, 0), "3030.0000000S");
    EXPECT_EQ(strGetLat(5.25 * kDeg, 0), "0515.0000000N");
    EXPECT_EQ(strGetLon(120.25 * kDeg, 0), "12015.0000000E");
    EXPECT_EQ(strGetLon(2.5 * kDeg, 1), "00230.0000000,E,");
    EXPECT_EQ(strGetLon(-2.5 * kDeg, 1), "00230.0000000,W,");
    EXPECT_NEAR(fGetGGARadius(3030.5), (30 + 30.5 / 60) * kDeg, 1e-12);
    // Packed as D.MMSS with decimals of the second following: 30 degrees 30 minutes 15.5 seconds
    // is 30.30155.
    EXPECT_EQ(strGetDMSLat((30 + 30.0 / 60 + 15.5 / 3600) * kDeg), "30.301550000");
    EXPECT_EQ(strGetDMSLon(-(120 + 1.0 / 60) * kDeg), "120.010000000W");
    double a = 1, b = 2;
    vDoubleSwap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(TextUtils, StringResources) {
    // Returning false for an unknown id makes strLoad give an empty string, as checked for id 9.
    platform::SetStringLoader([](UINT id, CString& out) {
        if (id != 201) return false;
        out = "Receiver not found";
        return true;
    });
    EXPECT_EQ(strLoad(201), "Receiver not found");
    const char* p = lpstrLoad(201);
    EXPECT_STREQ(p, "Receiver not found");
    EXPECT_EQ(strLoad(9), "");
    // Later tests in the same process would otherwise still get this loader.
    platform::SetStringLoader(nullptr);
}

}  // namespace
