// The output sentence: its text in both formats, and its bytes on a real pseudo-terminal port.
#include "OutputSentence.h"
#include "RealTimeState.h"
#include "SerialPort.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace {

// The sentence is built from global state and takes no arguments, so the fixture sets every value
// that appears in it and clears them afterwards.
class OutputSentenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nOutputId = 7;
        g_nOutputFormat = 0;
        // Carries more decimals than the sentence prints, so the rounding shows: 3456789.12344
        // becomes 3456789.1234, and the latitude 3747.0873456 becomes 3747.08735.
        g_dPosX = 3456789.12344;
        g_dPosY = 512345.6789;
        g_dSurfaceH = 3.2;
        g_dDepth = 12.345;
        g_dLatNmea = 3747.0873456;
        g_dLonNmea = 11718.8938444;
        g_dHeight = 59.9;
    }
    void TearDown() override {
        g_nOutputId = g_nOutputFormat = 0;
        g_dPosX = g_dPosY = g_dSurfaceH = g_dDepth = g_dLatNmea = g_dLonNmea = g_dHeight = 0.0;
    }
};

// The far end of the output port.
class Pty {
public:
    Pty() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave name stays empty if any step fails, which the test checks before using it.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) m_slave = ::ptsname(m_master);
    }
    ~Pty() {
        if (m_master >= 0) ::close(m_master);
    }
    // What arrives within the time, or until count bytes are there.
    std::string Read(size_t count, int timeoutMs) {
        std::string got;
        char buf[256];
        while (got.size() < count) {
            pollfd p{m_master, POLLIN, 0};
            // The time limit applies to each wait, so it starts again whenever bytes arrive.
            if (::poll(&p, 1, timeoutMs) <= 0) break;
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
    const std::string& Slave() const { return m_slave; }

private:
    int m_master = -1;
    std::string m_slave;
};

}  // namespace

TEST_F(OutputSentenceTest, GridAndGeographicTexts) {
    EXPECT_STREQ(BuildOutputSentence(), "$,007,0,3456789.1234,512345.6789,3.200,12.345,#");
    g_nOutputFormat = 1;
    EXPECT_STREQ(BuildOutputSentence(), "$,007,1,3747.08735,11718.89384,59.900,12.345,#");
    // A format other than 0 and 1 gives an empty text.
    g_nOutputFormat = 2;
    EXPECT_STREQ(BuildOutputSentence(), "");
}

TEST_F(OutputSentenceTest, TheBytesGoOutOnTheOutputPortOnlyWhenItIsEnabled) {
    platform::EnsureUiRuntime();
    Pty far;
    ASSERT_FALSE(far.Slave().empty());
    testing_support::TempDir dir;
    // The directory and its Platform.ini must be in place before InitPort, which finds COM4's
    // device through them.
    platform::SetProgramDir(dir.dir().c_str());
    testing_support::WriteBytes(dir.file("Platform.ini"), "[Serial Devices]\r\nCOM4=" + far.Slave() + "\r\n");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    {
        // The inner scope destroys the port before its owner window, to which it was given as the
        // receiver.
        CSerialPort port;
        ASSERT_TRUE(port.InitPort(&owner, 4, 9600, 'N', 8, 1, 9, 512));
        ASSERT_TRUE(port.StartMonitoring());

        // 1, 2 and 4 together leave bit 8 clear, and that is the bit that enables output.
        EXPECT_FALSE(SendOutputSentence(&port, 1 | 2 | 4));  // output bit clear
        EXPECT_FALSE(SendOutputSentence(nullptr, 8));
        EXPECT_EQ(far.Read(1, 300), "");

        ASSERT_TRUE(SendOutputSentence(&port, 8));
        const std::string expected = "$,007,0,3456789.1234,512345.6789,3.200,12.345,#";
        // Asks for one byte more than expected, so a trailing character would be caught; otherwise
        // the wait runs out.
        EXPECT_EQ(far.Read(expected.size() + 1, 1500), expected);  // no line end follows

        g_nOutputFormat = 5;
        EXPECT_FALSE(SendOutputSentence(&port, 8));
        EXPECT_EQ(far.Read(1, 300), "");
    }
    owner.DestroyWindow();
    platform::SetProgramDir(nullptr);
}

TEST(OutputTimerTest, FiresEveryIntervalTicksAndTreatsZeroAsOne) {
    const struct {
        int interval;
        const char* fired;  // ticks 1 to 6
    } cases[] = {{1, "111111"}, {3, "001001"}, {0, "111111"}, {-2, "111111"}};
    for (const auto& c : cases) {
        g_nOutputInterval = c.interval;
        // A new timer per case starts its count afresh: interval 3 fires on ticks 3 and 6, while 0
        // and -2 fire on each tick.
        OutputTimer timer;
        std::string fired;
        for (int i = 0; i < 6; ++i) fired += timer.Tick() ? '1' : '0';
        EXPECT_EQ(fired, c.fired) << c.interval;
    }
    // The interval is global, so it is set back to 1 for later tests.
    g_nOutputInterval = 1;
}
