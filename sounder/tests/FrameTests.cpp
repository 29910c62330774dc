// Echo frames: collecting them from the byte stream and expanding them into samples.
#include "SounderTestHost.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<BYTE>;

Bytes Frame(const Bytes& body, BYTE markKey = 0) {
    Bytes f;
    f.reserve(body.size() + 5);
    f.push_back(SounderFrame::kStart);
    for (BYTE b : body) f.push_back(b);
    for (BYTE b : {SounderFrame::kEnd, BYTE{0x00}, BYTE{0x00}, markKey}) f.push_back(b);
    return f;
}

Bytes Stored(const XSound& s) { return Bytes(s.m_Frame.bytes, s.m_Frame.bytes + s.m_Frame.length); }

// Decodes the engine's stored frame from an empty sample buffer.
std::vector<int> Decode(XSound& s) {
    s.ResetPingFlags();
    s.EchoFrameDecoder();
    return std::vector<int>(s.m_Samples, s.m_Samples + s.m_nSampleCount);
}

TEST(FrameParser, CollectsOneFrameAndHoldsItUntilProcessed) {
    auto s = NewEngine();
    Bytes f = Frame({SounderFrame::PairByte(1, 2), SounderFrame::RunCode(3, 4), SounderFrame::RunLow(4)});
    // One byte at a time: the parser's state survives between chunks.
    for (BYTE b : f) s->SounderFrameParser(&b, 1);
    ASSERT_TRUE(s->IsFrameReady());
    EXPECT_EQ(Stored(*s), Bytes(f.begin(), f.end() - 3));  // the trailer is not stored
    EXPECT_EQ(s->m_nIdleTicks, 0);

    // A frame arriving while the first waits is not collected at all.
    Feed(*s, Frame({SounderFrame::PairByte(7, 7)}));
    EXPECT_EQ(Stored(*s), Bytes(f.begin(), f.end() - 3));
    ASSERT_TRUE(s->ProcessLivePing());
    EXPECT_FALSE(s->IsFrameReady());
    EXPECT_EQ(s->m_Frame.length, 0u);
    EXPECT_FALSE(s->ProcessLivePing());  // nothing ready
}

TEST(FrameParser, RestOfChunkAfterAFrameIsLost) {
    auto s = NewEngine();
    Bytes first = Frame({SounderFrame::PairByte(1, 1)});
    Bytes second = Frame({SounderFrame::PairByte(2, 2)});
    Bytes chunk = first;
    chunk.insert(chunk.end(), second.begin(), second.begin() + 2);  // start of the next frame
    Feed(*s, chunk);
    ASSERT_TRUE(s->IsFrameReady());
    s->ProcessLivePing();
    // The lost start leaves the rest of the second frame without a start byte: ignored.
    Feed(*s, Bytes(second.begin() + 2, second.end()));
    EXPECT_FALSE(s->IsFrameReady());
    Bytes third = Frame({SounderFrame::PairByte(3, 3)});
    Feed(*s, third);
    ASSERT_TRUE(s->IsFrameReady());
    EXPECT_EQ(Stored(*s), Bytes(third.begin(), third.end() - 3));
}

TEST(FrameParser, LengthByteAfterRunCodeMayLookLikeStartOrEnd) {
    for (BYTE low : {SounderFrame::kStart, SounderFrame::kEnd, BYTE{0x00}, BYTE{0xFF}}) {
        auto s = NewEngine();
        Feed(*s, Frame({SounderFrame::RunCode(2, 0), low, SounderFrame::PairByte(5, 6)}));
        ASSERT_TRUE(s->IsFrameReady()) << int(low);
        std::vector<int> expected(low, 2);
        expected.push_back(5);
        expected.push_back(6);
        EXPECT_EQ(Decode(*s), expected) << int(low);
    }
}

TEST(FrameParser, BytesOutsideTheGrammarEndTheFrame) {
    auto s = NewEngine();
    Bytes bad = {SounderFrame::kStart, SounderFrame::PairByte(1, 1), 0x20, SounderFrame::PairByte(2, 2),
                 SounderFrame::kEnd, 0, 0, 0};
    Feed(*s, bad);
    EXPECT_FALSE(s->IsFrameReady());
    EXPECT_EQ(s->m_Frame.length, 0u);
    // Samples and end bytes without a start byte are ignored; the next start begins afresh.
    Feed(*s, {SounderFrame::PairByte(4, 4), SounderFrame::kEnd, 1, 2, 3});
    EXPECT_FALSE(s->IsFrameReady());
    Feed(*s, Frame({SounderFrame::PairByte(3, 3)}));
    EXPECT_TRUE(s->IsFrameReady());
}

TEST(FrameParser, OverlongFrameIsDroppedUntilTheNextStart) {
    auto s = NewEngine();
    Bytes body(SounderFrame::kMaxBytes - 1, SounderFrame::PairByte(1, 1));  // 501 bytes with start and end
    Feed(*s, Frame(body));
    EXPECT_FALSE(s->IsFrameReady());
    Bytes fits(SounderFrame::kMaxBytes - 2, SounderFrame::PairByte(1, 1));  // exactly 500
    Feed(*s, Frame(fits));
    ASSERT_TRUE(s->IsFrameReady());
    EXPECT_EQ(s->m_Frame.length, 500u);
}

