#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "desktop/desktopnotifier.h"
#include "followednumber.h"
#include "jobs/jobthread.h"
#include "localsite.h"
#include "messages/messagepage.h"
#include "messages/messagereader.h"
#include "messages/readertexts.h"
#include "messages/watchcontrol.h"
#include "modalcloser.h"
#include "number/numbermessages.h"
#include "pages.h"
#include "standinnotifications.h"
#include "testbus.h"
#include "testmain.h"
#include "watch/knownmessages.h"
#include "widgets/noteline.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QRegularExpression>
#include <QTableWidget>

#include <memory>

// Readers that watch their number against the local site, with intervals short
// enough for a test, telling a stand-in notification service on a bus of the
// test's own.

namespace {

const QString Number = QStringLiteral("8613800002222");
const QString Code = QStringLiteral("482913");

using Messages = QList<Pages::Message>;

using Pages::messagePath;

const Pages::Message Kept{QStringLiteral("验证码 482913"), QStringLiteral("08:00:00")};

WatchTiming quickTiming(int intervalMs)
{
    WatchTiming timing;
    timing.intervalMs = intervalMs;
    timing.jitterMs = 0;
    timing.longestWaitMs = 8 * intervalMs;
    timing.longestAskedWaitMs = 12 * intervalMs;
    return timing;
}

// The cells selected in `reader`'s table, as (row, column).
QList<QPair<int, int>> selectedCells(const MessageReader &reader)
{
    QList<QPair<int, int>> cells;
    for (const QModelIndex &index : reader.table()->selectionModel()->selectedIndexes()) {
        cells.append({index.row(), index.column()});
    }
    return cells;
}

QJsonObject withHeader(QJsonObject route, const QString &name, const QString &value)
{
    route.insert(QStringLiteral("headers"), QJsonObject{{name, value}});
    return route;
}

// The times at which the site received each request for `path`, in seconds.
QList<double> receivedAt(const LocalSite &site, const QString &path)
{
    QList<double> times;
    for (const LocalSite::Access &access : site.accesses()) {
        if (access.path == path) {
            times.append(access.received);
        }
    }
    return times;
}

QString cell(const MessageReader &reader, int row, int column)
{
    const QTableWidgetItem *item = reader.table()->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newTextIsAnnounced_data();
    void newTextIsAnnounced();
    void readersWatchSideBySide();
    void failuresBackOffAndRecover_data();
    void failuresBackOffAndRecover();
    void watchStartsFromTheFirstPageItSees_data();
    void watchStartsFromTheFirstPageItSees();
    void whatIsRememberedStaysBounded();
    void f5PollsAtOnceWhileWatching();
    void stopsOnItsOwn_data();
    void stopsOnItsOwn();
    void closingAbandonsThePollInFlight();
    void aClosedReaderTakesNoResult();
    void watchingAgainWaitsForTheAbandonedPoll();

private:
    QString path() const { return messagePath(Number); }
    void serve(const Messages &messages, const QString &number = Number);
    // A reader filled from the site as the program fills one, watching with
    // `timing` and telling `notifier`.
    std::unique_ptr<MessageReader> openReader(const WatchTiming &timing,
                                              DesktopNotifier *notifier = nullptr,
                                              const QString &number = Number,
                                              const SiteSettings *settings = nullptr);

    std::unique_ptr<LocalSite> m_site;
    std::unique_ptr<TestBus> m_bus;
    StandInNotifications m_service;
    std::unique_ptr<SiteClient> m_client;
    NumberMessages *m_messages = nullptr; // the page of the reader opened last
};

void TestWatch::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
    m_bus = std::make_unique<TestBus>();
    QVERIFY2(m_bus->isReady(), qPrintable(m_bus->error()));
    QVERIFY(m_service.serveOn(m_bus->connect(QStringLiteral("service"))));
    m_client = std::make_unique<SiteClient>(m_site->settings());
}

void TestWatch::init()
{
    m_site->clearRoutes();
    m_site->markRequests();
    m_service.forget();
}

void TestWatch::cleanup()
{
    // No poll of one test runs into the next.
    QVERIFY(QTest::qWaitFor([] { return JobThread::running() == 0; }, 10000));
}

void TestWatch::serve(const Messages &messages, const QString &number)
{
    QJsonObject routes;
    routes.insert(messagePath(number), LocalSite::page(Pages::messages(messages)));
    if (number != Number) {
        routes.insert(path(), LocalSite::page(Pages::messages(messages)));
    }
    m_site->setRoutes(routes);
}

