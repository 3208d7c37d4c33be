// Pages side by side through libcurl's multi interface, against the local site.
#include "app/headers.h"
#include "app/parallelfetch.h"
#include "app/siteclient.h"
#include "http2site.h"
#include "localsite.h"
#include "net/pagefailure.h"
#include "net/requestslots.h"
#include "pages.h"
#include "requestorder.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(PageFailure::Kind)
Q_DECLARE_METATYPE(SiteSettings)

namespace {

using Pages::listingPath;

// A route with nothing but a delay leaves the page's text as it is without a route;
// handsPagesOnInOrder() depends on that when it compares delayed pages with undelayed ones.
QJsonObject delayed(int ms)
{
    return {{QStringLiteral("delay_ms"), ms}};
}

// Hands out the addresses in order, as the worker takes them from its queue.
class Series
{
public:
    explicit Series(const QStringList &addresses)
        : m_addresses(addresses)
    {
    }

    // An empty optional marks the end of the series, and further calls keep returning it.
    std::optional<QString> operator()()
    {
        // Counted before the end check, so the call that finds nothing left counts too: eight
        // addresses read to the end make nine.
        ++asked;
        if (m_next == m_addresses.size()) {
            return std::nullopt;
        }
        return m_addresses.at(m_next++);
    }

    // The tests pass the Series through std::ref so that this count is the one the fetch raises; a
    // copy would leave it at 0 here.
    int asked = 0;

private:
    QStringList m_addresses;
    int m_next = 0;
};

// What a series came to, page by page, in the order handed on.
struct Outcome
{
    QList<int> indexes;
    QStringList texts; // empty where the page failed
    QList<std::optional<PageFailure::Kind>> failures;

    bool take(const FetchedPage &page)
    {
        indexes.append(page.index());
        const FetchResult &result = page.result();
        texts.append(result.text);
        failures.append(result.failure ? std::optional<PageFailure::Kind>(result.failure->kind)
                                       : std::nullopt);
        return true;
    }
};

} // namespace

class TestParallelFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void handsPagesOnInOrder_data();
    void handsPagesOnInOrder();
    void everyTransferKeepsTheRules_data();
    void everyTransferKeepsTheRules();
    void stopsWhenTheReceiverHasEnough();
    void stoppedThreadDropsItsTransfersPromptly();
    void waitsForSlotsHeldElsewhere();
    void sharesOneHttp2Connection();

private:
    QStringList addresses(int pages) const;
    QStringList paths(int pages) const;

    std::unique_ptr<LocalSite> m_site;
};

void TestParallelFetch::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestParallelFetch::init()
{
    m_site->clearRoutes();
    m_site->markRequests();
}

// The slots are counted for the whole program, so one kept by a test would leave fewer for the
// tests after it.
void TestParallelFetch::cleanup()
{
    // Whatever happened, every slot has come back.
    QCOMPARE(RequestSlots::program().inUse(), 0);
}

QStringList TestParallelFetch::paths(int pages) const
{
    QStringList result;
    for (int page = 0; page < pages; ++page) {
        result.append(listingPath(page));
    }
    return result;
}

QStringList TestParallelFetch::addresses(int pages) const
{
    QStringList result;
    for (const QString &path : paths(pages)) {
        result.append(m_site->base() + path);
    }
    return result;
}

void TestParallelFetch::handsPagesOnInOrder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("delays"); // ms, page by page

    // With four under way, page 3 answers after 500 ms and page 0 only after 800 ms, so finished
    // pages have to be held back until those before them have been handed on.
    QTest::newRow("later pages answer first")
        << 4 << QList<int>{800, 700, 600, 500, 400, 300, 200, 100};
    QTest::newRow("the first page answers last")
        << 4 << QList<int>{1200, 100, 100, 100, 100, 100, 100, 100};
    QTest::newRow("two at a time") << 2 << QList<int>{500, 100, 300, 100, 200, 100};
}

