// Start-up: the program's path from process start to the main window's first
// expose, and its peak memory, beside a bare Qt program showing one empty
// widget. Both are run as whole processes, in turn.
#include "benchoptions.h"
#include "resulttable.h"
#include "taketurns.h"
#include "timedcommand.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const BenchOptions options = BenchOptions::parse(QCoreApplication::arguments());
    const QDir here(QCoreApplication::applicationDirPath());
    const QStringList window{here.filePath(QStringLiteral("bench_startup_window"))};
    const QStringList bare{here.filePath(QStringLiteral("bench_startup_bare"))};

    // Not counted: brings both into the disk cache.
    TimedCommand::run(window);
    TimedCommand::run(bare);

    QVector<double> programMs;
    QVector<double> floorMs;
    QVector<double> programMb;
    QVector<double> floorMb;
    for (int i = 0; i < options.repeats; ++i) {
        TimedCommand program;
        TimedCommand floor;
        takeTurns(
            i, [&] { program = TimedCommand::run(window); },
            [&] { floor = TimedCommand::run(bare); });
        std::fprintf(stderr, "start-up %d: program %.1f ms %ld KiB, bare %.1f ms %ld KiB\n", i,
                     program.wallMs, program.maxRssKb, floor.wallMs, floor.maxRssKb);
        if (program.exitCode != 0 || floor.exitCode != 0) {
            std::fputs("a start-up program failed\n", stderr);
            return 1;
        }
        programMs.append(program.wallMs);
        floorMs.append(floor.wallMs);
        programMb.append(program.maxRssKb / 1024.0);
        floorMb.append(floor.maxRssKb / 1024.0);
    }

    ResultTable results(options.results);
    results.atMost(QStringLiteral("start-up: process start to window shown"), median(programMs),
                   median(floorMs), QStringLiteral("ms"), 1.3);
    results.atMost(QStringLiteral("start-up: peak memory"), median(programMb), median(floorMb),
                   QStringLiteral("MiB"), 1.3);
    return 0;
}
