// The engine's numbers: sample geometry, bottom detection, automatic range and gain, averaging,
// the depth telegram and the command to the sounder.
#include "SounderTestHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Puts levels into the sample buffer: each pair is (first index, levels from there on).
void SetSamples(XSound& s, int count, std::initializer_list<std::pair<int, std::vector<int>>> echoes) {
    // Clearing first removes echoes of an earlier call within count. Later pairs overwrite earlier
    // ones, and each must fit inside m_Samples.
    std::fill(s.m_Samples, s.m_Samples + count, 0);
    for (const auto& [at, levels] : echoes)
        for (size_t k = 0; k < levels.size(); ++k) s.m_Samples[at + static_cast<int>(k)] = static_cast<BYTE>(levels[k]);
    s.m_nSampleCount = count;
}

// The first sample is weak and the rest have the given level, so the first strong sample lies one
// past the start: an echo put at 120 is expected at index 121. The length must be at least 1.
std::vector<int> Echo(int length, int level = 4) {
    std::vector<int> v(static_cast<size_t>(length), level);
    v[0] = 1;
    return v;
}

TEST(SampleGeometry, DepthsAndSamples) {
    struct Case {
        int range, shift;
        double speed, depth;
        unsigned samples;
    };
    // At 1500 m/s a metre is 60 samples, or 30 at range 4 with shift 1 or 2; at range 1 the shift
    // changes nothing. At 1450 m/s, 10 m is 620.69 samples, cut to 620. A negative depth gives 0.
    const Case cases[] = {
        {4, 1, 1500, 100, 3000}, {4, 2, 1500, 100, 3000}, {3, 0, 1500, 50, 3000},
        {4, 0, 1500, 100, 6000}, {1, 1, 1500, 100, 6000}, {0, 0, 1500, 1.9, 114},
        {0, 0, 1450, 10, 620},   {2, 0, 1500, -3, 0},
    };
    for (const Case& c : cases) {
        auto s = NewEngine();
        s->m_nRange = static_cast<BYTE>(c.range);
        s->m_nShift = static_cast<BYTE>(c.shift);
        s->m_dSoundSpeed = c.speed;
        EXPECT_EQ(s->DepthToSamples(c.depth), c.samples) << c.range << "/" << c.shift << " " << c.depth;
        // The way back is exact just where no fraction was cut: 620 samples at 1450 m/s would give
        // about 9.99 m, not 10.
        if (c.samples > 0 && c.speed == 1500) {
            EXPECT_DOUBLE_EQ(s->SamplesToDepth(c.samples), c.depth) << c.range << "/" << c.shift;
        }
    }
}

TEST(SampleGeometry, MinimumEchoLengthByRange) {
    auto s = NewEngine();
    // The detector cases below build on these limits, such as runs of 24 and 23 samples at range
    // 4.
    const int expected[XSound::kRangeCount] = {3, 6, 9, 12, 24};
    for (int r = 0; r < XSound::kRangeCount; ++r) EXPECT_EQ(s->MinimumRunLength(r), expected[r]) << r;
}

TEST(SampleGeometry, SoundSpeedOfZeroOrBelowIsRefused) {
    auto s = NewEngine();
    // NaN has its own place here because it compares false with everything, so a check for "speed
    // <= 0" alone would accept it.
    for (double bad : {0.0, -1500.0, std::nan("")}) EXPECT_FALSE(s->SetSoundSpeed(bad)) << bad;
    EXPECT_EQ(s->m_dSoundSpeed, 1500);
    EXPECT_TRUE(s->SetSoundSpeed(1480));
    EXPECT_EQ(s->m_dSoundSpeed, 1480);

    // Set behind the engine's back (a settings file without the key reads 0): nothing divides by it.
    s->m_dSoundSpeed = 0;
    EXPECT_EQ(s->DepthToSamples(10), 0u);
    EXPECT_EQ(s->SamplesToDepth(600), 0);
    // The whole ping chain must also get through with a speed of 0, and report no bottom.
    EchoSimulator sim;
    EXPECT_TRUE(PingOnce(*s, sim));
    EXPECT_EQ(s->m_bBottomFound, 0);
}

