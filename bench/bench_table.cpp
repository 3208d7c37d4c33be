// Appending 1,000 rows with their buttons through NumberWindow::addItem, beside
// a bare loop making the same QTableWidget calls on a table set up alike.
#include "app/startup.h"
#include "app/urlqueue.h"
#include "benchoptions.h"
#include "resulttable.h"
#include "taketurns.h"
#include "window/numberwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

namespace {

const int Rows = 1000;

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

// The same table calls as NumberWindow::addItem makes, and nothing else.
double bareLoop(const QVector<NumberRecord> &records)
{
    QWidget window;
    window.resize(1160, 700);
    auto *grid = new QGridLayout(&window);
    auto *table = new QTableWidget(&window);
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("手机号码"),
                                      QStringLiteral("号码状态"), QStringLiteral("国家"),
                                      QStringLiteral("阅读短信")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(table, 0, 1, 1, 6);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return -1;
    }
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    for (const NumberRecord &record : records) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto *button = new QPushButton(QStringLiteral("阅读短信"), table);
        const QString texts[] = {QString::number(row + 1), record.number, record.status,
                                 record.country};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, column, item);
        }
        table->setCellWidget(row, 4, button);
    }
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(resources);
    const LibraryScope libraries;
    QApplication app(argc, argv);
    const BenchOptions options = BenchOptions::parse(QApplication::arguments());
    SiteSettings site; // no fetch happens here
    site.siteBase = QStringLiteral("https://localhost");
    const QVector<NumberRecord> records = makeRecords();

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

    ResultTable results(options.results);
    results.atMost(QStringLiteral("table: 1,000 rows with buttons"), median(programMs),
                   median(floorMs), QStringLiteral("ms"), 1.3);
    return 0;
}
