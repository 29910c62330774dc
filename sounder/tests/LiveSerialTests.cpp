// The live path through real pseudo-terminals: the simulated sounder on COM1, the depth output on
// COM2, the engine's processing thread and the ports' monitor threads all running; the test's own
// thread plays the user-interface thread that drains the port into the frame parser.
#include "EchoSimPty.h"
#include "SerialPort.h"
#include "SounderTestHost.h"
#include "TestSupport.h"

#include "Module.h"
#include "Profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <algorithm>
#include <regex>
#include <thread>

namespace {

// The far end of the depth-output line.
class OutputLine {
public:
    bool Open() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
        char name[128];
        if (::ptsname_r(m_master, name, sizeof name) != 0) return false;
        m_slavePath = name;
        return ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) == 0;
    }
    ~OutputLine() { Close(); }
    // The far end goes away, as a device that is unplugged.
    void Close() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    std::string Drain() {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0) m_text.append(buf, static_cast<size_t>(n));
        return m_text;
    }
    bool Write(const std::string& bytes) {
        return ::write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    const std::string& SlavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    std::string m_slavePath;
    std::string m_text;
};

// The main frame's share: the two ports, the telegram to the port and to the main program's
// window, and the data-arrived notices for the user-interface thread.
class LiveHost : public TestHost, public SerialPortOwner, public DepthTelegramPeer {
public:
    LiveHost(XSound& engine, int depType) : TestHost(engine, depType), m_engine(engine), m_depType(depType) {}

    void WriteToSounder(const BYTE* bytes, int count) override {
        if (sounderPort) sounderPort->WriteToPort(bytes, count);
    }
    void SendDepthTelegram() override {
        TestHost::SendDepthTelegram();
        char text[DepthTelegram::kMaxText];
        int n = DepthTelegram::Format(m_engine.m_dAvgDepth, m_depType, text);
        if (outputPort) outputPort->WriteToPort(text, n);
        Deliver(text, n);
    }
    void Deliver(const char* text, int length) override {
        std::lock_guard<std::mutex> lock(m_lock);
        delivered.append(text, static_cast<size_t>(length));
    }
    void PostSerialMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SERIAL_DEVICE_LOST) {
            std::lock_guard<std::mutex> lock(m_lock);
            lost.emplace_back(reinterpret_cast<CSerialPort*>(wParam), static_cast<int>(lParam));
            return;
        }
        if (message != WM_SERIAL_DATA_ARRIVED) return;
        std::lock_guard<std::mutex> lock(m_lock);
        m_arrivedPorts.push_back(static_cast<int>(lParam));
        m_arrived.notify_one();
    }
    void ShowSerialError(const char* text) override {
        std::lock_guard<std::mutex> lock(m_lock);
        serialErrors.emplace_back(text);
    }

    // One turn of the user-interface thread: waits a little for notices, then reads the sounder
    // port for each, as the main frame's data handler does.
    void PumpOnce() {
        std::vector<int> ports;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_arrived.wait_for(lock, std::chrono::milliseconds(20), [&] { return !m_arrivedPorts.empty(); });
            ports.swap(m_arrivedPorts);
        }
        for (size_t i = 0; i < ports.size() && sounderPort; ++i) {
            BYTE buf[CSerialPort::kRingSize + 1];
            int n = sounderPort->ReadBuffer(buf);
            if (n > 0 && m_engine.m_nPlayState == XSound::playLive) m_engine.SounderFrameParser(buf, n);
        }
    }
    std::string Delivered() {
        std::lock_guard<std::mutex> lock(m_lock);
        return delivered;
    }

    CSerialPort* sounderPort = nullptr;
    CSerialPort* outputPort = nullptr;
    std::string delivered;
    std::vector<std::string> serialErrors;
    std::vector<std::string> SerialErrors() {
        std::lock_guard<std::mutex> lock(m_lock);
        return serialErrors;
    }
    std::vector<std::pair<CSerialPort*, int>> lost;  // device-lost notices: port and its number
    std::vector<std::pair<CSerialPort*, int>> Lost() {
        std::lock_guard<std::mutex> lock(m_lock);
        return lost;
    }