void TestParallelFetch::handsPagesOnInOrder()
{
    QFETCH(int, width);
    QFETCH(QList<int>, delays);
    const int pages = delays.size();

    // What one fetch after another reads, with time to spare: these are the
    // expectations, not what is under test.
    QStringList oneByOne;
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 20000;
    patient.totalTimeoutMs = 30000;
    SiteClient client(patient);
    for (const QString &address : addresses(pages)) {
        const FetchResult fetched = client.fetchPage(address);
        QVERIFY2(fetched.ok(), qPrintable(fetched.failure ? fetched.failure->technical : QString()));
        oneByOne.append(fetched.text);
    }

    QJsonObject routes;
    for (int page = 0; page < pages; ++page) {
        routes.insert(listingPath(page), delayed(delays.at(page)));
    }
    m_site->setRoutes(routes);
    m_site->markRequests();

    ParallelFetch fetch(m_site->settings(), width);
    Series series(addresses(pages));
    Outcome outcome;
    QVERIFY(
        fetch.fetch(std::ref(series), [&](const FetchedPage &page) { return outcome.take(page); }));

    QList<int> inOrder;
    for (int page = 0; page < pages; ++page) {
        inOrder.append(page);
    }
    QCOMPARE(outcome.indexes, inOrder);
    QCOMPARE(outcome.texts, oneByOne);
    QCOMPARE(series.asked, pages + 1);

    const QString fault = sideBySideOrderFault(m_site->requestedPaths(), paths(pages), width);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QList<LocalSite::Access> accesses = m_site->accesses();
    QCOMPARE(accesses.size(), pages);
    QCOMPARE(LocalSite::mostOpenAtOnce(accesses), width);
}

void TestParallelFetch::everyTransferKeepsTheRules_data()
{
    QTest::addColumn<QString>("address"); // page 1 of four; empty: the listing page
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<SiteSettings>("settings");
    QTest::addColumn<PageFailure::Kind>("kind");

    const SiteSettings usual = m_site->settings();
    const QString page1 = listingPath(1);

    QTest::newRow("certificate from another CA")
        << m_site->otherBase() + page1 << QJsonObject() << usual << PageFailure::Kind::Certificate;
    QTest::newRow("certificate for another name") << m_site->wrongNameBase()
            + page1 << QJsonObject() << usual << PageFailure::Kind::Certificate;
    QTest::newRow("plain http address")
        << QStringLiteral("http://localhost:%1%2").arg(m_site->httpPort()).arg(page1)
        << QJsonObject() << usual << PageFailure::Kind::Other;
    QTest::newRow("refused connection")
        << QStringLiteral("https://127.0.0.1:1") + page1 << QJsonObject() << usual
        << PageFailure::Kind::ConnectFailed;
    QTest::newRow("redirect to http") << QString() << LocalSite::fault("redirect-http", "x")
                                      << usual << PageFailure::Kind::InsecureRedirect;

    QJsonObject chain = LocalSite::fault("redirect");
    chain.insert("redirect-count", int(usual.maxRedirects) + 1);
    QTest::newRow("too many redirects")
        << QString() << chain << usual << PageFailure::Kind::TooManyRedirects;

    QJsonObject oversize = LocalSite::fault("oversize");
    oversize.insert("size", 3 * 1024 * 1024);
    SiteSettings small = usual;
    small.maxBodyBytes = 1024 * 1024;
    QTest::newRow("body over the cap")
        << QString() << oversize << small << PageFailure::Kind::TooLarge;

    QTest::newRow("silence past the stall limit")
        << QString() << LocalSite::fault("stall-headers") << usual << PageFailure::Kind::Stalled;

    QJsonObject slow = delayed(4000);
    SiteSettings hasty = usual;
    hasty.totalTimeoutMs = 2000;
    hasty.stallTimeoutMs = 8000;
    // Nothing of the answer came within the limit.
    QTest::newRow("slower than the total limit")
        << QString() << slow << hasty << PageFailure::Kind::NoAnswer;
}