std::unique_ptr<MessageReader> TestWatch::openReader(const WatchTiming &timing,
                                                     DesktopNotifier *notifier,
                                                     const QString &number,
                                                     const SiteSettings *settings)
{
    auto reader = std::make_unique<MessageReader>();
    m_messages = followNumber(*reader, *m_client, number, timing, notifier, settings).messages;
    reader->show();
    return reader;
}

void TestWatch::newTextIsAnnounced_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::newRow("a notification service on the bus") << "service";
    QTest::newRow("a service that shows plain text") << "plain service";
    QTest::newRow("a bus without one") << "no service";
    QTest::newRow("no bus at all") << "no bus";
}

void TestWatch::newTextIsAnnounced()
{
    QFETCH(QString, desktop);
    // Another bus, where nobody serves notifications or a service that reads
    // no markup does, and one that is not there.
    TestBus otherBus;
    StandInNotifications plainService({QStringLiteral("body")});
    if (desktop == "plain service") {
        QVERIFY(plainService.serveOn(otherBus.connect(QStringLiteral("plain"))));
    }
    StandInNotifications &service = desktop == "plain service" ? plainService : m_service;
    const bool served = desktop == "service" || desktop == "plain service";
    QDBusConnection bus = desktop == "service" ? m_bus->connect(QStringLiteral("program"))
        : desktop != "no bus"
        ? otherBus.connect(QStringLiteral("other"))
        : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                        QStringLiteral("nowhere"));
    DesktopNotifier notifier(bus);
    const Messages before{{QStringLiteral("您的快递已签收"), QStringLiteral("12:00:01")}};
    serve(before);
    auto reader = openReader(quickTiming(300), &notifier);
    reader->watchControl()->setWatching(true);
    QVERIFY(reader->watchControl()->line()->isVisible());

    // Two polls that bring nothing new announce nothing and draw nothing bold.
    QVERIFY(QTest::qWaitFor([&] { return receivedAt(*m_site, path()).size() >= 3; }, 5000));
    QVERIFY(reader->newRows().isEmpty());

    m_site->markRequests();
    const QString text =
        QStringLiteral("【青禾】您的验证码是 %1，<b>5</b> 分钟内有效 & 勿告知他人").arg(Code);
    // The site escapes its markup characters; the reader shows them as text.
    const Messages after{{text.toHtmlEscaped(), QStringLiteral("12:05:00")},
                         {QStringLiteral("另一条新短信"), QStringLiteral("12:04:00")},
                         before.first()};
    serve(after);
    QVERIFY(QTest::qWaitFor([&] { return cell(*reader, 0, 1) == text; }, 5000));
    // The next poll brought it (after one already under way, if any).
    QVERIFY(receivedAt(*m_site, path()).size() <= 2);
    QCOMPARE(cell(*reader, 1, 1), QStringLiteral("另一条新短信"));
    QCOMPARE(cell(*reader, 2, 1), before.first().content);
    QCOMPARE(reader->newRows(), (QList<int>{0, 1}));
    QVERIFY(reader->table()->item(0, 1)->font().bold());
    QVERIFY(!reader->table()->item(2, 1)->font().bold());
    QVERIFY(
        reader->watchControl()->line()->text().startsWith(QStringLiteral("自动刷新中 · 上次 ")));
    QVERIFY(reader->watchControl()->line()->text().endsWith(QStringLiteral(" · 3 条短信")));

    // Further polls of the same page announce nothing more, and the rows
    // stay bold until the user looks.
    m_site->markRequests();
    QVERIFY(QTest::qWaitFor([&] { return receivedAt(*m_site, path()).size() >= 2; }, 5000));
    QTest::qWait(100);
    QCOMPARE(reader->newRows(), (QList<int>{0, 1}));
    if (served) {
        QVERIFY(QTest::qWaitFor([&] { return !service.notices().isEmpty(); }, 5000));
        QTest::qWait(200);
        QCOMPARE(service.notices().size(), 1);
        const StandInNotifications::Notice notice = service.notices().first();
        QCOMPARE(notice.appName, QStringLiteral("Tavrimo"));
        QCOMPARE(notice.summary, QStringLiteral("新短信 ") + Number);
        // The newest text, its markup escaped where the service may read it,
        // and its code on a line of its own.
        const QString shownText = desktop == "service"
            ? QStringLiteral(
                  "【青禾】您的验证码是 %1，&lt;b&gt;5&lt;/b&gt; 分钟内有效 &amp; 勿告知他人")
                  .arg(Code)
            : text;
        QCOMPARE(notice.body.split(QLatin1Char('\n')),
                 (QStringList{shownText, QStringLiteral("验证码 ") + Code}));
    } else {
        QTest::qWait(300);
        QVERIFY(m_service.notices().isEmpty());
    }

    // A click in the table is the user looking.
    QTest::mouseClick(reader->table()->viewport(), Qt::LeftButton, {},
                      reader->table()->visualItemRect(reader->table()->item(2, 1)).center());
    QVERIFY(reader->newRows().isEmpty());
    QVERIFY(!reader->table()->item(0, 1)->font().bold());
    reader->close();
}

