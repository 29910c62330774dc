// Set-up sequences and communication-break switching against a fake receiver on a real
// pseudo-terminal: what reaches the receiver, in order, the port's own baud rate afterwards, and
// the receiver's answers arriving at the owner through the recogniser.
#include "PortTestSupport.h"
#include "RoverConfig.h"
#include "TrimblePort.h"

#include <functional>

namespace {

using porttest::Checked;
using porttest::FromHex;
using porttest::CRecorderWnd;
using porttest::FakeReceiver;
using porttest::SendHex;
using porttest::Tarvel;

// The fake receiver and the port opened in the helper below share this number, which is what
// connects the two ends.
constexpr int kCom = 8;

// Lets cases pass plain receiver type numbers, including -1.
GPSOEMTYPE T(int type) { return static_cast<GPSOEMTYPE>(type); }

// Members are destroyed in reverse order of declaration: the port goes first, then its owner
// window, then the receiver at the other end of the line.
class SetupSequence : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so that function has
    // to cope with a window that was not created.
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_TRUE(m_receiver.ok());
        ASSERT_TRUE(m_owner.CreateHidden());
    }
    void TearDown() override {
        m_port.vClosePort();
        // The handler may hold references to locals of a test body that has already returned, so
        // it must be cleared before the window is destroyed and the remaining messages are pumped.
        m_owner.onMessage = nullptr;
        if (m_owner.m_hWnd) m_owner.DestroyWindow();
        platform::test::Pump();
    }
    // Sends a probe byte and waits for it at the receiver, which shows that the write path is
    // running. The probe is then cleared, so later comparisons start from an empty record.
    void OpenAndWaitForTheThread(UINT baud) {
        ASSERT_TRUE(m_port.bOpenPort(&m_owner, kCom, baud));
        m_port.vWriteToPort("?");
        ASSERT_TRUE(m_receiver.WaitForText("?"));
        m_receiver.Clear();
    }
    // Everything queued has left and has reached the receiver.
    std::string Sent(size_t atLeast) {
        const auto end = porttest::Clock::now() + std::chrono::seconds(10);
        // An empty queue only shows that the packets were taken from it, so the wait for the
        // receiver follows. The ten-second limit turns a stuck queue into a failed expectation
        // instead of a hang.
        while (m_port.nQueuedPackets() > 0 && porttest::Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(m_port.nQueuedPackets(), 0);
        m_receiver.WaitFor(atLeast, 2000);
        // Gives surplus bytes time to arrive, so that they spoil the comparison. This matters most
        // when nothing is expected, since there is then no byte count to wait for.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return m_receiver.Received();
    }
    std::string Baud() { return std::string(m_port.strGetBaud().GetString()); }

    FakeReceiver m_receiver {kCom};
    CRecorderWnd m_owner;
    CTrimblePort m_port;
};