void TestParallelFetch::everyTransferKeepsTheRules()
{
    QFETCH(QString, address);
    QFETCH(QJsonObject, route);
    QFETCH(SiteSettings, settings);
    QFETCH(PageFailure::Kind, kind);

    // Page 1 goes wrong while pages 0, 2 and 3 are on their way beside it.
    QJsonObject routes{{listingPath(0), delayed(300)}, {listingPath(2), delayed(200)}};
    if (!route.isEmpty()) {
        routes.insert(listingPath(1), route);
    }
    m_site->setRoutes(routes);
    QStringList series = addresses(4);
    if (!address.isEmpty()) {
        series[1] = address;
    }

    ParallelFetch fetch(settings);
    Series next(series);
    Outcome outcome;
    QVERIFY(
        fetch.fetch(std::ref(next), [&](const FetchedPage &page) { return outcome.take(page); }));

    QCOMPARE(outcome.indexes, (QList<int>{0, 1, 2, 3}));
    QCOMPARE(outcome.failures.at(1), std::optional<PageFailure::Kind>(kind));
    for (const int page : {0, 2, 3}) {
        QVERIFY(!outcome.failures.at(page));
        QVERIFY(outcome.texts.at(page).contains(QStringLiteral("layui-card-body")));
    }
    // Every request that reached a listener carried our headers, and nothing
    // went out over plain http.
    int seen = 0;
    for (const char *listener : {"main", "other", "wrong-name"}) {
        for (const QJsonObject &request : m_site->requests(QLatin1String(listener))) {
            const QJsonObject sent = request.value("headers").toObject();
            QCOMPARE(sent.value("user-agent").toString(), QString::fromLatin1(headers[0].second));
            QVERIFY(!sent.contains("cookie"));
            ++seen;
        }
    }
    QVERIFY(seen >= 3);
    QVERIFY(m_site->requests(QStringLiteral("http")).isEmpty());
}

void TestParallelFetch::stopsWhenTheReceiverHasEnough()
{
    // Page 0 answers at once; the others would keep their connections silent.
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 60000;
    patient.totalTimeoutMs = 60000;
    QJsonObject routes;
    for (int page = 1; page < 6; ++page) {
        routes.insert(listingPath(page), LocalSite::fault("stall-headers"));
    }
    m_site->setRoutes(routes);

    ParallelFetch fetch(patient);
    Series series(addresses(6));
    QList<int> handedOn;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(fetch.fetch(std::ref(series), [&](const FetchedPage &page) {
        handedOn.append(page.index());
        return false;
    }));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(handedOn, QList<int>{0});
    const int asked = series.asked;
    QVERIFY(asked <= 4);

    // The silent transfers are gone: their connections have closed, and the
    // site has given up every request it received. The requests sent beside
    // the first page's may reach the site's log only now, after the counts
    // agreed for a moment: so the wait is qWaitFor's, which looks once per
    // turn (QTRY looks again after it has held and fails if it no longer
    // does), and it is made twice, a second apart.
    const auto allGivenUp = [this] {
        const int received = m_site->requestedPaths().size();
        return m_site->accesses().size() == received;
    };
    QVERIFY(QTest::qWaitFor(allGivenUp, 15000));
    QTest::qWait(1000);
    QVERIFY(QTest::qWaitFor(allGivenUp, 15000));

    // The same fetcher goes on with another series.
    m_site->clearRoutes();
    Series again(addresses(2));
    Outcome outcome;
    QVERIFY(
        fetch.fetch(std::ref(again), [&](const FetchedPage &page) { return outcome.take(page); }));
    QCOMPARE(outcome.indexes, (QList<int>{0, 1}));
    QVERIFY(!outcome.failures.at(0) && !outcome.failures.at(1));
    QCOMPARE(series.asked, asked);
}

void TestParallelFetch::stoppedThreadDropsItsTransfersPromptly()
{
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 60000;
    patient.totalTimeoutMs = 60000;
    QJsonObject routes;
    for (int page = 0; page < 8; ++page) {
        routes.insert(listingPath(page), LocalSite::fault("stall-headers"));
    }
    m_site->setRoutes(routes);

    std::atomic<int> handedOn{0};
    // Starts at -1 so that a fetch that never returned can be told from one that returned false,
    // which is stored as 0.
    std::atomic<int> result{-1};
    const QStringList series = addresses(8);
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ParallelFetch fetch(patient);
        Series next(series);
        result = fetch.fetch(std::ref(next), [&](const FetchedPage &) {
            ++handedOn;
            return true;
        });
    }));
    thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_site->requestedPaths().size(), 4, 10000);
    // Gives a fifth request time to show up before the count is checked again.
    QTest::qWait(200);
    QCOMPARE(m_site->requestedPaths().size(), 4); // never a fifth in flight

    QElapsedTimer clock;
    clock.start();
    thread->requestInterruption();
    QVERIFY(thread->wait(5000));
    // Far below the 60 s limits, so it is the interruption that ended the wait on the silent
    // connections.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result.load(), 0);
    // Dropped transfers are not handed on as failed pages.
    QCOMPARE(handedOn.load(), 0);
    // The four connections were closed, not left hanging.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->accesses().size(), 4, 5000);
}