void TestWatch::readersWatchSideBySide()
{
    const QString other = QStringLiteral("8613800003333");
    DesktopNotifier notifier(m_bus->connect(QStringLiteral("sidebyside")));
    const Messages old{{QStringLiteral("旧短信"), QStringLiteral("11:00:00")}};
    serve(old, other);
    auto first = openReader(quickTiming(200), &notifier);
    auto second = openReader(quickTiming(200), &notifier, other);
    first->watchControl()->setWatching(true);
    second->watchControl()->setWatching(true);
    serve({{QStringLiteral("验证码 %1").arg(Code), QStringLiteral("11:01:00")}, old.first()},
          other);
    QVERIFY(QTest::qWaitFor([&] { return m_service.notices().size() >= 2; }, 5000));
    QTest::qWait(300);
    QStringList summaries;
    for (const StandInNotifications::Notice &notice : m_service.notices()) {
        summaries.append(notice.summary);
    }
    summaries.sort();
    QCOMPARE(summaries,
             (QStringList{QStringLiteral("新短信 ") + Number, QStringLiteral("新短信 ") + other}));
    // Each watch read its own page, one poll at a time.
    const QList<LocalSite::Access> accesses = m_site->accesses();
    QList<LocalSite::Access> firsts;
    for (const LocalSite::Access &access : accesses) {
        if (access.path == path()) {
            firsts.append(access);
        }
    }
    QVERIFY(firsts.size() >= 2);
    QCOMPARE(LocalSite::mostOpenAtOnce(firsts), 1);
}

void TestWatch::failuresBackOffAndRecover_data()
{
    QTest::addColumn<QJsonObject>("failing");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QList<int>>("expectedMs"); // the waits after four failures in a row
    // 50 ms to the first poll, then 100, 200, 400, 400: the wait doubles
    // after each failure in a row, up to the longest wait.
    const QList<int> doubling{100, 200, 400, 400};
    // A site that asks for longer gets it, up to the longest asked wait.
    const QList<int> asked{600, 600, 600, 600};
    const QString unavailable = QStringLiteral("网站自身出错（HTTP 503）");
    const QJsonObject error503 = LocalSite::page(
        QStringLiteral("<html><body><h1>503 Service Unavailable</h1></body></html>"), 503);
    const QString retryAfter = QStringLiteral("Retry-After");
    QTest::newRow("connection dropped")
        << LocalSite::fault(QStringLiteral("drop")) << QStringLiteral("连接中断") << doubling;
    // An error page holds no messages, but it is no page without them.
    QTest::newRow("an error page") << error503 << unavailable << doubling;
    QTest::newRow("503 asking a second") << withHeader(error503, retryAfter, QStringLiteral("1"))
                                         << unavailable << asked;
    QTest::newRow("429 asking till a date")
        << withHeader(LocalSite::page(QStringLiteral("<p>slow down</p>"), 429), retryAfter,
                      QStringLiteral("Fri, 01 Jan 2100 00:00:00 GMT"))
        << QStringLiteral("请求过于频繁，网站暂时拒绝访问（HTTP 429）") << asked;
    QTest::newRow("503 asking less than the doubling")
        << withHeader(error503, retryAfter, QStringLiteral("0")) << unavailable << doubling;
    QTest::newRow("a 500's ask is not heeded")
        << withHeader(LocalSite::page(QStringLiteral("<p>oops</p>"), 500), retryAfter,
                      QStringLiteral("1"))
        << QStringLiteral("网站自身出错（HTTP 500）") << doubling;
}