TEST(BottomDetector, FirstLongEnoughRunWithAStrongSample) {
    struct Case {
        const char* name;
        int range;
        std::vector<std::pair<int, std::vector<int>>> echoes;
        int bottomIndex;  // -1: none
    };
    // At range 0 a run needs 3 samples, so {7, 7} fails by length alone. The ten-sample echoes are
    // long enough for ranges 1 and 2 (6 and 9), so the two transducer cases differ by blanking and
    // not by length.
    const std::vector<Case> cases = {
        {"strong but too short", 0, {{50, {7, 7}}, {120, Echo(4)}}, 121},
        {"long run without a strong sample is passed over", 0, {{50, std::vector<int>(20, 1)}, {120, Echo(5)}}, 121},
        {"strong first sample alone does not count", 0, {{50, {7, 1, 1, 1, 1}}, {120, Echo(5)}}, 121},
        {"exactly the minimum at range 4", 4, {{300, Echo(24)}}, 301},
        {"one short of the minimum at range 4", 4, {{300, Echo(23)}}, -1},
        {"near the transducer at range 1", 1, {{60, Echo(10)}, {300, Echo(10)}}, 61},
        {"near the transducer blanked from range 2", 2, {{60, Echo(10)}, {300, Echo(10)}}, 301},
    };
    for (const Case& c : cases) {
        auto s = NewEngine();
        s->m_nRange = static_cast<BYTE>(c.range);
        std::fill(s->m_Samples, s->m_Samples + 1000, 0);
        s->m_nSampleCount = 1000;
        for (const auto& [at, levels] : c.echoes)
            for (size_t k = 0; k < levels.size(); ++k) s->m_Samples[at + static_cast<int>(k)] = static_cast<BYTE>(levels[k]);
        s->BottomDetector();
        // Compared as truth values, so a case with index -1 expects the flag to be clear.
        EXPECT_EQ(s->m_bBottomFound != 0, c.bottomIndex >= 0) << c.name;
        if (c.bottomIndex >= 0) {
            EXPECT_EQ(s->m_nBottomIndex, c.bottomIndex) << c.name;
            EXPECT_DOUBLE_EQ(s->m_dBottomDepth, s->SamplesToDepth(static_cast<unsigned>(c.bottomIndex))) << c.name;
        }
    }
}

TEST(BottomDetector, EchoStatisticsOfTheFirstQualifyingRun) {
    auto s = NewEngine();
    // The run at 20 is too short and the one at 200 comes later, so the figures must describe the
    // run at 100: six samples, three at level 7, four strong ones (the 2 counts, the 1s do not)
    // and a sum of 1 + 21 + 2 + 1 = 25.
    SetSamples(*s, 400, {{20, {3, 3}}, {100, {1, 7, 7, 7, 2, 1}}, {200, Echo(30)}});
    s->BottomDetector();
    EXPECT_EQ(s->m_bEchoPresent, 1);
    EXPECT_EQ(s->m_nRunLength, 6);
    EXPECT_EQ(s->m_nSaturatedCount, 3);
    EXPECT_EQ(s->m_nStrongCount, 4);
    EXPECT_EQ(s->m_nLevelSum, 25);

    // Same engine on purpose: the flag set by the previous search must be cleared when no run
    // qualifies.
    SetSamples(*s, 400, {{20, {3, 3}}});
    s->BottomDetector();
    EXPECT_EQ(s->m_bEchoPresent, 0);
}

