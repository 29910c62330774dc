// The radio-modem programming queue and the power and frequency bytes of the stored image.
#include "PortTestSupport.h"
#include "TrimblePort.h"

#include <cmath>
#include <limits>

namespace {

using porttest::TakeQueue;
using porttest::Tarvel;

// Returns a copy, so a frame taken before vAdjustPowFre can be compared with the one after it. A
// code without a frame gives an empty string.
std::string Frame(BYTE code, int variant = 2) {
    int length = 0;
    const BYTE* f = pGetRadioFrame(code, variant, &length);
    return f ? std::string(reinterpret_cast<const char*>(f), static_cast<size_t>(length)) : std::string();
}

// Wraps modulo 256, as the frames' one-byte checksum does.
BYTE Sum(const std::string& bytes) {
    BYTE s = 0;
    for (char c : bytes) s = static_cast<BYTE>(s + static_cast<BYTE>(c));
    return s;
}

TEST(RadioFrames, EveryStoredFrameEndsInItsChecksum) {
    int frames = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string f = Frame(static_cast<BYTE>(code));
        if (f.empty()) continue;
        ++frames;
        // The last byte is 0xFF minus the sum of the others: the whole frame sums to 0xFF.
        EXPECT_EQ(Sum(f), 0xFF) << "code " << code;
    }
    // 2 + 43 = 45 codes have a frame; the others come back empty.
    EXPECT_EQ(frames, 2 + (0x98 - 0x6E + 1));
    // F1 + 10 + FE = 0x1FF, whose low byte is FF.
    EXPECT_EQ(porttest::Hex(Frame(0x98)), "F110FE");
    EXPECT_EQ(porttest::Hex(Frame(0x7D)), "F51120000420B5");
}

TEST(RadioFrames, ImageBlocksCoverTheirAddresses) {
    for (int code = 0x86; code <= 0x97; ++code) {
        const std::string f = Frame(static_cast<BYTE>(code));
        const bool last = code == 0x97;
        // A full block is 4 header bytes, 3 of address, 32 of data and a checksum, 40 in all. The
        // last has only 13 data bytes, which makes 21.
        ASSERT_EQ(f.size(), last ? 21u : 40u);
        EXPECT_EQ(static_cast<BYTE>(f[0]), 0xFF);
        EXPECT_EQ(static_cast<BYTE>(f[1]), 0x17);
        // The length counts what follows it: 3 + 32 + 1 = 0x24, and 3 + 13 + 1 = 17 for the last
        // block.
        EXPECT_EQ((static_cast<BYTE>(f[2]) << 8) | static_cast<BYTE>(f[3]), last ? 17 : 0x24);
        const int address = (static_cast<BYTE>(f[4]) << 16) | (static_cast<BYTE>(f[5]) << 8) | static_cast<BYTE>(f[6]);
        EXPECT_EQ(address, 0x300 + 32 * (code - 0x86));
    }
    // The variants differ in the data of this block, while header and address are the same.
    EXPECT_NE(Frame(0x86, 2), Frame(0x86, 1));
    EXPECT_EQ(Frame(0x86, 1).substr(0, 7), Frame(0x86, 2).substr(0, 7));
}