void TestWatch::failuresBackOffAndRecover()
{
    QFETCH(QJsonObject, failing);
    QFETCH(QString, reason);
    QFETCH(QList<int>, expectedMs);
    ModalCloser closer;
    DesktopNotifier notifier(m_bus->connect(QStringLiteral("backoff")));
    const Messages shown{{QStringLiteral("保留的短信"), QStringLiteral("10:00:00")}};
    serve(shown);
    const WatchTiming timing = quickTiming(50);
    auto reader = openReader(timing, &notifier);
    NumberMessages *messages = m_messages;
    // Each poll as the watch said it: the wait it planned, how far ahead the
    // next poll was then, the failures in a row and the line the reader showed.
    struct Polled
    {
        int waitMs = 0;
        QDateTime nextPoll;
        qint64 aheadMs = 0;
        int failures = 0;
        QString line;
    };
    QList<Polled> failed;
    QList<Polled> good;
    connect(messages, &NumberMessages::changed, this, [&](const NumberPage &page) {
        if (page.change == NumberPage::Change::Polled) {
            (page.readFailed() ? failed : good)
                .append({messages->nextWaitMs(), page.nextPollAt,
                         QDateTime::currentDateTime().msecsTo(page.nextPollAt),
                         messages->failuresInRow(), reader->watchControl()->line()->text()});
        }
    });
    reader->watchControl()->setWatching(true);
    m_site->setRoutes({{path(), failing}});
    // The next poll is planned that far from the end of the last.
    QVERIFY(QTest::qWaitFor([&] { return failed.size() >= 4; }, 10000));
    for (int i = 0; i < expectedMs.size(); ++i) {
        QCOMPARE(failed.at(i).waitMs, expectedMs.at(i));
        QVERIFY2(failed.at(i).aheadMs > expectedMs.at(i) - 50
                     && failed.at(i).aheadMs <= expectedMs.at(i),
                 qPrintable(QStringLiteral("wait %1: %2 ms").arg(i).arg(failed.at(i).aheadMs)));
    }
    // The line says why, and the time of the next poll, to the second and
    // never ahead of it.
    for (const Polled &each : failed) {
        const QRegularExpressionMatch line =
            QRegularExpression(
                QStringLiteral("^自动刷新中 · 上次失败：%1 · 下次 (\\d\\d:\\d\\d:\\d\\d)$")
                    .arg(QRegularExpression::escape(reason)))
                .match(each.line);
        QVERIFY2(line.hasMatch(), qPrintable(each.line));
        QVERIFY(each.nextPoll.isValid());
        QDateTime said(each.nextPoll.date(),
                       QTime::fromString(line.captured(1), QStringLiteral("HH:mm:ss")));
        if (said.secsTo(each.nextPoll) > 12 * 3600) {
            said = said.addDays(1); // the poll is just before midnight
        }
        const qint64 roundedMs = each.nextPoll.msecsTo(said);
        QVERIFY2(roundedMs >= 0 && roundedMs < 1000, qPrintable(QString::number(roundedMs)));
    }
    // The rows stay and no box said anything.
    QCOMPARE(cell(*reader, 0, 1), shown.first().content);
    QVERIFY(!reader->emptyStateShown());
    QVERIFY(closer.boxes().isEmpty());

    // Back again: the next poll reads the page and the wait is the interval;
    // the messages it holds are the ones shown, not new ones.
    serve(shown);
    QVERIFY(QTest::qWaitFor([&] { return !good.isEmpty(); }, 5000));
    const Polled &back = good.first();
    QVERIFY2(back.line.startsWith(QStringLiteral("自动刷新中 · 上次 ")), qPrintable(back.line));
    QCOMPARE(back.failures, 0);
    QCOMPARE(back.waitMs, timing.intervalMs);
    QVERIFY2(back.aheadMs > timing.intervalMs - 50 && back.aheadMs <= timing.intervalMs,
             qPrintable(QString::number(back.aheadMs)));
    QVERIFY(reader->newRows().isEmpty());
    QTest::qWait(200);
    QVERIFY(reader->newRows().isEmpty());
    QVERIFY(m_service.notices().isEmpty());
    QVERIFY(closer.boxes().isEmpty());
}

