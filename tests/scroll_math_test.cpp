// The scrolling panel's position as a function of time.
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/ScrollMath.h"

namespace {

struct OffsetCase {
    const char* what;
    std::int64_t elapsedMs;
    int expected;
};

constexpr int kInterval = 100;
constexpr int kCycle = 265 + 57 * 13;  // the information window: panel height plus text height

TEST(ScrollOffset, OnePixelPerIntervalAndStartsOverAfterTheCycle)
{
    const OffsetCase cases[] = {
        {"at start", 0, 0},
        {"before the first step", 99, 0},
        {"one step", 100, 1},
        {"a late tick still lands on the clock", 250, 2},
        {"a tick that comes very late skips ahead", 10'050, 100},
        {"last step of the cycle", (kCycle - 1) * 100LL, kCycle - 1},
        {"wraps to the bottom edge", kCycle * 100LL, 0},
        {"one step into the second cycle", (kCycle + 1) * 100LL, 1},
        {"an hour on", 3'600'000, static_cast<int>(36'000 % kCycle)},
        {"thirty days on", 30LL * 86'400'000, static_cast<int>((30LL * 864'000) % kCycle)},
        {"a clock before the start", -5000, 0},
        {"far beyond 32-bit milliseconds", 1LL << 42, static_cast<int>(((1LL << 42) / 100) % kCycle)},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(ScrollOffsetAt(c.elapsedMs, kInterval, kCycle, true), c.expected) << c.what;
}

TEST(ScrollOffset, WithoutCyclingTheTextStaysGone)
{
    EXPECT_EQ(ScrollOffsetAt(kCycle * 100LL + 500, kInterval, kCycle, false), kCycle);
}

TEST(ScrollOffset, DegenerateSettingsStayAtZero)
{
    EXPECT_EQ(ScrollOffsetAt(1000, 0, kCycle, true), 0);
    EXPECT_EQ(ScrollOffsetAt(1000, kInterval, 0, true), 0);
}

TEST(ScrollTimer, WakesJustWhenTheNextStepIsDue)
{
    EXPECT_EQ(MsToNextStep(0, 100), 100);
    EXPECT_EQ(MsToNextStep(1, 100), 99);
    EXPECT_EQ(MsToNextStep(199, 100), 1);
    EXPECT_EQ(MsToNextStep(-30, 100), 30);
}

}  // namespace