TEST(BottomDetector, FixedDepthSearchesBelowIt) {
    auto s = NewEngine();
    s->m_nBottomMode = 1;
    s->m_dFixDepth = 2.0;  // 120 samples
    // The echo at 60 is long and strong enough, but lies above the fixed depth of 120 samples; the
    // one at 200 is the first below it.
    SetSamples(*s, 400, {{60, Echo(10)}, {200, Echo(10)}});
    s->BottomDetector();
    EXPECT_EQ(s->m_nBottomIndex, 201);
}

// The pings depend on each other: each hit recentres the window and each miss changes its width or
// the miss count, so their order cannot be changed.
TEST(BottomDetector, TrackingWindowWidensOnceAndReopensAfterThreeMisses) {
    auto s = NewEngine();
    s->m_nBottomMode = 2;
    s->m_nRange = 1;  // gate 2 m
    auto ping = [&](double depth) {
        // One sample early, because the strong part of Echo starts at its second sample. For 6 m
        // that is index 359, and the bottom is found at 360, exactly 6 m.
        int at = static_cast<int>(s->DepthToSamples(depth)) - 1;
        SetSamples(*s, 3000, {{at, Echo(20)}});
        s->BottomDetector();
        return s->m_bBottomFound != 0;
    };
    // At the start the window reaches 5 m below the last bottom (none yet).
    EXPECT_FALSE(ping(6));
    // A hit, which makes 4.5 m the new centre; 6 m then lies inside 2.5 to 6.5 m.
    EXPECT_TRUE(ping(4.5));
    EXPECT_TRUE(ping(6));     // window now 2 m either side
    // The centre is now 6 m, so the window ends at 8 m.
    EXPECT_FALSE(ping(8.5));  // a miss doubles it to 4 m
    EXPECT_FALSE(ping(10.5)); // no second doubling: 10.5 lies outside 6 +- 4
    // This hit must also restart the miss count. With the two misses above still counted, the
    // first ping at 30 m would already be the third, and the search would reopen too early.
    EXPECT_TRUE(ping(9.5));   // inside 6 +- 4
    EXPECT_FALSE(ping(30));
    EXPECT_FALSE(ping(30));
    EXPECT_FALSE(ping(30));   // third miss in a row
    EXPECT_TRUE(ping(30));    // full search this ping
    // The tolerance is one sample at 60 samples per metre.
    EXPECT_NEAR(s->m_dBottomDepth, 30, 1.0 / 60);
}

TEST(AutoRange, StepsByDepth) {
    struct Case {
        int range;
        double depth;
        int next;
    };
    // The limits up and down lie apart, so a depth near one of them does not switch to and fro: 0
    // goes to 1 at 4.5 m, but 1 returns to 0 at 2.5 m. One call moves one step, so 40 m at range 0
    // gives 1.
    const Case cases[] = {
        {0, 4.49, 0}, {0, 4.5, 1}, {0, 40, 1},  {1, 9, 2},     {1, 2.5, 0}, {1, 5, 1},
        {2, 22.5, 3}, {2, 5, 1},   {2, 10, 2},  {3, 45, 4},    {3, 12.5, 2}, {3, 30, 3},
        {4, 25, 3},   {4, 25.1, 4},
    };
    for (const Case& c : cases) {
        auto s = NewEngine();
        s->m_nRangeReq = static_cast<BYTE>(c.range);
        s->m_dBottomDepth = c.depth;
        s->AutoRange();
        EXPECT_EQ(s->m_nRangeReq, c.next) << c.range << " at " << c.depth;
    }
}

