/*
 * Checks reading, writing, listing and deleting entries of INI files through the private-profile
 * calls, each test on a file of its own. Values written through the calls are compared both as
 * read back and as raw bytes, which fixes the layout on disk as well. The list calls return
 * several strings in one buffer, each ended by a zero byte and the list by one more.
 */
#include "PlatformCore.h"
#include "TestSupport.h"

namespace {
// The buffer is one byte larger than the call is told and filled with '#', so a returned count
// that is too high shows up in the string. The count excludes the terminator.
std::string Get(const char* section, const char* key, const char* def, const std::string& file, DWORD size = 256) {
    std::vector<char> buf(size + 1, '#');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    return std::string(buf.data(), n);
}
}  // namespace

TEST(Profile, MissingFileAndKeyGiveTheDefault) {
    testing_support::TempDir tmp;
    std::string ini = tmp.file("none.ini");
    EXPECT_EQ(Get("S", "K", "dflt", ini), "dflt");
    EXPECT_EQ(Get("S", "K", nullptr, ini), "");
    EXPECT_EQ(Get("S", "K", "trail   ", ini), "trail");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 42, ini.c_str()), 42u);
    // Reading must not create the file.
    EXPECT_FALSE(PathFileExists(ini.c_str()));
}

TEST(Profile, WritingCreatesTheFileAndNamesIgnoreCase) {
    testing_support::TempDir tmp;
    std::string ini = tmp.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileString("Global Setting", "Start", "1", ini.c_str()));
    // The other spelling finds the same section and key: the value is replaced, and the names keep
    // the case of the first write.
    ASSERT_TRUE(WritePrivateProfileString("global setting", "START", "0", ini.c_str()));
    EXPECT_EQ(Get("GLOBAL SETTING", "start", "x", ini), "0");
    EXPECT_EQ(testing_support::ReadBytes(ini), "[Global Setting]\r\nStart=0\r\n");
    ASSERT_TRUE(WritePrivateProfileString("Other", "k", "v", ini.c_str()));
    EXPECT_EQ(testing_support::ReadBytes(ini), "[Global Setting]\r\nStart=0\r\n\r\n[Other]\r\nk=v\r\n");
}

TEST(Profile, TruncatesToTheBuffer) {
    testing_support::TempDir tmp;
    std::string ini = tmp.file("a.ini");
    WritePrivateProfileString("S", "K", "abcdefgh", ini.c_str());
    // A size of 4 leaves room for three characters and the terminator.
    EXPECT_EQ(Get("S", "K", "", ini, 4), "abc");
    char one[1] = {'#'};
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", one, 1, ini.c_str()), 0u);
    EXPECT_EQ(one[0], 0);
}

TEST(Profile, ListsSectionsAndKeysAndDeletes) {
    testing_support::TempDir tmp;
    std::string ini = tmp.file("a.ini");
    WritePrivateProfileString("A", "k1", "1", ini.c_str());
    WritePrivateProfileString("A", "k2", "2", ini.c_str());
    WritePrivateProfileString("B", "k3", "3", ini.c_str());
    char buf[64];
    DWORD n = GetPrivateProfileSectionNames(buf, sizeof buf, ini.c_str());
    // The count leaves out the final zero byte: "A" and "B" with their terminators make 4, and n +
    // 1 takes in the fifth byte that ends the list.
    EXPECT_EQ(std::string(buf, n + 1), std::string("A\0B\0\0", 5));
    n = GetPrivateProfileString("A", nullptr, "", buf, sizeof buf, ini.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("k1\0k2\0\0", 7));
    // A null value deletes the key; a null key, as used for "B" below, deletes the whole section.
    WritePrivateProfileString("A", "k1", nullptr, ini.c_str());
    EXPECT_EQ(Get("A", "k1", "gone", ini), "gone");
    WritePrivateProfileString("B", nullptr, nullptr, ini.c_str());
    n = GetPrivateProfileSectionNames(buf, sizeof buf, ini.c_str());
    EXPECT_EQ(std::string(buf, n), std::string("A\0", 2));
}

TEST(Profile, ReadsHandWrittenFilesWithOddLines) {
    testing_support::TempDir tmp;
    std::string ini = tmp.file("a.ini");
    testing_support::WriteBytes(ini,
        "junk before\n; comment\n[ S ]\nno equals sign here\n  Key  =  spaced value  \nQ=\"quoted\"\n"
        "Num=12abc\nNeg=-7\nText=abc\n[Empty]\n");
    EXPECT_EQ(Get("S", "Key", "", ini), "spaced value");
    // A single value loses its surrounding quotes, whereas the section listing below returns them.
    EXPECT_EQ(Get("S", "Q", "", ini), "quoted");
    EXPECT_EQ(GetPrivateProfileInt("S", "Num", 5, ini.c_str()), 12u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("S", "Neg", 5, ini.c_str())), -7);
    // The key exists but has no leading digits, so the result is 0 and not the default 5; "12abc"
    // above gives its leading 12.
    EXPECT_EQ(GetPrivateProfileInt("S", "Text", 5, ini.c_str()), 0u);
    char buf[128];
    DWORD n = GetPrivateProfileSection("S", buf, sizeof buf, ini.c_str());
    const char expect[] = "no equals sign here\0Key=spaced value\0Q=\"quoted\"\0Num=12abc\0Neg=-7\0Text=abc\0";
    // Subtracting 1 drops the zero byte the compiler adds to the literal, and keeps the written
    // one that ends the last entry.
    EXPECT_EQ(std::string(buf, n), std::string(expect, sizeof expect - 1));
    // Rewriting keeps the lines it does not understand.
    WritePrivateProfileString("S", "Key", "new", ini.c_str());
    std::string after = testing_support::ReadBytes(ini);
    EXPECT_NE(after.find("junk before"), std::string::npos);
    EXPECT_NE(after.find("no equals sign here"), std::string::npos);
    EXPECT_NE(after.find("Key=new"), std::string::npos);
}