TEST_F(SetupSequence, Oem4RoverIsAnsweredLineByLine) {
    m_receiver.AnswerLinesWithOk();
    std::vector<std::string> answers;
    // Installed before the port opens, so no arrival goes unhandled. It collects replies while the
    // test pumps messages.
    m_owner.onMessage = [&](const CRecorderWnd::Msg& m) {
        if (m.message != WM_PORT_DATA_ARRIVED) return;
        // Reads until no complete frame is left, because one message may stand for several frames.
        while (m_port.eReadFrame() == CNOutUnknown::FRAME_READY)
            if (m_port.m_NOut.Type() == LOG_OK_REPLY) {
                std::string line(reinterpret_cast<const char*>(m_port.m_NOut.Get()), m_port.m_NOut.Size());
                // Cuts the line ending; a reply without a carriage return is kept whole.
                answers.push_back(line.substr(0, line.find('\r')));
            }
    };
    OpenAndWaitForTheThread(9600);
    CRoverConfig cfg;  // CMR (3), elevation mask 13, station "ANY", receiver COM 1
    cfg.vSetVRS(TRUE);
    m_port.vSetRoverStationNovatel(&cfg, T(1));

    const std::string sc = SendHex(Tarvel("SC", 0x48, "\xF7"));
    // Kept apart from the rest because these eight lines are used twice: as the tail of the
    // expected output and as the source of the expected replies.
    const std::vector<std::string> options = {"ecutoff 13\r\n",
                                              "rtkelevmask user 13\r\n",
                                              "fix none\r\n",
                                              "DGPSTIMEOUT 10\r\n",
                                              "rtksource cmr ANY\r\n",
                                              "psrdiffsource cmr ANY\r\n",
                                              "interfacemode com2 cmr novatel\r\n",
                                              "com com2 38400\r\n"};
    // One exact string checks order as well as content. The SC frame must come twice, and the
    // port, opened at 9600, must itself end at 38400.
    std::string expected = sc + "com com2 38400\r\n" + "com thisport 38400\r\n" + "log bestposb ontime 1\r\n" +
                           "log psrdopb onchanged\r\nlog gpgsv ontime 1\r\nlog rangecmpb ontime 1\r\n"
                           "log refstationb onchanged\r\nlog refstationb ontime 10 3\r\nPOSTIMEOUT 10\r\n" +
                           sc + "unlogall com2\r\ncom com2 38400\r\n" + "log com2 bestposb ontime 5\r\n";
    for (const std::string& line : options) expected += line;
    EXPECT_EQ(Sent(expected.size()), expected);
    EXPECT_EQ(Baud(), "38400");
    EXPECT_EQ(m_port.m_bRoverSet, 1);
    EXPECT_EQ(m_port.m_nStoredType, GPS_OEM4);

    // The answers to the option commands come back through the port's recogniser, in order.
    ASSERT_TRUE(platform::test::PumpUntil(
        [&] { return !answers.empty() && answers.back() == "<OK com com2 38400"; }, 3000));
    // Also keeps the unsigned subtraction below from wrapping around.
    ASSERT_GE(answers.size(), options.size());
    // Commands sent before the options are answered too, so only the tail is compared: with 20
    // replies and 8 options, the first option is matched with reply 12.
    for (size_t i = 0; i < options.size(); ++i) {
        // Drops the two line-ending characters, so "fix none\r\n" gives "<OK fix none".
        const std::string want = "<OK " + options[i].substr(0, options[i].size() - 2);
        EXPECT_EQ(answers[answers.size() - options.size() + i], want);
    }
}

TEST_F(SetupSequence, MakersOem4RoverSetsItsPortBeforeAndAfter) {
    OpenAndWaitForTheThread(38400);
    CRoverConfig cfg;
    cfg.m_uDifFormat = 4;
    cfg.m_fElevMask = 35.0f;  // above 30: sent as 13
    m_port.vSetRoverStationNovatel(&cfg, T(6));
    // The frame is expected raw here, whereas the type 1 test expects it passed through SendHex.
    const std::string sc = Tarvel("SC", 0x18, "\xF7");
    const std::string expected = sc + "com com2 38400\r\n" + Tarvel("RM", 0x18, "\x4D") + sc;
    EXPECT_EQ(Sent(expected.size()), expected);
}

// One row of the switching table. An empty expected string means that the step must send nothing.
struct SwitchCase {
    const char* name;
    UINT baudBefore;
    std::function<void(CTrimblePort&)> step;
    std::string expected;
    const char* baudAfter;
};

