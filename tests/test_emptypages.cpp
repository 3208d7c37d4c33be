#include "app/siteclient.h"
#include "desktop/desktopnotifier.h"
#include "followednumber.h"
#include "jobs/jobthread.h"
#include "messages/messagepage.h"
#include "messages/messagereader.h"
#include "messages/watchcontrol.h"
#include "modalcloser.h"
#include "number/numbermessages.h"
#include "pages.h"
#include "readerwatch.h"
#include "standinnotifications.h"
#include "testbus.h"
#include "testmain.h"
#include "widgets/noteline.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

// A site that answers with a challenge page or in a layout the program does
// not read gives no number and no text: the program says so instead of
// "all done" or "no texts", and a watched page that turns into a maintenance
// page for a while neither wipes the rows nor announces old texts again.
// The blocked and the changed site are the local site's own switches.

namespace {

const QString Number = QStringLiteral("8613800004444");
const QString NoNumbers = QStringLiteral("没有采集到号码");
// The blocked site answers with a challenge page.
const QString HumanCheck = QStringLiteral("网站要求在浏览器中完成人机验证（HTTP 403）");
const QString Changed = QStringLiteral("页面里没有找到号码（网站可能已改版）");

using Pages::listingPath;
using Pages::messagePath;

// The body is a complete document, only without cards or a message list. With an error status the
// reader is expected to name that status, not the missing list.
QJsonObject challenge(int status = 403)
{
    return LocalSite::page(Pages::document(QStringLiteral("<h1>请完成安全验证</h1>")), status);
}

// An error page that asks for nothing.
QJsonObject refusal(int status)
{
    return LocalSite::page(Pages::document(QStringLiteral("<h1>Forbidden</h1>")), status);
}

QJsonObject maintenance()
{
    return LocalSite::page(Pages::document(QStringLiteral("<h1>系统维护中</h1><p>请稍后再试</p>")));
}

// An empty list still gives a page with the message table, which reads as "no texts yet". That is
// what sets it apart from maintenance(), where the table itself is missing.
QJsonObject messagesRoute(const QList<Pages::Message> &rows)
{
    return LocalSite::page(Pages::messages(rows));
}

// Without jitter the polls come evenly. For an interval of 250 ms the longest wait is 4 * 250 =
// 1000 ms, well inside the 5 and 10 seconds the watching test allows for a change to show.
WatchTiming quickTiming(int intervalMs)
{
    WatchTiming timing;
    timing.intervalMs = intervalMs;
    timing.jitterMs = 0;
    timing.longestWaitMs = 4 * intervalMs;
    return timing;
}

// Column 1 holds the text of a message. A row without an item there is skipped, so the list can be
// shorter than the table.
QStringList contentColumn(const MessageReader &reader)
{
    QStringList texts;
    for (int row = 0; row < reader.table()->rowCount(); ++row) {
        if (const QTableWidgetItem *item = reader.table()->item(row, 1)) {
            texts.append(item->text());
        }
    }
    return texts;
}

} // namespace

class TestEmptyPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void runSaysWhyNoNumbers_data();
    void runSaysWhyNoNumbers();
    void quickCollectionSaysWhyNoNumbers_data();
    void quickCollectionSaysWhyNoNumbers();
    void readerSaysWhyItIsEmpty_data();
    void readerSaysWhyItIsEmpty();
    void watchedPageGoesAwayAndComesBack_data();
    void watchedPageGoesAwayAndComesBack();

private:
    // The result is a reference into this object's members; the blocked and the changed site exist
    // only after initTestCase().
    LocalSite &site(const QString &which) const;
    NumberWindow *openWindow(const QString &which);

    WindowFixture m_fixture; // the ordinary site, its pages steered by routes
    std::unique_ptr<LocalSite> m_blocked;
    std::unique_ptr<LocalSite> m_changed;
    std::unique_ptr<TestBus> m_bus;
    // Declared after m_bus and therefore destroyed before it: the service lets go while its bus
    // still exists.
    StandInNotifications m_service;
};

// If a check fails here, Qt Test runs none of the test functions, so they use the sites and the
// bus without asking again.
void TestEmptyPages::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_blocked = std::make_unique<LocalSite>(QStringList{QStringLiteral("--blocked")});
    QVERIFY2(m_blocked->isReady(), qPrintable(m_blocked->error()));
    m_changed = std::make_unique<LocalSite>(QStringList{QStringLiteral("--changed-layout")});
    QVERIFY2(m_changed->isReady(), qPrintable(m_changed->error()));
    m_bus = std::make_unique<TestBus>();
    QVERIFY2(m_bus->isReady(), qPrintable(m_bus->error()));
    // The service has a connection of its own, and the notifier under test later opens another
    // one, so a notice really crosses the bus before it is counted.
    QVERIFY(m_service.serveOn(m_bus->connect(QStringLiteral("service"))));
}