TEST(FrameParser, MarkKeyCountsOnlyAfterTheDebounce) {
    auto s = NewEngine();
    s->m_nMarkDebounce = 10;  // one second is not yet enough
    Feed(*s, Frame({}, 1));
    EXPECT_EQ(s->m_nMarkNo, 0u);
    EXPECT_EQ(s->m_bMark, 0);
    s->ProcessLivePing();

    s->m_nMarkDebounce = 11;
    Feed(*s, Frame({}, 1));
    EXPECT_EQ(s->m_nMarkNo, 1u);
    EXPECT_EQ(s->m_bMark, 1);
    EXPECT_EQ(s->m_nMarkDebounce, 0);
    s->ProcessLivePing();

    s->m_nMarkDebounce = 50;
    Feed(*s, Frame({}, 2));  // only 1 is the mark key
    EXPECT_EQ(s->m_nMarkNo, 1u);
}

TEST(FrameDecoder, PairsRunsAndStops) {
    struct Case {
        const char* name;
        Bytes frame;  // as stored
        std::vector<int> samples;
    };
    const BYTE P = SounderFrame::PairByte(6, 1);
    const std::vector<Case> cases = {
        {"pair", {0x0A, P, 0xCA}, {6, 1}},
        {"run", {0x0A, SounderFrame::RunCode(4, 3), 3, 0xCA}, {4, 4, 4}},
        {"long run", {0x0A, SounderFrame::RunCode(1, 260), SounderFrame::RunLow(260), 0xCA}, std::vector<int>(260, 1)},
        {"run of length 0", {0x0A, SounderFrame::RunCode(5, 0), 0, P, 0xCA}, {6, 1}},
        {"bytes before the start", {P, P, 0x0A, P, 0xCA}, {6, 1}},
        {"nothing after the end", {0x0A, P, 0xCA, P}, {6, 1}},
        {"bad byte stops until the next start", {0x0A, P, 0x05, P, 0x0A, P, 0xCA}, {6, 1, 6, 1}},
    };
    for (const Case& c : cases) {
        auto s = NewEngine();
        std::copy(c.frame.begin(), c.frame.end(), s->m_Frame.bytes);
        s->m_Frame.length = static_cast<DWORD>(c.frame.size());
        EXPECT_EQ(Decode(*s), c.samples) << c.name;
    }
}

TEST(FrameDecoder, TwentyThousandSamplesGiveAPingWithoutSamples) {
    auto s = NewEngine();
    // 9 runs of 2047 plus the draft's 30 zeros: 18453 samples fit.
    Bytes f{0x0A};
    for (int i = 0; i < 9; ++i) f.insert(f.end(), {SounderFrame::RunCode(1, 2047), SounderFrame::RunLow(2047)});
    f.push_back(0xCA);
    std::copy(f.begin(), f.end(), s->m_Frame.bytes);
    s->m_Frame.length = static_cast<DWORD>(f.size());
    s->ResetPingFlags();
    s->BlankDraft();
    EXPECT_EQ(s->m_nSampleCount, 30);
    s->EchoFrameDecoder();
    EXPECT_EQ(s->m_nSampleCount, 30 + 9 * 2047);

    // One sample pair more than room is left: the count reaches 20000 and the ping has none.
    int left = XSound::kMaxSamples - (30 + 9 * 2047);
    f.pop_back();
    f.insert(f.end(), {SounderFrame::RunCode(1, left - 1), SounderFrame::RunLow(left - 1), SounderFrame::PairByte(2, 2), 0xCA});
    std::copy(f.begin(), f.end(), s->m_Frame.bytes);
    s->m_Frame.length = static_cast<DWORD>(f.size());
    s->ResetPingFlags();
    s->BlankDraft();
    s->EchoFrameDecoder();
    EXPECT_EQ(s->m_nSampleCount, 0);

    // A draft deeper than the buffer cannot overrun it.
    s->m_dDraft = 1000;
    s->ResetPingFlags();
    s->BlankDraft();
    EXPECT_EQ(s->m_nSampleCount, XSound::kMaxSamples);
    s->EchoFrameDecoder();
    EXPECT_EQ(s->m_nSampleCount, 0);
}

TEST(FrameDecoder, SimulatorFramesDecodeToTheirBottom) {
    // The simulator encodes on its own; the engine's decoding must land on its bottom sample.
    for (double depth : {1.2, 3.7, 4.99}) {
        EchoSimSettings cfg;
        cfg.depth = depth;
        EchoSimulator sim(cfg);
        auto s = NewEngine();
        Feed(*s, sim.NextFrame());
        ASSERT_TRUE(s->IsFrameReady());
        s->ResetPingFlags();
        s->BlankDraft();
        s->EchoFrameDecoder();
        long b = sim.LastBottomIndex();
        ASSERT_GT(b, 0);
        ASSERT_LT(b, s->m_nSampleCount);
        EXPECT_EQ(s->m_Samples[b - 1], 1) << depth;
        EXPECT_GE(s->m_Samples[b], 2) << depth;
        EXPECT_EQ(s->m_Samples[b - 2], 0) << depth;
    }
}

}  // namespace