TEST_F(SetupSequence, SwitchingSteps) {
    // Built by count because a "\0" literal converted to a string would end at its first zero and
    // give an empty payload.
    const std::string st0 = Tarvel("ST", 0x18, std::string(1, '\0'));
    const std::string st1 = Tarvel("ST", 0x18, "\x01");
    const std::string prt = Checked("$PASHQ,PRT");
    // Rows run in order on one open port. Only the baud rate and the receiver's record are set
    // afresh between them; other port state carries over.
    const SwitchCase cases[] = {
        {"Trimble step 0 resets the baud", 38400, [](CTrimblePort& p) { p.SwitchCommBreak(T(7), 0); }, "", "9600"},
        {"Trimble steps 1 to 7 do nothing", 38400,
         [](CTrimblePort& p) {
             for (BYTE s = 1; s < 8; ++s) p.SwitchCommBreak(T(7), s);
         },
         "", "38400"},
        {"Trimble step 8 again", 38400, [](CTrimblePort& p) { p.SwitchCommBreak(T(8), 8); }, "", "9600"},
        {"OEM4 step 0", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(1), 0); }, st1, "38400"},
        {"OEM4 step 10", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(1), 10); },
         "fix none\r\nlog versionb\r\n", "9600"},
        {"CMC step 0", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(2), 0); }, st1 + Checked("$PMCAG,000,6"),
         "9600"},
        {"CMC step 1", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(2), 1); }, FromHex("01 6E 91 01 A0 A1 01"),
         "9600"},
        {"TSIP step 4 asks TSIP, then Thales", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(3), 4); },
         FromHex("10 8E 7B 00 7B 10 03") + prt, "115200"},
        {"TSIP step 5 asks Thales only", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(3), 5); }, prt, "4800"},
        {"Thales above step 9 keeps the baud", 19200, [](CTrimblePort& p) { p.SwitchCommBreak(T(10), 11); }, prt,
         "19200"},
        {"0x40 receivers are looked for", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(4), 3); },
         [] {
             std::string f = FromHex("40 97 68 02 00 FF FF");
             // The XOR byte comes to 0xBD.
             f += static_cast<char>(0x40 ^ 0x97 ^ 0x68 ^ 0x02);
             // The CRC covers eight bytes, the XOR byte included, so it must be added after that
             // byte and before the line ending.
             f += static_cast<char>(CalcCRC8(reinterpret_cast<const BYTE*>(f.data()), static_cast<int>(f.size())));
             return f + "\r\n";
         }(),
         "9600"},
        {"Type 6 step 1 starts at 9600", 38400, [](CTrimblePort& p) { p.SwitchCommBreak(T(6), 1); }, st0, "9600"},
        {"Type 6 step 1 then 38400", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(6), 1); }, st0, "38400"},
        {"Type 5 step 2", 9600,
         [](CTrimblePort& p) {
             p.SwitchCommBreak(T(5), 2);
             EXPECT_EQ(p.m_nStoredType, GPS_OWNOEM4_BT);
             // With the flag set, the same step sends RL instead of RK.
             p.m_bRLLetter = 1;
             p.SwitchCommBreak(T(5), 2);
             // Restored because the following rows use the same port.
             p.m_bRLLetter = 0;
         },
         Tarvel("RK", 0x38, "\xC0") + Tarvel("RL", 0x38, "\xC0"), "9600"},
        {"JI step 2", 9600, [](CTrimblePort& p) { p.SwitchCommBreak(T(13), 2); }, "$JI\r\n", "57600"},
        {"JI step 7", 38400, [](CTrimblePort& p) { p.SwitchCommBreak(T(13), 7); }, st1 + "$JI\r\n", "9600"},
        {"Types without steps", 9600,
         [](CTrimblePort& p) {
             // Types 11 and 12 are silent here, yet the rows below get frames from them through
             // SwitchCommBreakHP.
             for (int type : {9, 11, 12, 14, -1}) p.SwitchCommBreak(T(type), 0);
             p.SwitchCommBreakHP(T(2), 6);
         },
         "", "9600"},
        {"CMC-based step 0 for type 12", 9600, [](CTrimblePort& p) { p.SwitchCommBreakHP(T(12), 0); },
         Tarvel("RG", 0x38, "\xC8") + Tarvel("SD", 0x38, ""), "9600"},
        {"CMC-based step 0 for type 11", 38400, [](CTrimblePort& p) { p.SwitchCommBreakHP(T(11), 0); },
         st0 + Tarvel("RG", 0x18, "\xC8") + Tarvel("SD", 0x18, ""), "9600"},
        {"CMC step 5 inside RZ frames", 9600, [](CTrimblePort& p) { p.SwitchCommBreakHP(T(12), 5); },
         Tarvel("RZ", 0x38, FromHex("01 97 68 01 00 01 01")), "9600"},
        {"Thales baud change", 9600, [](CTrimblePort& p) { p.vChangeThalesBaud('A', 5, 7, 1); },
         Checked("$PASHS,SPD,A,7"), "38400"},
    };
    OpenAndWaitForTheThread(9600);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_port.bChangeBaudrate(c.baudBefore);
        // Cleared after the baud change, so that only bytes from this step are compared.
        m_receiver.Clear();
        c.step(m_port);
        // Compared as hex so that a mismatch in binary frames stays readable.
        EXPECT_EQ(porttest::Hex(Sent(c.expected.size())), porttest::Hex(c.expected));
        EXPECT_EQ(Baud(), c.baudAfter);
    }
}

}  // namespace
