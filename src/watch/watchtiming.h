#ifndef TAVRIMO_WATCHTIMING_H
#define TAVRIMO_WATCHTIMING_H

#include <optional>

// How often a watched number's page is read, and for how long. The program
// uses the defaults; tests hand in shorter ones.
struct WatchTiming
{
    int intervalMs = 10000;       // between the end of one poll and the next
    int jitterMs = 1000;          // at most this much more, at random, each time
    int longestWaitMs = 60000;    // the wait doubles after each failure up to this
    int longestAskedWaitMs = 300000; // a longer wait the site asks for, up to this
    int limitMs = 30 * 60 * 1000; // watching stops on its own after this long
};

// The wait before the next poll after `failuresInRow` failed polls in a row,
// before its jitter: the interval, doubled for each failure, at most the
// longest wait; or, when the last failed poll's site asked for a longer wait
// (`askedMs`), that wait, at most the longest asked wait.
int waitAfterFailures(int failuresInRow, const WatchTiming &timing,
                      std::optional<int> askedMs = std::nullopt);

// The wait a failed poll's answer asks for: its Retry-After, in seconds
// (`retryAfterS`), when it said 429 (too many requests) or 503 (unavailable).
std::optional<int> askedWaitMs(int status, std::optional<int> retryAfterS);

#endif // TAVRIMO_WATCHTIMING_H
