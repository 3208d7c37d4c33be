/*
 * Doubles the interval per failure up to a cap: by default, five failures give 320000, cut to
 * 300000.
 */
#include "watchtiming.h"

#include <algorithm>

int waitAfterFailures(int failuresInRow, const WatchTiming &timing)
{
    long long wait = timing.intervalMs;
    for (int i = 0; i < failuresInRow && wait < timing.longestWaitMs; ++i) {
        wait *= 2;
    }
    return int(std::min<long long>(wait, std::max(timing.longestWaitMs, timing.intervalMs)));
}
