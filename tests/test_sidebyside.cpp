// Background runs and quick collection with pages side by side: what the
// user sees stays as it was, and the site never has more than four requests
// of the program's in flight at once.
#include "app/siteclient.h"
#include "collect/listingparser.h"
#include "collect/runcontroller.h"
#include "collect/thread_html.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "net/requestslots.h"
#include "pages.h"
#include "readerwatch.h"
#include "requestorder.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>

namespace {

using Pages::listingPath;
using Pages::listingPaths;
using Pages::quickPath;

// A route with nothing but a delay: the site still serves its usual page for that path, so records
// read before the route was set remain the right expectation.
QJsonObject delayed(int ms)
{
    return {{QStringLiteral("delay_ms"), ms}};
}

// The same delay laid over a fault, so that the failure arrives while other pages are still in
// flight.
QJsonObject delayedFault(const QString &kind, int ms)
{
    QJsonObject route = LocalSite::fault(kind);
    route.insert(QStringLiteral("delay_ms"), ms);
    return route;
}

// Number, status and country of each record, as the table shows them.
QList<QStringList> rowsOf(const QList<NumberRecord> &records)
{
    QList<QStringList> rows;
    for (const NumberRecord &record : records) {
        rows.append({record.number, record.status, record.country});
    }
    return rows;
}

// Expected text of column 0: the rows are numbered from 1 without gaps, whatever pages they came
// from.
QStringList ids(int count)
{
    QStringList texts;
    for (int id = 1; id <= count; ++id) {
        texts.append(QString::number(id));
    }
    return texts;
}

} // namespace

// Every test gets a window opened by init() and closed by cleanup(), while the local site is
// started once and shared. Expected rows come from a separate sequential read of the same pages,
// so the tests compare side-by-side fetching with one-by-one fetching.
class TestSideBySide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runKeepsPageOrder_data();
    void runKeepsPageOrder();
    void failedPageInTheWindowCountsOnce_data();
    void failedPageInTheWindowCountsOnce();
    void quickCollectionFetchesItsPagesAtOnce();
    void quickCollectionEndsAtItsFirstFailedPage_data();
    void quickCollectionEndsAtItsFirstFailedPage();
    void wholeProgramKeepsToFourRequests();
    void closingWithFourInFlightStopsAtOnce();

private:
    // The records of the given pages, read one after another by a client of
    // our own, before any route slows them down.
    QList<NumberRecord> readOneByOne(const QStringList &paths, CountryAttribute country);
    // Notes, in order, what the run controller passes on.
    void watchRun();
    void choose(int pages) { m_fixture.startRun(pages); }
    QTableWidget *table() const { return m_fixture.table(); }
    QPushButton *butadd() const { return m_fixture.butadd(); }

    // Owns the site, the window and the box closer. The three pointers below only borrow from it,
    // and the window pointer has to be fetched again whenever the fixture opens another window.
    WindowFixture m_fixture;
    LocalSite *m_site = nullptr;
    NumberWindow *m_window = nullptr;
    ModalCloser *m_closer = nullptr;
    // The run's signals as text, in order of arrival; filled only after watchRun() has connected
    // to the window's controller.
    QStringList m_events;
};

void TestSideBySide::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
}

void TestSideBySide::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    m_closer = m_fixture.closer();
    m_events.clear();
}

void TestSideBySide::cleanup()
{
    // The window is closed before anything is checked, because a failing QVERIFY returns at once
    // and would otherwise leave it open.
    const bool queueEmpty = m_fixture.close();
    QVERIFY(queueEmpty);
    // The slots belong to the whole program, not to a window. One left taken here would lower the
    // number of requests the next test can have in flight.
    QCOMPARE(RequestSlots::program().inUse(), 0);
}

QList<NumberRecord> TestSideBySide::readOneByOne(const QStringList &paths, CountryAttribute country)
{
    // What the test expects, read with time to spare: on a loaded machine a
    // page that came late would leave nothing to parse, and the parser's
    // exception would end the test function instead of failing it.
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 20000;
    patient.totalTimeoutMs = 30000;
    SiteClient client(patient);
    QList<NumberRecord> records;
    for (const QString &path : paths) {
        const FetchResult fetched = client.fetchPage(m_site->base() + path);
        if (fetched.failure) {
            QTest::qFail(qPrintable(QStringLiteral("reading %1 for the expectations failed: %2")
                                        .arg(path, fetched.failure->technical)),
                         __FILE__, __LINE__);
            return {};
        }
        records += parseListingPage(fetched.text, country);
    }
    m_site->markRequests();
    return records;
}

