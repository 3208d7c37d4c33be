// The filter bar over 10,000 rows: how long the GUI thread is held by each
// keystroke in its text field and each choice in its two lists, from the key
// to the event loop idle again (the table repainted), and the longest GUI
// stall of a 20-page run of 500 cards a page with the bar open and a filter
// that hides most rows. Beside them, for the record: the same run on a window
// whose bar is closed, taking turns with it, and the rows that the typed text
// hides, hidden one by one on a plain QTableWidget.
#include "app/urlqueue.h"
#include "baretable.h"
#include "benchmain.h"
#include "collectionrun.h"
#include "resulttable.h"
#include "taketurns.h"
#include "window/numberfilter.h"
#include "window/numbertable.h"
#include "window/numberwindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

const int Rows = 10000;
const int Pages = 20; // bench/run.sh starts the rows site with --cards 500
const int RunLimitMs = 120000;
// Typed into the text field one key at a time, then taken back: the rows
// narrow to a few and widen to all again.
const QString Typed = QStringLiteral("+86 1399");
// During the run: Taiwan's numbers, about one row in twenty.
const QString RunFilter = QStringLiteral("+886 9");

// Rows as the demo site lists them: mostly China, some Hong Kong, Macao and
// Taiwan, five statuses.
QVector<NumberRecord> variedRecords(int count)
{
    QRandomGenerator random(20);
    const QStringList statuses{QStringLiteral("在线"), QStringLiteral("在线"),
                               QStringLiteral("新号"), QStringLiteral("热门"),
                               QStringLiteral("即将下线")};
    QVector<NumberRecord> records;
    for (int i = 0; i < count; ++i) {
        const int roll = random.bounded(100);
        const QString digits =
            QStringLiteral("%1").arg(random.bounded(100000000), 8, 10, QLatin1Char('0'));
        QString number;
        QString country;
        if (roll < 75) {
            number = QStringLiteral("+86 13%1 %2 %3")
                         .arg(random.bounded(10))
                         .arg(digits.left(4), digits.mid(4));
            country = QStringLiteral("China");
        } else if (roll < 90) {
            number = QStringLiteral("+852 %1 %2").arg(digits.left(4), digits.mid(4));
            country = QStringLiteral("Hong Kong");
        } else if (roll < 95) {
            number = QStringLiteral("+853 6%1 %2").arg(digits.left(3), digits.mid(4));
            country = QStringLiteral("Macao");
        } else {
            number = QStringLiteral("+886 9%1 %2").arg(digits.left(2), digits.mid(2, 6));
            country = QStringLiteral("Taiwan");
        }
        records.append({number, QStringLiteral("/n/%1.html").arg(i),
                        statuses.at(random.bounded(statuses.size())), country});
    }
    return records;
}

// The time from one user action until the event loop has nothing left to do.
template <typename Action>
double stallOf(const Action &action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

struct Stalls
{
    double keyMs = -1;    // the longest keystroke
    double choiceMs = -1; // the longest choice in either list
};

// Keystrokes and choices on a shown window holding the rows, its bar open.
Stalls filterStalls(const SiteSettings &site, const QVector<NumberRecord> &records)
{
    UrlQueue queue(1000);
    NumberWindow window(site, queue);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return {};
    }
    for (const NumberRecord &record : records) {
        window.addItem(record);
    }
    window.openFilter();
    QTest::qWait(50);
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("filterNumber"));
    Stalls stalls;
    stalls.keyMs = 0;
    for (const QChar c : Typed) {
        stalls.keyMs = std::max(stalls.keyMs, stallOf([&] { QTest::keyClicks(field, c); }));
    }
    for (int i = 0; i < Typed.size(); ++i) {
        stalls.keyMs =
            std::max(stalls.keyMs, stallOf([&] { QTest::keyClick(field, Qt::Key_Backspace); }));
    }
    // Down through every entry, then back to "all".
    stalls.choiceMs = 0;
    for (const char *name : {"filterCountry", "filterStatus"}) {
        auto *box = window.findChild<QComboBox *>(QLatin1String(name));
        for (int i = 1; i < box->count(); ++i) {
            stalls.choiceMs =
                std::max(stalls.choiceMs, stallOf([&] { QTest::keyClick(box, Qt::Key_Down); }));
        }
        stalls.choiceMs =
            std::max(stalls.choiceMs, stallOf([&] { QTest::keyClick(box, Qt::Key_Home); }));
    }
    return stalls;
}

