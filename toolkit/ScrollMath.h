#pragma once
// The scrolling panel's position as a pure function of elapsed time, so late
// or dropped timer ticks never make it drift.
#include <algorithm>
#include <cstdint>

// Offset 0 puts the top of the first line at the panel's bottom edge; each
// interval moves the text up one pixel. A cycle lasts until the last line has
// left at the top: panel height plus text height steps. Cycled text then
// starts again from 0; otherwise it stays gone.
constexpr int ScrollOffsetAt(std::int64_t elapsedMs, int intervalMs, int cycleLength, bool cycled)
{
    if (elapsedMs <= 0 || intervalMs <= 0 || cycleLength <= 0)
        return 0;
    const std::int64_t steps = elapsedMs / intervalMs;
    if (cycled)
        return static_cast<int>(steps % cycleLength);
    return static_cast<int>(std::min<std::int64_t>(steps, cycleLength));
}

// Milliseconds from elapsedMs to the next step.
constexpr int MsToNextStep(std::int64_t elapsedMs, int intervalMs)
{
    if (intervalMs <= 0)
        return 0;
    if (elapsedMs < 0)
        return static_cast<int>(std::min<std::int64_t>(-elapsedMs, intervalMs));
    return intervalMs - static_cast<int>(elapsedMs % intervalMs);
}