// Call it before the run starts, or the first signals are missed. A failing QVERIFY in here
// returns from this helper only; the test then goes on with an empty event list.
void TestSideBySide::watchRun()
{
    auto *run = m_window->findChild<RunController *>();
    QVERIFY(run);
    connect(run, &RunController::record, this, [this](const NumberRecord &record) {
        m_events.append(QStringLiteral("record ") + record.number);
    });
    connect(run, &RunController::bools, this,
            [this](bool done) { m_events.append(done ? "done" : "not done"); });
    connect(run, &RunController::progressed, this,
            [this](int done) { m_events.append(QStringLiteral("page %1").arg(done)); });
}

void TestSideBySide::runKeepsPageOrder_data()
{
    QTest::addColumn<QList<int>>("delays"); // ms, page by page

    QTest::newRow("later pages answer first") << QList<int>{800, 700, 600, 500, 400, 300, 200, 100};
    // Seven pages could be ready long before page 0, so their rows have to be held back until it
    // arrives.
    QTest::newRow("the first page answers last")
        << QList<int>{1200, 100, 100, 100, 100, 100, 100, 100};
    QList<int> twenty;
    for (int page = 0; page < 20; ++page) {
        // Spreads the delays without randomness: pages 0 to 4 wait 100, 260, 420, 180 and 340 ms,
        // and the pattern repeats every five pages.
        twenty.append(100 + (page * 7 % 5) * 80);
    }
    QTest::newRow("twenty pages, uneven") << twenty;
}

void TestSideBySide::runKeepsPageOrder()
{
    QFETCH(QList<int>, delays);
    const int pages = delays.size();
    const QStringList paths = listingPaths(pages);
    // Listing pages are parsed with the country taken from Alt, quick pages further down with
    // Title; the wrong one would spoil the expected country column.
    const QList<NumberRecord> records = readOneByOne(paths, CountryAttribute::Alt);
    QJsonObject routes;
    for (int page = 0; page < pages; ++page) {
        routes.insert(paths.at(page), delayed(delays.at(page)));
    }
    m_site->setRoutes(routes);
    watchRun();

    choose(pages);
    // The closing box marks the end of the run, so the table and the events are complete once it
    // has been seen.
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 30000);
    QCOMPARE(m_closer->fullTexts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    QVERIFY(butadd()->isEnabled());

    // The rows of a run one page after another, in page and record order.
    QCOMPARE(tableCells(table(), 1, 3), rowsOf(records));
    QCOMPARE(tableColumn(table(), 0), ids(records.size()));
    // One record a signal, each followed by its done flag; a page counted
    // once, after its rows; done last.
    QStringList expected;
    // Runs on across the pages, because records is one flat list. Eight pages of five cards make 8
    // * (5 * 2 + 1) + 1 = 89 events.
    int next = 0;
    for (int page = 0; page < pages; ++page) {
        const int count = 5; // the generated site's cards a page
        for (int i = 0; i < count; ++i) {
            expected << QStringLiteral("record ") + records.at(next++).number << "not done";
        }
        expected << QStringLiteral("page %1").arg(page + 1);
    }
    expected << "done";
    QCOMPARE(m_events, expected);

    // Four at once, started in page order.
    const QString fault = sideBySideOrderFault(m_site->requestedPaths(), paths, 4);
    // The helper returns an empty text when the order holds, otherwise a description that becomes
    // the failure message.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Exactly four, not at most four: a run that fetched one page at a time would fail here as
    // well.
    QCOMPARE(LocalSite::mostOpenAtOnce(m_site->accesses()), 4);
}

void TestSideBySide::failedPageInTheWindowCountsOnce_data()
{
    QTest::addColumn<QJsonObject>("route"); // page 2 of six
    QTest::addColumn<QString>("reason");    // ending in "：", a prefix

    QTest::newRow("silence") << LocalSite::fault("stall-headers")
                             << QStringLiteral("网站长时间没有响应");
    QTest::newRow("redirect to http")
        << delayedFault("redirect-http", 100) << QStringLiteral("网站重定向到了非 HTTPS 地址");
    // A body of a single blank counts as a page without content and fails like a broken transfer.
    QTest::newRow("no document") << QJsonObject{{"delay_ms", 100}, {"body", " "}}
                                 << QStringLiteral("页面没有内容");
    QTest::newRow("dropped connection") << delayedFault("drop", 100) << QStringLiteral("连接中断");
}