void TestWatch::watchStartsFromTheFirstPageItSees_data()
{
    QTest::addColumn<QJsonObject>("opening"); // the page the reader opens on
    QTest::addColumn<bool>("seen");           // whether it is a page of the number's texts
    QTest::newRow("a challenge, 403")
        << LocalSite::page(Pages::document(QStringLiteral("<h1>请完成安全验证</h1>")), 403)
        << false;
    QTest::newRow("a maintenance page")
        << LocalSite::page(Pages::document(QStringLiteral("<h1>系统维护中</h1>"))) << false;
    // A number with no texts yet: the first that comes is the one awaited.
    QTest::newRow("the table without rows") << LocalSite::page(Pages::messages({})) << true;
}

// A reader opens on a page without texts and watches; then the site answers
// with a page of them. Texts already there when the watch first sees the
// number's page are not new; only those after it are. Either way the first
// message is selected, as in a reader that opened with messages.
void TestWatch::watchStartsFromTheFirstPageItSees()
{
    QFETCH(QJsonObject, opening);
    QFETCH(bool, seen);
    ModalCloser closer;
    DesktopNotifier notifier(m_bus->connect(QStringLiteral("baseline")));
    m_site->setRoutes({{path(), opening}});
    auto reader = openReader(quickTiming(100), &notifier);
    reader->selectFirstMessage(); // as a reader opening for the user does
    QVERIFY(reader->emptyStateShown());
    QVERIFY(selectedCells(*reader).isEmpty());
    reader->watchControl()->setWatching(true);
    m_site->markRequests();
    QVERIFY(QTest::qWaitFor([&] { return receivedAt(*m_site, path()).size() >= 2; }, 5000));
    QCOMPARE(m_messages->failuresInRow() > 0, !seen);

    // Texts that were on the site all along.
    const Messages old = Pages::numberedMessages(17);
    serve(old);
    QVERIFY(QTest::qWaitFor([&] { return cell(*reader, 0, 1) == old.first().content; }, 5000));
    QCOMPARE(cell(*reader, 16, 1), old.last().content);
    QList<int> allRows;
    for (int row = 0; row < old.size(); ++row) {
        allRows.append(row);
    }
    QCOMPARE(reader->newRows(), seen ? allRows : QList<int>());
    QCOMPARE(reader->table()->item(0, 1)->font().bold(), seen);
    QCOMPARE(selectedCells(*reader), (QList<QPair<int, int>>{{0, 1}}));
    QCOMPARE(reader->table()->currentIndex(), reader->table()->model()->index(0, 1));
    QTest::qWait(300);
    QCOMPARE(m_service.notices().size(), seen ? 1 : 0);

    // A text after that page is new, and the only one announced.
    const Pages::Message fresh{QStringLiteral("验证码 %1").arg(Code),
                               QStringLiteral("2026-12-15 06:00:00")};
    serve(Messages{fresh} + old);
    QVERIFY(QTest::qWaitFor([&] { return cell(*reader, 0, 1) == fresh.content; }, 5000));
    QCOMPARE(reader->newRows(), seen ? allRows + QList<int>{17} : QList<int>{0}); // rows 0 to 17
    QVERIFY(QTest::qWaitFor([&] { return m_service.notices().size() == (seen ? 2 : 1); }, 5000));
    QTest::qWait(300);
    QCOMPARE(m_service.notices().size(), seen ? 2 : 1);
    QCOMPARE(m_service.notices().last().summary, QStringLiteral("新短信 ") + Number);
    QVERIFY(m_service.notices().last().body.startsWith(fresh.content));
    // The selection stayed with its message.
    QCOMPARE(selectedCells(*reader), (QList<QPair<int, int>>{{1, 1}}));
    QVERIFY(closer.boxes().isEmpty());
    reader->close();
}

