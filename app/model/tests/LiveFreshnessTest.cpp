#include "DepthRowMark.h"
#include "LiveFreshness.h"

#include <gtest/gtest.h>

namespace {

// Records every interval: a steady source, a burst, a silence and a slow source.
TEST(LiveFreshness, CurrentForThreeOfItsOwnIntervalsAndAtLeastTwoSeconds) {
    LiveFreshness depth;
    EXPECT_FALSE(depth.IsCurrent(0)) << "never measured";
    depth.Measured(1000);
    EXPECT_EQ(depth.LimitMs(), 2000) << "no interval known yet";
    EXPECT_TRUE(depth.IsCurrent(3000));
    EXPECT_FALSE(depth.IsCurrent(3001));

    // Five telegrams a second: the floor of two seconds.
    for (long long t = 1200; t <= 3000; t += 200) depth.Measured(t);
    EXPECT_EQ(depth.IntervalMs(), 200);
    EXPECT_EQ(depth.LimitMs(), 2000);
    // A silence of thirteen seconds does not stretch the limit: the value is lost, and back with
    // the next telegram at the same limit.
    EXPECT_FALSE(depth.IsCurrent(5001));
    depth.Measured(16000);
    EXPECT_EQ(depth.LimitMs(), 2000);
    EXPECT_TRUE(depth.IsCurrent(18000));
    EXPECT_FALSE(depth.IsCurrent(18001));

    // A sounder that gives a depth every 1.5 s: three of its intervals.
    LiveFreshness slow;
    for (long long t = 0; t <= 9000; t += 1500) slow.Measured(t);
    EXPECT_EQ(slow.LimitMs(), 4500);
    EXPECT_TRUE(slow.IsCurrent(13500));
    EXPECT_FALSE(slow.IsCurrent(13501));
    // Two telegrams in one read do not shorten it.
    slow.Measured(10500);
    slow.Measured(10500);
    EXPECT_EQ(slow.LimitMs(), 4500);

    // Forgotten: lost until the next measurement, which learns its intervals afresh.
    slow.Reset();
    EXPECT_FALSE(slow.IsCurrent(10500));
    slow.Measured(20000);
    EXPECT_EQ(slow.LimitMs(), 2000);
}

TEST(LiveFreshness, TheClockCanBeReplacedAndGivenBack) {
    long long now = 5000;
    SetLiveClock([&] { return now; });
    LiveFreshness position;
    position.Measured();
    now += 2500;
    EXPECT_FALSE(position.IsCurrent());
    SetLiveClock(nullptr);
    const long long a = LiveClockMs(), b = LiveClockMs();
    EXPECT_LE(a, b);
    EXPECT_GT(a, 0);
}

TEST(DepthRowMark, ZeroIsASoundingLettersMarkAndAnyOtherReportIsNone) {
    struct Case {
        const char* field;
        DepthMark mark;
    } cases[] = {{"0", DepthMark::Sounded},    {"", DepthMark::Sounded},       {" 0.00", DepthMark::Sounded},
                 {"U", DepthMark::NotCurrent}, {"V", DepthMark::Demo},         {"1", DepthMark::Other},
                 {"-2", DepthMark::Other},     {"0x", DepthMark::Other}};
    for (const Case& c : cases) {
        EXPECT_EQ(DepthMarkOf(c.field), c.mark) << '"' << c.field << '"';
        EXPECT_EQ(IsSoundedDepthRow(c.field), c.mark == DepthMark::Sounded) << '"' << c.field << '"';
    }
    // What the recorder writes reads back as the same mark.
    for (DepthMark mark : {DepthMark::Sounded, DepthMark::NotCurrent, DepthMark::Demo})
        EXPECT_EQ(DepthMarkOf(DepthMarkText(mark)), mark);
}

}  // namespace
