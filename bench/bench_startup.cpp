// Start-up: the program's path from process start to the main window's first
// expose, and its peak memory, beside a bare Qt program that builds and shows
// the same window without the network and XML libraries. Both run as whole
// processes, in turn.
#include "benchoptions.h"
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const BenchOptions options = BenchOptions::parse(QCoreApplication::arguments());
    const QDir here(QCoreApplication::applicationDirPath());
    std::array<Variant, 2> variants{
        Variant{"program", {here.filePath(QStringLiteral("bench_startup_window"))}, {}, {}},
        Variant{"bare window", {here.filePath(QStringLiteral("bench_startup_bare"))}, {}, {}}};
    const Variant &program = variants[0];
    const Variant &floor = variants[1];

    // Not counted: brings both into the disk cache.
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

    ResultTable results(options.results);
    results.atMost(QStringLiteral("start-up: process start to window shown"), median(program.ms),
                   median(floor.ms), QStringLiteral("ms"), 1.3);
    results.atMost(QStringLiteral("start-up: peak memory"), median(program.mb), median(floor.mb),
                   QStringLiteral("MiB"), 1.3);
    return 0;
}