// Runs after each data row, not just after each function. Forgetting the notices lets the next row
// compare their number with 0 or 1 instead of with a running total.
void TestEmptyPages::cleanup()
{
    m_fixture.close();
    m_service.forget();
    // No poll of one test runs into the next.
    QVERIFY(QTest::qWaitFor([] { return JobThread::running() == 0; }, 10000));
}

// Any name but "blocked" and "changed" gives the ordinary site.
LocalSite &TestEmptyPages::site(const QString &which) const
{
    if (which == QLatin1String("blocked")) {
        return *m_blocked;
    }
    return which == QLatin1String("changed") ? *m_changed : m_fixture.site();
}

// Returns null on failure because QVERIFY expands to a plain return, which a function with a
// result cannot use; the caller checks the pointer. The routes of the blocked and the changed site
// are left alone here, so a test that sets some there clears them itself.
NumberWindow *TestEmptyPages::openWindow(const QString &which)
{
    m_fixture.site().clearRoutes();
    if (!m_fixture.open(site(which).settings())) {
        return nullptr;
    }
    return m_fixture.window();
}

void TestEmptyPages::runSaysWhyNoNumbers_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QJsonObject>("routes"); // on the ordinary site
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reasons"); // the lines under it

    const QJsonObject numbers = LocalSite::page(Pages::listing(Pages::cards(0, 2)));
    QTest::newRow("every page a challenge")
        << "blocked" << QJsonObject() << 3 << 0 << NoNumbers << HumanCheck;
    QTest::newRow("every page in another layout")
        << "changed" << QJsonObject() << 2 << 0 << NoNumbers << Changed;
    QTest::newRow("every page refused, no check to pass")
        << "ordinary"
        << QJsonObject{{listingPath(0), refusal(403)}, {listingPath(1), refusal(403)}} << 2 << 0
        << NoNumbers << QStringLiteral("网站拒绝了本程序的访问（HTTP 403）");
    QTest::newRow("too many requests, then the site's own fault")
        << "ordinary"
        << QJsonObject{{listingPath(0), refusal(429)},
                       {listingPath(1), refusal(503)},
                       {listingPath(2), refusal(429)}}
        << 3 << 0 << NoNumbers
        << QStringLiteral("请求过于频繁，网站暂时拒绝访问（HTTP 429）\n网站自身出错（HTTP 503）");
    QTest::newRow("one page blocked among numbers")
        << "ordinary"
        << QJsonObject{{listingPath(0), numbers},
                       {listingPath(1), challenge()},
                       {listingPath(2), numbers}}
        << 3 << 4 << QStringLiteral("数据采集完毕，其中 1 页没有号码!") << HumanCheck;
    QTest::newRow("a failed page beside a page without numbers")
        << "ordinary"
        << QJsonObject{{listingPath(0), numbers},
                       {listingPath(1),
                        LocalSite::fault(QStringLiteral("drop"), QString(3000, 'x'))},
                       {listingPath(2), maintenance()}}
        << 3 << 2 << QStringLiteral("数据采集完毕，其中 1 页获取失败，1 页没有号码!")
        << QStringLiteral("连接中断");
    QTest::newRow("an error page that still holds cards gave numbers")
        << "ordinary"
        << QJsonObject{{listingPath(0), LocalSite::page(Pages::listing(Pages::cards(0, 2)), 503)}}
        << 1 << 2 << QStringLiteral("所有数据采集完毕!") << QString();
}

void TestEmptyPages::runSaysWhyNoNumbers()
{
    QFETCH(QString, site);
    QFETCH(QJsonObject, routes);
    QFETCH(int, pages);
    QFETCH(int, rows);
    QFETCH(QString, text);
    QFETCH(QString, reasons);
    NumberWindow *window = openWindow(site);
    QVERIFY(window);
    // Has to come after openWindow(), which would wipe these routes, and before the click that
    // starts the run.
    m_fixture.site().setRoutes(routes);
    ModalCloser closer;
    // The widgets are looked up by object name. Renaming one in the window makes findChild()
    // return null, and the next line uses the pointer at once.
    auto *combox = window->findChild<QComboBox *>(QStringLiteral("combox"));
    combox->setCurrentText(QString::number(pages));
    auto *butadd = window->findChild<QPushButton *>(QStringLiteral("butadd"));
    butadd->click();
    // The run works in the background and its box is the sign that it has ended, so the rows are
    // counted only after this wait.
    QTRY_COMPARE_WITH_TIMEOUT(closer.boxes().size(), 1, 30000);
    const ModalCloser::Box &box = closer.boxes().first();
    QCOMPARE(box.text, text);
    QCOMPARE(box.informativeText, reasons);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QVERIFY(box.information);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(m_fixture.table()->rowCount(), rows);
    QVERIFY(butadd->isEnabled());
}

