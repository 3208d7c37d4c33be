// Pages side by side, on a site far away (bench/run.sh adds 200 ms to every
// response): a 20-page background run from startThread to the completion box,
// beside curl fetching the same 20 addresses one after another on one
// connection and beside curl fetching them four at a time
// (--parallel --parallel-max 4); and quick collection, get_mobile on a warm
// window, beside curl fetching its three pages one after another on a warm
// connection.
#include "app/sitepaths.h"
#include "benchmain.h"
#include "collectionrun.h"
#include "curlfloor.h"
#include "resulttable.h"
#include "siteaddresses.h"
#include "timedcommand.h"

#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>
#include <functional>

namespace {

const int Pages = 20;
const int CardsPerPage = 40; // bench/run.sh starts the site with --cards 40
const int RunLimitMs = 120000;

// Runs repetition `i` of each measurement, starting one further along each
// time, so that none always runs in another's wake.
void rotate(int i, const QList<std::function<void()>> &measurements)
{
    for (int k = 0; k < measurements.size(); ++k) {
        measurements.at((i + k) % measurements.size())();
    }
}

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    const QStringList addresses = listingAddresses(site.siteBase, Pages);
    QStringList quickAddresses;
    for (int page = 0; page < 3; ++page) {
        quickAddresses.append(SitePaths::quickListingPage(site.siteBase, page));
    }

    CollectionRun collection(site, Pages);
    if (!collection.open()) {
        std::fputs("the main window was not exposed\n", stderr);
        return 1;
    }
    const QStringList oneByOne = curlFetching(options, {}, addresses);
    const QStringList fourAtATime = curlFourAtATime(options, addresses);
    // The first transfer opens the connection; the other three are timed.
    const QStringList quickFloor =
        curlFetching(options, {QStringLiteral("--write-out"), QStringLiteral("%{time_total}\\n")},
                    QStringList{quickAddresses.first()} + quickAddresses);
    const auto quickCurl = [&] {
        const TimedCommand run = TimedCommand::run(quickFloor, true);
        const QList<QByteArray> lines = run.output.trimmed().split('\n');
        if (run.exitCode != 0 || lines.size() != 4) {
            return -1.0;
        }
        return (lines.at(1).toDouble() + lines.at(2).toDouble() + lines.at(3).toDouble()) * 1000;
    };
    const auto quickProgram = [&] {
        QElapsedTimer clock;
        clock.start();
        collection.window().get_mobile(); // returns once the rows are in
        const double ms = clock.nsecsElapsed() / 1e6;
        return collection.table()->rowCount() == 3 * CardsPerPage ? ms : -1.0;
    };

    // Not counted: warms the site, the disk cache and the window's connections.
    collection.run(RunLimitMs);
    commandMs(oneByOne);
    commandMs(fourAtATime);
    quickProgram();
    quickCurl();

    QVector<double> runMs, oneByOneMs, fourMs, quickMs, quickFloorMs;
    for (int i = 0; i < options.repeats; ++i) {
        CollectionRun::Result run;
        double sequential = 0, parallel = 0, quick = 0, quickCurlMs = 0;
        rotate(i,
               {[&] { run = collection.run(RunLimitMs); }, [&] { sequential = commandMs(oneByOne); },
                [&] { parallel = commandMs(fourAtATime); },
                [&] {
                    quick = quickProgram();
                    quickCurlMs = quickCurl();
                }});
        std::fprintf(stderr,
                     "side by side %d: run %.0f ms (%d rows), curl one by one %.0f ms, curl four "
                     "at a time %.0f ms; quick %.0f ms, curl %.0f ms\n",
                     i, run.ms, run.rows, sequential, parallel, quick, quickCurlMs);
        if (run.ms < 0 || run.rows != Pages * CardsPerPage
            || run.boxText != QStringLiteral("所有数据采集完毕!") || sequential < 0 || parallel < 0
            || quick < 0 || quickCurlMs < 0) {
            std::fprintf(stderr, "side by side %d failed: %s\n", i, qPrintable(run.boxText));
            return 1;
        }
        runMs.append(run.ms);
        oneByOneMs.append(sequential);
        fourMs.append(parallel);
        quickMs.append(quick);
        quickFloorMs.append(quickCurlMs);
    }

    ResultTable results(options.results);
    results.atMost(QStringLiteral("far site (200 ms): 20 pages, startThread to box, against curl "
                                  "one by one"),
                   median(runMs), median(oneByOneMs), QStringLiteral("ms"), 0.30);
    results.atMost(QStringLiteral("far site (200 ms): 20 pages, startThread to box, against curl "
                                  "four at a time (parallel floor)"),
                   median(runMs), median(fourMs), QStringLiteral("ms"), 1.15);
    results.atMost(QStringLiteral("far site (200 ms): quick collection, warm, against curl's three "
                                  "pages one by one"),
                   median(quickMs), median(quickFloorMs), QStringLiteral("ms"), 0.45);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
