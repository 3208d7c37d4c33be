#include "app/pageread.h"
#include "app/parallelfetch.h"
#include "collect/listingparser.h"
#include "localsite.h"
#include "messages/messagepage.h"
#include "number/firstread.h"
#include "net/siteerror.h"
#include "pages.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QThread>

#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

// The one way every page is read: a result, or the reason the user is given.
class TestPageRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void givesReasonForWhateverWasThrown_data();
    void givesReasonForWhateverWasThrown();
    void readsFromTheSiteOnAnyThread_data();
    void readsFromTheSiteOnAnyThread();
    void readsMessagePagesAloneOrSideBySide_data();
    void readsMessagePagesAloneOrSideBySide();
    void firstReadEndsBeforeItGoes_data();
    void firstReadEndsBeforeItGoes();

private:
    std::unique_ptr<LocalSite> m_site;
};

void TestPageRead::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestPageRead::givesReasonForWhateverWasThrown_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("failure");
    QTest::newRow("nothing") << 0 << QString();
    QTest::newRow("site error") << 1 << QStringLiteral("网站证书验证失败");
    QTest::newRow("no document") << 2 << QStringLiteral("页面没有内容");
    // Its own text goes to the trace only.
    QTest::newRow("anything else") << 3 << QStringLiteral("网络错误");
    QTest::newRow("memory ran out") << 4 << QStringLiteral("内存不足");
}

void TestPageRead::givesReasonForWhateverWasThrown()
{
    QFETCH(int, thrown);
    QFETCH(QString, failure);
    const auto read = attemptRead(QStringLiteral("读取失败"), QStringLiteral("https://x/"), [&] {
        switch (thrown) {
        case 1:
            throw SiteError(SiteError::Kind::Certificate, QStringLiteral("bad certificate"));
        case 2:
            throw SiteError(SiteError::Kind::NoDocument, QStringLiteral("no document"));
        case 3:
            throw std::runtime_error("bad alloc\nhere");
        case 4:
            throw std::bad_alloc();
        default:
            return QStringList{QStringLiteral("value")};
        }
    });
    QCOMPARE(read.failure, failure);
    QCOMPARE(read.ok(), failure.isEmpty());
    QCOMPARE(read.value, failure.isEmpty() ? QStringList{QStringLiteral("value")} : QStringList());
}

void TestPageRead::readsFromTheSiteOnAnyThread_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("status"); // as the read reports it
    QTest::newRow("listing") << LocalSite::page(Pages::listing(Pages::cards(1, 3))) << 3
                             << QString() << 200;
    // The status does not decide: an error page is a page like any other, and
    // the read says which status it came with.
    QTest::newRow("error page") << LocalSite::page(QStringLiteral("<p>gone</p>"), 404) << 0
                                << QString() << 404;
    QTest::newRow("gone page, with its markup")
        << LocalSite::page(Pages::listing(Pages::cards(1, 2)), 410) << 2 << QString() << 410;
    QTest::newRow("blank page") << LocalSite::page(QStringLiteral("  ")) << 0
                                << QStringLiteral("页面没有内容") << 200;
    QTest::newRow("dropped") << LocalSite::fault(QStringLiteral("drop")) << 0
                             << QStringLiteral("unreached") << 0;
}

void TestPageRead::readsFromTheSiteOnAnyThread()
{
    QFETCH(QJsonObject, route);
    QFETCH(int, records);
    QFETCH(QString, failure);
    QFETCH(int, status);
    m_site->setRoutes({{"/p.html", route}});

    // A worker thread with a client of its own, as the collection worker has.
    PageRead<QList<NumberRecord>> read;
    // QThread::wait() orders the hand-over too, but inside QtCore, where
    // ThreadSanitizer does not see it.
    std::mutex handOver;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SiteClient client(m_site->settings());
        auto result = readPage(
            client, m_site->base() + "/p.html",
            [](const QString &text) { return parseListingPage(text, CountryAttribute::Alt); },
            QStringLiteral("读取失败"));
        const std::lock_guard<std::mutex> lock(handOver);
        read = std::move(result);
    }));
    thread->start();
    QVERIFY(thread->wait(20000));
    const std::lock_guard<std::mutex> lock(handOver);

    QCOMPARE(read.value.size(), records);
    if (failure == QLatin1String("unreached")) {
        QVERIFY(!read.ok()); // the wording of each kind is tested where it is made
    } else {
        QCOMPARE(read.failure, failure);
    }
    QCOMPARE(read.status, status);
}

