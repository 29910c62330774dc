/*
 * Checks the file classes and the atomic replacement of files against real files in temporary
 * folders. The tests set up or inspect contents with plain byte helpers, so a translation error in
 * the classes cannot cancel itself out between writing and reading. Replacement goes through a
 * FileReplacement, which collects the new content in a temporary beside the target and puts it in
 * place on Commit. The last test kills child processes halfway through that sequence to see what
 * the next writer clears away.
 */
#include "FileReplacement.h"
#include "PlatformCore.h"
#include "TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

TEST(Files, TextModeWritesCrLfAndReadsEitherEnding) {
    testing_support::TempDir tmp;
    std::string path = tmp.file("t.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // The lone line feed gains a carriage return, while the existing pair is not doubled.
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
    // The empty line between two line ends is kept, and the last line counts although no line end
    // follows it.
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
    // Open reports failure by its return value and the exception object passed in, whereas the
    // constructor has no return value and throws.
    EXPECT_THROW(CFile((tmp.path() + "/nope").c_str(), CFile::modeRead), CFileException);
}

TEST(Files, NoTruncateKeepsContentAndFindListsMatches) {
    testing_support::TempDir tmp;
    testing_support::WriteBytes(tmp.file("A.svp"), "keep");
    testing_support::WriteBytes(tmp.file("b.SVP"), "");
    testing_support::WriteBytes(tmp.file("c.txt"), "");
    {
        // modeCreate alone would empty the file. With modeNoTruncate the 4 bytes stay, and after
        // SeekToEnd the next write lands behind them.
        CFile f(tmp.file("A.svp").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        f.SeekToEnd();
        f.Write("!", 1);
    }
    EXPECT_EQ(testing_support::ReadBytes(tmp.file("A.svp")), "keep!");
    CFileFind ff;
    std::vector<std::string> names;
    BOOL more = ff.FindFile((tmp.path() + "\\*.svp").c_str());
    while (more) {
        // FindNextFile must run before GetFileName and tells whether another match follows. The
        // name is therefore stored even when more has just become false, or the last match would
        // be lost.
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

namespace {
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}
}  // namespace

// Writers killed in the middle of a replacement leave their temporaries; the next replacement of
// the same file removes them, but neither the temporary of a writer still at work nor other files.
TEST(Files, ReplacingAFileRemovesTheTemporariesOfKilledWriters) {
    testing_support::TempDir tmp;
    const std::string p = tmp.file("Settings.ini");
    ASSERT_TRUE(platform::WriteFileAtomically(p.c_str(), "old"));
    for (int i = 0; i < 3; ++i) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // SIGKILL ends the child without running destructors, so its temporary stays behind, and
        // the child never goes on into the rest of the test.
        if (child == 0) {
            platform::FileReplacement writer(p.c_str());
            writer.Write("half", 4);
            ::raise(SIGKILL);
        }
        int status = 0;
        // Waiting here makes sure the writer is dead before the next one looks for leftovers.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // This one is expected to disappear with the next replacement, unlike "Settings.ini.~save"
    // below, which has no digits.
    testing_support::WriteBytes(p + ".~save4242", "a project temporary of an earlier save");
    // Near misses that must survive: no suffix after "~tmp", seven letters instead of six, and six
    // letters but on another file's name.
    const std::set<std::string> others = {"Settings.ini.backup", "Settings.ini.~tmp", "Settings.ini.~tmpABCDEFG",
                                          "Other.ini.~tmpABCDEF", "Settings.ini.~save"};
    for (const auto& name : others) testing_support::WriteBytes(tmp.file(name), "keep");
    // Each writer that began cleared the temporary of the one killed before it.
    EXPECT_EQ(Names(tmp.path()).size(), 1 + 1 + 1 + others.size());

    ASSERT_TRUE(platform::WriteFileAtomically(p.c_str(), "new"));
    EXPECT_EQ(testing_support::ReadBytes(p), "new");
    std::set<std::string> expected = others;
    expected.insert("Settings.ini");
    EXPECT_EQ(Names(tmp.path()), expected);

    platform::FileReplacement live(p.c_str());
    ASSERT_TRUE(live.IsOpen());
    ASSERT_TRUE(live.Write("live", 4));
    ASSERT_TRUE(platform::WriteFileAtomically(p.c_str(), "newer"));
    EXPECT_TRUE(std::filesystem::exists(live.TemporaryPath()));
    // The later commit wins: "live" replaces "newer", although its writer began before that
    // content was written.
    ASSERT_TRUE(live.Commit());
    EXPECT_EQ(testing_support::ReadBytes(p), "live");
    EXPECT_EQ(Names(tmp.path()), expected);
}
