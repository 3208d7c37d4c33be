#include "watchtiming.h"

#include <algorithm>

int waitAfterFailures(int failuresInRow, const WatchTiming &timing, std::optional<int> askedMs)
{
    long long wait = timing.intervalMs;
    for (int i = 0; i < failuresInRow && wait < timing.longestWaitMs; ++i) {
        wait *= 2;
    }
    wait = std::min<long long>(wait, std::max(timing.longestWaitMs, timing.intervalMs));
    if (failuresInRow > 0 && askedMs && *askedMs > wait) {
        wait = std::min(*askedMs, std::max(timing.longestAskedWaitMs, int(wait)));
    }
    return int(wait);
}

std::optional<int> askedWaitMs(int status, std::optional<int> retryAfterS)
{
    if ((status != 429 && status != 503) || !retryAfterS) {
        return std::nullopt;
    }
    // Seconds beyond any wait the watch keeps do not overflow.
    return int(std::min<long long>(*retryAfterS * 1000LL, 24LL * 3600 * 1000));
}
