#include "FrameBuilders.h"
#include "NOut.h"
#include "NString.h"
#include "Sentence.h"

#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <random>
#include <string_view>
#include <thread>

namespace {
using frames::Bytes;
using frames::FromText;

struct Expect {
    const char* what;
    Bytes bytes;
    LOG_TYPE type;
    DWORD id;
    DWORD size;
};

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) frames::Append(all, p);
    return all;
}

Bytes ZvFrame(const char* letters, const Bytes& payload) {
    Bytes f = {'$', '$', static_cast<BYTE>(letters[0]), static_cast<BYTE>(letters[1]), 0x07,
               static_cast<BYTE>(payload.size())};
    frames::Append(f, payload);
    f.push_back(CnTestXor::Checksum(f.data() + 2, static_cast<int>(f.size()) - 2));
    f.push_back('\r');
    f.push_back('\n');
    return f;
}

Bytes Long40(BYTE cmd, const Bytes& data) {
    Bytes f = {0x40, cmd, static_cast<BYTE>(~cmd), static_cast<BYTE>(data.size()), 0};
    frames::Append(f, data);
    f.push_back(CnTestXor::Checksum(f.data(), static_cast<int>(f.size())));
    f.push_back(CalcCRC8(f.data(), static_cast<int>(f.size())));
    f.push_back('\r');
    f.push_back('\n');
    return f;
}

Bytes Short40(BYTE cmd, const Bytes& data) {
    DWORD n = static_cast<DWORD>(data.size());
    Bytes f = {0x40, cmd, static_cast<BYTE>(~cmd)};
    frames::PutLittle(f, n);
    frames::Append(f, data);
    f.push_back(CnTestXor::Checksum(f.data(), static_cast<int>(f.size())));
    f.push_back('\r');
    f.push_back('\n');
    return f;
}

Bytes FixedReply(Bytes head, size_t total) {
    BYTE sum = CNOut::uCheckSum(head.data(), static_cast<int>(head.size()) - 1);
    head.back() = static_cast<BYTE>(0xFF - sum);
    head.resize(total, 0x55);
    return head;
}

std::string Oem4Ascii(const std::string& body) {
    DWORD crc = CCrc32::CalculateCRC32(reinterpret_cast<const BYTE*>(body.data()), static_cast<int>(body.size()));
    char tail[16];
    std::snprintf(tail, sizeof tail, "*%08x\r\n", crc);
    return "#" + body + tail;
}

// The recogniser's tables are read in the pieces a port delivers: one byte per read, as a
// 9600-baud line gives them, a few bytes per read, and large pieces; the expectations are the same.
class RecogniserInPieces : public ::testing::TestWithParam<size_t> {
protected:
    size_t Piece() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Reads, RecogniserInPieces, ::testing::Values(size_t(1), size_t(5), size_t(1024)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return info.param == 1 ? std::string("OneByte")
                                    : info.param < 16 ? std::string("FewBytes")
                                                      : std::string("LargePieces");
                         });

