// Start-up: the program's path from process start to the main window's first
// expose, and its peak memory, with libcurl opened on the first fetch (as the
// program does) and with libcurl linked and initialised at start, beside a
// bare Qt program that builds and shows the same window. All three run as
// whole processes, in turn.
#include "benchmain.h"
#include "resulttable.h"
#include "timedcommand.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <cstdio>

namespace {

struct Variant
{
    const char *name;
    QStringList argv;
    QVector<double> ms;
    QVector<double> mb;
};

int measure(const BenchOptions &options)
{
    const QDir here(QCoreApplication::applicationDirPath());
    std::array<Variant, 3> variants{
        Variant{"libcurl on first fetch",
                {here.filePath(QStringLiteral("bench_startup_window"))},
                {},
                {}},
        Variant{"libcurl linked", {here.filePath(QStringLiteral("bench_startup_linked"))}, {}, {}},
        Variant{"bare window", {here.filePath(QStringLiteral("bench_startup_bare"))}, {}, {}}};
    Variant &floor = variants[2];

    // Not counted: brings all three into the disk cache.
    for (const Variant &variant : variants) {
        TimedCommand::run(variant.argv);
    }

    for (int i = 0; i < options.repeats; ++i) {
        // Each takes every place in the order in turn, so that none always
        // runs in another's wake.
        for (int k = 0; k < int(variants.size()); ++k) {
            Variant &variant = variants[(i + k) % variants.size()];
            const TimedCommand run = TimedCommand::run(variant.argv);
            std::fprintf(stderr, "start-up %d, %s: %.1f ms %ld KiB\n", i, variant.name, run.wallMs,
                         run.maxRssKb);
            if (run.exitCode != 0) {
                std::fprintf(stderr, "the %s start-up failed\n", variant.name);
                return 1;
            }
            variant.ms.append(run.wallMs);
            variant.mb.append(run.maxRssKb / 1024.0);
        }
    }

    // Start-up times here switch between two levels, for all three programs
    // alike, over tens of runs: a ratio of medians could pair one level with
    // the other. Each repetition runs the three back to back, so a ratio is
    // the median of each repetition's own.
    const auto medianRatio = [&](const QVector<double> &program, const QVector<double> &bare) {
        QVector<double> ratios;
        for (int i = 0; i < options.repeats; ++i) {
            ratios.append(program.at(i) / bare.at(i));
        }
        return median(ratios);
    };
    ResultTable results(options.results);
    for (int k = 0; k < 2; ++k) {
        const Variant &variant = variants[k];
        results.atMost(QStringLiteral("start-up, %1: process start to window shown")
                           .arg(QLatin1String(variant.name)),
                       median(variant.ms), median(floor.ms), medianRatio(variant.ms, floor.ms),
                       QStringLiteral("ms"), 1.3);
        results.atMost(QStringLiteral("start-up, %1: peak memory").arg(QLatin1String(variant.name)),
                       median(variant.mb), median(floor.mb), medianRatio(variant.mb, floor.mb),
                       QStringLiteral("MiB"), 1.3);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runCoreBenchmark(argc, argv, measure);
}