private:
    XSound& m_engine;
    int m_depType;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<int> m_arrivedPorts;
};

TEST(LiveSerial, SimulatedSounderThroughPseudoTerminalsGivesItsDepthInTheTelegrams) {
    struct Case {
        double depth;
        int depType;
        const char* pattern;  // one telegram
    };
    const Case cases[] = {{7.3, 0, R"(DT (\d{6})\r\n)"}, {40.0, 2, R"( et  (\d{5})\r\n)"}};
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        platform::SetProgramDir(dir.dir().c_str());

        EchoSimSettings cfg;
        cfg.depth = c.depth;
        cfg.noise = 0.01;
        cfg.markEvery = 40;
        EchoSimulator sim(cfg);
        EchoSimPty line(sim);
        ASSERT_TRUE(line.Open());
        OutputLine output;
        ASSERT_TRUE(output.Open());
        const std::string ini = dir.file("Platform.ini");
        WritePrivateProfileString("Serial Devices", "COM1", line.SlavePath().c_str(), ini.c_str());
        WritePrivateProfileString("Serial Devices", "COM2", output.SlavePath().c_str(), ini.c_str());

        auto engine = NewEngine();
        LiveHost host(*engine, c.depType);
        engine->SetHost(&host);
        engine->m_nMarkDebounce = 100;  // the mark key counts once the debounce time has passed

        // As the main frame connects: 9600 baud, then 115200; the depth output on COM2.
        auto sounderPort = std::make_unique<CSerialPort>();
        ASSERT_TRUE(sounderPort->InitPort(&host, 1, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
        ASSERT_TRUE(sounderPort->StartMonitoring());
        sounderPort->SetBaud(115200);
        auto outputPort = std::make_unique<CSerialPort>();
        ASSERT_TRUE(outputPort->InitPort(&host, 2, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
        ASSERT_TRUE(outputPort->StartMonitoring());
        outputPort->SetBaud(19200);
        host.sounderPort = sounderPort.get();
        host.outputPort = outputPort.get();
        engine->SounderControlMessage();
        ASSERT_TRUE(engine->StartProcessingThread());
        std::thread sounder([&] { line.Run(40); });

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (host.Averages().size() < 40 && std::chrono::steady_clock::now() < deadline) host.PumpOnce();
        line.Stop();
        sounder.join();
        engine->StopProcessingThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last telegram's write
        host.sounderPort = host.outputPort = nullptr;
        sounderPort.reset();
        outputPort.reset();

        EXPECT_TRUE(host.serialErrors.empty()) << host.serialErrors.front();
        EXPECT_GT(sim.CommandsTaken(), 0);
        EXPECT_EQ(engine->m_nMarkNo, 1u);
        std::vector<double> averages = host.Averages();
        ASSERT_GE(averages.size(), 40u) << "depth " << c.depth << ": too few averaged depths";
        const double sample = OneSample(sim);
        for (size_t i = averages.size() - 10; i < averages.size(); ++i)
            EXPECT_NEAR(averages[i], c.depth, sample) << "depth " << c.depth << " average " << i;

        // The telegrams on the output line and to the main program are the same bytes, in
        // centimetres of the averaged depths.
        const std::string sent = output.Drain();
        const std::string delivered = host.Delivered();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(delivered.substr(0, sent.size()), sent);
        const std::regex one(c.pattern);
        std::vector<int> centimetres;
        for (std::sregex_iterator it(delivered.begin(), delivered.end(), one), end; it != end; ++it)
            centimetres.push_back(std::stoi((*it)[1].str()));
        ASSERT_EQ(centimetres.size(), averages.size());
        EXPECT_EQ(std::regex_replace(delivered, one, ""), "");  // nothing else on the line
        for (size_t i = 0; i < averages.size(); ++i)
            EXPECT_EQ(centimetres[i], static_cast<int>(averages[i] * 100)) << i;
        EXPECT_NEAR(centimetres.back() / 100.0, c.depth, sample + 0.01);
    }
}

TEST(LiveSerial, PortRingDeliversInOrderAndNeverOverwritesUnreadBytes) {
    testing_support::TempDir dir;
    platform::SetProgramDir(dir.dir().c_str());
    OutputLine line;
    ASSERT_TRUE(line.Open());
    WritePrivateProfileString("Serial Devices", "COM3", line.SlavePath().c_str(), dir.file("Platform.ini").c_str());
    auto engine = NewEngine();
    LiveHost host(*engine, 0);
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&host, 3, 115200, 'N', 8, 1, EV_RXCHAR, 512));
    ASSERT_TRUE(port.StartMonitoring());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the monitor purges the line as it starts

    std::string expected;
    for (int i = 0; i < 5000; ++i) expected += static_cast<char>('A' + i % 26 + (i / 26 % 2) * 32);
    BYTE buf[CSerialPort::kRingSize + 1];
    auto drainFor = [&](std::string& into, int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            int n = port.ReadBuffer(buf);
            EXPECT_EQ(buf[n], 0);
            into.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // Read as it comes, in pieces that wrap around the ring's end many times.
    std::string got;
    // Each piece is read whole before the next is written, so a busy machine cannot pile up
    // more than the ring holds.
    for (size_t at = 0; at < expected.size(); at += 300) {
        ASSERT_TRUE(line.Write(expected.substr(at, 300)));
        const size_t want = std::min(expected.size(), at + 300);
        for (int waited = 0; got.size() < want && waited < 2000; waited += 15) drainFor(got, 15);
    }
    drainFor(got, 100);
    EXPECT_TRUE(got == expected) << got.size() << " bytes, first difference at "
                                 << std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();

    // Nobody reads: a full ring keeps the oldest 1023 bytes intact and drops what follows.
    ASSERT_TRUE(line.Write(expected.substr(0, 3000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    got.clear();
    int n = port.ReadBuffer(buf);
    got.assign(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    EXPECT_TRUE(got == expected.substr(0, CSerialPort::kRingSize - 1)) << got.size() << " bytes";
    EXPECT_EQ(port.ReadBuffer(buf), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST(LiveSerial, ASounderThatGoesAwayIsReportedOnceAndThePortOpensAgain) {
    testing_support::TempDir dir;
    platform::SetProgramDir(dir.dir().c_str());
    OutputLine line;
    ASSERT_TRUE(line.Open());
    // COM4 is a link to the device, so that the same port number reaches a new device later.
    const std::string link = dir.file("ttySounder");
    std::filesystem::create_symlink(line.SlavePath(), link);
    WritePrivateProfileString("Serial Devices", "COM4", link.c_str(), dir.file("Platform.ini").c_str());
    auto engine = NewEngine();
    LiveHost host(*engine, 0);
    CSerialPort port;
    ASSERT_TRUE(port.InitPort(&host, 4, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    BYTE buf[CSerialPort::kRingSize + 1];
    auto readFor = [&](int ms) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            int n = port.ReadBuffer(buf);
            got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the monitor purges the line as it starts
    ASSERT_TRUE(line.Write("first"));
    EXPECT_EQ(readFor(300), "first");

    line.Close();  // unplugged
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (host.Lost().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a retry every 100 ms would report again
    // The owner is told once, with the port (it closes it and says so); no failure box of its own.
    const std::vector<std::pair<CSerialPort*, int>> lost = host.Lost();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], std::make_pair(&port, 4));
    EXPECT_TRUE(port.DeviceLost());
    EXPECT_TRUE(host.SerialErrors().empty());
    port.WriteToPort("lost", 4);  // neither hangs nor crashes

    // Plugged in again: the port opens on the same object without a restart.
    OutputLine again;
    ASSERT_TRUE(again.Open());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(again.SlavePath(), link);
    ASSERT_TRUE(port.InitPort(&host, 4, 115200, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512));
    ASSERT_TRUE(port.StartMonitoring());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(port.DeviceLost());
    ASSERT_TRUE(again.Write("second"));
    EXPECT_EQ(readFor(300), "second");
    EXPECT_EQ(host.Lost().size(), 1u);
    EXPECT_TRUE(host.SerialErrors().empty());
}

}  // namespace
