// The main program's serial port on real pseudo-terminals: its monitor thread, the ring, the
// data-arrived messages to a real owner window, and writes.
#include "GpsFormat.h"
#include "SerialPort.h"
#include "TestSupport.h"

#include "TestHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The main frame's share: drains the port named by the message into the receiver assembler.
class PortOwner : public CWnd {
public:
    CSerialPort* port = nullptr;
    CGpsFormat assembler;
    std::vector<std::string> records;
    size_t announced = 0;  // sum of the messages' byte counts
    size_t drained = 0;
    std::vector<LPARAM> portNumbers;
    std::vector<WPARAM> lost;  // the port objects whose device went away

protected:
    LRESULT OnDeviceLost(WPARAM object, LPARAM) {
        lost.push_back(object);
        return 0;
    }
    LRESULT OnSerialData(WPARAM count, LPARAM portNumber) {
        announced += count;
        portNumbers.push_back(portNumber);
        if (!port) return 0;
        BYTE buffer[16384];
        const int n = port->ReadBuffer(buffer);
        drained += static_cast<size_t>(n);
        for (int i = 0; i < n; ++i)
            if (assembler.AddChar(static_cast<char>(buffer[i]))) records.emplace_back(assembler.m_szRecord);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PortOwner, CWnd)
ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &PortOwner::OnSerialData)
ON_MESSAGE(WM_SERIAL_DEVICE_LOST, &PortOwner::OnDeviceLost)
END_MESSAGE_MAP()

class Pty {
public:
    Pty() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) m_slave = ::ptsname(m_master);
    }
    ~Pty() { Close(); }
    // The far end goes away, as a device that is unplugged.
    void Close() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    bool Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    std::string Read(size_t count, int timeoutMs = 2000) {
        std::string got;
        char buf[4096];
        while (got.size() < count) {
            pollfd p {m_master, POLLIN, 0};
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

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_FALSE(m_line.Slave().empty());
        ASSERT_FALSE(m_other.Slave().empty());
        platform::SetProgramDir(m_dir.dir().c_str());
        testing_support::WriteBytes(m_dir.file("Platform.ini"), "[Serial Devices]\r\nCOM7=" + m_line.Slave() +
                                                                    "\r\nCOM8=" + m_other.Slave() + "\r\nCOM9=" +
                                                                    m_dir.file("absent") + "\r\n");
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override {
        m_owner.port = nullptr;
        m_owner.DestroyWindow();
        platform::SetProgramDir(nullptr);
    }

    // Numbered receiver sentences, as a receiver at 115200 baud sends them.
    static std::vector<std::string> Sentences(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "$GPGGA,%06d.00,3747.%04d,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000\r\n",
                          i, i % 10000);
            out.push_back(line);
        }
        return out;
    }

    testing_support::TempDir m_dir;
    Pty m_line;
    Pty m_other;
    PortOwner m_owner;
};

}  // namespace

TEST_F(SerialPortTest, BytesArriveAsWholeRecordsInOrder) {
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&m_owner, 7, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    m_owner.port = &port;

    const auto sentences = Sentences(3000);  // about 230 KB
    std::string all;
    for (const auto& s : sentences) all += s;
    std::thread writer([&] {
        std::mt19937 random(7);
        for (size_t at = 0; at < all.size();) {
            const size_t n = std::min<size_t>(all.size() - at, 1 + random() % 3000);
            m_line.Write(all.substr(at, n));
            at += n;
        }
    });
    const bool all_arrived =
        platform::test::PumpUntil([&] { return m_owner.records.size() >= sentences.size(); }, 30000);
    writer.join();
    ASSERT_TRUE(all_arrived) << m_owner.records.size() << " of " << sentences.size();
    EXPECT_EQ(m_owner.records, sentences);
    EXPECT_EQ(m_owner.drained, all.size());
    platform::test::Pump(50);
    EXPECT_EQ(m_owner.announced, all.size());
    for (LPARAM n : m_owner.portNumbers) ASSERT_EQ(n, 7);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

TEST_F(SerialPortTest, AnOwnerThatFallsBehindLosesNothingAndWritesKeepTheInput) {
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&m_owner, 7, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 16));
    ASSERT_TRUE(port.StartMonitoring());
    m_owner.port = &port;
    BYTE empty[CSerialPort::kRingSize + 1];
    empty[0] = 'x';
    EXPECT_EQ(port.ReadBuffer(empty), 0);
    EXPECT_EQ(empty[0], 0);

    const auto sentences = Sentences(600);  // about 46 KB, far more than the ring holds
    std::string all;
    for (const auto& s : sentences) all += s;
    std::thread writer([&] { m_line.Write(all); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the owner is busy elsewhere
    // A message longer than the write buffer goes out whole, and the input waiting meanwhile stays.
    const std::string output = "$GPGGA,output sentence longer than the write buffer\r\n";
    port.WriteToPort(output.data(), static_cast<int>(output.size()));
    EXPECT_EQ(m_line.Read(output.size()), output);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return m_owner.records.size() >= sentences.size(); }, 20000))
        << m_owner.records.size() << " of " << sentences.size();
    writer.join();
    EXPECT_EQ(m_owner.records, sentences);
}

