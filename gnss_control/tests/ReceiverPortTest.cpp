// The receiver port on a real pseudo-terminal: frames reach the owner through the recogniser,
// queued packets leave in order with their pauses and groups, and closing never leaves the
// monitor thread behind.
#include "FrameBuilders.h"
#include "PortTestSupport.h"
#include "TrimblePort.h"

#include <random>

namespace {

using porttest::Clock;
using porttest::CRecorderWnd;
using porttest::FakeReceiver;

constexpr int kCom = 7;

class ReceiverPort : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_TRUE(m_receiver.ok());
        ASSERT_TRUE(m_owner.CreateHidden());
    }
    void TearDown() override {
        m_port.vClosePort();
        m_owner.onMessage = nullptr;
        if (m_owner.m_hWnd) m_owner.DestroyWindow();
        platform::test::Pump();
    }

    // The monitor thread purges the line when it starts: wait until it runs before sending to it.
    void OpenAndWaitForTheThread(UINT baud) {
        ASSERT_TRUE(m_port.bOpenPort(&m_owner, kCom, baud));
        m_port.vWriteToPort("?");
        ASSERT_TRUE(m_receiver.WaitForText("?"));
        m_receiver.Clear();
    }

    FakeReceiver m_receiver {kCom};
    CRecorderWnd m_owner;
    CTrimblePort m_port;
};

std::string Text(size_t n, char c) { return std::string(n, c); }

TEST_F(ReceiverPort, DeliversTheFramesOfARealCaptureToTheOwner) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    const std::string capture = testing_support::ReadBytes(testdata_path);
    // What the recogniser makes of the capture when it gets all of it at once.
    CNOut direct;
    std::vector<std::string> expected;
    for (const auto& f : frames::ReadAll(direct, frames::Bytes(capture.begin(), capture.end())))
        if (f.type == LOG_NMEA) expected.emplace_back(f.bytes.begin(), f.bytes.end());
    ASSERT_GT(expected.size(), 50u);

    // The owner reads frames as the control does: on each data message, under the port's lock.
    std::vector<std::string> delivered;
    m_owner.onMessage = [&](const CRecorderWnd::Msg& m) {
        if (m.message != WM_PORT_DATA_ARRIVED) return;
        EXPECT_EQ(m.l, kCom);
        while (m_port.eReadFrame() == CNOutUnknown::FRAME_READY)
            if (m_port.m_NOut.Type() == LOG_NMEA)
                delivered.emplace_back(reinterpret_cast<const char*>(m_port.m_NOut.Get()), m_port.m_NOut.Size());
    };
    OpenAndWaitForTheThread(4800);

    std::thread writer([&] {
        for (size_t at = 0; at < capture.size(); at += 256) {
            m_receiver.Write(capture.substr(at, 256));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const bool all = platform::test::PumpUntil(
        [&] { return m_owner.SumW(WM_PORT_DATA_ARRIVED) >= capture.size(); }, 20000);
    writer.join();
    ASSERT_TRUE(all) << m_owner.SumW(WM_PORT_DATA_ARRIVED) << " of " << capture.size() << " bytes";
    platform::test::PumpUntil([&] { return delivered.size() >= expected.size(); }, 2000);
    EXPECT_EQ(delivered, expected);
    // The status messages follow the mask that was set: EV_CTS is in it.
    EXPECT_GT(m_owner.Count(WM_PORT_CTS), 0u);
}

// The binary capture written in random pieces while the owner is busy: the port reads only what
// the recogniser has room for, and no frame is lost or made up.
TEST_F(ReceiverPort, ABusyOwnerLosesNoFrameOfABinaryCapture) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    const std::string capture = testing_support::ReadBytes(testdata_path);
    CNOut direct;
    std::vector<frames::Bytes> expected;
    for (const auto& f : frames::ReadAll(direct, frames::Bytes(capture.begin(), capture.end()))) expected.push_back(f.bytes);
    ASSERT_GT(expected.size(), 300u);

    std::vector<frames::Bytes> delivered;
    m_owner.onMessage = [&](const CRecorderWnd::Msg& m) {
        if (m.message != WM_PORT_DATA_ARRIVED) return;
        while (m_port.eReadFrame() == CNOutUnknown::FRAME_READY)
            if (m_port.m_NOut.Type() != LOG_NONE)
                delivered.emplace_back(m_port.m_NOut.Get(), m_port.m_NOut.Get() + m_port.m_NOut.Size());
    };
    OpenAndWaitForTheThread(115200);
    std::thread writer([&] {
        std::mt19937 rng(25);
        for (size_t at = 0; at < capture.size();) {
            const size_t n = std::min<size_t>(1 + rng() % 6000, capture.size() - at);
            m_receiver.Write(capture.substr(at, n));
            at += n;
        }
    });
    // The owner takes no message for a while: a port reading all it can would overflow.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const bool all =
        platform::test::PumpUntil([&] { return m_owner.SumW(WM_PORT_DATA_ARRIVED) >= capture.size(); }, 30000);
    writer.join();
    ASSERT_TRUE(all) << m_owner.SumW(WM_PORT_DATA_ARRIVED) << " of " << capture.size() << " bytes";
    platform::test::Pump();
    ASSERT_EQ(delivered.size(), expected.size());
    EXPECT_TRUE(delivered == expected);
}

TEST_F(ReceiverPort, QueuedPacketsArriveInOrderWithTheirPauses) {
    ASSERT_TRUE(m_port.bOpenPort(&m_owner, kCom, 9600));
    const std::string a = Text(10, 'a'), b = Text(10, 'b'), c = Text(10, 'c'), d = Text(10, 'd');
    m_port.AddToPort(reinterpret_cast<const BYTE*>(a.data()), 10, 300);
    m_port.AddToPort(reinterpret_cast<const BYTE*>(b.data()), 10, 0);
    m_port.AddToPort(reinterpret_cast<const BYTE*>(c.data()), 10, 150);
    m_port.AddToPort(reinterpret_cast<const BYTE*>(d.data()), 10, 0);
    EXPECT_FALSE(m_receiver.WaitFor(1, 200)) << "nothing leaves before the write event";
    const auto start = Clock::now();
    m_port.vSetWriteEvent();
    ASSERT_TRUE(m_receiver.WaitFor(40));
    EXPECT_EQ(m_receiver.Received(), a + b + c + d);
    // A busy machine only makes bytes seem to arrive later: the pauses are bounds from the start.
    EXPECT_GE(m_receiver.TimeOf(10) - start, std::chrono::milliseconds(290));
    EXPECT_GE(m_receiver.TimeOf(30) - start, std::chrono::milliseconds(440));
    EXPECT_TRUE(m_port.bWaitWriteBufferEmpty());
}

TEST_F(ReceiverPort, LongQueueDropsAGroupReachingTheHeadButFinishesOneUnderWay) {
    ASSERT_TRUE(m_port.bOpenPort(&m_owner, kCom, 9600));
    auto add = [&](const std::string& s, int pause, DWORD group) {
        m_port.AddToPort(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()), pause, group);
    };
    // A group of five at the head of a queue of 25: dropped whole.
    for (int i = 0; i < 5; ++i) add("G" + std::to_string(i), 0, 0x10001);
    std::string plain;
    for (int i = 0; i < 20; ++i) {
        const std::string s = "u" + std::to_string(i) + ";";
        plain += s;
        add(s, 0, 0);
    }
    m_port.vSetWriteEvent();
    ASSERT_TRUE(m_receiver.WaitFor(plain.size()));
    ASSERT_TRUE(m_port.bWaitWriteBufferEmpty());
    EXPECT_EQ(m_receiver.Received(), plain);

    // A group whose first packet is out is finished, however long the queue grows behind it.
    m_receiver.Clear();
    add("H0", 300, 0x10002);
    m_port.vSetWriteEvent();
    ASSERT_TRUE(m_receiver.WaitForText("H0"));
    std::string rest;
    for (int i = 1; i < 5; ++i) {
        rest += "H" + std::to_string(i);
        add("H" + std::to_string(i), 0, 0x10002);
    }
    for (int i = 0; i < 25; ++i) {
        rest += "v;";
        add("v;", 0, 0);
    }
    m_port.vSetWriteEvent();
    ASSERT_TRUE(m_receiver.WaitFor(2 + rest.size()));
    EXPECT_EQ(m_receiver.Received(), "H0" + rest);
}