TEST(AutoRange, ShiftFollowsDepthAtRangeFour) {
    struct Case {
        int shift;
        double depth;
        int next;
    };
    // The shift has the same kind of gap: up at 90 m and 150 m, down again at 70 m and 130 m.
    const Case cases[] = {
        {0, 89.9, 0}, {0, 90, 1}, {1, 150, 2}, {1, 70, 0}, {1, 100, 1}, {2, 130, 1}, {2, 131, 2},
    };
    for (const Case& c : cases) {
        auto s = NewEngine();
        s->m_nRangeReq = 4;
        s->m_nShiftReq = static_cast<BYTE>(c.shift);
        s->m_dBottomDepth = c.depth;
        s->AutoRange();
        EXPECT_EQ(s->m_nShiftReq, c.next) << c.shift << " at " << c.depth;
    }
    // Leaving range 4 clears the shift.
    auto s = NewEngine();
    s->m_nRangeReq = 4;
    s->m_dBottomDepth = 100;
    s->AutoRange();
    // Stops the test if the shift was not raised, since the 0 expected below would then prove
    // nothing.
    ASSERT_EQ(s->m_nShiftReq, 1);
    s->m_dBottomDepth = 20;
    s->AutoRange();
    EXPECT_EQ(s->m_nRangeReq, 3);
    EXPECT_EQ(s->m_nShiftReq, 0);
}

TEST(AutoGain, PingsWithoutBottomStepTheRangeUpAndForgetTheDepth) {
    auto s = NewEngine();
    s->m_dBottomDepth = 7;
    SetSamples(*s, 100, {});
    std::vector<int> ranges;
    // Five misses keep the last depth and the sixth drops it and reports the echo lost. The
    // requested range climbs by one per miss and stays at 4.
    for (int i = 0; i < 6; ++i) {
        // Called before AutoGain in each round, because AutoGain works from the result of the
        // bottom search.
        s->BottomDetector();
        s->AutoGain();
        ranges.push_back(s->m_nRangeReq);
        EXPECT_EQ(s->m_dBottomDepth, i < 5 ? 7 : 0) << i;
        EXPECT_EQ(s->m_bEchoLost, i < 5 ? 0 : 1) << i;
    }
    EXPECT_EQ(ranges, (std::vector<int>{1, 2, 3, 4, 4, 4}));
}

TEST(AutoGain, GainFollowsTheEcho) {
    struct Case {
        const char* name;
        bool echo;
        int length, saturated, strong, gain, range;
        int next;
    };
    // Steps are added before the limits apply: 39 + 2 is first held to 40, then to the 30 of range
    // 4, and 25 + 2 falls to 20 on range 3. In "both apply", -1 and +2 leave 1.
    const Case cases[] = {
        {"no echo raises by 2", false, 0, 0, 0, 0, 0, 2},
        {"capped at 10 on the short ranges", false, 0, 0, 0, 9, 2, 10},
        {"capped at 20 on range 3", false, 0, 0, 0, 25, 3, 20},
        {"not above 40, then 30 on range 4", false, 0, 0, 0, 39, 4, 30},
        {"saturated lowers by 1", true, 9, 3, 8, 0, 0, -1},
        {"weak raises by 2", true, 9, 0, 3, 0, 0, 2},
        {"both apply", true, 9, 3, 3, 0, 0, 1},
        {"not below -40", true, 9, 9, 9, -40, 0, -40},
    };
    for (const Case& c : cases) {
        auto s = NewEngine();
        // Keeps the cases without echo from also stepping the range, so just the gain rule is
        // tested.
        s->m_bAutoRange = 0;
        s->m_nRange = static_cast<BYTE>(c.range);
        s->m_bBottomFound = c.echo;
        s->m_bEchoPresent = c.echo;
        s->m_nRunLength = c.length;
        s->m_nSaturatedCount = c.saturated;
        s->m_nStrongCount = c.strong;
        s->m_nGain = static_cast<signed char>(c.gain);
        s->AutoGain();
        EXPECT_EQ(s->m_nGain, c.next) << c.name;
    }
    // Manual gain, or a replay, leaves it alone.
    for (int state : {-1, int{XSound::playReplaying}}) {
        auto s = NewEngine();
        // -1 stands for manual gain during live work; the other value is a real play state, with
        // automatic gain left as the engine starts with it.
        if (state < 0) s->m_bAutoGain = 0;
        else s->m_nPlayState = static_cast<BYTE>(state);
        s->m_nGain = 5;
        s->AutoGain();
        EXPECT_EQ(s->m_nGain, 5);
    }
}

