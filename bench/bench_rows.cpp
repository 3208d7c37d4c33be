// Ten thousand rows: a 20-page background run on a site of 500 cards a page,
// from startThread to the completion box, beside the same work done bare:
// curl fetching the 20 pages in one process, libxml2 parsing their bytes, and
// a plain QTableWidget filled with 10,000 rows of text. Also the longest time
// the GUI thread could not turn its event loop from the click until the box
// was closed, how soon the box answered its OK, the memory the rows took and
// what clearing them gave back, and the time clearing took.
#include "app/sitepaths.h"
#include "baretable.h"
#include "benchmain.h"
#include "collectionrun.h"
#include "html/htmldocument.h"
#include "resident.h"
#include "resulttable.h"
#include "samplerecords.h"
#include "taketurns.h"
#include "timedcommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

const int Pages = 20;
const int CardsPerPage = 500; // bench/run.sh starts this site with --cards 500
const int Rows = Pages * CardsPerPage;
const int RunLimitMs = 120000;

// What a run left behind besides its timings.
struct Memory
{
    double grownKiB = 0; // resident memory after the run less before it
    double keptKiB = 0;  // ... after clearing the rows less before the run
    double clearMs = 0;
};

struct Floor
{
    double ms = -1;
    double curlMs = 0;
    double parseMs = 0;
    double fillMs = 0;
};

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    QTemporaryDir pagesDir;
    QStringList curl{QStringLiteral("curl"), QStringLiteral("--silent"),
                     QStringLiteral("--show-error"), QStringLiteral("--cacert"), options.caFile};
    QStringList pageFiles;
    for (int page = 0; page < Pages; ++page) {
        pageFiles.append(pagesDir.filePath(QStringLiteral("%1.html").arg(page)));
        curl << QStringLiteral("--output") << pageFiles.last()
             << SitePaths::listingPage(site.siteBase, page);
    }
    const QVector<NumberRecord> records = sampleRecords(Rows);

    CollectionRun collection(site, Pages);
    if (!collection.open()) {
        std::fputs("the main window was not exposed\n", stderr);
        return 1;
    }
    // Each run starts on an empty table; its rows are cleared after it, timed
    // on their own.
    const auto runProgram = [&](Memory &memory) {
        QCoreApplication::processEvents();
        // What the floor, run in this process too, freed and glibc kept
        // would otherwise count as given back by the clearing.
        malloc_trim(0);
        const long before = residentKiB();
        const CollectionRun::Result run = collection.run(RunLimitMs);
        memory.grownKiB = residentKiB() - before;

        QElapsedTimer clearing;
        clearing.start();
        collection.window().clearTable();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        memory.clearMs = clearing.nsecsElapsed() / 1e6;
        memory.keptKiB = residentKiB() - before;
        return run;
    };
    const auto runFloor = [&] {
        Floor floor;
        const TimedCommand fetched = TimedCommand::run(curl);
        if (fetched.exitCode != 0) {
            return floor;
        }
        floor.curlMs = fetched.wallMs;

        QVector<QByteArray> bodies;
        for (const QString &path : pageFiles) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return floor;
            }
            bodies.append(file.readAll());
        }
        QElapsedTimer parsing;
        parsing.start();
        for (const QByteArray &body : bodies) {
            xmlFreeDoc(htmlReadMemory(body.constData(), body.size(), nullptr, "UTF-8",
                                      HtmlDocument::ParseOptions));
        }
        floor.parseMs = parsing.nsecsElapsed() / 1e6;

        BareTable bare;
        if (!bare.show()) {
            return floor;
        }
        QElapsedTimer filling;
        filling.start();
        for (const NumberRecord &record : records) {
            bare.addRow(record, false);
        }
        QCoreApplication::processEvents();
        floor.fillMs = filling.nsecsElapsed() / 1e6;
        floor.ms = floor.curlMs + floor.parseMs + floor.fillMs;
        return floor;
    };

    // Not counted: warms the site, the disk cache and the allocator.
    Memory memory;
    runProgram(memory);
    runFloor();

    QVector<double> programMs, floorMs, lagMs, okMs, perRowKiB, keptShare, clearMs;
    for (int i = 0; i < options.repeats; ++i) {
        Floor floor;
        CollectionRun::Result run;
        takeTurns(
            i, [&] { run = runProgram(memory); }, [&] { floor = runFloor(); });
        std::fprintf(stderr,
                     "rows %d: program %.0f ms (%d rows, worst lag %.1f ms, OK after %.1f ms, "
                     "+%.0f KiB, %.0f KiB kept after clearing in %.1f ms); floor %.0f ms "
                     "(curl %.0f, parse %.0f, fill %.0f)\n",
                     i, run.ms, run.rows, run.worstLagMs, run.okMs, memory.grownKiB, memory.keptKiB,
                     memory.clearMs, floor.ms, floor.curlMs, floor.parseMs, floor.fillMs);
        if (run.ms < 0 || run.okMs < 0 || floor.ms < 0 || run.rows != Rows
            || run.boxText != QStringLiteral("所有数据采集完毕!")) {
            std::fprintf(stderr, "rows run %d failed: %s\n", i, qPrintable(run.boxText));
            return 1;
        }
        programMs.append(run.ms);
        floorMs.append(floor.ms);
        lagMs.append(run.worstLagMs);
        okMs.append(run.okMs);
        perRowKiB.append(memory.grownKiB / Rows);
        keptShare.append(memory.grownKiB > 0 ? 100.0 * memory.keptKiB / memory.grownKiB : 0);
        clearMs.append(memory.clearMs);
    }
    std::fprintf(stderr, "worst lag over all runs: %.1f ms\n",
                 *std::max_element(lagMs.cbegin(), lagMs.cend()));

    ResultTable results(options.results);
    results.atMost(QStringLiteral("10,000 rows: 20 pages x 500 cards, startThread to box"),
                   median(programMs), median(floorMs), QStringLiteral("ms"), 1.2);
    results.limit(QStringLiteral("10,000 rows: longest GUI stall, click to box closed"),
                  median(lagMs), QStringLiteral("ms"), 100);
    results.limit(QStringLiteral("10,000 rows: box shown to closed by its OK"), median(okMs),
                  QStringLiteral("ms"), 100);
    results.limit(QStringLiteral("10,000 rows: memory per row"), median(perRowKiB),
                  QStringLiteral("KiB"), 3);
    results.limit(QStringLiteral("10,000 rows: memory kept after clearing, of what they took"),
                  median(keptShare), QStringLiteral("%"), 50);
    results.limit(QStringLiteral("10,000 rows: clearing them"), median(clearMs),
                  QStringLiteral("ms"), 50);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
