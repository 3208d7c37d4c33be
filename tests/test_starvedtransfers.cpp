// A run keeps its transfers moving and knows when to stop trying: pages slow
// to parse never starve the handshakes of the pages beside them, and a site
// whose TLS never answers is tried side by side and given up on as a whole.
#include "app/urlqueue.h"
#include "collect/runcontroller.h"
#include "collect/runtally.h"
#include "collect/thread_html.h"
#include "localsite.h"
#include "net/requestslots.h"
#include "pages.h"
#include "reasons/failurereason.h"
#include "testmain.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

// Every answer closes its connection: each page needs a handshake of its own.
QJsonObject closing(QJsonObject route = {})
{
    route.insert(QStringLiteral("headers"),
                 QJsonObject{{QStringLiteral("Connection"), QStringLiteral("close")}});
    return route;
}

QJsonObject hostile(const QString &kind, bool close = true)
{
    const QJsonObject route{{QStringLiteral("generate"), kind},
                            {QStringLiteral("size"), SiteSettings().maxBodyBytes - 4096}};
    return close ? closing(route) : route;
}

// A run of `pages` on `site`, to its closing box.
struct Run
{
    Run(const SiteSettings &site, int pages)
        : controller(queue, site)
        , finished(&controller, &RunController::finished)
        , records(&controller, &RunController::record)
        , progressed(&controller, &RunController::progressed)
    {
        controller.start(pages);
    }

    // Pages done, as the progress bar was told.
    int done() const { return progressed.isEmpty() ? 0 : progressed.last().at(0).toInt(); }
    // The closing box's first line and the reasons under it.
    QString box() const { return finished.at(0).at(0).toString(); }
    QStringList reasons() const { return finished.at(0).at(1).toStringList(); }

    UrlQueue queue;
    RunController controller;
    QSignalSpy finished;
    QSignalSpy records;
    QSignalSpy progressed;
};

// The closing box of a run of `pages` whose first `failed` failed with
// `reason` and whose others each gave numbers.
QString boxOf(int pages, int failed, const QString &reason)
{
    RunTally tally;
    tally.start(pages);
    for (int page = 0; page < pages; ++page) {
        if (page < failed) {
            tally.pageDone(reason);
        } else {
            tally.pageRead(1, 200);
        }
    }
    return tally.closingText();
}

} // namespace

class TestStarvedTransfers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void goodPagesBesideSlowParsesAreRead_data();
    void goodPagesBesideSlowParsesAreRead();
    void silentTlsSiteIsTriedSideBySideAndGivenUp_data();
    void silentTlsSiteIsTriedSideBySideAndGivenUp();
    void pagesPastTheParseBound_data();
    void pagesPastTheParseBound();

private:
    std::unique_ptr<LocalSite> m_site;
};

void TestStarvedTransfers::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestStarvedTransfers::goodPagesBesideSlowParsesAreRead_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("connections that close") << true;
    QTest::newRow("connections kept") << false;
}

// Page 0 is good, pages 1-3 take the parse to its time bound (one tag with
// very many attributes), pages 4-7 are good and are fetched while those
// parse: their handshakes and answers must not time out.
void TestStarvedTransfers::goodPagesBesideSlowParsesAreRead()
{
    QFETCH(bool, close);
    constexpr int PageCount = 8;
    QJsonObject routes;
    for (int page = 0; page < PageCount; ++page) {
        const bool slow = page >= 1 && page <= 3;
        const QJsonObject good = close ? closing() : QJsonObject();
        routes.insert(Pages::listingPath(page),
                      slow ? hostile(QStringLiteral("attributes"), close) : good);
    }
    m_site->setRoutes(routes);
    SiteSettings site = m_site->settings();
    site.connectTimeoutMs = 1000;
    site.parseLimitMs = 2500;

    Run run(site, PageCount);
    QVERIFY(run.finished.wait(120000));
    const QString tooComplex = failureReason(PageFailure::Kind::TooComplex, QString());
    QCOMPARE(run.done(), PageCount);
    QCOMPARE(run.reasons(), QStringList{tooComplex});
    // Three failed; the five good pages were read, each with its numbers.
    QCOMPARE(run.box(), boxOf(PageCount, 3, tooComplex));
    QVERIFY(!run.records.isEmpty());
    m_site->clearRoutes();
}