void TestSideBySide::failedPageInTheWindowCountsOnce()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, reason);
    const QStringList paths = listingPaths(6);
    // All six pages are read while they still work, so the records of page 2 are known and can be
    // cut out below.
    const QList<NumberRecord> records = readOneByOne(paths, CountryAttribute::Alt);
    // Page 2 fails while pages 0, 1 and 3 are on their way beside it.
    m_site->setRoutes({{paths.at(0), delayed(500)},
                       {paths.at(1), delayed(300)},
                       {paths.at(2), route},
                       {paths.at(3), delayed(400)}});
    watchRun();

    choose(6);
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 20000);
    const ModalCloser::Box &box = m_closer->boxes().first();
    QCOMPARE(box.text, QStringLiteral("数据采集完毕，其中 1 页获取失败!"));
    QVERIFY2(reason.endsWith(QStringLiteral("："))
                 ? box.informativeText.startsWith(reason) && !box.informativeText.contains('\n')
                 : box.informativeText == reason,
             qPrintable(box.informativeText));

    // Every other page's rows, in page order.
    QList<NumberRecord> shown = records.mid(0, 10);
    // With five records a page, the first 10 are pages 0 and 1, records 10 to 14 belong to the
    // failed page 2, and pages 3 to 5 start at 15. That leaves 25 rows.
    shown += records.mid(15);
    QCOMPARE(tableCells(table(), 1, 3), rowsOf(shown));
    QCOMPARE(tableColumn(table(), 0), ids(shown.size()));
    QStringList counted;
    for (const QString &event : qAsConst(m_events)) {
        if (event.startsWith(QStringLiteral("page "))) {
            counted.append(event);
        }
    }
    // The failed page counts towards progress like the others, so the count still reaches six and
    // no step is repeated.
    QCOMPARE(counted, (QStringList{"page 1", "page 2", "page 3", "page 4", "page 5", "page 6"}));
    QCOMPARE(m_events.last(), QStringLiteral("done"));
    // Sorted on both sides, since this test is about which pages were asked for: each one exactly
    // once, the failed page not tried again.
    QStringList requested = m_site->requestedPaths();
    requested.sort();
    QStringList expected = paths;
    expected.sort();
    QCOMPARE(requested, expected);
}

void TestSideBySide::quickCollectionFetchesItsPagesAtOnce()
{
    const QStringList paths{quickPath(0), quickPath(1), quickPath(2)};
    const QList<NumberRecord> records = readOneByOne(paths, CountryAttribute::Title);
    // The pages answer in reverse order, which makes rows added on arrival show up in the wrong
    // order.
    m_site->setRoutes(
        {{paths.at(0), delayed(600)}, {paths.at(1), delayed(400)}, {paths.at(2), delayed(200)}});
    // A row from before, which the quick collection has to replace: the table afterwards holds the
    // new records only, numbered from 1.
    m_window->addItem({"old", "/old", "s", "c"});

    // The call returns when the collection is over, so the results can be checked without waiting.
    m_window->get_mobile();
    QVERIFY(m_closer->boxes().isEmpty());
    QCOMPARE(tableCells(table(), 1, 3), rowsOf(records));
    QCOMPARE(tableColumn(table(), 0), ids(records.size()));
    QCOMPARE(LocalSite::mostOpenAtOnce(m_site->accesses()), 3);
}

void TestSideBySide::quickCollectionEndsAtItsFirstFailedPage_data()
{
    // One route for each of the three quick pages; an empty object leaves that page to the site's
    // usual answer.
    QTest::addColumn<QJsonObject>("first");
    QTest::addColumn<QJsonObject>("second");
    QTest::addColumn<QJsonObject>("third");
    QTest::addColumn<int>("pagesShown");
    QTest::addColumn<QString>("reason");

    // The second page has failed while the first is still 500 ms away. The first is awaited and
    // shown, and the third is dropped although it came in whole.
    QTest::newRow("second fails after the third has come")
        << delayed(500) << LocalSite::fault("redirect-http", "x") << QJsonObject() << 1
        << QStringLiteral("网站重定向到了非 HTTPS 地址");
    // The wait ends with the failure, not with the slowest page.
    QTest::newRow("first fails while the others wait")
        << QJsonObject{{"body", " "}} << delayed(4000) << delayed(4000) << 0
        << QStringLiteral("页面没有内容");
}