// One frame of each kind, each followed by a byte that starts no frame.
TEST_P(RecogniserInPieces, RecognisesEveryFrameKind) {
    std::vector<Expect> cases = {
        {"GSV lower-case hex", FromText(frames::Nmea("GPGSV,3,1,12,17,72,207,32", true)), LOG_NMEA, 31, 0},
        {"GLGGA", FromText(frames::Nmea("GLGGA,1,2")), LOG_NMEA, 38, 0},
        {"GNZTG", FromText(frames::Nmea("GNZTG,1")), LOG_NMEA, 62, 0},
        {"HEHDT", FromText(frames::Nmea("HEHDT,12.5,T")), LOG_NMEA, 131, 0},
        {"PASHR,POS", FromText(frames::Nmea("PASHR,POS,0,03")), LOG_NMEA, 77, 0},
        {"PASHR,ACK", FromText(frames::Nmea("PASHR,ACK")), LOG_NMEA, 131, 0},
        {"PTNL,GGK", FromText(frames::Nmea("PTNL,GGK,1")), LOG_OEM3_ASCII, 89, 0},
        {"OEM3 POSA", FromText(frames::Nmea("POSA,1,2")), LOG_OEM3_ASCII, 82, 0},
        {"XNAV", FromText(frames::Nmea("XNAV,1")), LOG_XRECORD, 125, 0},
        {"transparent off", FromText("$TRANSPARENTMODE OFF\r\n"), LOG_TEXT_REPLY, 0, 22},
        {"transparent on", FromText("$TRANSPARENTMODE ON\r\n"), LOG_TEXT_REPLY, 1, 21},
        {"$> JI", FromText("$>JI,3,x\r\n"), LOG_DOLLAR_GT, 140, 10},
        {"$> JSHOW MASK", FromText("$>JSHOW,MASK,5\r\n"), LOG_DOLLAR_GT, 142, 16},
        {"$> other", FromText("$>JSHOW,RATE\r\n"), LOG_DOLLAR_GT, 0, 14},
        {"$$ RK", ZvFrame("RK", {1, 2, 3}), LOG_ZV_FRAME, 129, 12},
        {"$$ unnamed", ZvFrame("AB", {}), LOG_ZV_FRAME, 'A' * 256 + 'B', 9},
        {"OEM4 ASCII", FromText(Oem4Ascii("BESTPOSA,COM1,0;SOL_COMPUTED")), LOG_OEM4_ASCII, 24, 0},
        {"OEM4 ASCII unknown name", FromText(Oem4Ascii("FOOA,COM1;1")), LOG_OEM4_ASCII, 0, 0},
        {"OEM4 binary", frames::Oem4(42, Bytes(72, 1)), LOG_OEM4_BINARY, 42, 104},
        {"Trimble", frames::Trimble(0x40, {1, 2, 3, 4}), LOG_TRIMBLE, 0x40, 10},
        {"TSIP", frames::TsipWire(0x41, {0x48, 0x1C, 0x33, 0x60, 0x05, 0x7B, 0x41, 0x60, 0, 0}), LOG_TSIP, 0x41, 14},
        {"TSIP ending in a 0x10 data byte", frames::TsipWire(0x6D, Cat({{0x04}, Bytes(15, 1), {0x10}})), LOG_TSIP, 0x6D, 21},
        {"TSIP of a report not decoded", frames::TsipWire(0x46, {1, 2, 3}), LOG_TSIP, 0x46, 7},
        {"CMC", frames::Cmc(20, {9, 8, 7}), LOG_CMC, 20, 9},
        {"short 0x40", Short40(7, {1, 2}), LOG_SHORT_40, 7, 10},
        {"long 0x40", Long40(120, {1, 2, 3}), LOG_LONG_40, 120, 12},
        {"F1", {0xF1, 0x10, 0xFE, 'P'}, LOG_FIXED_REPLY, 3, 4},
        {"F2 #15", FixedReply({0xF2, '#', 15, 0}, 27), LOG_FIXED_REPLY, 111, 27},
        {"F2 #4", FixedReply({0xF2, '#', 4, 0}, 13), LOG_FIXED_REPLY, 112, 13},
        {"F5 version", FixedReply({0xF5, 0x11, 0x20, 0x00, 0x03, 0x20, 0}, 48), LOG_FIXED_REPLY, 1, 48},
        {"F5 08", FixedReply({0xF5, 0x11, 0x08, 0x00, 0x03, 0x00, 0}, 24), LOG_FIXED_REPLY, 115, 24},
        {"F5 0D", FixedReply({0xF5, 0x11, 0x0D, 0x00, 0x05, 0x20, 0}, 29), LOG_FIXED_REPLY, 133, 29},
        {"FF short", Cat({{0xFF, 1, 2, 0x11, 4, 5, 6}, Bytes(21, 0)}), LOG_FIXED_REPLY, 0, 28},
        {"FF long", Cat({{0xFF, 1, 2, 0x12, 4, 5, 6}, Bytes(40, 0)}), LOG_FIXED_REPLY, 0, 47},
        {"[COM2]", FromText("[COM2]"), LOG_PORT_PROMPT, 3, 6},
        {"Console>", FromText("Console>\r\n"), LOG_PORT_PROMPT, 7, 10},
        {"CONNECT", FromText("CONNECT 9600\r\n"), LOG_CONNECT, 2, 14},
        {"CR LF", FromText("\r\n"), LOG_TEXT_REPLY, 8, 2},
        {"LF CR LF", FromText("\n\r\n"), LOG_TEXT_REPLY, 8, 3},
        {"FSU DeTuned", FromText("FSU DeTuned 3\r\n"), LOG_TEXT_REPLY, 10, 15},
        {"Invalid Doppler Window", FromText("Invalid Doppler Window\r\n"), LOG_TEXT_REPLY, 18, 24},
        {"Invalid Doppler", FromText("Invalid Doppler\r\n"), LOG_TEXT_REPLY, 17, 17},
        {"Invalid other", FromText("Invalid Baud\r\n"), LOG_TEXT_REPLY, 19, 14},
        {"NVM", FromText("NVM Error - Unable To Save\r\n"), LOG_TEXT_REPLY, 20, 28},
        {"<ERROR:", FromText("<ERROR:bad\r\n"), LOG_ERROR_REPLY, 19, 12},
        {"<OK", FromText("<OK\r\n"), LOG_OK_REPLY, 21, 5},
        {"< other", FromText("<VERSION\r\n"), LOG_REPLY, 0, 10},
        {"OK", FromText("OK\r\n"), LOG_CONNECT, 1, 4},
        {"%G", Cat({FromText("%G"), Bytes(154, 7)}), LOG_PERCENT, 'G', 156},
        {"%R", FromText("%Rabc\r\n"), LOG_PERCENT, 'R', 7},
        {" PEM:", FromText(" PEM: 1\r\n"), LOG_PEM, 1, 9},
        {"PEM:", FromText("PEM: 2\r\n"), LOG_PEM, 2, 8},
    };
    for (Expect& c : cases) {
        Bytes stream = c.bytes;
        stream.push_back(0x00);
        CNOut out;
        out.m_dwF1PauseMs = 0;
        std::vector<frames::Frame> got = frames::ReadAll(out, stream, Piece());
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].type, c.type) << c.what;
        EXPECT_EQ(got[0].id, c.id) << c.what;
        DWORD size = c.size ? c.size : static_cast<DWORD>(c.bytes.size());
        EXPECT_EQ(got[0].size, size) << c.what;
        EXPECT_EQ(out.iBytesInRxBuf(), 0) << c.what;
    }
}

TEST_P(RecogniserInPieces, RejectsBadFramesAndFindsTheNextOne) {
    Bytes good = FromText(frames::Nmea("GPGGA,1"));
    Bytes badTrimble = frames::Trimble(0x40, {1, 2});
    badTrimble.back() = 0x04;
    Bytes badCrc = frames::Oem4(42, Bytes(72, 1));
    badCrc[40] ^= 1;
    Bytes badCmc = frames::Cmc(20, {1, 2});
    badCmc[2] = 0;
    Bytes badXor = FromText("$GPGGA,1*00\r\n");
    Bytes bad$$ = ZvFrame("RK", {1});
    bad$$[7] ^= 0x5A;
    Bytes badLong40 = Long40(120, {1});
    badLong40[7] ^= 1;
    Bytes longLen40 = {0x40, 5, static_cast<BYTE>(~5), 0xE9, 0x03, 0, 0};  // length 1001
    struct Case {
        const char* what;
        Bytes bad;
    } cases[] = {
        {"NMEA without checksum", FromText("$GPGGA,1\r\n")},
        {"NMEA with a wrong checksum", badXor},
        {"unknown sentence", FromText(frames::Nmea("GPXYZ,1"))},
        {"ALMA has id 0", FromText(frames::Nmea("ALMA,1"))},
        {"binary byte inside a line", FromText("$GP\x01GGA,1*00\r\n")},
        {"Trimble with a wrong ETX", badTrimble},
        {"OEM4 with a wrong CRC", badCrc},
        {"CMC with a wrong complement", badCmc},
        {"$$ with a wrong XOR", bad$$},
        {"long 0x40 with a wrong byte", badLong40},
        {"short 0x40 over 1000 bytes", longLen40},
        {"F1 lookalike", {0xF1, 0x11, 0xFE, 'P'}},
        {"unknown [ prompt", FromText("[COM9]")},
        {"unknown F line", FromText("FSU Lost\r\n")},
        {"tilde frames off", FromText("~abc~")},
        {"TSIP time with a byte too many", frames::TsipWire(0x41, Bytes(11, 0x41))},
        {"TSIP DOPs of five satellites with four", frames::TsipWire(0x6D, Cat({{0x54}, Bytes(20, 0x40)}))},
    };
    for (const Case& c : cases) {
        CNOut out;
        std::vector<frames::Frame> got = frames::ReadAll(out, Cat({c.bad, good, Bytes(300, 0)}), Piece());
        std::vector<frames::Frame> sentences;
        for (const frames::Frame& f : got)
            if (f.type != LOG_TEXT_REPLY) sentences.push_back(f);  // the bad line's own CR LF
        ASSERT_EQ(sentences.size(), 1u) << c.what;
        EXPECT_EQ(sentences[0].type, LOG_NMEA) << c.what;
        EXPECT_EQ(sentences[0].id, 25u) << c.what;
    }
}

