// The search of many numbers' texts, on a site far away (bench/run.sh adds
// 200 ms to every response): TextSearch over 200 numbers' message pages, from
// start() to finished(), beside curl fetching the same 200 pages four at a
// time, the parallel floor (200 x 0.2 s / 4 = 10 s at best). Every search is
// a new one, none of its pages in memory yet, and each is kept to the end, so
// that the resident memory a search adds is what its kept pages take. Then a
// shown window holding 800 rows (a 20-page run) searches them from the filter
// bar's field: the longest GUI stall from Enter to the search's end.
#include "app/sitepaths.h"
#include "benchmain.h"
#include "collectionrun.h"
#include "curlfloor.h"
#include "lagprobe.h"
#include "resident.h"
#include "resulttable.h"
#include "search/textsearch.h"
#include "taketurns.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int Numbers = 200;
const int WindowPages = 20; // of 40 cards: 800 rows
const int SearchLimitMs = 180000;
const int RunLimitMs = 120000;
// A brand of the demo site's texts: most pages hold it somewhere.
const QString Word = QStringLiteral("云雀出行");

// Numbers of our own: the demo site makes a message page for any number.
QStringList madeUpNumbers()
{
    QStringList numbers;
    for (int i = 0; i < Numbers; ++i) {
        numbers.append(QStringLiteral("86139%1").arg(i, 8, 10, QLatin1Char('0')));
    }
    return numbers;
}

struct Searched
{
    double ms = -1; // start() to finished(false); -1: it did not end so
    double worstLagMs = 0;
    long addedKiB = 0; // resident memory added, the search and its pages kept
    int done = 0;
    int failed = 0;
    int found = 0;
    int texts = 0; // kept in memory
};

// Runs `search` from `begin` (which starts it) to its end, at most `limitMs`,
// a 10 ms timer noting the longest GUI stall meanwhile.
template <typename Begin>
Searched runToEnd(TextSearch &search, const Begin &begin, int limitMs)
{
    Searched result;
    bool stopped = true;
    QEventLoop loop;
    const QMetaObject::Connection ended =
        QObject::connect(&search, &TextSearch::finished, &loop, [&](bool byStop) {
            stopped = byStop;
            loop.quit();
        });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    LagProbe probe;
    limit.start(limitMs);
    probe.start();
    QElapsedTimer clock;
    clock.start();
    begin();
    if (search.isRunning()) {
        loop.exec();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    probe.stop();
    QObject::disconnect(ended);
    if (search.isRunning()) {
        search.stop(); // out of time
    } else if (!stopped) {
        result.ms = ms;
    }
    result.worstLagMs = probe.worstMs();
    result.done = search.tally().done();
    result.failed = search.tally().failed();
    result.found = search.tally().found();
    return result;
}

// A new search of `numbers`, kept in `kept` once it ended.
Searched searchOnce(const SiteSettings &site, const QStringList &numbers,
                    std::vector<std::unique_ptr<TextSearch>> &kept)
{
    const long before = residentKiB();
    auto search = std::make_unique<TextSearch>(site);
    Searched result = runToEnd(*search, [&] { search->start(numbers, Word); }, SearchLimitMs);
    for (const QString &number : numbers) {
        if (const ReadPage *page = search->known(number)) {
            result.texts += page->entries.size();
        }
    }
    result.addedKiB = residentKiB() - before;
    kept.push_back(std::move(search));
    return result;
}

bool complete(const Searched &searched, int numbers)
{
    return searched.ms >= 0 && searched.done == numbers && searched.failed == 0;
}

// The filter bar's search of a shown window's 800 rows, from Enter in its
// field to the search's end; -1 when it did not run through.
Searched searchFromTheBar(const SiteSettings &site)
{
    CollectionRun collection(site, WindowPages);
    if (!collection.open()) {
        return {};
    }
    const CollectionRun::Result run = collection.run(RunLimitMs);
    const int rows = collection.table()->rowCount();
    NumberWindow &window = collection.window();
    auto *search = window.findChild<TextSearch *>();
    window.openFilter();
    QTest::qWait(50);
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("filterText"));
    if (run.ms < 0 || !search || !field) {
        return {};
    }
    field->setText(Word);
    Searched result = runToEnd(
        *search, [&] { QTest::keyClick(field, Qt::Key_Return); }, SearchLimitMs);
    std::fprintf(stderr,
                 "search from the bar: %d rows, %.0f ms, %d read, %d failed, %d found, longest "
                 "stall %.1f ms\n",
                 rows, result.ms, result.done, result.failed, result.found, result.worstLagMs);
    if (!complete(result, rows)) {
        result.ms = -1;
    }
    return result;
}

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    const QStringList numbers = madeUpNumbers();
    QStringList addresses;
    for (const QString &number : numbers) {
        addresses.append(SitePaths::messagePage(site.siteBase, number));
    }
    const QStringList floor = curlFourAtATime(options, addresses);

    std::vector<std::unique_ptr<TextSearch>> kept;
    // Not counted: warms the site, the disk cache and what opens once.
    searchOnce(site, numbers, kept);
    commandMs(floor);

    QVector<double> searchMs, floorMs, lagMs, addedKiB, texts;
    for (int i = 0; i < options.repeats; ++i) {
        Searched searched;
        double curlMs = -1;
        takeTurns(
            i, [&] { searched = searchOnce(site, numbers, kept); },
            [&] { curlMs = commandMs(floor); });
        std::fprintf(stderr,
                     "search %d: %.0f ms (%d read, %d failed, %d found, %d texts kept, %ld KiB "
                     "added), longest stall %.1f ms; curl four at a time %.0f ms\n",
                     i, searched.ms, searched.done, searched.failed, searched.found,
                     searched.texts, searched.addedKiB, searched.worstLagMs, curlMs);
        if (!complete(searched, Numbers) || curlMs < 0) {
            std::fprintf(stderr, "search %d failed\n", i);
            return 1;
        }
        searchMs.append(searched.ms);
        floorMs.append(curlMs);
        lagMs.append(searched.worstLagMs);
        addedKiB.append(searched.addedKiB);
        texts.append(searched.texts);
    }
    const Searched bar = searchFromTheBar(site);
    if (bar.ms < 0) {
        std::fputs("the filter bar's search did not run through\n", stderr);
        return 1;
    }

    ResultTable results(options.results);
    results.atMost(QStringLiteral("search, far site (200 ms): 200 numbers' texts, start to end, "
                                  "against curl four at a time (parallel floor)"),
                   median(searchMs), median(floorMs), QStringLiteral("ms"), 1.15);
    results.limit(QStringLiteral("search of 200 numbers: longest GUI stall"),
                  *std::max_element(lagMs.begin(), lagMs.end()), QStringLiteral("ms"), 50);
    results.stated(QStringLiteral("search of 200 numbers: resident memory per number searched, "
                                  "its page kept (%1 texts a page)")
                       .arg(median(texts) / Numbers, 0, 'f', 1),
                   median(addedKiB) / Numbers, QStringLiteral("KiB"));
    results.limit(QStringLiteral("search from the filter bar, 800 rows: longest GUI stall, Enter "
                                 "to its end"),
                  bar.worstLagMs, QStringLiteral("ms"), 50);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