void TestSideBySide::quickCollectionEndsAtItsFirstFailedPage()
{
    QFETCH(QJsonObject, first);
    QFETCH(QJsonObject, second);
    QFETCH(QJsonObject, third);
    QFETCH(int, pagesShown);
    QFETCH(QString, reason);
    const QStringList paths{quickPath(0), quickPath(1), quickPath(2)};
    const QList<NumberRecord> records = readOneByOne(paths, CountryAttribute::Title);
    QJsonObject routes;
    const QJsonObject pageRoutes[] = {first, second, third};
    for (int page = 0; page < 3; ++page) {
        // An empty route is not passed on, so that page is served normally and at once.
        if (!pageRoutes[page].isEmpty()) {
            routes.insert(paths.at(page), pageRoutes[page]);
        }
    }
    m_site->setRoutes(routes);

    QElapsedTimer clock;
    clock.start();
    m_window->get_mobile();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(m_closer->fullTexts(), QStringList{QStringLiteral("获取手机号码失败!\n") + reason});
    // Only pages ahead of the failed one reach the table: 5 * 1 = 5 rows in one case, none in the
    // other.
    QCOMPARE(tableCells(table(), 1, 3), rowsOf(records.mid(0, 5 * pagesShown)));
    // Below the 4000 ms the slow pages take, so waiting for them after the first page failed would
    // break this limit.
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
}

void TestSideBySide::wholeProgramKeepsToFourRequests()
{
    // A run of twenty slow pages, and meanwhile a quick collection and a read
    // on the GUI thread: together never more than four requests at once. Each
    // quick page may wait for one of the run's to end, so the run is long
    // enough to be still going when the quick collection has ended.
    const int runPages = 20;
    QJsonObject routes;
    for (const QString &path : listingPaths(runPages)) {
        routes.insert(path, delayed(1000));
    }
    for (int page = 0; page < 3; ++page) {
        QJsonObject quick = LocalSite::page(Pages::listing(Pages::cards(5 * page, 5)));
        quick.insert(QStringLiteral("delay_ms"), 300);
        routes.insert(quickPath(page), quick);
    }
    m_site->setRoutes(routes);
    int readers = 0;
    ReaderWatch watch([&readers](MessageReader *reader) {
        ++readers;
        reader->close();
    });

    choose(runPages);
    QTRY_COMPARE_WITH_TIMEOUT(m_site->requestedPaths().size(), 4, 5000);
    m_window->get_mobile();
    QVERIFY2(m_closer->boxes().isEmpty(), qPrintable(m_closer->fullTexts().join(QLatin1Char('|'))));
    // The quick rows first; the run's rows that waited may follow them.
    for (int row = 0; row < 15; ++row) {
        QCOMPARE(table()->item(row, 1)->text(), Pages::cards(row, 1).first().number);
    }
    QVERIFY(!butadd()->isEnabled()); // the run goes on, its pages in flight
    routes.insert(Pages::messagePath(Pages::cards(0, 1).first().number), delayed(300));
    m_site->setRoutes(routes);
    table()->selectRow(0);
    QWidget *button = table()->cellWidget(0, 4);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(readers, 1);

    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 20000);
    QCOMPARE(m_closer->fullTexts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    // The quick rows, then the run's rows that waited behind them.
    QCOMPARE(table()->rowCount(), 15 + 5 * runPages);
    QTRY_COMPARE(m_site->accesses().size(), runPages + 3 + 1);
    QCOMPARE(LocalSite::mostOpenAtOnce(m_site->accesses()), 4);
}

void TestSideBySide::closingWithFourInFlightStopsAtOnce()
{
    // Two minutes for both limits, so that a timeout cannot be what ends the transfers: only
    // closing the window can do it within the second allowed.
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 120000;
    patient.totalTimeoutMs = 120000;
    QJsonObject routes;
    for (const QString &path : listingPaths(8)) {
        routes.insert(path, LocalSite::fault("stall-headers"));
    }
    m_site->setRoutes(routes);
    // These settings need a window of their own, so the one from init() is no longer the window
    // under test and the pointer is fetched again.
    QVERIFY(m_fixture.open(patient));
    m_window = m_fixture.window();

    choose(8);
    QTRY_COMPARE_WITH_TIMEOUT(m_site->requestedPaths().size(), 4, 5000);
    // Gives a fifth request time to show up, so the next line proves the limit rather than an
    // early look.
    QTest::qWait(200);
    QCOMPARE(m_site->requestedPaths().size(), 4);
    // The worker is asked for its state after the window has closed, so it has to outlive close().
    // The guarded pointer would turn null, not dangle, if it did not.
    QPointer<thread_html> worker = m_window->worker();
    QVERIFY(worker->isRunning());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_window->close());
    // Checked with no event loop in between: close() itself has to wait for the thread to end.
    QVERIFY(worker->isFinished());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(RequestSlots::program().inUse(), 0);
    // The four transfers are gone, their connections closed; nothing more
    // was asked for, and no box came.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->accesses().size(), 4, 5000);
    QCOMPARE(m_site->requestedPaths().size(), 4);
    QVERIFY(m_closer->boxes().isEmpty());
    QCOMPARE(table()->rowCount(), 0);
}

TAVRIMO_TEST_MAIN(TestSideBySide)
#include "test_sidebyside.moc"