TEST(Recogniser, WaitsForTheRestOfAFrame) {
    Bytes log = frames::Oem4(42, Bytes(72, 3));
    CNOut out;
    out.Set(log.data(), 50);
    EXPECT_EQ(out.Read(), CNOutUnknown::NEED_MORE);
    EXPECT_EQ(out.Read(), CNOutUnknown::NEED_MORE);
    out.Set(log.data() + 50, static_cast<int>(log.size()) - 50);
    ASSERT_EQ(out.Read(), CNOutUnknown::FRAME_READY);
    EXPECT_EQ(out.Type(), LOG_OEM4_BINARY);
    EXPECT_EQ(out.Size(), log.size());
    EXPECT_EQ(Bytes(out.Get(), out.Get() + out.Size()), log);
    EXPECT_EQ(out.Read(), CNOutUnknown::NEED_MORE);

    // Byte by byte, every kind of frame still comes out whole.
    Bytes stream = Cat({FromText(frames::Nmea("GPRMC,1")), frames::TsipWire(0x84, Bytes(36, 0x10)),
                        frames::Trimble(9, Bytes(21, 2)), log, frames::Cmc(33, {4})});
    CNOut slow;
    std::vector<frames::Frame> got = frames::ReadAll(slow, stream, 1);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1].type, LOG_TSIP);
    EXPECT_EQ(got[1].size, 1u + 1 + 36 + 2);
    EXPECT_EQ(got[1].bytes, frames::TsipFrame(0x84, Bytes(36, 0x10)));
    EXPECT_EQ(got[4].type, LOG_CMC);
}

TEST(Recogniser, PortPromptWithoutLineEndIsDeliveredAtOnce) {
    CNOut out;
    out.Set(reinterpret_cast<const BYTE*>("Com1>"), 5);
    ASSERT_EQ(out.Read(), CNOutUnknown::FRAME_READY);
    EXPECT_EQ(out.Type(), LOG_PORT_PROMPT);
    EXPECT_EQ(out.Id(), 5u);
    EXPECT_EQ(out.Size(), 5u);
    out.Set(reinterpret_cast<const BYTE*>("Co"), 2);
    EXPECT_EQ(out.Read(), CNOutUnknown::NEED_MORE);

    // A prompt followed by text on its line: the prompt alone, then the rest on its own.
    CNOut line;
    std::vector<frames::Frame> got = frames::ReadAll(line, FromText("Com1>log\r\n"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, 5u);
    EXPECT_EQ(got[0].size, 5u);
    EXPECT_EQ(got[1].type, LOG_TEXT_REPLY);

    // With its line end: one prompt of the whole line when it arrives whole; at a line's pace the
    // prompt comes at once, and a CR LF after it is a reply of its own.
    CNOut whole;
    got = frames::ReadAll(whole, FromText("Com1>\r\nCom2>\n"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, 2u);
    EXPECT_EQ(got[0].size, 7u);
    EXPECT_EQ(got[1].id, 6u);
    EXPECT_EQ(got[1].size, 6u);
    CNOut paced;
    got = frames::ReadAll(paced, FromText("Com1>\r\nCom2>\n"), 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, 5u);
    EXPECT_EQ(got[0].size, 5u);
    EXPECT_EQ(got[1].type, LOG_TEXT_REPLY);
    EXPECT_EQ(got[2].id, 6u);
    EXPECT_EQ(got[2].size, 5u);
}

TEST_P(RecogniserInPieces, TildeFramesAndTheMask) {
    CNOut out;
    out.m_bTildeFrames = 1;
    std::vector<frames::Frame> got = frames::ReadAll(out, FromText("~abc~"), Piece());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, LOG_CONNECT);
    EXPECT_EQ(got[0].id, 3u);
    EXPECT_EQ(got[0].size, 5u);

    // The inner recogniser of the maker's OEM4 receivers takes binary logs and "$" lines only.
    CNOut inner;
    inner.m_dwLogMask = 0x28;
    Bytes stream = Cat({frames::Trimble(9, {1}), FromText("<OK\r\n"), frames::Oem4(174, Bytes(28, 0)),
                        FromText(frames::Nmea("GPGSV,1,1,00"))});
    got = frames::ReadAll(inner, stream, Piece());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, LOG_OEM4_BINARY);
    EXPECT_EQ(got[1].id, 31u);

    // Without the text bit a '$' is consumed as a frame of kind 0.
    CNOut noText;
    noText.m_dwLogMask = 0x8;
    got = frames::ReadAll(noText, FromText("$G"), Piece(), true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, LOG_NONE);
}

// A fixed reply has no check: it is refused only for a good sentence that starts inside it. One
// that ends in "$AB" right before a good sentence holds no sentence: the line from its '$' runs on
// into the sentence, but the sentence's own '$' lies after the reply, and from the reply's '$'
// the check does not hold. Both come out.
TEST_P(RecogniserInPieces, AFixedReplyEndingInADollarBeforeASentenceIsNoNoise) {
    Bytes reply = Cat({{0xFF, 1, 2, 0x12, 4, 5, 6}, Bytes(37, 'x'), FromText("$AB")});
    ASSERT_EQ(reply.size(), 47u);
    const Bytes sentence = FromText(frames::Nmea("GPGGA,120000.00,3030.50,N,12015.00,E,1,08,0.9,10.5,M,-3.2,M,,"));
    CNOut out;
    std::vector<frames::Frame> got = frames::ReadAll(out, Cat({reply, sentence}), Piece());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, LOG_FIXED_REPLY);
    EXPECT_EQ(got[0].bytes, reply);
    EXPECT_EQ(got[1].bytes, sentence);
}