TEST(RadioFrames, PowerAndFrequencyAreWrittenIntoTheImage) {
    ASSERT_TRUE(vAdjustPowFre(1.0, 403.025, 0));
    EXPECT_EQ(static_cast<BYTE>(Frame(0x87)[31]), 25);
    EXPECT_EQ(static_cast<BYTE>(Frame(0x87)[32]), 25);
    EXPECT_EQ(static_cast<BYTE>(Frame(0x88)[25]), 0x41);
    // The word is 4480 + 4k, with k the number of 0.025 MHz steps above 403 MHz: k = 1 gives 4484
    // = 0x1184.
    EXPECT_EQ(porttest::Hex(Frame(0x8E).substr(22, 4)), "11841184");
    // k = 1: h = bits 8-15 of 132 = 0; -8 - 0 + 0x53 = 0x4B.
    EXPECT_EQ(static_cast<BYTE>(Frame(0x8F)[16]), 0x4B);

    ASSERT_TRUE(vAdjustPowFre(2.0, 410.0, 1));
    EXPECT_EQ(static_cast<BYTE>(Frame(0x87)[31]), 35);
    // 20 less than at 1 W, twice the rise of the power byte from 25 to 35.
    EXPECT_EQ(static_cast<BYTE>(Frame(0x88)[25]), static_cast<BYTE>(0x41 - 20));
    // k = 280, w = 5600 = 0x15E0; h = bits 8-15 of 1248 = 4.
    EXPECT_EQ(porttest::Hex(Frame(0x8E).substr(22, 4)), "15E015E0");
    // k = 280 = 0x0118 is stored in two separate bytes, the low one here and the high one at 34.
    EXPECT_EQ(static_cast<BYTE>(Frame(0x8E)[32]), 0x18);
    EXPECT_EQ(static_cast<BYTE>(Frame(0x8E)[34]), 0x01);
    // -2240 - 8 + 71 = -2177, which is 0x7F as a byte.
    EXPECT_EQ(static_cast<BYTE>(Frame(0x8F)[16]), static_cast<BYTE>(-8 * 280 - 2 * 4 + 0x47));

    ASSERT_TRUE(vAdjustPowFre(28.0, 403.0, 0));
    EXPECT_EQ(static_cast<BYTE>(Frame(0x87)[31]), 107 + 25);
    // Each changed block must have had its own checksum renewed too.
    for (BYTE code : {0x87, 0x88, 0x8E, 0x8F}) EXPECT_EQ(Sum(Frame(code)), 0xFF) << "code " << int(code);
}

TEST(RadioFrames, PowerOutsideTheTableIsRefused) {
    // A known valid state first; the refused calls use another frequency and last argument, so
    // even a partial write would show.
    ASSERT_TRUE(vAdjustPowFre(5.0, 420.0, 0));
    const std::string before[] = {Frame(0x87), Frame(0x88), Frame(0x8E), Frame(0x8F)};
    // NaN is in the list because it compares false with both ends of a range, so a plain "below or
    // above" check would let it pass.
    for (double power : {0.0, 0.5, 0.99, 28.5, 100.0, -3.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(vAdjustPowFre(power, 430.0, 1)) << power;
    const std::string after[] = {Frame(0x87), Frame(0x88), Frame(0x8E), Frame(0x8F)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], after[i]);
}

TEST(RadioFrames, StoredBytesBackToWattsAndMegahertz) {
    EXPECT_DOUBLE_EQ(dMotPow2Value(25), 1.0);
    EXPECT_DOUBLE_EQ(dMotPow2Value(35), 2.0);
    EXPECT_DOUBLE_EQ(dMotPow2Value(132), 28.0);
    // A byte without an entry gives 28.5, a power that vAdjustPowFre itself refuses.
    EXPECT_DOUBLE_EQ(dMotPow2Value(24), 28.5);  // no entry
    EXPECT_NEAR(dMotFre2Value(4484), 403.025, 1e-9);
    EXPECT_NEAR(dMotFre2Value(4480), 403.0, 1e-9);
}

TEST(RadioQueue, EmptyQueueSendsNothing) {
    CTrimblePort port;
    EXPECT_EQ(port.nSendCommandArray(), 0);
    EXPECT_EQ(port.nSendECommandArray(1), 0);
    EXPECT_TRUE(TakeQueue(port).empty());
}

TEST(RadioQueue, CodesGoOutOneCallEachInOrder) {
    CTrimblePort port;
    port.vBuildReadFCmd();
    EXPECT_EQ(port.m_nRadioCmdCount, 5);
    std::vector<int> results;
    while (int n = port.nSendCommandArray()) results.push_back(n);
    // Each call returns the count before it sends, so the last code still gives 1 and only an
    // empty queue gives 0, which ends the loop.
    EXPECT_EQ(results, (std::vector<int> {5, 4, 3, 2, 1}));
    EXPECT_EQ(port.m_nRadioCmdCount, 0);
    const auto sent = TakeQueue(port);
    ASSERT_EQ(sent.size(), 5u);
    // The sixth byte is the XOR of the others: 40^5A^A5 = BF.
    EXPECT_EQ(porttest::Hex(sent[0].bytes), "405AA50000" + porttest::Hex(std::string(1, static_cast<char>(0x40 ^ 0x5A ^ 0xA5))));
    EXPECT_EQ(sent[1].bytes, Frame(0x6E));
    EXPECT_EQ(sent[2].bytes, Frame(0x01));
    EXPECT_EQ(sent[3].bytes, Frame(0x02));
    EXPECT_EQ(sent[4].bytes.substr(0, 3), "\x40\x5B\xA4");
}

TEST(RadioQueue, ModeSwitchSendsTheNextCodeAtOnce) {
    CTrimblePort port;
    port.vBuildWriteGPSCmd();
    const int queued = port.m_nRadioCmdCount;
    // 1 + 43 + 2 = 46 codes.
    EXPECT_EQ(queued, 1 + (0x98 - 0x6E + 1) + 2);
    // 0x20 ("ST,B2") is followed by the first image request in the same call.
    EXPECT_EQ(port.nSendCommandArray(), queued - 1);
    auto sent = TakeQueue(port);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, Tarvel("ST", 0x18, "\x02"));
    EXPECT_EQ(sent[1].bytes, Frame(0x6E));
    // The last code, 0x1F, has nothing after it.
    while (port.m_nRadioCmdCount > 1) port.nSendCommandArray();
    EXPECT_EQ(port.nSendCommandArray(), 1);
    sent = TakeQueue(port);
    // Built by count because a "\0" literal would convert to an empty string and lose the payload
    // byte.
    EXPECT_EQ(sent.back().bytes, Tarvel("ST", 0x18, std::string(1, '\0')));
}

