/*
 * Builds curl command lines as argument lists and times such a command as a child process. The
 * parallel form only adds options to the general one, so both fetch with the same certificate and
 * output handling.
 */
#include "curlfloor.h"

#include "net/requestslots.h"
#include "timedcommand.h"

QStringList curlFetching(const BenchOptions &options, const QStringList &extra,
                         const QStringList &addresses)
{
    QStringList argv{QStringLiteral("curl"),         QStringLiteral("--silent"),
                     QStringLiteral("--show-error"), QStringLiteral("--fail"),
                     QStringLiteral("--cacert"),     options.caFile};
    argv += extra;
    for (const QString &address : addresses) {
        // curl pairs one --output with one address, so each needs its own; otherwise the later
        // bodies would go to standard output.
        argv << QStringLiteral("--output") << QStringLiteral("/dev/null") << address;
    }
    return argv;
}

QStringList curlFourAtATime(const BenchOptions &options, const QStringList &addresses)
{
    return curlFetching(options,
                        // --silent does not quieten the parallel progress meter.
                        {QStringLiteral("--no-progress-meter"), QStringLiteral("--parallel"),
                         QStringLiteral("--parallel-max"),
                         QString::number(RequestSlots::ProgramLimit)},
                        addresses);
}

double commandMs(const QStringList &argv)
{
    const TimedCommand run = TimedCommand::run(argv);
    // A failed run's time is dropped, since curl giving up early would look fast.
    return run.exitCode == 0 ? run.wallMs : -1.0;
}