// A stray '$' before a sentence makes a "$$" frame of it, whose 8-bit check passes one time in
// 256: the sentence from the second '$' on is whole and good, so the '$' was noise and the
// sentence comes out. That holds when the "$$" frame (its length from the sentence's fifth letter,
// 80 bytes for "$GPGGA") ends after the sentence, and when it ends first, as with a long sentence
// of an RTK receiver: the frame then waits for the sentence's end. A "$$" frame of the maker's
// that carries a sentence is still one frame.
TEST_P(RecogniserInPieces, AStrayDollarBeforeASentenceCostsNoSentence) {
    const Bytes next = FromText(frames::Nmea("GPZDA,120000.00,15,03,2008,00,00"));
    const auto text = [](const Bytes& b) { return std::string(b.begin(), b.end()); };
    for (const char* form : {"GPGGA,%06d.00,3030.50,N,12015.00,E,1,08,0.9,10.5%.*s,M,-3.2,M,,",
                             "GPGGA,%06d.00,3030.50123456,N,12015.00123456,E,4,12,0.6,10.5%.*s,M,-3.2,M,1.0,0000"}) {
        Bytes sentence, stream;  // the first sentence, by its time and the digits of its altitude, that does
        for (int n = 0; n < 8000 && sentence.empty(); ++n) {
            char body[128];
            std::snprintf(body, sizeof body, form, n / 8, n % 8, "0000000");
            const Bytes s = FromText(frames::Nmea(body));
            const Bytes candidate = Cat({{'$'}, s, next});
            const int len = candidate[5];  // as the "$$" frame reads it
            if (CnTestXor::Checksum(candidate.data(), len + 7) == 0) {
                sentence = s;
                stream = candidate;
            }
        }
        ASSERT_FALSE(sentence.empty());
        SCOPED_TRACE(text(sentence));
        CNOut out;
        std::vector<std::string> got;
        for (const frames::Frame& f : frames::ReadAll(out, stream, Piece())) got.push_back(text(f.bytes));
        EXPECT_EQ(got, (std::vector<std::string>{text(sentence), text(next)}));

        const Bytes carried = ZvFrame("RG", sentence);
        CNOut maker;
        std::vector<frames::Frame> frames = frames::ReadAll(maker, Cat({carried, next}), Piece());
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].type, LOG_ZV_FRAME);
        EXPECT_EQ(frames[0].id, 128u);
        EXPECT_EQ(frames[0].bytes, carried);
        EXPECT_EQ(frames[1].bytes, next);
    }
}

// A sentence ends at a '$' or a '!' after its first byte: a sentence cut short there is dropped,
// and the next one is read from that byte on, even where the line from the cut sentence's '$' to
// the next line end passes the next one's check (found here by the time and the length of the
// cut). A line of the maker's that begins "$$" keeps its second '$' when "$$" frames are not read.
TEST_P(RecogniserInPieces, ASentenceEndsAtADollarOrAnExclamationMark) {
    const Bytes next = FromText(frames::Nmea("GPZDA,120000.00,15,03,2008,00,00"));
    const auto sentences = [&](CNOut& out, const Bytes& stream) {
        std::vector<Bytes> got;
        for (const frames::Frame& f : frames::ReadAll(out, stream, Piece()))
            if (f.type == LOG_NMEA) got.push_back(f.bytes);
        return got;
    };
    for (const BYTE end : {BYTE('$'), BYTE('!')}) {
        SCOPED_TRACE(static_cast<char>(end));
        const Bytes ends = end == '$' ? Bytes() : Bytes{'!'};  // a '$' is the next sentence's own
        Bytes joined;  // a cut sentence whose bytes after its '$', with the end byte, XOR to 0x24
        for (int n = 0; n < 1000 && joined.empty(); ++n) {
            char body[96];
            std::snprintf(body, sizeof body, "GPGGA,%06d.00,3030.50,N,12015.00,E,1,08,0.9,10.5,M,-3.2,M,,", n);
            const Bytes s = FromText(frames::Nmea(body));
            BYTE x = end == '!' ? '!' : 0;
            for (size_t cut = 1; cut < s.size() && joined.empty(); ++cut) {
                if (cut > 6 && x == '$') joined = Cat({Bytes(s.begin(), s.begin() + static_cast<long>(cut)), ends, next});
                x ^= s[cut];
            }
        }
        ASSERT_FALSE(joined.empty());
        CNOut out;
        EXPECT_EQ(sentences(out, joined), std::vector<Bytes>{next}) << std::string(joined.begin(), joined.end());
    }
    const Bytes maker = FromText(frames::Nmea("$PASHR,POS,0,03"));
    CNOut inner;
    inner.m_dwLogMask = 0x28;
    EXPECT_EQ(sentences(inner, Cat({maker, next})), (std::vector<Bytes>{maker, next}));
}

TEST(Recogniser, PausesAfterTheF1Reply) {
    CNOut out;
    out.m_dwF1PauseMs = 100;
    Bytes stream = Cat({{0xF1, 0x10, 0xFE, 'P'}, FromText(frames::Nmea("GPGGA,1"))});
    out.Set(stream.data(), static_cast<int>(stream.size()));
    ASSERT_EQ(out.Read(), CNOutUnknown::FRAME_READY);
    EXPECT_EQ(out.Id(), 3u);
    EXPECT_EQ(out.Read(), CNOutUnknown::NEED_MORE);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(out.Read(), CNOutUnknown::FRAME_READY);
    EXPECT_EQ(out.Id(), 25u);
}

TEST(Recogniser, AccumulatorOverflowDropsTheBytes) {
    CNOut out;
    Bytes big(16385, '$');
    EXPECT_EQ(out.Set(big.data(), static_cast<int>(big.size())), BUFFER_SET_OVERFLOW);
    EXPECT_EQ(out.iBytesInRxBuf(), 0);
    Bytes fits(16384, 0);
    EXPECT_EQ(out.Set(fits.data(), static_cast<int>(fits.size())), BUFFER_SET_OK);
    EXPECT_EQ(out.Set(fits.data(), 1), BUFFER_SET_OVERFLOW);
    EXPECT_EQ(out.iBytesInRxBuf(), 0);
    // Single bytes never overflow: a full accumulator is emptied first.
    out.Set(fits.data(), static_cast<int>(fits.size()));
    EXPECT_EQ(out.Set(static_cast<BYTE>('x')), BUFFER_SET_OK);
    EXPECT_EQ(out.iBytesInRxBuf(), 1);
}

