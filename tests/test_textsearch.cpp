// A search of many numbers' message pages for a word, against the local site.
#include "localsite.h"
#include "pages.h"
#include "search/textsearch.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Numbers of our own: every one gets a route, so no generated page answers.
QString number(int i)
{
    return QStringLiteral("8613900%1").arg(i, 6, 10, QLatin1Char('0'));
}

QStringList numbers(int count, int first = 0)
{
    QStringList list;
    for (int i = first; i < first + count; ++i) {
        list.append(number(i));
    }
    return list;
}

QString plainPage()
{
    return Pages::messagesMinuteApart({QStringLiteral("【云雀出行】验证码 123456"), QStringLiteral("【青禾优选】验证码 654321")});
}

QStringList found(const QSignalSpy &spy)
{
    QStringList numbers;
    for (const QList<QVariant> &call : spy) {
        numbers.append(call.at(0).toString());
    }
    return numbers;
}

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void findsTheWordInTableOrder_data();
    void findsTheWordInTableOrder();
    void failuresAreCountedWithTheirReasons();
    void threeRefusalsInARowStop();
    void readsFourAtATimeEachPageOnce();
    void aSecondWordComesFromMemory();
    void stoppedItAsksForNothingMore();
    void aDroppedNumberIsNotRead();

private:
    void route(const QString &number, const QJsonObject &answer);
    void routeAll(const QStringList &numbers, const QJsonObject &answer);
    void applyRoutes() { m_site->setRoutes(m_routes); }

    std::unique_ptr<LocalSite> m_site;
    QJsonObject m_routes;
};

void TestTextSearch::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestTextSearch::init()
{
    m_routes = {};
    applyRoutes();
    m_site->markRequests();
}

void TestTextSearch::route(const QString &number, const QJsonObject &answer)
{
    m_routes.insert(Pages::messagePath(number), answer);
}

void TestTextSearch::routeAll(const QStringList &numbers, const QJsonObject &answer)
{
    for (const QString &n : numbers) {
        route(n, answer);
    }
}

void TestTextSearch::findsTheWordInTableOrder_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("found");

    // Number 1 has the word in Chinese, 2 in mixed case, 3 in full width,
    // 4 only in its 23rd text, 0 and 5 not at all.
    QTest::newRow("Chinese") << QStringLiteral("抖音") << QStringList{number(1), number(4)};
    QTest::newRow("lower case") << QStringLiteral("douyin") << QStringList{number(2), number(3)};
    QTest::newRow("upper case") << QStringLiteral("DOUYIN") << QStringList{number(2), number(3)};
    QTest::newRow("full width") << QStringLiteral("ＤｏｕＹｉｎ") << QStringList{number(2), number(3)};
    QTest::newRow("nowhere") << QStringLiteral("微信") << QStringList();
}

void TestTextSearch::findsTheWordInTableOrder()
{
    QFETCH(QString, word);
    QFETCH(QStringList, found);

    route(number(0), LocalSite::page(plainPage()));
    route(number(1), LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【抖音】验证码 482913")})));
    route(number(2), LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("[DouYin] Your code: 8963")})));
    route(number(3), LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【ＤＯＵＹＩＮ】验证码 1234")})));
    QStringList many;
    for (int i = 0; i < 25; ++i) {
        many.append(QStringLiteral("【云雀出行】验证码 %1").arg(100000 + i));
    }
    many[22] = QStringLiteral("【抖音】验证码 777777");
    route(number(4), LocalSite::page(Pages::messagesMinuteApart(many)));
    route(number(5), LocalSite::page(plainPage()));
    // The first page is the slowest: what is found still comes in table order.
    QJsonObject slow = LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【抖音】您正在登录")}));
    m_routes.remove(Pages::messagePath(number(1)));
    slow.insert(QStringLiteral("delay_ms"), 300);
    route(number(1), slow);
    applyRoutes();

    TextSearch search(m_site->settings());
    QSignalSpy foundSpy(&search, &TextSearch::found);
    QSignalSpy finished(&search, &TextSearch::finished);
    // A number twice in the table is read once.
    search.start(numbers(6) << number(2), word);
    QVERIFY(search.isRunning());
    QVERIFY(finished.wait(10000));
    QVERIFY(!search.isRunning());
    QCOMPARE(::found(foundSpy), found);
    QCOMPARE(search.tally().done(), 6);
    QCOMPARE(search.tally().failed(), 0);
    QCOMPARE(search.tally().found(), found.size());
    if (found.contains(number(4))) {
        QCOMPARE(search.matchIn(number(4)), 22);
    }
    // Every text was read, not only the first 20.
    QVERIFY(search.known(number(4)));
    QCOMPARE(search.known(number(4))->entries.size(), 25);
    QCOMPARE(search.known(number(4))->entries.first().time, QStringLiteral("2027-01-01 10:59:15"));
}