void TestPageRead::readsMessagePagesAloneOrSideBySide_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<int>("messages");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("failure"); // "unreached": any reason
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("humanCheck");
    QTest::newRow("two messages") << LocalSite::page(Pages::messages({{"a", "t1"}, {"b", "t2"}}))
                                  << 2 << true << QString() << 200 << false;
    QTest::newRow("the table, no rows")
        << LocalSite::page(Pages::messages({})) << 0 << true << QString() << 200 << false;
    QTest::newRow("another layout") << LocalSite::page(Pages::document("<p>maintenance</p>")) << 0
                                    << false << QString() << 200 << false;
    QTest::newRow("error page") << LocalSite::page(QStringLiteral("<p>busy</p>"), 503) << 0 << false
                                << QString() << 503 << false;
    const QString challenge = Pages::document(QStringLiteral("<h1>请完成安全验证</h1>"));
    QTest::newRow("a challenge, 403")
        << LocalSite::page(challenge, 403) << 0 << false << QString() << 403 << true;
    // Only an error page is taken for one.
    QTest::newRow("a challenge's words, 200")
        << LocalSite::page(challenge) << 0 << false << QString() << 200 << false;
    QTest::newRow("blank page") << LocalSite::page(QStringLiteral("  ")) << 0 << true
                                << QStringLiteral("页面没有内容") << 200 << false;
    QTest::newRow("dropped") << LocalSite::fault(QStringLiteral("drop")) << 0 << true
                             << QStringLiteral("unreached") << 0 << false;
}

// A message page read on its own and one fetched side by side with another
// come to the same value.
void TestPageRead::readsMessagePagesAloneOrSideBySide()
{
    QFETCH(QJsonObject, route);
    QFETCH(int, messages);
    QFETCH(bool, recognised);
    QFETCH(QString, failure);
    QFETCH(int, status);
    QFETCH(bool, humanCheck);
    const QString other = QStringLiteral("/other.html");
    m_site->setRoutes(
        {{"/m.html", route}, {other, LocalSite::page(Pages::messages({{"c", "t3"}}))}});
    const QString address = m_site->base() + "/m.html";

    QList<PageRead<QList<MessageEntry>>> reads;
    std::mutex handOver; // as above
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SiteClient client(m_site->settings());
        PageRead<QList<MessageEntry>> alone = readMessagePage(client, address);
        ParallelFetch pages(m_site->settings());
        QStringList series{address, m_site->base() + other};
        QList<PageRead<QList<MessageEntry>>> sideBySide;
        pages.fetch(
            [&]() -> std::optional<QString> {
                return series.isEmpty() ? std::nullopt : std::optional<QString>(series.takeFirst());
            },
            [&](const FetchedPage &page) {
                sideBySide.append(messagesRead(get_content(page, pages.parseLimit())));
                return true;
            });
        const std::lock_guard<std::mutex> lock(handOver);
        reads = QList<PageRead<QList<MessageEntry>>>{alone} + sideBySide;
    }));
    thread->start();
    QVERIFY(thread->wait(20000));
    const std::lock_guard<std::mutex> lock(handOver);

    QCOMPARE(reads.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const PageRead<QList<MessageEntry>> &read = reads.at(i);
        QCOMPARE(read.value.size(), messages);
        QCOMPARE(read.recognised, recognised);
        if (failure == QLatin1String("unreached")) {
            QVERIFY(!read.ok());
        } else {
            QCOMPARE(read.failure, failure);
        }
        QCOMPARE(read.status, status);
        QCOMPARE(read.humanCheck, humanCheck);
    }
    // The page beside it is its own.
    QCOMPARE(reads.at(2).value, (QList<MessageEntry>{{"c", "t3"}}));
    QVERIFY(reads.at(2).ok());
}


void TestPageRead::firstReadEndsBeforeItGoes_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("taken") << true;
    // Left when the reader could not be built, say: the client must not be
    // in use by the read once its owner goes on.
    QTest::newRow("never taken") << false;
}

// A first read runs on a pool thread through the caller's client, which is
// the caller's again once the read has gone, taken or not.
void TestPageRead::firstReadEndsBeforeItGoes()
{
    QFETCH(bool, taken);
    QJsonObject slow = LocalSite::page(Pages::messages({{"a", "t1"}, {"b", "t2"}}));
    slow.insert("delay_ms", 1000);
    m_site->setRoutes({{"/slow.html", slow}});
    const QString address = m_site->base() + "/slow.html";
    SiteClient client(m_site->settings());

    QElapsedTimer clock;
    clock.start();
    {
        FirstRead read(client, address);
        if (taken) {
            const MessagePageRead page = read.take();
            QVERIFY2(page.ok(), qPrintable(page.failure));
            QCOMPARE(page.value.size(), 2);
        }
    }
    // The site answers after a second: the read cannot have ended sooner.
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    const MessagePageRead again = readMessagePage(client, address);
    QVERIFY2(again.ok(), qPrintable(again.failure));
    QCOMPARE(again.value.size(), 2);
}

TAVRIMO_TEST_MAIN(TestPageRead)
#include "test_pageread.moc"
