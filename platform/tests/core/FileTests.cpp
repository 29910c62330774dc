#include "PlatformCore.h"
#include "TestSupport.h"

TEST(Files, TextModeWritesCrLfAndReadsEitherEnding) {
    testing_support::TempDir tmp;
    std::string path = tmp.file("t.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("one\ntwo\r\n");
        f.WriteString("three");
    }
    EXPECT_EQ(testing_support::ReadBytes(path), "one\r\ntwo\r\nthree");
    testing_support::WriteBytes(path, "a\nb\r\n\nlast");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CString line;
    std::vector<std::string> lines;
    while (f.ReadString(line)) lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "last"}));
}

TEST(Files, BackslashPathsAndMissingFiles) {
    testing_support::TempDir tmp;
    CString dir = CString(tmp.path()) + "\\sub\\deeper";
    ASSERT_TRUE(CreateFolderPath(dir));
    CString file = dir + "\\x.dat";
    CFile f;
    ASSERT_TRUE(f.Open(file, CFile::modeCreate | CFile::modeWrite));
    f.Write("1234", 4);
    f.Close();
    EXPECT_TRUE(PathFileExists((tmp.path() + "/sub/deeper/x.dat").c_str()));
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(file, st));
    EXPECT_EQ(st.m_size, 4u);

    CFileException e;
    CFile g;
    EXPECT_FALSE(g.Open((tmp.path() + "/nope/y").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(g.Open(dir, CFile::modeRead, &e));  // a folder is no file
    EXPECT_THROW(CFile((tmp.path() + "/nope").c_str(), CFile::modeRead), CFileException);
}

TEST(Files, NoTruncateKeepsContentAndFindListsMatches) {
    testing_support::TempDir tmp;
    testing_support::WriteBytes(tmp.file("A.svp"), "keep");
    testing_support::WriteBytes(tmp.file("b.SVP"), "");
    testing_support::WriteBytes(tmp.file("c.txt"), "");
    {
        CFile f(tmp.file("A.svp").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        f.SeekToEnd();
        f.Write("!", 1);
    }
    EXPECT_EQ(testing_support::ReadBytes(tmp.file("A.svp")), "keep!");
    CFileFind ff;
    std::vector<std::string> names;
    BOOL more = ff.FindFile((tmp.path() + "\\*.svp").c_str());
    while (more) {
        more = ff.FindNextFile();
        names.push_back(ff.GetFileName().str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A.svp", "b.SVP"}));
}

TEST(Files, AtomicWriteReplacesWhole) {
    testing_support::TempDir tmp;
    std::string p = tmp.file("f");
    ASSERT_TRUE(platform::WriteFileAtomically(p.c_str(), "first"));
    ASSERT_TRUE(platform::WriteFileAtomically(p.c_str(), "second"));
    EXPECT_EQ(testing_support::ReadBytes(p), "second");
    EXPECT_FALSE(platform::WriteFileAtomically((tmp.path() + "/missing/f").c_str(), "x"));
}