void TestTextSearch::failuresAreCountedWithTheirReasons()
{
    routeAll(numbers(5), LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【抖音】验证码 1")})));
    route(number(1), LocalSite::page(Pages::document(QStringLiteral("<p>not here</p>")), 404));
    route(number(2), LocalSite::page(plainPage(), 500));
    route(number(3), LocalSite::fault(QStringLiteral("stall-headers")));
    applyRoutes();

    SiteSettings settings = m_site->settings();
    settings.stallTimeoutMs = 800;
    TextSearch search(settings);
    QSignalSpy foundSpy(&search, &TextSearch::found);
    QSignalSpy finished(&search, &TextSearch::finished);
    search.start(numbers(5), QStringLiteral("抖音"));
    QVERIFY(finished.wait(15000));
    QCOMPARE(::found(foundSpy), (QStringList{number(0), number(4)}));
    QCOMPARE(search.tally().failed(), 3);
    QCOMPARE(search.tally().reasons().size(), 3);
    const QString end = search.tally().endText(false);
    QVERIFY2(end.startsWith(QStringLiteral("找到 2 个号码，3 个号码读取失败：")), qPrintable(end));
    for (const QString &reason : search.tally().reasons()) {
        QVERIFY(end.contains(reason));
    }
}

void TestTextSearch::threeRefusalsInARowStop()
{
    routeAll(numbers(12), LocalSite::page(plainPage()));
    route(number(1), LocalSite::page(plainPage(), 403));
    route(number(2), LocalSite::page(plainPage(), 429));
    route(number(3), LocalSite::page(plainPage(), 403));
    // Later pages come slowly, so the search stops before it has asked for all.
    for (int i = 4; i < 12; ++i) {
        QJsonObject slow = LocalSite::page(plainPage());
        slow.insert(QStringLiteral("delay_ms"), 400);
        route(number(i), slow);
    }
    applyRoutes();

    TextSearch search(m_site->settings());
    QSignalSpy finished(&search, &TextSearch::finished);
    search.start(numbers(12), QStringLiteral("抖音"));
    QVERIFY(finished.wait(10000));
    QVERIFY(search.tally().refused());
    QCOMPARE(search.tally().done(), 4);
    QVERIFY(search.tally().endText(false).startsWith(QStringLiteral("网站连续拒绝读取短信，搜索已停止")));
    QTest::qWait(1500);
    // At most the four on their way when it stopped went out after the refusals.
    QVERIFY2(m_site->requestedPaths().size() <= 8,
             qPrintable(m_site->requestedPaths().join(QLatin1Char(' '))));
}

void TestTextSearch::readsFourAtATimeEachPageOnce()
{
    QJsonObject slow = LocalSite::page(plainPage());
    slow.insert(QStringLiteral("delay_ms"), 150);
    routeAll(numbers(16), slow);
    applyRoutes();

    TextSearch search(m_site->settings());
    QSignalSpy finished(&search, &TextSearch::finished);
    search.start(numbers(16), QStringLiteral("抖音"));
    QVERIFY(finished.wait(15000));
    const QList<LocalSite::Access> accesses = m_site->accesses();
    QCOMPARE(accesses.size(), 16);
    QStringList paths;
    for (const LocalSite::Access &access : accesses) {
        paths.append(access.path);
    }
    paths.sort();
    paths.removeDuplicates();
    QCOMPARE(paths.size(), 16);
    QCOMPARE(LocalSite::mostOpenAtOnce(accesses), 4);
}

void TestTextSearch::aSecondWordComesFromMemory()
{
    routeAll(numbers(6), LocalSite::page(plainPage()));
    route(number(2), LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【抖音】验证码 1"), QStringLiteral("[Telegram] code 2")})));
    applyRoutes();

    TextSearch search(m_site->settings());
    QSignalSpy foundSpy(&search, &TextSearch::found);
    QSignalSpy finished(&search, &TextSearch::finished);
    search.start(numbers(6), QStringLiteral("抖音"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(m_site->requestedPaths().size(), 6);

    m_site->markRequests();
    foundSpy.clear();
    finished.clear();
    // Another word over the same numbers and two more: only those two are read.
    search.start(numbers(8), QStringLiteral("telegram"));
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QCOMPARE(::found(foundSpy), QStringList{number(2)});
    QCOMPARE(search.matchIn(number(2)), 1);
    QCOMPARE(m_site->requestedPaths(),
             (QStringList{Pages::messagePath(number(6)), Pages::messagePath(number(7))}));
}

void TestTextSearch::stoppedItAsksForNothingMore()
{
    QJsonObject slow = LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【抖音】验证码 1")}));
    slow.insert(QStringLiteral("delay_ms"), 500);
    routeAll(numbers(20), slow);
    applyRoutes();

    TextSearch search(m_site->settings());
    QSignalSpy foundSpy(&search, &TextSearch::found);
    QSignalSpy progressed(&search, &TextSearch::progressed);
    QSignalSpy finished(&search, &TextSearch::finished);
    search.start(numbers(20), QStringLiteral("抖音"));
    QVERIFY(progressed.wait(5000));
    QElapsedTimer stopping;
    stopping.start();
    search.stop();
    // The window does not wait for the reads to wind down.
    QVERIFY(stopping.elapsed() < 50);
    QVERIFY(!search.isRunning());
    const int foundWhenStopped = foundSpy.count();
    const int askedWhenStopped = m_site->requestedPaths().size();
    QTest::qWait(1500);
    QCOMPARE(foundSpy.count(), foundWhenStopped);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    // Those on their way may still reach the site; nothing is asked after.
    QVERIFY2(m_site->requestedPaths().size() <= askedWhenStopped + 4,
             qPrintable(QString::number(m_site->requestedPaths().size())));
    QVERIFY(m_site->requestedPaths().size() < 12);
}

void TestTextSearch::aDroppedNumberIsNotRead()
{
    QJsonObject slow = LocalSite::page(Pages::messagesMinuteApart({QStringLiteral("【抖音】验证码 1")}));
    slow.insert(QStringLiteral("delay_ms"), 300);
    routeAll(numbers(10), slow);
    applyRoutes();

    TextSearch search(m_site->settings());
    QSignalSpy foundSpy(&search, &TextSearch::found);
    QSignalSpy finished(&search, &TextSearch::finished);
    search.start(numbers(10), QStringLiteral("抖音"));
    search.drop(number(1)); // on its way already: said of nothing
    search.drop(number(9)); // not yet asked for: never asked
    QVERIFY(finished.wait(10000));
    QStringList expected = numbers(10);
    expected.removeAll(number(1));
    expected.removeAll(number(9));
    QCOMPARE(::found(foundSpy), expected);
    QCOMPARE(search.tally().numbers(), 8);
    QCOMPARE(search.tally().done(), 8);
    QVERIFY(!m_site->requestedPaths().contains(Pages::messagePath(number(9))));
}

TAVRIMO_TEST_MAIN(TestTextSearch)
#include "test_textsearch.moc"