TEST_P(RecogniserInPieces, OverlongFramesAreRejected) {
    // A TSIP packet with no end inside the frame buffer, an endless line.
    Bytes tsip = {0x10, 0x41};
    tsip.resize(9000, 0x22);
    Bytes line = FromText("$GP");
    line.resize(9000, 'A');
    for (const Bytes& head : {tsip, line}) {
        CNOut out;
        std::vector<frames::Frame> got = frames::ReadAll(out, Cat({head, FromText(frames::Nmea("GPZDA,1"))}), Piece());
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().id, 35u);
    }
}

// Random bytes, truncated frames and bad checksums between good frames: every good frame is found.
TEST_P(RecogniserInPieces, SurvivesNoiseAndTruncation) {
    std::mt19937 rng(7);
    std::vector<Bytes> good = {
        FromText(frames::Nmea("GPGGA,030719.000,3747.0873,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000")),
        frames::Oem4(42, Bytes(72, 9)),
        frames::TsipWire(0x6D, Cat({{0x43}, Bytes(16, 0x10), {0x10, 0x20, 3, 4}})),
        frames::Trimble(0x4B, Bytes(48, 1)),
        frames::Cmc(20, Bytes(68, 0x10)),
        Long40(130, {1, 2, 3, 4}),
    };
    // Each good frame as the recogniser delivers it on its own.
    std::vector<Bytes> delivered;
    for (const Bytes& g : good) {
        CNOut probe;
        delivered.push_back(frames::ReadAll(probe, g).at(0).bytes);
    }
    Bytes stream;
    std::vector<size_t> expected;
    for (int round = 0; round < 60; ++round) {
        // Noise without DLE (a DLE would open a TSIP packet reaching to the next packet's end),
        // then enough zeros for an unchecked 0xFF reply to end inside them.
        Bytes noise(rng() % 200);
        for (BYTE& b : noise) {
            do b = static_cast<BYTE>(rng()); while (b == 0x10);
        }
        frames::Append(stream, noise);
        frames::Append(stream, Bytes(64, 0));
        size_t pick = rng() % good.size();
        const Bytes& g = good[pick];
        Bytes cut(g.begin(), g.begin() + static_cast<long>(1 + rng() % (g.size() - 1)));
        frames::Append(stream, cut);  // a truncated frame
        frames::Append(stream, Bytes(64, 0));
        frames::Append(stream, g);
        expected.push_back(pick);
    }
    // A frame started inside the noise may wait for up to a frame buffer of bytes before it fails
    // (a stray DLE opens a TSIP packet that only a DLE or 8190 bytes can end).
    frames::Append(stream, Bytes(9000, 0));
    CNOut out;
    std::vector<frames::Frame> got = frames::ReadAll(out, stream, Piece());
    std::vector<size_t> found;
    for (const frames::Frame& f : got)
        for (size_t i = 0; i < delivered.size(); ++i)
            if (f.bytes == delivered[i]) found.push_back(i);
    EXPECT_EQ(found, expected);
}

// A stray byte on a sentence port costs no sentence and holds none back: each sentence comes out
// as soon as its own bytes are in, with the noise before it.
TEST_P(RecogniserInPieces, LineNoiseCostsNoSentence) {
    struct Noise {
        const char* what;
        Bytes bytes;
    } noises[] = {{"DLE", {0x10}}, {"0xFF", {0xFF}}, {"%G", {'%', 'G'}}, {"DLE and 0xFF", {0x10, 0xFF}},
                  {"STX", {0x02}},  {"$$", {'$', '$'}}, {"STX STX", {0x02, 0x02}}};
    std::vector<Bytes> sentences;
    for (int k = 0; k < 12; ++k) {
        char body[96];
        std::snprintf(body, sizeof body, "GPGGA,1200%02d.00,3030.50,N,12015.00,E,1,08,0.9,10.5,M,-3.2,M,,", k);
        sentences.push_back(FromText(frames::Nmea(body)));
    }
    for (const Noise& n : noises) {
        CNOut out;
        std::vector<Bytes> got;
        for (size_t k = 0; k < sentences.size(); ++k) {
            Bytes chunk = (k == 3 || k == 8) ? n.bytes : Bytes();
            frames::Append(chunk, sentences[k]);
            for (const frames::Frame& f : frames::ReadAll(out, chunk, Piece()))
                if (f.type == LOG_NMEA) got.push_back(f.bytes);
            ASSERT_EQ(got.size(), k + 1) << n.what << " before sentence " << k;
        }
        EXPECT_EQ(got, sentences) << n.what;
    }
}

// The line-byte scan on known answers: printable bytes with one byte that no line holds (or the
// LF) at every place of the first 40, so that it falls in each part of the scan (sixteen bytes at
// a time, eight at a time, one by one): the run stops right there, and the bytes before it are
// copied with their XOR. 0x1F and CR are line bytes.
TEST(Recogniser, TheLineScanStopsAtEveryByteThatNoLineHolds) {
    Bytes line(48);
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<BYTE>(0x20 + (i * 7) % 95);
    line[5] = 0x1F;
    line[29] = '\r';
    for (BYTE stop : {BYTE(0xFF), BYTE(0xFE), BYTE(0x81), BYTE(0x80), BYTE(0x7F), BYTE(0x1E), BYTE(0x00), BYTE('\n')}) {
        for (int at = 0; at < 40; ++at) {
            Bytes run = line;
            run[static_cast<size_t>(at)] = stop;
            BYTE copy[64] = {};
            BYTE x = 0, expectedXor = 0;
            for (int i = 0; i < at; ++i) expectedXor ^= run[static_cast<size_t>(i)];
            EXPECT_EQ(CnBuffer::CopyLineRun(copy, run.data(), 48, x), at) << int(stop) << " at " << at;
            EXPECT_EQ(x, expectedXor) << int(stop) << " at " << at;
            EXPECT_TRUE(std::equal(copy, copy + at, run.begin())) << int(stop) << " at " << at;
            CnBuffer buffer;
            buffer.Set(run.data(), 48);
            EXPECT_EQ(buffer.iLineRun(48), at) << int(stop) << " at " << at;
        }
    }
    CnBuffer whole;
    whole.Set(line.data(), 48);
    EXPECT_EQ(whole.iLineRun(48), 48);
}