TEST(DepthAverager, AveragesSixMinusRangeDepthsAndRestartsOnARangeChange) {
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    auto add = [&](double d) {
        s->m_dBottomDepth = d;
        s->DepthAverager();
    };
    // Range 0 needs six depths, so five must not produce an average yet. The sixth gives 21 / 6 =
    // 3.5.
    for (double d : {1.0, 2.0, 3.0, 4.0, 5.0}) add(d);
    EXPECT_TRUE(host.averages.empty());
    add(6);
    ASSERT_EQ(host.averages.size(), 1u);
    EXPECT_DOUBLE_EQ(host.averages[0], 3.5);
    EXPECT_EQ(host.shown, 1);

    // The first average used up its depths: 80 and 81 give 80.5 with nothing left over from
    // before.
    s->m_nRange = 4;  // two depths
    add(80);
    add(81);
    ASSERT_EQ(host.averages.size(), 2u);
    EXPECT_DOUBLE_EQ(host.averages[1], 80.5);

    s->m_nRange = 1;  // five depths, but the range changes after three
    add(9);
    add(9);
    add(9);
    // The three depths of 9 must be dropped here. Range 2 needs four, and 20 to 23 average 21.5;
    // with the old ones kept, the first average would be (27 + 20) / 4 = 11.75.
    s->m_nRange = 2;
    for (double d : {20.0, 21.0, 22.0, 23.0}) add(d);
    ASSERT_EQ(host.averages.size(), 3u);
    EXPECT_DOUBLE_EQ(host.averages[2], 21.5);
}

TEST(DepthTelegram, CentimetresInTheChosenLayout) {
    struct Case {
        double depth;
        int depType;
        std::string text;
    };
    // Fractions of a centimetre are cut, not rounded: 12.349 m gives 1234 and 219.995 m gives
    // 21999. Type 2 has its own prefix and five digits; the others, including the unlisted 7,
    // share the six-digit layout.
    const Case cases[] = {
        {12.349, 0, "DT 001234\r\n"},  {12.349, 1, "DT 001234\r\n"}, {12.349, 2, " et  01234\r\n"},
        {12.34, 0, "DT 001234\r\n"},   {1.234, 0, "DT 000123\r\n"},  {0, 2, " et  00000\r\n"},
        {219.995, 2, " et  21999\r\n"}, {5.5, 7, "DT 000550\r\n"},
    };
    for (const Case& c : cases) {
        char text[DepthTelegram::kMaxText];
        int n = DepthTelegram::Format(c.depth, c.depType, text);
        EXPECT_EQ(std::string(text, static_cast<size_t>(n)), c.text) << c.depth << " type " << c.depType;
    }
    char text[DepthTelegram::kMaxText];
    // The returned length counts the line end but no terminating zero: 3 + 6 + 2 = 11, and 5 + 5 +
    // 2 = 12 for type 2.
    EXPECT_EQ(DepthTelegram::Format(12.349, 0, text), 11);
    EXPECT_EQ(DepthTelegram::Format(12.349, 2, text), 12);
}

TEST(ControlMessage, TenBytesThatTheSounderUnderstands) {
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    s->m_nRangeReq = 4;
    s->m_nShiftReq = 2;
    s->m_nGain = -15;
    s->SounderControlMessage();
    ASSERT_EQ(host.commands.size(), 1u);
    const BYTE expected[] = {0x2E, 0x42, 0x60, 0x00, 0x10, 0x01, 0xA0, 0xF1, 0xE5, 0x00};
    // The explicit length matters because the message contains zero bytes, at which a string built
    // from the pointer alone would end.
    EXPECT_EQ(host.commands[0], std::string(reinterpret_cast<const char*>(expected), 10));

    EchoSimulator sim;
    // Each of the 15 pairs of range and shift is built by the engine and read back by the
    // simulator, with gains from -40 to 0, so both sides must agree on the layout and on negative
    // values.
    for (int range = 0; range < 5; ++range) {
        for (int shift = 0; shift < 3; ++shift) {
            BYTE msg[SounderCommand::kBytes];
            s->m_nRangeReq = static_cast<BYTE>(range);
            s->m_nShiftReq = static_cast<BYTE>(shift);
            s->m_nGain = static_cast<signed char>(range * 10 - 40);
            s->BuildControlMessage(msg);
            ASSERT_EQ(sim.FeedCommandBytes(msg, sizeof msg), 1);
            EXPECT_EQ(sim.Range(), range);
            EXPECT_EQ(sim.Shift(), shift);
            EXPECT_EQ(sim.Gain(), range * 10 - 40);
        }
    }
}

