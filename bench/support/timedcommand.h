#ifndef TAVRIMO_TIMEDCOMMAND_H
#define TAVRIMO_TIMEDCOMMAND_H

#include <QByteArray>
#include <QStringList>

// One run of another program, timed from before it is started to after it
// has been reaped.
struct TimedCommand
{
    double wallMs = 0;
    long maxRssKb = 0; // its peak resident memory
    int exitCode = -1;
    QByteArray output; // its standard output, when asked for

    // Runs `argv` (found on PATH) with standard input and error as ours;
    // standard output goes to `output` when `keepOutput`, else nowhere.
    static TimedCommand run(const QStringList &argv, bool keepOutput = false);
};

#endif // TAVRIMO_TIMEDCOMMAND_H
