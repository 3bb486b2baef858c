// Runs the information window's scrolling against a simulated clock whose
// timer ticks come late by random amounts, for ten minutes of simulated time,
// and reports how far the shown offset ever strays from the offset the clock
// calls for. The panel's own rule is followed: each tick shows
// ScrollOffsetAt(now) and asks for the next tick just after the next step is
// due (MsToNextStep + 1), so lateness must never pile up.
//
// For contrast each case also runs a panel that counts ticks (one pixel a
// tick, the timer restarted for a full interval every time), which is what
// drifts when ticks are late.
//
// Prints one line a case: name, then
//   max_any    largest |shown - clock| at any millisecond, in pixels
//   max_paint  largest |shown - clock| right after a tick has painted
//   counted    how many pixels the counting panel is behind at the end
//   ticks      ticks the panel took
// Exits 1 when the shown offset ever strays by more than the lateness allows
// (1 pixel while every tick is less than one interval late), else 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "toolkit/ScrollMath.h"

namespace {

constexpr int kIntervalMs = 100;
// The information window: 265 pixels high, some sixty lines of about 16.
constexpr int kCycleLength = 265 + 60 * 16;
constexpr std::int64_t kRunMs = 10 * 60 * 1000;

struct Case {
    const char* name;
    int earliestMs;      // how early (negative) or late a tick may come at best
    int latestMs;        // and at worst
    double stallChance;  // chance that a tick is held up by a stall instead
    int stallMs;         // the longest stall
};

// Circular distance: the cycled text wraps from the last offset back to 0.
int Distance(int a, int b)
{
    const int d = std::abs(a - b) % kCycleLength;
    return d < kCycleLength - d ? d : kCycleLength - d;
}

struct Result {
    int maxAny = 0;
    int maxPaint = 0;
    std::int64_t countedBehind = 0;
    std::int64_t ticks = 0;
};

Result Run(const Case& c, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> late(c.earliestMs, c.latestMs);
    std::uniform_int_distribution<int> stall(kIntervalMs, c.stallMs > kIntervalMs ? c.stallMs : kIntervalMs);
    std::bernoulli_distribution stalled(c.stallChance);
    auto lateness = [&] { return (c.stallChance > 0 && stalled(random)) ? stall(random) : late(random); };

    Result r;
    // The panel is shown at time 0 with the clock's offset.
    int shown = ScrollOffsetAt(0, kIntervalMs, kCycleLength, true);
    std::int64_t nextTick = MsToNextStep(0, kIntervalMs) + 1 + lateness();
    std::int64_t counted = 0;
    std::int64_t nextCount = kIntervalMs + lateness();

    for (std::int64_t now = 0; now <= kRunMs; ++now) {
        const int clock = ScrollOffsetAt(now, kIntervalMs, kCycleLength, true);
        if (now >= nextTick) {
            shown = ScrollOffsetAt(now, kIntervalMs, kCycleLength, true);
            ++r.ticks;
            if (Distance(shown, clock) > r.maxPaint)
                r.maxPaint = Distance(shown, clock);
            // A timer never fires before the time asked of it is up, less
            // the early slack of the case.
            nextTick = now + MsToNextStep(now, kIntervalMs) + 1 + lateness();
            if (nextTick <= now)
                nextTick = now + 1;
        }
        if (now >= nextCount) {
            ++counted;
            nextCount = now + kIntervalMs + lateness();
        }
        if (Distance(shown, clock) > r.maxAny)
            r.maxAny = Distance(shown, clock);
    }
    r.countedBehind = kRunMs / kIntervalMs - counted;
    return r;
}

}  // namespace

int main()
{
    static constexpr Case kCases[] = {
        {"idle: 0..5 ms late", 0, 5, 0, 0},
        {"loaded: 0..50 ms late", 0, 50, 0, 0},
        {"early by 1 ms to 20 ms late", -1, 20, 0, 0},
        {"heavy: 0..98 ms late", 0, 98, 0, 0},
        {"stalls: 0..50 ms late, 1% of ticks held up to 500 ms", 0, 50, 0.01, 500},
    };
    bool ok = true;
    for (const Case& c : kCases) {
        const Result r = Run(c, 20240601u);
        std::printf("%s\t%d\t%d\t%lld\t%lld\n", c.name, r.maxAny, r.maxPaint, static_cast<long long>(r.countedBehind),
                    static_cast<long long>(r.ticks));
        // Between ticks the shown text may lag the clock by as many steps
        // as the worst lateness spans, plus the one it waits for; right after
        // a tick it must match the clock.
        const int worst = (c.stallChance > 0 ? c.stallMs : c.latestMs) + 1;
        const int allowedAny = 1 + worst / kIntervalMs;
        if (r.maxPaint != 0 || r.maxAny > allowedAny)
            ok = false;
    }
    return ok ? 0 : 1;
}