TEST_F(ReceiverPort, ClosingEndsTheThreadDuringAPauseAndWhileDataFlows) {
    m_owner.onMessage = [&](const CRecorderWnd::Msg& m) {
        if (m.message == WM_PORT_DATA_ARRIVED)
            while (m_port.eReadFrame() == CNOutUnknown::FRAME_READY) {
            }
    };
    ASSERT_TRUE(m_port.bOpenPort(&m_owner, kCom, 115200));
    m_receiver.StartFlood(frames::Nmea("GPGGA,000000.00,0000.0000,N,00000.0000,E,0,00,0.0,0.0,M,0.0,M,,"));
    ASSERT_TRUE(platform::test::PumpUntil([&] { return m_owner.Count(WM_PORT_DATA_ARRIVED) > 20; }, 3000));
    // The thread now keeps a long pause after a packet while the line stays busy.
    m_port.vWriteToPort("slow", 10000);
    m_port.vWriteToPort("never");
    ASSERT_TRUE(m_receiver.WaitForText("slow"));
    const auto start = Clock::now();
    m_port.vClosePort();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the pause kept the thread";
    EXPECT_EQ(m_port.m_hThread, nullptr);
    EXPECT_FALSE(m_port.bThreadAlive());
    EXPECT_FALSE(m_port.bIsValid());
    EXPECT_EQ(m_port.nQueuedPackets(), 0);
    m_receiver.StopFlood();
    EXPECT_EQ(m_receiver.Received().find("never"), std::string::npos);
    EXPECT_GT(m_receiver.Flooded(), 0u);

    // The same object opens again and works.
    m_receiver.Clear();
    ASSERT_TRUE(m_port.bOpenPort(&m_owner, kCom, 9600));
    m_port.vWriteToPort("again");
    EXPECT_TRUE(m_receiver.WaitForText("again"));
}