// A watch over a page whose texts are all new at every poll, for thousands
// of polls: what it remembers so that none is new twice stays within its
// bound, the new ones are still found each time, and once the watch ends it
// remembers the page shown alone.
void TestWatch::whatIsRememberedStaysBounded()
{
    const int rows = 40;
    const int polls = 2000;
    m_site->setRoutes({{path(), QJsonObject{{QStringLiteral("changing_rows"), rows}}}});
    WatchTiming timing = quickTiming(1);
    const QString address = SitePaths::messagePage(m_site->base(), Number);
    auto messages = std::make_unique<NumberMessages>(m_site->settings(), address, Number, timing,
                                                     MessageReader::RowCount);
    QVERIFY(messages->readFirst(*m_client).isEmpty());
    QCOMPARE(messages->rememberedMessages(), rows);
    int polled = 0;
    int most = 0;
    int freshEachTime = MessageReader::RowCount;
    // Not qWaitFor: its naps between looks would be most of each poll's time.
    QEventLoop loop;
    connect(messages.get(), &NumberMessages::changed, this, [&](const NumberPage &page) {
        if (page.change != NumberPage::Change::Polled || page.readFailed()) {
            return;
        }
        ++polled;
        most = std::max(most, messages->rememberedMessages());
        freshEachTime = std::min(freshEachTime, int(page.fresh.size()));
        if (polled >= polls) {
            loop.quit();
        }
    });
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    messages->setWatching(true);
    loop.exec();
    QVERIFY2(polled >= polls, qPrintable(QString::number(polled)));
    messages->setWatching(false);
    QCOMPARE(most, rows * KnownMessages::KeptPages);
    QCOMPARE(freshEachTime, MessageReader::RowCount);
    QCOMPARE(messages->rememberedMessages(), rows);
}

void TestWatch::f5PollsAtOnceWhileWatching()
{
    ModalCloser closer;
    serve({{QStringLiteral("第一条"), QStringLiteral("09:00:00")}});
    WatchTiming slow = quickTiming(60000);
    auto reader = openReader(slow);
    reader->watchControl()->setWatching(true);
    // The page answers slowly; the key press does not wait for it.
    m_site->markRequests();
    QJsonObject slowPage =
        LocalSite::page(Pages::messages({{QStringLiteral("第二条"), QStringLiteral("09:01:00")}}));
    slowPage.insert(QStringLiteral("delay_ms"), 700);
    m_site->setRoutes({{path(), slowPage}});
    QElapsedTimer pressed;
    pressed.start();
    QTest::keyClick(reader->table(), Qt::Key_F5);
    const qint64 keyMs = pressed.elapsed();
    QVERIFY2(keyMs < 500, qPrintable(QString::number(keyMs)));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(m_messages->isPolling());
    // A second press while that poll is under way sends nothing more.
    QTest::keyClick(reader->table(), Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return cell(*reader, 0, 1) == QStringLiteral("第二条"); }, 5000));
    QCOMPARE(receivedAt(*m_site, path()).size(), 1);
    QCOMPARE(reader->newRows(), QList<int>{0});
    QVERIFY(closer.boxes().isEmpty());

    // Coming back to the reader is the user looking, as a click is.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QCOMPARE(reader->newRows(), QList<int>{0});
    reader->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(reader.get()));
    QVERIFY(reader->newRows().isEmpty());
    QVERIFY(!reader->table()->item(0, 1)->font().bold());
}

void TestWatch::stopsOnItsOwn_data()
{
    QTest::addColumn<QJsonObject>("page");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<QString>("line");
    const QString gone = QStringLiteral("该号码已不在网站上，自动刷新已停止");
    QTest::newRow("404") << LocalSite::page(Pages::messages({}), 404) << 60000 << gone;
    QTest::newRow("410, a page without a document")
        << LocalSite::page(QStringLiteral(" "), 410) << 60000 << gone;
    QTest::newRow("time up") << LocalSite::page(Pages::messages({Kept})) << 900
                             << QStringLiteral("自动刷新已停止（1 分钟）");
}

void TestWatch::stopsOnItsOwn()
{
    QFETCH(QJsonObject, page);
    QFETCH(int, limitMs);
    QFETCH(QString, line);
    ModalCloser closer;
    const Messages shown{Kept};
    serve(shown);
    WatchTiming timing = quickTiming(200);
    timing.limitMs = limitMs;
    auto reader = openReader(timing);
    reader->watchControl()->setWatching(true);
    m_site->setRoutes({{path(), page}});
    QVERIFY(QTest::qWaitFor([&] { return !reader->watchControl()->isWatching(); }, 5000));
    QCOMPARE(reader->watchControl()->line()->text(), line);
    QVERIFY(reader->watchControl()->line()->isVisible());
    QVERIFY(!reader->watchControl()->action()->isChecked());
    // What was shown stays, and nothing more is read.
    QCOMPARE(cell(*reader, 0, 1), shown.first().content);
    m_site->markRequests();
    QTest::qWait(600);
    QVERIFY(receivedAt(*m_site, path()).isEmpty());
    QVERIFY(closer.boxes().isEmpty());

    // The entry can be checked again.
    serve(shown);
    reader->watchControl()->action()->trigger();
    QVERIFY(reader->watchControl()->isWatching());
    QVERIFY(reader->watchControl()->line()->text().startsWith(QStringLiteral("自动刷新中")));
    reader->watchControl()->action()->trigger();
    QVERIFY(!reader->watchControl()->line()->isVisible());
}

