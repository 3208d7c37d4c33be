#ifndef TAVRIMO_WATCHTIMING_H
#define TAVRIMO_WATCHTIMING_H

// How often a watched number's page is read, and for how long. The program
// uses the defaults; tests hand in shorter ones.
struct WatchTiming
{
    int intervalMs = 10000;       // between the end of one poll and the next
    int jitterMs = 1000;          // at most this much more, at random, each time
    int longestWaitMs = 300000;   // the wait doubles after each failure up to this
    int limitMs = 30 * 60 * 1000; // watching stops on its own after this long
};

// The wait before the next poll after `failuresInRow` failed polls in a row,
// before its jitter: the interval, doubled for each failure, at most the
// longest wait.
int waitAfterFailures(int failuresInRow, const WatchTiming &timing);

#endif // TAVRIMO_WATCHTIMING_H