void TestEmptyPages::quickCollectionSaysWhyNoNumbers_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("boxes"); // each box's text and the lines under it

    // Laid out as a run's closing box lays out the same reason.
    QTest::newRow("blocked") << "blocked" << QStringList{NoNumbers + '\n' + HumanCheck};
    QTest::newRow("another layout") << "changed" << QStringList{NoNumbers + '\n' + Changed};
    QTest::newRow("the site as it is: no box") << "ordinary" << QStringList();
}

void TestEmptyPages::quickCollectionSaysWhyNoNumbers()
{
    QFETCH(QString, site);
    QFETCH(QStringList, boxes);
    NumberWindow *window = openWindow(site);
    QVERIFY(window);
    ModalCloser closer;
    // Returns only when the collection is over and its box, if there was one, is closed, so the
    // checks below need no waiting.
    window->get_mobile();
    QCOMPARE(closer.fullTexts(), boxes);
    for (const ModalCloser::Box &box : closer.boxes()) {
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.parent, window);
    }
    // The local site shows five cards a page.
    QCOMPARE(m_fixture.table()->rowCount(), boxes.isEmpty() ? 15 : 0);
}

void TestEmptyPages::readerSaysWhyItIsEmpty_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QJsonObject>("page"); // on the ordinary site
    QTest::addColumn<QString>("empty");

    // The blocked site's page asks for a check in a browser: the reader says
    // so, as the run's box does.
    QTest::newRow("a challenge") << "blocked" << QJsonObject() << Number + " " + HumanCheck;
    QTest::newRow("a refusal") << "ordinary" << refusal(403)
                               << Number + QStringLiteral(" 网站拒绝了本程序的访问（HTTP 403）");
    QTest::newRow("another layout")
        << "changed" << QJsonObject()
        << Number + QStringLiteral(" 页面里没有短信列表（网站可能已改版）");
    QTest::newRow("503") << "ordinary" << refusal(503)
                         << Number + QStringLiteral(" 网站自身出错（HTTP 503）");
    QTest::newRow("a challenge, 503")
        << "ordinary" << challenge(503)
        << Number + QStringLiteral(" 网站要求在浏览器中完成人机验证（HTTP 503）");
    QTest::newRow("a maintenance page")
        << "ordinary" << maintenance()
        << Number + QStringLiteral(" 页面里没有短信列表（网站可能已改版）");
    QTest::newRow("the table without rows")
        << "ordinary" << messagesRoute({}) << Number + QStringLiteral(" 暂无短信");
}

void TestEmptyPages::readerSaysWhyItIsEmpty()
{
    QFETCH(QString, site);
    QFETCH(QJsonObject, page);
    QFETCH(QString, empty);
    NumberWindow *window = openWindow(site);
    QVERIFY(window);
    // The blocked and the changed site answer as they do without a route.
    LocalSite &served = this->site(site);
    const QJsonObject routes =
        page.isEmpty() ? QJsonObject() : QJsonObject{{messagePath(Number), page}};
    served.setRoutes(routes);
    window->addItem({Number, QStringLiteral("/n"), QStringLiteral("在线"), QStringLiteral("中国")});
    m_fixture.table()->selectRow(0);
    ModalCloser closer;
    QString first;
    QStringList texts;
    QString again;
    // The callback runs while phone_read() is still waiting on the open dialog. It only gathers
    // values, and they are compared after phone_read() has returned. A route takes precedence over
    // the site's own switch, so the blocked and the changed site can deliver a text here too.
    ReaderWatch watch([&](MessageReader *reader) {
        first = reader->emptyStateShown() ? reader->emptyStateText() : QString();
        // F5 brings a text; once more, and the reader says why it has none.
        served.setRoutes(
            {{messagePath(Number), messagesRoute({{QStringLiteral("验证码 1234"), "t1"}})}});
        // F5 reads in the background.
        QTest::keyClick(reader->table(), Qt::Key_F5);
        // Relies on isReading() being true as soon as the key press returns; otherwise the wait
        // would end before the read had begun.
        QVERIFY(QTest::qWaitFor([&] { return !reader->isReading(); }, 10000));
        texts = contentColumn(*reader);
        served.setRoutes(routes);
        QTest::keyClick(reader->table(), Qt::Key_F5);
        QVERIFY(QTest::qWaitFor([&] { return !reader->isReading(); }, 10000));
        // Expected to add nothing: the second F5 finds no text, and the row from the first must be
        // gone. A row left standing would put "验证码 1234" in the list twice.
        texts += contentColumn(*reader);
        again = reader->emptyStateShown() ? reader->emptyStateText() : QString();
        reader->close();
    });
    window->phone_read();
    // openWindow() clears the ordinary site only, so without this the blocked or the changed site
    // would carry the route into the next test.
    served.clearRoutes();
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(first, empty);
    QCOMPARE(texts, QStringList{QStringLiteral("验证码 1234")});
    QCOMPARE(again, empty);
    // The reader says why in its table, not in a box.
    QVERIFY(closer.boxes().isEmpty());
}