// Sentences of every length from a few bytes to several words: a good one comes out whole, one
// with a byte that is no line byte anywhere in it or with a wrong check does not, and the next
// good one still does.
TEST_P(RecogniserInPieces, SentencesOfEveryLengthAndEveryBadByte) {
    const std::string filler = "1234.5678,N,,E,9*0";
    auto nmeaFrames = [this](const Bytes& stream) {
        CNOut out;
        std::vector<Bytes> got;
        for (const frames::Frame& f : frames::ReadAll(out, stream, Piece()))
            if (f.type == LOG_NMEA) got.push_back(f.bytes);
        return got;
    };
    const Bytes next = FromText(frames::Nmea("GPZDA,120000.00,15,03,2008,00,00"));
    for (size_t length = 0; length <= 56; ++length) {
        std::string body = "GPGGA,";
        for (size_t i = 0; i < length; ++i) body += filler[i % filler.size()];
        for (bool lowerHex : {false, true}) {
            std::string text = frames::Nmea(body, lowerHex);
            for (bool crlf : {true, false}) {
                if (!crlf) text.erase(text.size() - 2, 1);
                const Bytes line = FromText(text);
                SCOPED_TRACE(text);
                EXPECT_EQ(nmeaFrames(line), std::vector<Bytes>{line});
                // A wrong check, in either digit.
                for (size_t digit : {text.size() - (crlf ? 4 : 3), text.size() - (crlf ? 3 : 2)}) {
                    Bytes bad = line;
                    bad[digit] = bad[digit] == '0' ? '1' : '0';
                    frames::Append(bad, next);
                    EXPECT_EQ(nmeaFrames(bad), std::vector<Bytes>{next}) << "check digit " << digit;
                }
                // A byte that no text line holds, at every place after the '$'.
                for (size_t at = 1; at + 1 < line.size(); ++at) {
                    for (BYTE stray : {BYTE(0x7F), BYTE(0x80), BYTE(0xFF), BYTE(0x1E)}) {
                        Bytes bad = line;
                        bad[at] = stray;
                        frames::Append(bad, next);
                        EXPECT_EQ(nmeaFrames(bad), std::vector<Bytes>{next}) << "byte " << int(stray) << " at " << at;
                    }
                }
            }
        }
    }
}

// The same noise in a real capture: every sentence still comes out.
TEST_P(RecogniserInPieces, LineNoiseInARealCapture) {
    REQUIRE_TESTDATA("gnss/bu353s4.log");
    std::string raw = testing_support::ReadBytes(testdata_path);
    Bytes clean(raw.begin(), raw.end());
    CNOut reference;
    std::vector<Bytes> expected;
    for (const frames::Frame& f : frames::ReadAll(reference, clean))
        if (f.type == LOG_NMEA) expected.push_back(f.bytes);
    ASSERT_GT(expected.size(), 50u);
    Bytes noisy;
    const Bytes noise[] = {{0x10}, {0xFF}, {'%', 'G'}};
    int placed = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] == '$' && i > 0 && i % 7 < 3) frames::Append(noisy, noise[placed++ % 3]);
        noisy.push_back(clean[i]);
    }
    ASSERT_GT(placed, 20);
    CNOut out;
    std::vector<Bytes> got;
    for (const frames::Frame& f : frames::ReadAll(out, noisy, Piece()))
        if (f.type == LOG_NMEA) got.push_back(f.bytes);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