// What the typed text hides, one row at a time on a plain table.
double rowByRow(const QVector<NumberRecord> &records)
{
    BareTable bare;
    if (!bare.show()) {
        return -1;
    }
    for (const NumberRecord &record : records) {
        bare.addRow(record, false);
    }
    QCoreApplication::processEvents();
    NumberFilter filter;
    filter.digits = numberDigits(Typed);
    return stallOf([&] {
        for (int row = 0; row < records.size(); ++row) {
            const NumberRecord &record = records.at(row);
            bare.table()->setRowHidden(
                row, !filter.matches(record.number, record.status, record.country));
        }
    });
}

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    const QVector<NumberRecord> records = variedRecords(Rows);

    CollectionRun filtered(site, Pages);
    CollectionRun unfiltered(site, Pages);
    if (!filtered.open() || !unfiltered.open()) {
        std::fputs("a main window was not exposed\n", stderr);
        return 1;
    }
    filtered.window().openFilter();
    QTest::keyClicks(filtered.window().findChild<QLineEdit *>(QStringLiteral("filterNumber")),
                     RunFilter);
    // As the 10,000-row run is measured: on an empty table, its rows cleared
    // before, not by startThread within the measurement.
    const auto runOnEmptyTable = [](CollectionRun &collection) {
        collection.window().clearTable();
        QCoreApplication::processEvents();
        return collection.run(RunLimitMs);
    };
    const auto failed = [](const CollectionRun::Result &run) {
        return run.ms < 0 || run.rows != Rows || run.boxText != QStringLiteral("所有数据采集完毕!");
    };

    // Not counted: loads fonts and styles, warms the site and the allocator.
    filterStalls(site, records);
    filtered.run(RunLimitMs);
    unfiltered.run(RunLimitMs);

    QVector<double> keyMs, choiceMs, runLagMs, closedLagMs, plainMs;
    for (int i = 0; i < options.repeats; ++i) {
        const Stalls stalls = filterStalls(site, records);
        CollectionRun::Result run;
        CollectionRun::Result closed;
        takeTurns(
            i, [&] { run = runOnEmptyTable(filtered); },
            [&] { closed = runOnEmptyTable(unfiltered); });
        const double plain = rowByRow(records);
        const int shown = qobject_cast<NumberTable *>(filtered.table())->shownRowCount();
        std::fprintf(stderr,
                     "filter %d: longest keystroke %.1f ms, longest choice %.1f ms; run with "
                     "the bar open %.0f ms (%d of %d rows shown), longest stall %.1f ms; with "
                     "the bar closed %.0f ms, longest stall %.1f ms; row by row on a plain "
                     "table %.1f ms\n",
                     i, stalls.keyMs, stalls.choiceMs, run.ms, shown, run.rows, run.worstLagMs,
                     closed.ms, closed.worstLagMs, plain);
        if (stalls.keyMs < 0 || plain < 0 || failed(run) || failed(closed)) {
            std::fprintf(stderr, "filter round %d failed: %s\n", i, qPrintable(run.boxText));
            return 1;
        }
        keyMs.append(stalls.keyMs);
        choiceMs.append(stalls.choiceMs);
        runLagMs.append(run.worstLagMs);
        closedLagMs.append(closed.worstLagMs);
        plainMs.append(plain);
    }
    std::fprintf(stderr,
                 "medians: longest stall of the run with the bar closed %.1f ms; row by row on a "
                 "plain table %.1f ms\n",
                 median(closedLagMs), median(plainMs));

    ResultTable results(options.results);
    results.limit(QStringLiteral("filter, 10,000 rows: longest keystroke in the text field"),
                  median(keyMs), QStringLiteral("ms"), 50);
    results.limit(QStringLiteral("filter, 10,000 rows: longest choice of country or status"),
                  median(choiceMs), QStringLiteral("ms"), 50);
    results.limit(QStringLiteral("filter open, 10,000 rows arriving: longest GUI stall"),
                  median(runLagMs), QStringLiteral("ms"), 100);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