void TestWatch::closingAbandonsThePollInFlight()
{
    DesktopNotifier notifier(m_bus->connect(QStringLiteral("closing")));
    serve({{QStringLiteral("旧短信"), QStringLiteral("07:00:00")}});
    // Patient enough that only being asked to stop ends the poll.
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 20000;
    patient.totalTimeoutMs = 30000;
    auto reader = openReader(quickTiming(100), &notifier, Number, &patient);
    reader->watchControl()->setWatching(true);
    m_site->markRequests();
    // The site takes the request and says nothing.
    m_site->setRoutes({{path(), LocalSite::fault(QStringLiteral("stall-headers"))}});
    QVERIFY(QTest::qWaitFor([&] { return !m_site->requestedPaths().isEmpty(); }, 5000));
    QVERIFY(m_messages->isPolling());
    QCOMPARE(JobThread::running(), 1);

    QElapsedTimer closing;
    closing.start();
    reader->close();
    reader.reset();
    const qint64 closeMs = closing.elapsed();
    QVERIFY2(closeMs < 1000, qPrintable(QString::number(closeMs)));
    // The abandoned poll ends on its own within about a second of being asked
    // to, well before the stall limit, and nothing of it reaches anyone.
    QVERIFY(QTest::qWaitFor([] { return JobThread::running() == 0; }, 3000));
    QTest::qWait(200);
    QVERIFY(m_service.notices().isEmpty());
}

void TestWatch::aClosedReaderTakesNoResult()
{
    DesktopNotifier notifier(m_bus->connect(QStringLiteral("closed")));
    const Messages before{{QStringLiteral("旧短信"), QStringLiteral("06:00:00")}};
    serve(before);
    auto reader = openReader(quickTiming(60000), &notifier);
    reader->watchControl()->setWatching(true);
    // A new text on its way, slowly, when the reader closes.
    QJsonObject slowPage = LocalSite::page(Pages::messages(
        {{QStringLiteral("验证码 %1").arg(Code), QStringLiteral("06:01:00")}, before.first()}));
    slowPage.insert(QStringLiteral("delay_ms"), 500);
    m_site->markRequests();
    m_site->setRoutes({{path(), slowPage}});
    QTest::keyClick(reader->table(), Qt::Key_F5);
    QVERIFY(m_messages->isPolling());
    reader->close();
    QVERIFY(!reader->isVisible());
    // The poll, asked to stop while the site waits, ends; whatever it read
    // reaches nobody: the closed reader still shows what it showed.
    QVERIFY(QTest::qWaitFor([] { return JobThread::running() == 0; }, 3000));
    QTest::qWait(300);
    QCOMPARE(cell(*reader, 0, 1), before.first().content);
    QVERIFY(reader->newRows().isEmpty());
    QVERIFY(!reader->watchControl()->isWatching());
    QVERIFY(!reader->watchControl()->line()->isVisible());
    QVERIFY(m_service.notices().isEmpty());
}

void TestWatch::watchingAgainWaitsForTheAbandonedPoll()
{
    serve({{QStringLiteral("旧短信"), QStringLiteral("05:00:00")}});
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 20000;
    patient.totalTimeoutMs = 30000;
    auto reader = openReader(quickTiming(60000), nullptr, Number, &patient);
    WatchControl *control = reader->watchControl();
    control->setWatching(true);
    m_site->markRequests();
    m_site->setRoutes({{path(), LocalSite::fault(QStringLiteral("stall-headers"))}});
    QTest::keyClick(reader->table(), Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return !m_site->requestedPaths().isEmpty(); }, 5000));
    // Off and on again, and F5 at once: the walked-away poll is still on its
    // way out, and the next request waits for it to end.
    control->setWatching(false);
    control->setWatching(true);
    serve({{QStringLiteral("旧短信"), QStringLiteral("05:00:00")}});
    QTest::keyClick(reader->table(), Qt::Key_F5);
    QVERIFY(QTest::qWaitFor([&] { return m_site->accesses().size() >= 2; }, 5000));
    QCOMPARE(LocalSite::mostOpenAtOnce(m_site->accesses()), 1);
}

TAVRIMO_TEST_MAIN(TestWatch)
#include "test_watch.moc"