void TestStarvedTransfers::silentTlsSiteIsTriedSideBySideAndGivenUp_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("four pages") << 4;
    QTest::newRow("twenty pages") << 20;
}

// A listener that takes connections and never says a word: no handshake ever
// completes. The four slots try at once, and once the first round has timed
// out the rest are given up with the same reason, most never tried.
void TestStarvedTransfers::silentTlsSiteIsTriedSideBySideAndGivenUp()
{
    QFETCH(int, pages);
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    int atFirstFailure = -1;
    SiteSettings site = m_site->settings();
    site.siteBase = QStringLiteral("https://localhost:%1").arg(silent.serverPort());
    site.connectTimeoutMs = 1500;
    site.stallTimeoutMs = 5000; // the handshake's own limit is the one that ends it

    Run run(site, pages);
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            held.emplace_back(socket);
        }
    });
    connect(&run.controller, &RunController::progressed, this, [&](int done) {
        if (done == 1) {
            atFirstFailure = int(held.size());
        }
    });
    QVERIFY(run.finished.wait(60000));
    const QString timedOut = failureReason(PageFailure::Kind::ConnectTimeout, QString());
    QCOMPARE(run.done(), pages);
    QCOMPARE(run.box(), boxOf(pages, pages, timedOut));
    QCOMPARE(run.reasons(), QStringList{timedOut});
    // Side by side: all four had a connection of their own before the first
    // gave up (the next page may have begun by the time the run says so).
    QVERIFY2(atFirstFailure >= RequestSlots::ProgramLimit,
             qPrintable(QString::number(atFirstFailure)));
    // Given up: at most the transfers begun as the first round ended.
    QVERIFY2(int(held.size()) <= 2 * RequestSlots::ProgramLimit,
             qPrintable(QString::number(held.size())));
    QCOMPARE(RequestSlots::program().inUse(), 0);
}

// Pages past the parse's time bound. A first round of them all gives up the
// pages after it, good as they are, with that reason rather than reading
// them; one page read among them, and the run goes on.
void TestStarvedTransfers::pagesPastTheParseBound_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("good"); // the pages that parse
    QTest::addColumn<int>("failed");

    QList<int> after;
    for (int page = RequestSlots::ProgramLimit; page < 12; ++page) {
        after.append(page);
    }
    QTest::newRow("the first round, and good pages after it") << 12 << after << 12;
    QTest::newRow("one good page among them") << 8 << QList<int>{2} << 7;
}

void TestStarvedTransfers::pagesPastTheParseBound()
{
    QFETCH(int, pages);
    QFETCH(QList<int>, good);
    QFETCH(int, failed);
    QJsonObject routes;
    for (int page = 0; page < pages; ++page) {
        if (!good.contains(page)) {
            routes.insert(Pages::listingPath(page), hostile(QStringLiteral("attributes")));
        }
    }
    m_site->setRoutes(routes);
    SiteSettings site = m_site->settings();
    site.parseLimitMs = 500;

    Run run(site, pages);
    QVERIFY(run.finished.wait(120000));
    const QString tooComplex = failureReason(PageFailure::Kind::TooComplex, QString());
    QCOMPARE(run.done(), pages);
    QCOMPARE(run.box(), boxOf(pages, failed, tooComplex));
    QCOMPARE(run.reasons(), QStringList{tooComplex});
    QCOMPARE(run.records.isEmpty(), failed == pages);
    QCOMPARE(RequestSlots::program().inUse(), 0);
    m_site->clearRoutes();
}

TAVRIMO_TEST_MAIN(TestStarvedTransfers)
#include "test_starvedtransfers.moc"