void TestParallelFetch::waitsForSlotsHeldElsewhere()
{
    // Another part of the program has every request slot.
    RequestSlots &program = RequestSlots::program();
    std::vector<std::unique_ptr<RequestSlots::Slot>> held;
    for (int i = 0; i < RequestSlots::ProgramLimit; ++i) {
        held.push_back(std::make_unique<RequestSlots::Slot>(program));
    }
    QJsonObject routes;
    for (int page = 0; page < 4; ++page) {
        routes.insert(listingPath(page), delayed(200));
    }
    m_site->setRoutes(routes);

    std::atomic<int> handedOn{0};
    const QStringList series = addresses(4);
    std::unique_ptr<QThread> thread(QThread::create([&] {
        ParallelFetch fetch(m_site->settings());
        Series next(series);
        fetch.fetch(std::ref(next), [&](const FetchedPage &page) {
            handedOn += page.result().ok();
            return true;
        });
    }));
    thread->start();
    QTRY_COMPARE(program.waiting(), 1);
    QTest::qWait(300);
    QVERIFY(m_site->requestedPaths().isEmpty());

    // One comes free: the series runs on it, one transfer at a time.
    held.pop_back();
    QVERIFY(thread->wait(10000));
    QCOMPARE(handedOn.load(), 4);
    QCOMPARE(LocalSite::mostOpenAtOnce(m_site->accesses()), 1);
    QCOMPARE(program.inUse(), RequestSlots::ProgramLimit - 1);
}

void TestParallelFetch::sharesOneHttp2Connection()
{
    if (!Http2Site::isInstalled()) {
        QSKIP("nghttpd (nghttp2-server) is not installed");
    }
    // Uses the main site's certificate and key, so the settings copied from that site below fit
    // this server once siteBase is changed.
    Http2Site site(m_site->serverCertFile(), m_site->serverKeyFile());
    QStringList series;
    QStringList texts;
    for (int page = 0; page < 8; ++page) {
        // Each page gets a different first argument, so texts swapped between streams would show
        // in the comparison.
        texts.append(Pages::listing(Pages::cards(10 * page, 2)));
        site.setPage(listingPath(page), texts.last());
        series.append(listingPath(page));
    }
    QVERIFY2(site.start(), qPrintable(site.error()));
    SiteSettings settings = m_site->settings();
    settings.siteBase = site.base();
    QStringList addresses;
    for (const QString &path : series) {
        addresses.append(site.base() + path);
    }

    ParallelFetch fetch(settings);
    Series next(addresses);
    Outcome outcome;
    QVERIFY(
        fetch.fetch(std::ref(next), [&](const FetchedPage &page) { return outcome.take(page); }));
    QCOMPARE(outcome.indexes, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(outcome.texts, texts);

    // Every page on one connection, each on a stream of its own, opened in
    // page order, with our headers.
    const QList<Http2Site::Request> requests = site.requests();
    QCOMPARE(requests.size(), 8);
    QStringList paths;
    for (const Http2Site::Request &request : requests) {
        // Comparing each request with the first one proves a single shared connection without
        // knowing its number.
        QCOMPARE(request.connection, requests.first().connection);
        QCOMPARE(request.userAgent, QString::fromLatin1(headers[0].second));
        paths.append(request.path);
    }
    QCOMPARE(paths, series);
}

TAVRIMO_TEST_MAIN(TestParallelFetch)
#include "test_parallelfetch.moc"