// The whole chain against the simulated sounder: parser, decoder, bottom, automatic range and
// gain, averaging and telegram, with the commands going back to the sounder.
TEST(EngineWithSimulator, AveragedDepthSettlesWithinOneSampleOfTheBottom) {
    for (double depth : {3.2, 7.3, 18.0, 40.0, 80.0, 95.0}) {
        auto s = NewEngine();
        EchoSimSettings cfg;
        cfg.depth = depth;
        cfg.noise = 0.02;
        // A fixed seed per depth, such as 180 for 18.0 m, makes the noise and any failure
        // repeatable.
        cfg.seed = static_cast<unsigned>(depth * 10);
        EchoSimulator sim(cfg);
        TestHost host(*s);
        // Closes the loop: without the simulator attached, the engine's commands would not reach
        // it and its range would not follow.
        host.sim = &sim;
        s->SetHost(&host);
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(PingOnce(*s, sim)) << depth << " ping " << i;
        // The range settles on one whose window holds the bottom (not always the smallest: the
        // sounder follows a command one ping late and the range steps have hysteresis).
        double top = s->m_WindowTop[s->m_nRange][s->m_nShift];
        EXPECT_GT(depth, top) << depth;
        EXPECT_LT(depth, top + s->m_RangeTable[s->m_nRange].span) << depth;
        // Engine and sounder agreeing shows that the range has settled and no change is still on
        // its way.
        EXPECT_EQ(sim.Range(), s->m_nRange);
        EXPECT_EQ(sim.Shift(), s->m_nShift);
        ASSERT_FALSE(host.averages.empty()) << depth;
        double avg = host.averages.back();
        EXPECT_NEAR(avg, depth, OneSample(sim)) << depth;
        // Cuts to whole centimetres as the telegram does, then pads to six digits: 18.0 m becomes
        // "001800". The depths here need at most four digits, so the padding count stays positive.
        std::string cm = std::to_string(static_cast<int>(avg * 100));
        EXPECT_EQ(host.telegrams.back(), "DT " + std::string(6 - cm.size(), '0') + cm + "\r\n");
    }
}

TEST(EngineWithSimulator, DeepeningBottomMovesThePhaseShift) {
    auto s = NewEngine();
    EchoSimSettings cfg;
    // One metre deeper per ping, reaching 170 m at ping 75. The bottom passes 150 m on the way,
    // where shift 2 is due, and the remaining pings of the 110 let the average settle.
    cfg.profile = [](long ping) { return std::min(95.0 + ping, 170.0); };
    EchoSimulator sim(cfg);
    TestHost host(*s);
    host.sim = &sim;
    s->SetHost(&host);
    // Starts at the deepest range, so the run tests the shift and not the climb through the
    // ranges.
    s->m_nRangeReq = 4;
    for (int i = 0; i < 110; ++i) ASSERT_TRUE(PingOnce(*s, sim));
    EXPECT_EQ(s->m_nShift, 2);
    EXPECT_NEAR(host.averages.back(), 170.0, OneSample(sim));
    // Gain stays inside the cap of range 4.
    EXPECT_LE(s->m_nGain, 30);
}

}  // namespace