TEST(RadioQueue, FirstBlockFollowsTheRadioVariant) {
    for (int variant : {2, 0}) {
        CTrimblePort port;
        port.m_nRadioVariant = variant;
        int reset = 1;
        // reset is passed by reference: 1 starts a new queue, and the call sets it to 0 so that
        // later codes are appended.
        port.vAddOneCmd(0x86, "", reset);
        EXPECT_EQ(reset, 0);
        port.nSendCommandArray();
        EXPECT_EQ(TakeQueue(port).at(0).bytes, Frame(0x86, variant));
    }
}

TEST(RadioQueue, MakersCommandsAndUnknownCodes) {
    CTrimblePort port;
    port.m_uRadioPar[0] = 1;
    port.m_uRadioPar[1] = 2;
    port.m_uRadioPar[2] = 250;
    int reset = 0;
    for (BYTE code : {0x1E, 0x21, 0x22, 0x99}) port.vAddOneCmd(code, "", reset);
    while (port.nSendCommandArray()) {
    }
    const auto sent = TakeQueue(port);
    // Four codes but three packets: 0x99 is unknown and puts nothing in the write queue.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, Tarvel("SI", 0x18, ""));
    EXPECT_EQ(sent[1].bytes, Tarvel("RH", 0x18, ""));
    // The payload is the three m_uRadioPar bytes, 250 being 0xFA.
    EXPECT_EQ(sent[2].bytes, Tarvel("RH", 0x18, "\x01\x02\xFA"));
}

TEST(RadioQueue, TextCommandsPlainOrWrapped) {
    CTrimblePort port;
    int reset = 1;
    port.vAddOneCmd('A', "POWER 5", reset);
    port.vAddOneCmd('B', "FREQ 410", reset);
    port.vBuildWriteFCmd();  // appends codes without texts
    // 2 + 1 + 43 + 3 = 49: the two text commands are still queued ahead of the codes
    // vBuildWriteFCmd added.
    EXPECT_EQ(port.nSendECommandArray(0), 2 + 1 + (0x98 - 0x6E + 1) + 3);
    port.nSendECommandArray(1, GPS_OWNOEM4_BT);
    port.nSendECommandArray(0);
    const auto sent = TakeQueue(port);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, "%A POWER 5\r\n");
    // With 1 and this receiver type the same text line travels as the payload of a "VS" frame.
    EXPECT_EQ(sent[1].bytes, Tarvel("VS", 0x38, "%B FREQ 410\r\n"));
    // The code itself is printed as the letter, 0x5A being 'Z', and the space stays even when the
    // text is empty.
    EXPECT_EQ(sent[2].bytes, "%Z \r\n");  // 0x5A queued without a text
}

}  // namespace
