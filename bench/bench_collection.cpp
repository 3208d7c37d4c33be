// A 20-page background run, from startThread to the completion box, beside the
// curl command line fetching the same 20 addresses over one connection; and
// the longest time the GUI thread could not turn its event loop until the box
// was closed.
#include "benchmain.h"
#include "collectionrun.h"
#include "resulttable.h"
#include "siteaddresses.h"
#include "taketurns.h"
#include "timedcommand.h"

#include <algorithm>
#include <cstdio>

namespace {

const int Pages = 20;
const int CardsPerPage = 40; // bench/run.sh starts the site with --cards 40
const int RunLimitMs = 60000;

QStringList curlCommand(const BenchOptions &options, const QStringList &addresses)
{
    QStringList argv{QStringLiteral("curl"), QStringLiteral("--silent"),
                     QStringLiteral("--show-error"), QStringLiteral("--cacert"), options.caFile};
    for (const QString &address : addresses) {
        argv << QStringLiteral("--output") << QStringLiteral("/dev/null") << address;
    }
    return argv;
}

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    const QStringList addresses = listingAddresses(site.siteBase, Pages);

    // One window for every run, as when the user presses the button again:
    // each run first clears the rows of the one before.
    CollectionRun collection(site, Pages);
    if (!collection.open()) {
        std::fputs("the main window was not exposed\n", stderr);
        return 1;
    }
    const auto runProgram = [&] { return collection.run(RunLimitMs); };
    const QStringList curl = curlCommand(options, addresses);
    const auto runFloor = [&] {
        const TimedCommand run = TimedCommand::run(curl);
        return run.exitCode == 0 ? run.wallMs : -1.0;
    };

    // Not counted: fills the table, warms the site and the disk cache.
    runProgram();
    runFloor();

    QVector<double> programMs;
    QVector<double> floorMs;
    QVector<double> lagMs;
    for (int i = 0; i < options.repeats; ++i) {
        double floor = 0;
        CollectionRun::Result run;
        takeTurns(
            i, [&] { run = runProgram(); }, [&] { floor = runFloor(); });
        std::fprintf(stderr,
                     "collection %d: program %.1f ms (%d rows, worst lag %.1f ms), curl %.1f ms\n",
                     i, run.ms, run.rows, run.worstLagMs, floor);
        if (run.ms < 0 || floor < 0 || run.rows != Pages * CardsPerPage
            || run.boxText != QStringLiteral("所有数据采集完毕!")) {
            std::fprintf(stderr, "collection run %d failed: %s\n", i, qPrintable(run.boxText));
            return 1;
        }
        programMs.append(run.ms);
        floorMs.append(floor);
        lagMs.append(run.worstLagMs);
    }
    std::fprintf(stderr, "worst lag over all runs: %.1f ms\n",
                 *std::max_element(lagMs.cbegin(), lagMs.cend()));

    ResultTable results(options.results);
    results.atMost(QStringLiteral("collection: 20 pages x 40 cards, startThread to box"),
                   median(programMs), median(floorMs), QStringLiteral("ms"), 1.10);
    results.limit(QStringLiteral("smoothness: longest GUI stall in that run"), median(lagMs),
                  QStringLiteral("ms"), 50);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
