// The fix recorder's rules, its fix line and its files, written to real files and read back.
#include "LiveStateFixture.h"
#include "TestSupport.h"

#include "FixRecorder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

class FixRecorderTest : public LiveStateTest {
protected:
    void SetUp() override {
        LiveStateTest::SetUp();
        g_strDate = "12-17-2026";
        g_strTime = "11:20:05";
    }
    void TearDown() override {
        g_strDate = g_strTime = "";
        LiveStateTest::TearDown();
    }
};

}  // namespace

TEST_F(FixRecorderTest, LineCarriesEveryFieldInOrderWithSignsOfSouthAndWest) {
    struct Case {
        const char* lat;
        const char* lon;
        const char* expected;
    } cases[] = {
        {"3015.5", "12030.25", "N7D12-17-2026T11:20:05B10893000L43381500S11.345E0H3.250\n"},
        // A southern latitude and a western longitude keep their sign, not their mirror.
        {"-3747.0873", "-17518.8938", "N7D12-17-2026T11:20:05B-13602524L-63113363S11.345E0H3.250\n"},
        {"", "", "N7D12-17-2026T11:20:05B0L0S11.345E0H3.250\n"},
    };
    g_nFixNumber = 7;
    g_dSurfaceH = 3.25;
    g_ReviseParams.dDepthDatum = 1.0;
    for (const Case& c : cases) {
        g_strLatitude = c.lat;
        g_strLongitude = c.lon;
        CString line;
        MakeRecordLine(12.345, line);
        EXPECT_STREQ(line, c.expected) << c.lat;
    }
}

TEST(FixRuleTest, TimeRuleCountsWholeSecondsFromTheLastTimeFix) {
    long long now = 1000;
    FixRule rule;
    rule.m_fnSeconds = [&] { return now; };
    int key = 0;
    EXPECT_FALSE(rule.Fires(kRecByTime, 90, 0, 0, 0, 1, key));  // the first call starts the memory
    now = 1089;
    EXPECT_FALSE(rule.Fires(kRecByTime, 90, 0, 0, 0, 1, key));
    now = 1090;
    EXPECT_TRUE(rule.Fires(kRecByTime, 90, 0, 0, 0, 1, key));
    EXPECT_FALSE(rule.Fires(kRecByTime, 90, 0, 0, 0, 1, key));
    // With 0 seconds every call records.
    EXPECT_TRUE(rule.Fires(kRecByTime, 0, 0, 0, 0, 1, key));
    EXPECT_TRUE(rule.Fires(kRecByTime, 0, 0, 0, 0, 1, key));
}

TEST(FixRuleTest, DistanceRuleFiresAtExactlyTheDistance) {
    FixRule rule;
    int key = 0;
    EXPECT_FALSE(rule.Fires(kRecByDistance, 0, 5.0, 100, 200, 1, key));
    EXPECT_FALSE(rule.Fires(kRecByDistance, 0, 5.0, 103, 203.9, 1, key));
    EXPECT_TRUE(rule.Fires(kRecByDistance, 0, 5.0, 103, 204, 1, key));  // 3-4-5
    EXPECT_FALSE(rule.Fires(kRecByDistance, 0, 5.0, 104, 204, 1, key));
}

TEST(FixRuleTest, KeyRuleNeedsRecordingAndAPressWhichItConsumes) {
    FixRule rule;
    int key = 1;
    EXPECT_FALSE(rule.Fires(kRecByKey, 0, 0, 0, 0, 2, key));  // paused
    EXPECT_EQ(key, 1);
    EXPECT_TRUE(rule.Fires(kRecByKey, 0, 0, 0, 0, 1, key));
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(rule.Fires(kRecByKey, 0, 0, 0, 0, 1, key));
    key = 1;
    EXPECT_FALSE(rule.Fires(7, 0, 0, 0, 0, 1, key));  // an unknown rule records nothing
}

