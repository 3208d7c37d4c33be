// Ten thousand rows: a 20-page background run on a site of 500 cards a page,
// from startThread to the completion box, beside the same work done bare:
// curl fetching the 20 pages in one process, libxml2 parsing their bytes, and
// a plain QTableWidget filled with 10,000 rows of text. Also the longest time
// the GUI thread could not turn its event loop from the click until the box
// was closed, how soon the box answered its OK, the memory the rows took and
// what clearing them gave back, and the time clearing took.
#include "app/htmldocument.h"
#include "app/sitepaths.h"
#include "app/startup.h"
#include "app/urlqueue.h"
#include "baretable.h"
#include "benchoptions.h"
#include "collect/thread_html.h"
#include "exposewatch.h"
#include "lagprobe.h"
#include "resident.h"
#include "resulttable.h"
#include "taketurns.h"
#include "timedcommand.h"
#include "window/numberwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

const int Pages = 20;
const int CardsPerPage = 500; // bench/run.sh starts this site with --cards 500
const int Rows = Pages * CardsPerPage;
const int RunLimitMs = 120000;

struct Run
{
    double ms = -1;   // startThread to the box on screen; -1: no box in time
    double okMs = -1; // the box on screen to the box closed by its OK
    double worstLagMs = 0;
    int rows = 0;
    QString boxText;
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

// Rows of text as a collection makes them, without the site.
QVector<NumberRecord> makeRecords()
{
    QVector<NumberRecord> records;
    for (int i = 0; i < Rows; ++i) {
        const QString number = QStringLiteral("86138%1").arg(i, 8, 10, QLatin1Char('0'));
        records.append({number,
                        QStringLiteral("/china-phone-number/verification-code-%1.html").arg(number),
                        QStringLiteral("在线"), QStringLiteral("China")});
    }
    return records;
}

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    const LibraryScope libraries;
    QApplication app(argc, argv);
    const BenchOptions options = BenchOptions::parse(QApplication::arguments());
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
    const QVector<NumberRecord> records = makeRecords();

    UrlQueue queue(1000);
    NumberWindow window(site, queue);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fputs("the main window was not exposed\n", stderr);
        return 1;
    }
    window.findChild<QComboBox *>(QStringLiteral("combox"))->setCurrentText(QString::number(Pages));
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget"));

    QElapsedTimer clock;
    LagProbe probe;
    QEventLoop loop;
    Run current;
    const ExposeWatch watch([](QWidget *widget) { return qobject_cast<QMessageBox *>(widget); },
                            [&](QWidget *widget) {
                                current.ms = clock.nsecsElapsed() / 1e6;
                                auto *box = static_cast<QMessageBox *>(widget);
                                current.boxText = box->text();
                                QObject::connect(box, &QDialog::finished, &loop, [&] {
                                    current.okMs = clock.nsecsElapsed() / 1e6 - current.ms;
                                    probe.stop();
                                    loop.quit();
                                });
                                // As a user pressing OK the moment it shows.
                                QTimer::singleShot(0, box, &QMessageBox::accept);
                            });

    // Each run starts on an empty table; its rows are cleared after it, timed
    // on their own.
    const auto runProgram = [&] {
        current = Run();
        QCoreApplication::processEvents();
        // What the floor, run in this process too, freed and glibc kept
        // would otherwise count as given back by the clearing.
        malloc_trim(0);
        const long before = residentKiB();
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(RunLimitMs);
        probe.start();
        clock.start();
        window.startThread();
        loop.exec();
        if (window.worker()) {
            window.worker()->wait();
        }
        QCoreApplication::processEvents();
        current.worstLagMs = probe.worstMs();
        current.rows = table->rowCount();
        current.grownKiB = residentKiB() - before;

        QElapsedTimer clearing;
        clearing.start();
        window.clearTable();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        current.clearMs = clearing.nsecsElapsed() / 1e6;
        current.keptKiB = residentKiB() - before;
        return current;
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
            const QString texts[] = {QString::number(bare.table()->rowCount() + 1), record.number,
                                     record.status, record.country};
            bare.addRow(texts, false);
        }
        QCoreApplication::processEvents();
        floor.fillMs = filling.nsecsElapsed() / 1e6;
        floor.ms = floor.curlMs + floor.parseMs + floor.fillMs;
        return floor;
    };

    // Not counted: warms the site, the disk cache and the allocator.
    runProgram();
    runFloor();

    QVector<double> programMs, floorMs, lagMs, okMs, perRowKiB, keptShare, clearMs;
    for (int i = 0; i < options.repeats; ++i) {
        Floor floor;
        Run run;
        takeTurns(
            i, [&] { run = runProgram(); }, [&] { floor = runFloor(); });
        std::fprintf(stderr,
                     "rows %d: program %.0f ms (%d rows, worst lag %.1f ms, OK after %.1f ms, "
                     "+%.0f KiB, %.0f KiB kept after clearing in %.1f ms); floor %.0f ms "
                     "(curl %.0f, parse %.0f, fill %.0f)\n",
                     i, run.ms, run.rows, run.worstLagMs, run.okMs, run.grownKiB, run.keptKiB,
                     run.clearMs, floor.ms, floor.curlMs, floor.parseMs, floor.fillMs);
        if (run.ms < 0 || run.okMs < 0 || floor.ms < 0 || run.rows != Rows
            || run.boxText != QStringLiteral("所有数据采集完毕!")) {
            std::fprintf(stderr, "rows run %d failed: %s\n", i, qPrintable(run.boxText));
            return 1;
        }
        programMs.append(run.ms);
        floorMs.append(floor.ms);
        lagMs.append(run.worstLagMs);
        okMs.append(run.okMs);
        perRowKiB.append(run.grownKiB / Rows);
        keptShare.append(run.grownKiB > 0 ? 100.0 * run.keptKiB / run.grownKiB : 0);
        clearMs.append(run.clearMs);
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
