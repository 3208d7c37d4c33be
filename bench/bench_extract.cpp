// Listing extraction: parseListingPage on pages of 40 and 2,000 cards, beside
// bare libxml2 reading the same bytes into a tree and freeing it in a process
// of its own that installs none of our allocator hooks; and what the parse's
// safeguards cost on their own: the parse as the program makes it (the large
// page's turn, the time limit, the memory budget, the heap handed back) beside
// that floor, each in a process that does nothing else (the heap that this
// process's extraction leaves behind made the parse after it 3-7 % slower,
// which neither the program's parse nor the floor's pays).
#include "benchmain.h"
#include "collect/listingparser.h"
#include "floorprocess.h"
#include "html/htmldocument.h"
#include "net/bodytext.h"
#include "resulttable.h"
#include "taketurns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

namespace {

// How long each timed block of passes lasts, roughly.
const double BlockMs = 150;

// Milliseconds per pass over `passes` passes of `work`.
double timePerPass(const std::function<void()> &work, int passes)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < passes; ++i) {
        work();
    }
    return clock.nsecsElapsed() / 1e6 / passes;
}

int measure(const BenchOptions &options)
{
    ResultTable results(options.results);

    for (const QString &path : options.files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // The text as the site client hands it over.
        const QString text = decodeBody(bytes, "text/html; charset=utf-8");
        const int cards = parseListingPage(text, CountryAttribute::Alt).size();

        FloorProcess floor(QStringLiteral("bench_extract_floor"),
                           {path, QString::number(HtmlDocument::ParseOptions)});
        const auto bare = [&floor](int passes) { return floor.perPass(passes); };
        FloorProcess parse(QStringLiteral("bench_extract_guarded"), {path});
        const auto guarded = [&parse](int passes) { return parse.perPass(passes); };
        int kept = 0;
        const auto program = [&text, &kept] {
            kept += parseListingPage(text, CountryAttribute::Alt).size();
        };

        const double once = bare(3);
        if (once < 0) {
            std::fputs("the floor process did not answer\n", stderr);
            return 1;
        }
        const int passes = qMax(3, int(BlockMs / qMax(once, 0.001)));
        // Not counted: warms caches and the allocator, in both processes.
        timePerPass(program, passes);
        guarded(passes);
        bare(passes);
        QVector<double> programMs;
        QVector<double> floorMs;
        QVector<double> guardedMs;
        QVector<double> guardedFloorMs;
        for (int i = 0; i < options.repeats; ++i) {
            takeTurns(
                i, [&] { programMs.append(timePerPass(program, passes)); },
                [&] { floorMs.append(bare(passes)); });
            takeTurns(
                i, [&] { guardedMs.append(guarded(passes)); },
                [&] { guardedFloorMs.append(bare(passes)); });
        }
        std::fprintf(stderr, "%s: %d cards, %lld bytes, %d passes a block: %.3f ms vs %.3f ms\n",
                     qPrintable(QFileInfo(path).fileName()), cards, qint64(bytes.size()), passes,
                     median(programMs), median(floorMs));
        if (kept == 0 || cards == 0 || floorMs.contains(-1) || guardedFloorMs.contains(-1)
            || guardedMs.contains(-1)) {
            std::fputs("the page holds no cards, or a process of its own failed\n", stderr);
            return 1;
        }
        results.throughput(QStringLiteral("extraction: %1-card page").arg(cards), median(programMs),
                           median(floorMs), bytes.size(), 0.70);
        // At most 5 % slower than the bare parse.
        results.throughput(QStringLiteral("parse with its safeguards: %1-card page").arg(cards),
                           median(guardedMs), median(guardedFloorMs), bytes.size(), 0.95);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runCoreBenchmark(argc, argv, measure);
}
