// Listing extraction: parseListingPage on a page of 40 cards and one of 2,000,
// beside bare libxml2 reading the same bytes into a tree and freeing it; and
// what the parse's time limit costs on its own: parseHtml beside that floor.
#include "benchmain.h"
#include "collect/listingparser.h"
#include "html/htmldocument.h"
#include "html/htmlparse.h"
#include "net/bodytext.h"
#include "resulttable.h"
#include "taketurns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <libxml/HTMLparser.h>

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

        const auto bare = [&bytes] {
            xmlFreeDoc(htmlReadMemory(bytes.constData(), bytes.size(), nullptr, "UTF-8",
                                      HtmlDocument::ParseOptions));
        };
        int kept = 0;
        const auto program = [&text, &kept] {
            kept += parseListingPage(text, CountryAttribute::Alt).size();
        };
        // The same bytes, read in pieces against the clock.
        const auto timed = [&bytes] { xmlFreeDoc(parseHtml(bytes, DefaultParseLimit)); };

        const int passes = qMax(3, int(BlockMs / qMax(timePerPass(bare, 3), 0.001)));
        timePerPass(program, passes); // not counted: warms caches and the allocator
        timePerPass(timed, passes);
        QVector<double> programMs;
        QVector<double> floorMs;
        QVector<double> timedMs;
        QVector<double> timedFloorMs;
        for (int i = 0; i < options.repeats; ++i) {
            takeTurns(
                i, [&] { programMs.append(timePerPass(program, passes)); },
                [&] { floorMs.append(timePerPass(bare, passes)); });
            takeTurns(
                i, [&] { timedMs.append(timePerPass(timed, passes)); },
                [&] { timedFloorMs.append(timePerPass(bare, passes)); });
        }
        std::fprintf(stderr, "%s: %d cards, %lld bytes, %d passes a block: %.3f ms vs %.3f ms\n",
                     qPrintable(QFileInfo(path).fileName()), cards, qint64(bytes.size()), passes,
                     median(programMs), median(floorMs));
        if (kept == 0 || cards == 0) {
            std::fputs("the page holds no cards\n", stderr);
            return 1;
        }
        // Only the ordinary page has a goal: a very large page's tree does
        // not fit the cache, and XPath's walks over it wait on memory.
        results.throughput(QStringLiteral("extraction: %1-card page").arg(cards), median(programMs),
                           median(floorMs), bytes.size(), cards <= 40 ? 0.70 : 0);
        // No goal of its own: its cost counts in the extraction's above.
        results.throughput(QStringLiteral("parse with the time limit: %1-card page").arg(cards),
                           median(timedMs), median(timedFloorMs), bytes.size(), 0);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runCoreBenchmark(argc, argv, measure);
}