void TestEmptyPages::watchedPageGoesAwayAndComesBack_data()
{
    QTest::addColumn<QJsonObject>("between");
    QTest::addColumn<bool>("rowsKept");
    QTest::addColumn<QString>("line"); // how the watch line begins meanwhile

    QTest::newRow("a maintenance page, 200")
        << maintenance() << true
        << QStringLiteral("自动刷新中 · 上次失败：页面里没有短信列表（网站可能已改版） · ");
    QTest::newRow("a challenge, 403")
        << challenge() << true << QStringLiteral("自动刷新中 · 上次失败：") + HumanCheck + " · ";
    QTest::newRow("a refusal, 403")
        << refusal(403) << true
        << QStringLiteral("自动刷新中 · 上次失败：网站拒绝了本程序的访问（HTTP 403） · ");
    // A number whose texts are all gone is read as such: the rows go.
    QTest::newRow("the table without rows")
        << messagesRoute({}) << false << QStringLiteral("自动刷新中 · 上次 ");
}

// The page changes under a watching reader and comes back: the texts it had
// are not new, however the page looked meanwhile; a text first seen after the
// gap is announced once, and not again after a second gap.
void TestEmptyPages::watchedPageGoesAwayAndComesBack()
{
    QFETCH(QJsonObject, between);
    QFETCH(bool, rowsKept);
    QFETCH(QString, line);
    LocalSite &local = m_fixture.site();
    const QList<Pages::Message> old = Pages::numberedMessages(3);
    local.markRequests();
    local.setRoutes({{messagePath(Number), messagesRoute(old)}});
    ModalCloser closer;
    DesktopNotifier notifier(m_bus->connect(QStringLiteral("program")));
    SiteClient client(local.settings());
    MessageReader reader;
    NumberMessages *messages =
        followNumber(reader, client, Number, quickTiming(250), &notifier).messages;
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    QStringList oldTexts;
    for (const Pages::Message &message : old) {
        oldTexts.append(message.content);
    }
    QCOMPARE(contentColumn(reader), oldTexts);
    reader.watchControl()->setWatching(true);
    const NoteLine *watchLine = reader.watchControl()->line();
    const NumberMessages *watch = messages;

    const auto gap = [&] {
        local.setRoutes({{messagePath(Number), between}});
        QTRY_VERIFY_WITH_TIMEOUT(watchLine->text().startsWith(line)
                                     && (rowsKept || contentColumn(reader).isEmpty()),
                                 5000);
    };
    const auto back = [&](const QList<Pages::Message> &page) {
        local.setRoutes({{messagePath(Number), messagesRoute(page)}});
        QTRY_VERIFY_WITH_TIMEOUT(watchLine->text().startsWith(QStringLiteral("自动刷新中 · 上次 "))
                                     && watch->failuresInRow() == 0
                                     && contentColumn(reader).size() == page.size(),
                                 10000);
    };

    gap();
    QCOMPARE(contentColumn(reader), rowsKept ? oldTexts : QStringList());
    QCOMPARE(watch->failuresInRow() > 0, rowsKept);
    back(old);
    QCOMPARE(contentColumn(reader), oldTexts);
    QVERIFY(reader.newRows().isEmpty());
    QTest::qWait(300);
    QVERIFY(m_service.notices().isEmpty());

    // A new text after the gap is new, once.
    const Pages::Message fresh{QStringLiteral("验证码 765432"),
                               QStringLiteral("2026-12-15 06:00:00")};
    back(QList<Pages::Message>{fresh} + old);
    QCOMPARE(reader.newRows(), QList<int>{0});
    QTRY_COMPARE_WITH_TIMEOUT(m_service.notices().size(), 1, 5000);
    // The user looks; the page goes and comes back once more.
    QTest::mouseClick(reader.table()->viewport(), Qt::LeftButton, {},
                      reader.table()->visualItemRect(reader.table()->item(1, 1)).center());
    QVERIFY(reader.newRows().isEmpty());
    gap();
    QCOMPARE(contentColumn(reader).size(), rowsKept ? 4 : 0);
    back(QList<Pages::Message>{fresh} + old);
    QTest::qWait(300);
    QVERIFY(reader.newRows().isEmpty());
    QCOMPARE(m_service.notices().size(), 1);
    QVERIFY(closer.boxes().isEmpty());
    reader.close();
}

// The .moc include after this is needed because a class with Q_OBJECT is defined in a source file.
TAVRIMO_TEST_MAIN(TestEmptyPages)
#include "test_emptypages.moc"