TEST(RecordFileNamesTest, SingleAndDualFrequencyNamesWithSafeLineNames) {
    CString high, low;
    MakeRecordFileNames("/data/p1", "L12", "2026-12-17-11-20-05", FALSE, high, low);
    EXPECT_STREQ(high, "/data/p1/L12-2026-12-17-11-20-05.dep");
    EXPECT_TRUE(low.IsEmpty());
    MakeRecordFileNames("/data/p1/", "L12", "2026-12-17-11-20-05", TRUE, high, low);
    EXPECT_STREQ(high, "/data/p1/L12-2026-12-17-11-20-05H.dep");
    EXPECT_STREQ(low, "/data/p1/L12-2026-12-17-11-20-05L.dep");
    // No folder can be reached through the line name.
    MakeRecordFileNames("/data/p1/", "../../etc/x:a*b?\"<>|\t", "", FALSE, high, low);
    EXPECT_STREQ(high, "/data/p1/.._.._etc_x_a_b______-.dep");
    MakeRecordFileNames("/data/p1/", "", "S", FALSE, high, low);
    EXPECT_STREQ(high, "/data/p1/-S.dep");
    EXPECT_STREQ(MakeSafeLineName("测线 12"), "测线 12");
}

TEST(RecordFileNamesTest, ASecondStartInTheSameSecondEmptiesNoFile) {
    TempDir dir;
    CString high, low;
    MakeUnusedRecordFileNames(dir.path().c_str(), "L1", "S", TRUE, high, low);
    EXPECT_STREQ(high, CString(dir.path().c_str()) + "/L1-SH.dep");
    testing_support::WriteBytes(dir.file("L1-SL.dep"), "N1\r\n");
    MakeUnusedRecordFileNames(dir.path().c_str(), "L1", "S", TRUE, high, low);
    EXPECT_STREQ(high, CString(dir.path().c_str()) + "/L1-S_2H.dep");
    EXPECT_STREQ(low, CString(dir.path().c_str()) + "/L1-S_2L.dep");
}

TEST(RecordFileNamesTest, EveryStartInTheSameSecondGetsTheNextFreeNameAndEmptiesNone) {
    TempDir dir;
    const CString folder = dir.path().c_str();
    // Four starts of line L1 in second S, each recording one line before the next start.
    const char* const expected[] = {"L1-S.dep", "L1-S_2.dep", "L1-S_3.dep", "L1-S_4.dep"};
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        CString high, low;
        MakeUnusedRecordFileNames(folder, "L1", "S", FALSE, high, low);
        EXPECT_STREQ(high, folder + "/" + expected[start]);
        CFile file;
        ASSERT_TRUE(file.Open(high, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        ASSERT_TRUE(WriteRecordLine(file, CString("N") + std::to_string(start + 1).c_str() + "\n"));
        file.Close();
    }
    for (int start = 0; start < 4; ++start)
        EXPECT_EQ(testing_support::ReadBytes(dir.file(expected[start])), "N" + std::to_string(start + 1) + "\r\n");
    // A gap in the numbers is filled first.
    std::filesystem::remove(dir.file("L1-S_3.dep"));
    CString high, low;
    MakeUnusedRecordFileNames(folder, "L1", "S", FALSE, high, low);
    EXPECT_STREQ(high, folder + "/L1-S_3.dep");
}

TEST(RecordFileWriteTest, EachLineIsOnDiskInTextModeAsSoonAsItIsWritten) {
    TempDir dir;
    const std::string path = dir.file("a.dep");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    ASSERT_TRUE(WriteRecordLine(file, "N1D\n"));
    // Read by another handle while the file is still open: nothing waits in a program buffer.
    EXPECT_EQ(ReadBytes(path), "N1D\r\n");
    ASSERT_TRUE(WriteRecordLine(file, "N2D\n"));
    EXPECT_EQ(ReadBytes(path), "N1D\r\nN2D\r\n");
    file.Close();
    EXPECT_FALSE(WriteRecordLine(file, "N3D\n"));  // closed
}

TEST(RecordFileWriteTest, AFailedWriteIsReportedNotSwallowed) {
    CFile full;
    if (!full.Open("/dev/full", CFile::modeWrite)) GTEST_SKIP() << "/dev/full is not available";
    EXPECT_FALSE(WriteRecordLine(full, "N1D\n"));
}

// The southern-hemisphere capture: each GGA through the position processor and the recorder into
// a record file, read back by the office tools' reader with the capture's positions.
TEST_F(FixRecorderTest, SouthernCaptureReadsBackAtTheCapturesPositions) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    TempDir dir;
    const std::string path = dir.file("S1.dep");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));

    std::ifstream in(testdata_path);
    std::vector<std::pair<double, double>> positions;  // degrees from the sentences
    g_nFixNumber = 1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("$GPGGA", 0) != 0) continue;
        if (!processor.ProcessGpsSentence(CString(line.c_str()))) continue;
        g_dDepth = 2.0 + 0.01 * g_nFixNumber;
        CString text;
        MakeRecordLine(g_dDepth, text);
        ASSERT_TRUE(WriteRecordLine(file, text));
        ++g_nFixNumber;
        double lat = std::atof(g_strLatitude), lon = std::atof(g_strLongitude);
        auto deg = [](double v) {
            const double a = std::fabs(v), d = std::trunc(a / 100);
            return (v < 0 ? -1 : 1) * (d + (a - 100 * d) / 60);
        };
        positions.push_back({deg(lat), deg(lon)});
    }
    file.Close();
    ASSERT_GE(positions.size(), 20u);
    EXPECT_LT(positions[0].first, -37.0);  // the capture is south of the equator

    std::istringstream lines(ReadBytes(path));
    size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        ASSERT_LT(i, positions.size());
        ASSERT_EQ(line.back(), '\r');
        const size_t b = line.find('B'), l = line.find('L'), s = line.find('S'), e = line.find('E');
        EXPECT_EQ(line.substr(0, line.find('D')), "N" + std::to_string(i + 1));
        EXPECT_NEAR(std::atof(line.substr(s + 1, e - s - 1).c_str()), 2.0 + 0.01 * (i + 1), 1e-9);
        // Hundredths of an arc-second, the hemisphere as the sign.
        EXPECT_NEAR(std::atof(line.substr(b + 1, l - b - 1).c_str()) / 360000.0, positions[i].first, 1.0 / 360000) << i;
        EXPECT_NEAR(std::atof(line.substr(l + 1, s - l - 1).c_str()) / 360000.0, positions[i].second, 1.0 / 360000) << i;
    }
    EXPECT_EQ(i, positions.size());
}