// Stray bytes at every frame boundary of every real capture, binary and text. For each insertion
// the frames read from a window of the capture around it (from the frame before the stray byte to
// at least 9000 bytes after it, ending at a frame's end) are compared with the frames of the same
// window without it. No frame with a check of its own is lost or made up. Nor is any other frame,
// with two exceptions: a stray '<' before a text reply (which has no check) makes the two one
// reply, and the bytes of binary messages that the recogniser does not know (in the capture of
// Ashtech messages) give frames without a check that a stray byte changes. The captures' comment
// lines (a recorder's, not the receiver's) are left out; bytes that start no frame follow a window
// at the end of a capture, as a receiver goes on sending.
TEST_P(RecogniserInPieces, StrayBytesAtEveryFrameBoundaryOfTheRealCaptures) {
    const struct {
        const char* name;
        bool unknownMessages;
    } captures[] = {{"bu353s4.log", false},     {"hemi.log", false},          {"trimble-lassen_iq-3dfix.log", false},
                    {"ac12_binary.log", true}, {"oemv_200911218.gps", false}};
    struct Noise {
        const char* what;
        Bytes bytes;
    };
    const Noise noises[] = {{"0xFF", {0xFF}}, {"%G", {'%', 'G'}}, {"<", {'<'}},     {"@", {'@'}},
                            {"DLE", {0x10}},  {"0xAA", {0xAA}},   {"#", {'#'}},     {"$", {'$'}},
                            {"SOH", {0x01}},  {"STX", {0x02}},    {"0xF2", {0xF2}}, {"0xF5", {0xF5}}};
    auto checked = [](LOG_TYPE t) {
        switch (t) {
            case LOG_NMEA: case LOG_OEM3_ASCII: case LOG_OEM4_ASCII: case LOG_OEM4_BINARY: case LOG_XRECORD:
            case LOG_TRIMBLE: case LOG_CMC: case LOG_SHORT_40: case LOG_LONG_40: case LOG_ZV_FRAME: case LOG_TSIP:
                return true;
            default: return false;
        }
    };
    // The frames of a list as sorted keys (a hash of kind, id and bytes), those with a check or all.
    auto keys = [&](const std::vector<frames::Frame>& list, size_t from, size_t to, bool checkedOnly) {
        std::vector<size_t> out;
        for (size_t i = from; i < to; ++i)
            if (!checkedOnly || checked(list[i].type))
                out.push_back(std::hash<std::string_view> {}(std::string_view(
                                  reinterpret_cast<const char*>(list[i].bytes.data()), list[i].bytes.size())) ^
                              (static_cast<size_t>(list[i].type) << 40) ^ (static_cast<size_t>(list[i].id) << 48));
        std::sort(out.begin(), out.end());
        return out;
    };
    auto missingFrom = [](const std::vector<size_t>& a, const std::vector<size_t>& b) {
        std::vector<size_t> rest;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest));
        return rest.size();
    };
    std::string table, faults;
    size_t faulty = 0;  // insertions that lost or made up more than allowed
    int tried = 0;
    for (const auto& capture : captures) {
        const std::string dir = testing_support::TestDataDir();
        const std::string path = dir + "/gnss/" + capture.name;
        if (dir.empty() || !std::filesystem::exists(path)) continue;
        ++tried;
        const std::string raw = testing_support::ReadBytes(path);
        size_t header = 0;  // the comment lines at the start
        while (header < raw.size() && raw[header] == '#' && raw.find('\n', header) != std::string::npos)
            header = raw.find('\n', header) + 1;
        const Bytes clean(raw.begin() + static_cast<long>(header), raw.end());
        // Every frame of the clean capture and the offset where it ends.
        std::vector<frames::Frame> reference;
        std::vector<size_t> ends;
        {
            CNOut out;
            for (size_t fed = 0; fed < clean.size();) {
                const size_t n = std::min<size_t>(4096, clean.size() - fed);
                out.Set(clean.data() + fed, static_cast<int>(n));
                fed += n;
                while (out.Read() == CNOutUnknown::FRAME_READY) {
                    if (out.Type() == LOG_NONE) continue;
                    reference.emplace_back(out.Type(), out.Id(), out.Size(), out.Get());
                    ends.push_back(fed - static_cast<size_t>(out.iBytesInRxBuf()));
                }
            }
        }
        ASSERT_GT(reference.size(), 50u) << capture.name;
        for (const Noise& noise : noises) {
            size_t lost = 0, made = 0, worst = 0, checkedLost = 0, checkedMade = 0;
            for (size_t k = 0; k + 1 < ends.size(); ++k) {
                const size_t from = k ? ends[k - 1] : 0, at = ends[k];
                size_t last = k + 1;
                while (last + 1 < ends.size() && ends[last] < at + 9000) ++last;
                Bytes stream(clean.begin() + static_cast<long>(from), clean.begin() + static_cast<long>(at));
                frames::Append(stream, noise.bytes);
                stream.insert(stream.end(), clean.begin() + static_cast<long>(at),
                              clean.begin() + static_cast<long>(ends[last]));
                if (last + 1 == ends.size()) stream.resize(stream.size() + 9000, 0);
                CNOut out;
                out.m_dwF1PauseMs = 0;
                const std::vector<frames::Frame> got = frames::ReadAll(out, stream, Piece());
                size_t counts[2][2];  // [checked only][lost, made up]
                for (bool checkedOnly : {false, true}) {
                    const auto expected = keys(reference, k, last + 1, checkedOnly), seen = keys(got, 0, got.size(), checkedOnly);
                    counts[checkedOnly][0] = missingFrom(expected, seen);
                    counts[checkedOnly][1] = missingFrom(seen, expected);
                }
                lost += counts[0][0];
                made += counts[0][1];
                worst = std::max(worst, counts[0][0]);
                checkedLost += counts[1][0];
                checkedMade += counts[1][1];
                const size_t allowed = capture.unknownMessages ? SIZE_MAX : noise.bytes == Bytes {'<'} ? 1 : 0;
                if (counts[1][0] == 0 && counts[1][1] == 0 && counts[0][0] <= allowed && counts[0][1] <= allowed) continue;
                if (faulty++ < 8) {
                    char fault[200];
                    std::snprintf(fault, sizeof fault, "%s: %s after frame %zu (byte %zu): %zu frames lost (%zu with a check), %zu made up (%zu with a check)\n",
                                  capture.name, noise.what, k, at, counts[0][0], counts[1][0], counts[0][1], counts[1][1]);
                    faults += fault;
                }
            }
            char line[200];
            std::snprintf(line, sizeof line, "%-28s %-5s %4zu boundaries: %4zu frames lost (at most %zu), %4zu made up; with a check %zu lost, %zu made up\n",
                          capture.name, noise.what, ends.size() - 1, lost, worst, made, checkedLost, checkedMade);
            table += line;
        }
    }
    if (tried == 0) GTEST_SKIP() << "no receiver captures beside the project";
    std::printf("%zu bytes per read\n%s", Piece(), table.c_str());
    EXPECT_EQ(faulty, 0u) << faults;
}

TEST(Sentence, Fields) {
    CSentence s("$GPGSV,3,1,12*7A");
    EXPECT_EQ(s.Field(0), "GPGSV");
    EXPECT_EQ(s.Integer(3), 12);
    EXPECT_EQ(s.Field(4), "7A");
    EXPECT_EQ(s.Field(5), "");
    EXPECT_EQ(s.GetNumberOfDataFields(), 3);
    CSentence t("$GPGGA,,2.5,x\r\n");
    EXPECT_EQ(t.Field(1), "");
    EXPECT_DOUBLE_EQ(t.Double(2), 2.5);
    EXPECT_EQ(t.Field(3), "x");
    EXPECT_EQ(t.Integer(1), 0);
    EXPECT_EQ(CSentence("$").GetNumberOfDataFields(), 0);
}

TEST(CheckSums, Routines) {
    const BYTE digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(CCrc32::CalculateCRC32(digits, 9), 0x2DFD2D88u);  // no inversions
    EXPECT_EQ(CCrc32::CalculateCRC32(digits, 0), 0u);
    Bytes log = frames::Oem4(1, {1, 2, 3});
    EXPECT_TRUE(CCrc32::Test(log.data(), static_cast<int>(log.size())));
    log[0] = 0xAB;
    EXPECT_FALSE(CCrc32::Test(log.data(), static_cast<int>(log.size())));
    EXPECT_TRUE(CCrc32::Test(Oem4Ascii("VERSIONA,COM1;1").c_str()));
    EXPECT_FALSE(CCrc32::Test("#VERSIONA,COM1;1*00000000\r\n"));
    EXPECT_FALSE(CCrc32::Test("#VERSIONA"));

    struct XorCase {
        const char* line;
        TESTXOR_RETURN result;
    } xors[] = {{"$GPGSV,3,1,12*7A", TESTXOR_MISMATCH},
                {"GPGSV,3*7A", TESTXOR_NO_DOLLAR},
                {"$GPGSV,3", TESTXOR_NO_STAR},
                {"$A*41", TESTXOR_OK},
                {"$A*4", TESTXOR_MISMATCH}};
    for (const XorCase& c : xors) EXPECT_EQ(CnTestXor::Test(reinterpret_cast<const BYTE*>(c.line)), c.result) << c.line;
    std::string ok = frames::Nmea("GPGSV,3,1,12", true);
    EXPECT_EQ(CnTestXor::Test(reinterpret_cast<const BYTE*>(ok.c_str())), TESTXOR_OK);
    EXPECT_TRUE(bISNMEAString(ok.c_str()));
    EXPECT_FALSE(bISNMEAString("$GPGSV,3,1,12*00"));
    const BYTE aa[] = {0xAA, 0x0F, 0xA5};
    EXPECT_EQ(CnTestXor::Test(aa, 3), TESTXOR_OK);
    EXPECT_EQ(CnTestXor::Test(aa + 1, 2), TESTXOR_NO_AA);

    CNCString text("$A");
    CnTestXor::Checksum(&text);
    EXPECT_STREQ(text.Str(), "$A*41\r\n");
    CNCString small("$AB");
    CnTestXor::Checksum(&small);
    EXPECT_STREQ(small.Str(), "$AB*03\r\n");

    // CRC-8 x^8 + x^7 + x^2 + 1 with a closing zero byte: a message followed by its CRC gives 0.
    Bytes msg = {0x40, 0x78, 0x87, 0x02, 0x00, 0x11, 0x22};
    BYTE crc = CalcCRC8(msg.data(), static_cast<int>(msg.size()));
    BYTE reg = 0;
    for (BYTE b : msg) reg = GetCRC8(reg, b);
    EXPECT_EQ(GetCRC8(reg, crc), 0);
    EXPECT_EQ(GetCRC8(0, 0x01), 0x01);

    BYTE ppp[8] = {0xFF, 0x03, 0xC0, 0x21, 0x01, 0x00};
    EXPECT_TRUE(tryfcs16(ppp, 6));
    EXPECT_EQ(pppfcs16(ppp, 8), 0xF0B8);
    const BYTE words[] = {0x45, 0x00, 0x00, 0x1C};
    EXPECT_EQ(cchecksum(words, 4), static_cast<WORD>(~(0x0045 + 0x1C00) & 0xFFFF));
    EXPECT_EQ(CNOut::uCheckSum(digits, 3), static_cast<BYTE>('1' + '2' + '3'));
    EXPECT_EQ(CNOut::uCheckSum(digits, 0), 0);
}

