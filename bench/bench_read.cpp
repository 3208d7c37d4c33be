// Reading a number's messages: phone_read from the press of its button to the
// reader dialog on screen, on the window's warm connection, beside curl
// fetching the same page on a connection it has already used.
#include "app/sitepaths.h"
#include "app/urlqueue.h"
#include "benchmain.h"
#include "exposewatch.h"
#include "messages/messagereader.h"
#include "resulttable.h"
#include "taketurns.h"
#include "timedcommand.h"
#include "window/numberwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Both sides hang on this one value: it forms the address curl fetches and fills the row whose
// button is pressed, so they time the same page.
const QString Number = QStringLiteral("8613912345678");

int measure(const BenchOptions &options)
{
    const SiteSettings site = options.siteSettings();
    const QString address = SitePaths::messagePage(site.siteBase, Number);

    UrlQueue queue(1000);
    NumberWindow window(site, queue);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fputs("the main window was not exposed\n", stderr);
        return 1;
    }
    // The row has to exist before the lookup below, since its button is the widget in column 4 of
    // row 0. The same button pointer serves every read, so the row must stay in the table until
    // the last one.
    window.addItem({Number, QStringLiteral("/l"), QStringLiteral("在线"), QStringLiteral("中国")});
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    table->selectRow(0);
    auto *button = qobject_cast<QPushButton *>(table->cellWidget(0, 4));

    QElapsedTimer clock;
    double shownMs = -1;
    int rows = 0;
    // The cast gives null for any widget that is not a MessageReader. Clock, time and row count
    // are captured by reference, hence declared ahead of the watch so that they outlive it.
    const ExposeWatch readers([](QWidget *widget) { return qobject_cast<MessageReader *>(widget); },
                              [&](QWidget *widget) {
                                  // Taken first, so that counting the rows and closing the dialog
                                  // stay out of the time.
                                  shownMs = clock.nsecsElapsed() / 1e6;
                                  rows = static_cast<MessageReader *>(widget)->table()->rowCount();
                                  // Queued rather than called here, so the close runs from the
                                  // event loop after this callback has returned. It is also what
                                  // lets click() below return.
                                  QTimer::singleShot(0, widget, &QWidget::close);
                              });
    // Never set back to false: one message box, even during the uncounted read, makes every later
    // readOnce give -1.
    bool failed = false;
    const ExposeWatch boxes([](QWidget *widget) { return qobject_cast<QMessageBox *>(widget); },
                            [&](QWidget *widget) {
                                failed = true;
                                QTimer::singleShot(0, widget, &QWidget::close);
                            });
    // Gives the milliseconds from press to dialog, or -1. Resetting shownMs matters because rows
    // keeps its value from the read before: if no reader appears, the row count may still look
    // right, but shownMs stays -1.
    const auto readOnce = [&] {
        shownMs = -1;
        clock.start();
        button->click(); // returns once the reader is closed again
        // Handles what the closing left queued, so that it does not run inside the next timed
        // read.
        QCoreApplication::processEvents();
        return failed || rows != MessageReader::RowCount ? -1.0 : shownMs;
    };
    // Twice on one connection: the second transfer's own time is the floor.
    const QStringList curl{QStringLiteral("curl"),
                           QStringLiteral("--silent"),
                           QStringLiteral("--cacert"),
                           options.caFile,
                           QStringLiteral("--write-out"),
                           QStringLiteral("%{time_total}\\n"),
                           QStringLiteral("--output"),
                           QStringLiteral("/dev/null"),
                           address,
                           QStringLiteral("--output"),
                           QStringLiteral("/dev/null"),
                           address};
    // curl prints one time in seconds per transfer. Output of "0.020\n0.004\n" is trimmed and
    // split into two lines, and the second gives 0.004 * 1000 = 4 ms. A failed exit or any other
    // number of lines gives -1.
    const auto fetchTwice = [&] {
        const TimedCommand run = TimedCommand::run(curl, true);
        const QList<QByteArray> lines = run.output.trimmed().split('\n');
        return run.exitCode == 0 && lines.size() == 2 ? lines.at(1).toDouble() * 1000 : -1.0;
    };

    // Not counted: the first read opens the window's connection.
    readOnce();
    fetchTwice();

    QVector<double> programMs;
    QVector<double> floorMs;
    for (int i = 0; i < options.repeats; ++i) {
        double floor = 0;
        double program = 0;
        takeTurns(
            i, [&] { program = readOnce(); }, [&] { floor = fetchTwice(); });
        std::fprintf(stderr, "read %d: program %.2f ms, curl %.2f ms\n", i, program, floor);
        // A single failed round ends the benchmark before the result table below is created, so no
        // median is taken over a partial set.
        if (program < 0 || floor < 0) {
            std::fprintf(stderr, "read %d failed\n", i);
            return 1;
        }
        programMs.append(program);
        floorMs.append(floor);
    }

    ResultTable results(options.results);
    results.atMost(QStringLiteral("message read: press to dialog shown, warm"), median(programMs),
                   median(floorMs), QStringLiteral("ms"), 1.10);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWindowBenchmark(argc, argv, measure);
}