TEST_F(ReceiverPort, DeletingAnOpenPortWhileItWrites) {
    auto* port = new CTrimblePort;
    ASSERT_TRUE(port->bOpenPort(&m_owner, kCom, 9600));
    for (int i = 0; i < 50; ++i) port->vWriteToPort("packet;", 20);
    ASSERT_TRUE(m_receiver.WaitForText("packet;"));
    delete port;  // must wait for the thread, not free the port under it
    const size_t seen = m_receiver.Received().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_receiver.Received().size(), seen);
}

TEST_F(ReceiverPort, AReceiverThatGoesAwayIsReportedOnceAndThePortOpensAgain) {
    std::vector<std::string> sentences;
    m_owner.onMessage = [&](const CRecorderWnd::Msg& m) {
        if (m.message != WM_PORT_DATA_ARRIVED) return;
        while (m_port.eReadFrame() == CNOutUnknown::FRAME_READY)
            if (m_port.m_NOut.Type() == LOG_NMEA)
                sentences.emplace_back(reinterpret_cast<const char*>(m_port.m_NOut.Get()), m_port.m_NOut.Size());
    };
    OpenAndWaitForTheThread(9600);
    const std::string first = frames::Nmea("GPZDA,201530.00,04,07,2002,00,00");
    m_receiver.Write(first);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return sentences.size() == 1; }, 5000));

    m_receiver.CloseMaster();  // unplugged while the control polls and sends its requests
    ASSERT_TRUE(platform::test::PumpUntil([&] { return !platform::test::MessageBoxes().empty(); }, 5000));
    for (int poll = 0; poll < 8; ++poll) {
        m_port.vWriteToPort("poll\r\n", 0, 0);
        m_port.WriteToPort(reinterpret_cast<const BYTE*>("\x10\x24\x10\x03"), 4, 50);
        platform::test::Pump(100);
    }
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find("WaitCommEvent()"), -1);
    EXPECT_NE(platform::test::MessageBoxes()[0].text.Find("Port: 7\n"), -1);
    EXPECT_FALSE(m_port.bThreadAlive());
    EXPECT_TRUE(m_port.bDeviceLost());
    EXPECT_EQ(m_port.nQueuedPackets(), 0) << "writes to the lost device are refused, not piled up";

    // Plugged in again: the same object opens the same port number without a restart.
    ASSERT_TRUE(m_receiver.Replug());
    OpenAndWaitForTheThread(9600);
    EXPECT_FALSE(m_port.bDeviceLost());
    const std::string second = frames::Nmea("GPZDA,201531.00,04,07,2002,00,00");
    m_receiver.Write(second);
    ASSERT_TRUE(platform::test::PumpUntil([&] { return sentences.size() == 2; }, 5000));
    EXPECT_EQ(sentences, (std::vector<std::string> {first, second}));
    EXPECT_EQ(platform::test::MessageBoxes().size(), 1u);
}

TEST_F(ReceiverPort, BaudChangeClearsTheRecogniser) {
    EXPECT_FALSE(m_port.InitPort(nullptr, 99, 9600)) << "no device behind COM99";
    EXPECT_FALSE(m_port.bWaitWriteBufferEmpty()) << "no monitor thread";
    OpenAndWaitForTheThread(9600);
    EXPECT_EQ(CString(m_port.strGetBaud()), CString("9600"));
    // The recogniser is the monitor thread's too: the test takes the port's lock to use it.
    auto held = [&] {
        m_port.vLock();
        const int n = m_port.m_NOut.iBytesInRxBuf();
        m_port.vUnlock();
        return n;
    };
    m_port.vLock();
    m_port.m_NOut.Set(reinterpret_cast<const BYTE*>("$GPGGA,12"), 9);
    m_port.vUnlock();
    EXPECT_FALSE(m_port.bChangeBaudrate(9600)) << "already at this rate";
    EXPECT_EQ(held(), 9) << "what arrived at the same rate is kept";
    EXPECT_TRUE(m_port.bChangeBaudrate(19200));
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(CString(m_port.strGetBaud()), CString("19200"));
    EXPECT_EQ(m_port.GetDCB().BaudRate, 19200u);
    // The port still receives after the change.
    m_receiver.Write(frames::Nmea("GPZDA,201530.00,04,07,2002,00,00"));
    ASSERT_TRUE(platform::test::PumpUntil([&] { return m_owner.Count(WM_PORT_DATA_ARRIVED) > 0; }));
    ASSERT_EQ(m_port.eReadFrame(), CNOutUnknown::FRAME_READY);
    EXPECT_EQ(m_port.m_NOut.Type(), LOG_NMEA);
}

}  // namespace