// The writer of the test below, run in a process of its own that is killed while it writes.
TEST(RecordFileWriteTest, DISABLED_WritesUntilKilled) {
    const char* path = std::getenv("LIVE_KILL_FILE");
    if (!path) GTEST_SKIP() << "run by WholeLinesSurviveAKill";
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    for (int i = 1;; ++i) {
        CString line;
        line.Format("N%dD12-17-2026T11:20:05B-13602524L63113363S%.3fE0H3.250\n", i, i * 0.01);
        ASSERT_TRUE(WriteRecordLine(file, line));
        const char tick = '.';
        if (::write(3, &tick, 1) != 1) return;
    }
}

TEST(RecordFileWriteTest, WholeLinesSurviveAKill) {
    TempDir dir;
    const std::string path = dir.file("killed.dep");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may itself be descriptor 3.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RecordFileWriteTest.DISABLED_WritesUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), nullptr};
    std::vector<std::string> env = {"LIVE_KILL_FILE=" + path, "QT_QPA_PLATFORM=offscreen"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // Let it write a few hundred lines, then kill it without warning in the middle of its work.
    size_t ticks = 0;
    char buffer[256];
    while (ticks < 300) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        ticks += static_cast<size_t>(n);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_GE(ticks, 300u);
    EXPECT_TRUE(WIFSIGNALED(status));

    const std::string bytes = ReadBytes(path);
    // Every line announced before the kill is on disk, whole and in order, and nothing half-written
    // follows the last one.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::istringstream in(bytes);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
        char expected[96];
        std::snprintf(expected, sizeof expected, "N%zuD12-17-2026T11:20:05B-13602524L63113363S%.3fE0H3.250\r", count,
                      count * 0.01);
        ASSERT_EQ(line, expected);
    }
    EXPECT_GE(count, ticks);
}
