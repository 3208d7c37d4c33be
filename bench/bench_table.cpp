// Appending 1,000 rows through NumberWindow::addItem, beside a bare loop giving
// a table set up alike the same rows, each with a push button of its own. And
// a repaint of a window of 20 rows whose numbers have two million digits,
// beside one of 20 rows of thirteen-digit numbers.
#include "app/urlqueue.h"
#include "baretable.h"
#include "benchmain.h"
#include "resulttable.h"
#include "samplerecords.h"
#include "taketurns.h"
#include "window/numberwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

namespace {

const int Rows = 1000;
const int HugeRows = 20;
const int HugeLength = 2000000;

// The rows through the window, until the event loop has caught up with them.
double throughWindow(const SiteSettings &site, const QVector<NumberRecord> &records)
{
    UrlQueue queue(1000);
    NumberWindow window(site, queue);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return -1;
    }
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    for (const NumberRecord &record : records) {
        window.addItem(record);
    }
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

// The same table calls as NumberWindow::addItem once made, a button for every
// row included, and nothing else.
double bareLoop(const QVector<NumberRecord> &records)
{
    BareTable bare;
    if (!bare.show()) {
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    for (const NumberRecord &record : records) {
        bare.addRow(record, true);
    }
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

// One repaint of a shown window of HugeRows rows whose numbers have `length`
// characters, all of them drawn.
double repaintMs(const SiteSettings &site, int length)
{
    UrlQueue queue(1000);
    NumberWindow window(site, queue);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return -1;
    }
    for (int i = 0; i < HugeRows; ++i) {
        window.addItem({QString::number(10 + i) + QString(length - 2, QLatin1Char('7')),
                        QStringLiteral("/l"), QStringLiteral("在线"), QStringLiteral("中国")});
    }
    // The rows are appended on the loop's next turns.
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    for (int turns = 0; turns < 100 && table->rowCount() < HugeRows; ++turns) {
        QTest::qWait(10);
    }
    if (table->rowCount() < HugeRows) {
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    table->viewport()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

int measure(const BenchOptions &options)
{
    SiteSettings site; // no fetch happens here
    site.siteBase = QStringLiteral("https://localhost");
    const QVector<NumberRecord> records = sampleRecords(Rows);

    // Not counted: the first of each loads fonts and styles.
    throughWindow(site, records);
    bareLoop(records);

    QVector<double> programMs;
    QVector<double> floorMs;
    for (int i = 0; i < options.repeats; ++i) {
        takeTurns(
            i, [&] { programMs.append(throughWindow(site, records)); },
            [&] { floorMs.append(bareLoop(records)); });
        if (programMs.last() < 0 || floorMs.last() < 0) {
            std::fputs("a window was not exposed\n", stderr);
            return 1;
        }
        std::fprintf(stderr, "table %d: addItem %.1f ms, bare loop %.1f ms\n", i, programMs.last(),
                     floorMs.last());
    }

    QVector<double> hugeMs;
    QVector<double> shortMs;
    for (int i = 0; i < options.repeats; ++i) {
        takeTurns(
            i, [&] { hugeMs.append(repaintMs(site, HugeLength)); },
            [&] { shortMs.append(repaintMs(site, 13)); });
        if (hugeMs.last() < 0 || shortMs.last() < 0) {
            std::fputs("a window was not exposed or its rows did not come\n", stderr);
            return 1;
        }
        std::fprintf(stderr, "repaint %d: huge numbers %.1f ms, short ones %.1f ms\n", i,
                     hugeMs.last(), shortMs.last());
    }

    ResultTable results(options.results);
    results.atMost(QStringLiteral("table: 1,000 rows with buttons"), median(programMs),
                   median(floorMs), QStringLiteral("ms"), 1.3);
    results.atMost(QStringLiteral("table: a repaint of 20 numbers of 2,000,000 digits"),
                   median(hugeMs), median(shortMs), QStringLiteral("ms"), 2.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