TEST_F(SerialPortTest, OpeningFailuresAndReopening) {
    {
        CSerialPort missing;
        EXPECT_FALSE(missing.InitPort(&m_owner, 9, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_TRUE(platform::test::MessageBoxes().empty());
    }
    {
        CSerialPort badLine;
        EXPECT_TRUE(badLine.InitPort(&m_owner, 7, 9600, 'Q', 8, 1, EV_RXCHAR | EV_CTS, 512));
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        const auto& box = platform::test::MessageBoxes()[0];
        EXPECT_EQ(box.caption, CString("Application Error"));
        EXPECT_NE(box.text.Find("WARNING:  BuildCommDCB() Failed with the following error: \n"), -1);
        EXPECT_NE(box.text.Find("Port: 7\n"), -1);
    }

    // A second InitPort ends the running thread and closes the first device.
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&m_owner, 7, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    ASSERT_TRUE(port.InitPort(&m_owner, 8, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    m_owner.port = &port;
    CSerialPort again;  // COM7 is free again
    EXPECT_TRUE(again.InitPort(&m_owner, 7, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(m_other.Write("$GPZDA,1\r\n"));
    ASSERT_TRUE(platform::test::PumpUntil([&] { return !m_owner.records.empty(); }, 2000));
    EXPECT_EQ(m_owner.records.front(), "$GPZDA,1\r\n");
    EXPECT_EQ(m_owner.portNumbers.front(), 8);
}

TEST_F(SerialPortTest, ASuspendedPortIsDeletedWithoutWaitingForever) {
    auto port = std::make_unique<CSerialPort>();
    ASSERT_TRUE(port->InitPort(&m_owner, 7, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port->StartMonitoring());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(port->SuspendMonitoring());
    ASSERT_TRUE(m_line.Write("$GPGGA,held\r\n"));
    port.reset();  // as the main frame closes its ports; returns once the thread has ended
    CSerialPort reopened;
    EXPECT_TRUE(reopened.InitPort(&m_owner, 7, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
}

TEST_F(SerialPortTest, ADeviceThatGoesAwayIsAnnouncedOnceWithoutABoxAndThePortOpensAgain) {
    // COM6 is a link to the device, so that the same port number reaches a new device later.
    const std::string link = m_dir.file("ttyGPS");
    std::filesystem::create_symlink(m_line.Slave(), link);
    testing_support::WriteBytes(m_dir.file("Platform.ini"), "[Serial Devices]\r\nCOM6=" + link + "\r\n");
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&m_owner, 6, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    m_owner.port = &port;
    ASSERT_TRUE(m_line.Write("$GPZDA,1\r\n"));
    ASSERT_TRUE(platform::test::PumpUntil([&] { return m_owner.records.size() == 1; }, 5000));

    m_line.Close();  // unplugged in the middle of the survey
    // The owner hears of it once, and says so in its own words: the port shows no box of its own.
    ASSERT_TRUE(platform::test::PumpUntil([&] { return !m_owner.lost.empty(); }, 5000));
    port.WriteToPort("$GPGGA,lost\r\n", 13);  // writing to the lost device neither hangs nor crashes
    platform::test::Pump(600);
    EXPECT_EQ(m_owner.lost, std::vector<WPARAM>{reinterpret_cast<WPARAM>(&port)});
    EXPECT_TRUE(port.DeviceLost());
    EXPECT_TRUE(platform::test::MessageBoxes().empty());

    // Plugged in again: opening the port on the same object works without a restart.
    Pty again;
    ASSERT_FALSE(again.Slave().empty());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(again.Slave(), link);
    ASSERT_TRUE(port.InitPort(&m_owner, 6, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    ASSERT_TRUE(again.Write("$GPZDA,2\r\n"));
    EXPECT_FALSE(port.DeviceLost());
    ASSERT_TRUE(platform::test::PumpUntil([&] { return m_owner.records.size() == 2; }, 5000));
    EXPECT_EQ(m_owner.records.back(), "$GPZDA,2\r\n");
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}