// Known answers worked out by hand or published, not by the product's own routines.
TEST_P(RecogniserInPieces, ChecksumsOnKnownAnswers) {
    // The classic published sentences and their checksums; each digit of the checksum counts.
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
    struct Case {
        std::string line;
        bool good;
    } cases[] = {{gga + "*47\r\n", true}, {gga + "*57\r\n", false}, {gga + "*37\r\n", false},
                 {gga + "*46\r\n", false}, {rmc + "*6A\r\n", true},  {rmc + "*6a\r\n", true},
                 {rmc + "*7A\r\n", false}, {rmc + "*5A\r\n", false}, {rmc + "*6B\r\n", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CnTestXor::Test(reinterpret_cast<const BYTE*>(c.line.c_str())) == TESTXOR_OK, c.good) << c.line;
        CNOut out;
        std::vector<frames::Frame> got = frames::ReadAll(out, FromText(c.line), Piece());
        bool framed = !got.empty() && got[0].type == LOG_NMEA;
        EXPECT_EQ(framed, c.good) << c.line;
    }

    // Trimble: status + type + length + data, modulo 256 (0x40 + 0x03 + 0x80 + 0x90 + 0xA0 = 0x1F3).
    const Bytes trimble = {0x02, 0x00, 0x40, 0x03, 0x80, 0x90, 0xA0, 0xF3, 0x03};
    CNOut t;
    std::vector<frames::Frame> got = frames::ReadAll(t, trimble, Piece());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, LOG_TRIMBLE);
    EXPECT_EQ(got[0].size, 9u);
    for (BYTE wrong : {0xF2, 0xF4, 0x73, 0x33}) {
        Bytes bad = trimble;
        bad[7] = wrong;
        CNOut b;
        EXPECT_TRUE(frames::ReadAll(b, bad, Piece()).empty()) << int(wrong);
    }
    EXPECT_EQ(CNOut::uCheckSum(trimble.data() + 4, 3), 0xB0);

    // CMC: a 16-bit sum of every byte before it, low byte first (1 + 20 + 235 + 3 + 3 * 255 = 0x0400).
    const Bytes cmc = {0x01, 0x14, 0xEB, 0x03, 0xFF, 0xFF, 0xFF, 0x00, 0x04};
    CNOut c;
    got = frames::ReadAll(c, cmc, Piece());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, LOG_CMC);
    EXPECT_EQ(got[0].id, 20u);
    for (std::pair<BYTE, BYTE> wrong : {std::pair<BYTE, BYTE>{0x04, 0x00}, {0x00, 0x00}, {0x00, 0x05}, {0x01, 0x04}}) {
        Bytes bad = cmc;
        bad[7] = wrong.first;
        bad[8] = wrong.second;
        CNOut b;
        EXPECT_TRUE(frames::ReadAll(b, bad, Piece()).empty()) << int(wrong.first) << " " << int(wrong.second);
    }

    // CRC-8 x^8 + x^7 + x^2 + 1 of a message shifted by eight bits: x^8, x^9, x^15 and x^15 + x^8
    // reduced by hand modulo the polynomial.
    const BYTE one[] = {0x01}, two[] = {0x02}, high[] = {0x80}, both[] = {0x81};
    EXPECT_EQ(CalcCRC8(one, 1), 0x85);
    EXPECT_EQ(CalcCRC8(two, 1), 0x8F);
    EXPECT_EQ(CalcCRC8(high, 1), 0x89);
    EXPECT_EQ(CalcCRC8(both, 1), 0x0C);
    const BYTE twoBytes[] = {0x01, 0x00};  // x^16 = x * x^15
    EXPECT_EQ(CalcCRC8(twoBytes, 2), 0x97);
}

TEST_P(RecogniserInPieces, RealOem4CaptureFramesPassTheirCrc) {
    REQUIRE_TESTDATA("gnss/oemv_200911218.gps");
    std::string raw = testing_support::ReadBytes(testdata_path);
    CNOut out;
    std::vector<frames::Frame> got = frames::ReadAll(out, Bytes(raw.begin(), raw.end()), Piece());
    int binary = 0, bestpos = 0;
    size_t covered = 0;
    for (const frames::Frame& f : got) {
        if (f.type != LOG_OEM4_BINARY) continue;
        ++binary;
        covered += f.size;
        EXPECT_TRUE(CCrc32::Test(f.bytes.data(), static_cast<int>(f.bytes.size())));
        if (f.id == 42) ++bestpos;
    }
    EXPECT_EQ(binary, 317);
    EXPECT_EQ(bestpos, 49);
    EXPECT_GT(covered, raw.size() * 9 / 10);  // the logs are nearly the whole capture
}

}  // namespace
