#include "app/siteclient.h"
#include "desktop/desktopnotifier.h"
#include "followednumber.h"
#include "jobs/jobthread.h"
#include "localsite.h"
#include "messages/messagepage.h"
#include "messages/messagereader.h"
#include "messages/watchcontrol.h"
#include "pages.h"
#include "shownpage.h"
#include "standinnotifications.h"
#include "testbus.h"
#include "testmain.h"

#include <QClipboard>
#include <QDBusMessage>

#include <memory>

// A notice of a new text that offers its code: on a bus of the test's own, a
// stand-in notification service that offers actions, or does not, and says
// when the user pressed one.

namespace {

const QString Number = QStringLiteral("8613800005555");
const QString Code = QStringLiteral("550608");
// The text holds two numbers, 550608 and the 5 of its minutes. The clipboard has to end up equal
// to Code, so picking the wrong number or copying the whole text fails.
const MessageEntry WithCode{QStringLiteral("【青禾】您的验证码是 550608，5 分钟内有效。"),
                            QStringLiteral("22:05:00")};
// No digits at all, so there is no code to offer and the copy action has to be left out.
const MessageEntry WithoutCode{QStringLiteral("您的快递已签收"), QStringLiteral("22:06:00")};

// Differs from WithoutActions in the last entry alone, so a difference between the two notices
// comes down to that capability.
const QStringList WithActions{QStringLiteral("body"), QStringLiteral("body-markup"),
                              QStringLiteral("actions")};
const QStringList WithoutActions{QStringLiteral("body"), QStringLiteral("body-markup")};

} // namespace

// QtTest finds the private slots through the meta-object: init and cleanup run around every test,
// and a slot ending in _data fills the table for its namesake. As the class sits in a .cpp file,
// its .moc has to be included at the end.
class TestNoticeActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noticeOffersActions_data();
    void noticeOffersActions();
    void actionsReachTheReader_data();
    void actionsReachTheReader();
    void codeOfAWatchedReaderIsCopiedFromItsNotice();
};

void TestNoticeActions::init()
{
    // A known text that is not the code. The rows that must not copy compare against it later,
    // which would prove nothing if the code of an earlier row were still there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestNoticeActions::cleanup()
{
    // Background jobs may outlive the test body that started them. Waiting until the count is
    // zero, for up to 10 s, keeps one from running on into the next test.
    QVERIFY(QTest::qWaitFor([] { return JobThread::running() == 0; }, 10000));
}

void TestNoticeActions::noticeOffersActions_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<MessageEntry>("newest");
    QTest::addColumn<bool>("withReader");
    // The list alternates key and label, so four strings are two actions: "default" with an empty
    // label, then "copy-code" with its caption.
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("a service with actions, a text with a code")
        << WithActions << WithCode << true << QStringList{"default", "", "copy-code", "复制验证码"};
    QTest::newRow("a text without a code: only the click")
        << WithActions << WithoutCode << true << QStringList{"default", ""};
    QTest::newRow("a service without actions: the notice as it always was")
        << WithoutActions << WithCode << true << QStringList();
    QTest::newRow("a service that shows plain text and has actions")
        << QStringList{"body", "actions"} << WithCode << true
        << QStringList{"default", "", "copy-code", "复制验证码"};
    // The service could show actions and the text has a code, yet the list is empty: without a
    // reader even the "default" click is dropped.
    QTest::newRow("no reader to bring up or copy for")
        << WithActions << WithCode << false << QStringList();
}

void TestNoticeActions::noticeOffersActions()
{
    QFETCH(QStringList, capabilities);
    QFETCH(MessageEntry, newest);
    QFETCH(bool, withReader);
    QFETCH(QStringList, actions);
    TestBus bus;
    QVERIFY2(bus.isReady(), qPrintable(bus.error()));
    StandInNotifications service(capabilities);
    QVERIFY(service.serveOn(bus.connect(QStringLiteral("service"))));
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")));
    MessageReader reader;
    reader.show();
    if (withReader) {
        notifier.notify(Number, newest, &reader);
    } else {
        notifier.notify(Number, newest, nullptr);
    }
    QVERIFY(QTest::qWaitFor([&] { return !service.notices().isEmpty(); }, 5000));
    const StandInNotifications::Notice notice = service.notices().first();
    QCOMPARE(notice.actions, actions);
    // Everything else as without actions.
    QCOMPARE(notice.appName, QStringLiteral("Tavrimo"));
    QCOMPARE(notice.replacesId, 0u);
    QCOMPARE(notice.appIcon, QStringLiteral("tavrimo"));
    QCOMPARE(notice.summary, QStringLiteral("新短信 ") + Number);
    QVERIFY(notice.body.startsWith(newest.content));
    QCOMPARE(notice.hints.value(QStringLiteral("category")).toString(),
             QStringLiteral("im.received"));
    QCOMPARE(notice.expireTimeout, -1);
}

void TestNoticeActions::actionsReachTheReader_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reader"); // what became of it once the notice was out
    QTest::addColumn<bool>("fromService");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("raised");
    QTest::newRow("复制验证码 copies the code") << "copy-code"
                                                << "open" << true << true << false;
    QTest::newRow("a click brings up the reader from behind another window")
        << "default"
        << "open" << true << false << true;
    QTest::newRow("and a minimised one") << "default"
                                         << "minimised" << true << false << true;
    QTest::newRow("a closed reader's notice copies nothing") << "copy-code"
                                                             << "closed" << true << false << false;
    QTest::newRow("and raises nothing") << "default"
                                        << "closed" << true << false << false;
    QTest::newRow("a reader gone altogether") << "copy-code"
                                              << "gone" << true << false << false;
    QTest::newRow("a notice closed is forgotten") << "copy-code"
                                                  << "notice closed" << true << false << false;
    QTest::newRow("another program's signal is not the service's")
        << "copy-code"
        << "open" << false << false << false;
    QTest::newRow("a key the notice does not have") << "open-link"
                                                    << "open" << true << false << false;
}

void TestNoticeActions::actionsReachTheReader()
{
    QFETCH(QString, key);
    QFETCH(QString, reader);
    QFETCH(bool, fromService);
    QFETCH(bool, copied);
    QFETCH(bool, raised);
    TestBus bus;
    QVERIFY2(bus.isReady(), qPrintable(bus.error()));
    StandInNotifications service(WithActions);
    QVERIFY(service.serveOn(bus.connect(QStringLiteral("service"))));
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")));
    auto shown = std::make_unique<MessageReader>();
    shown->draw(shownPage(Number, {WithCode}));
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));

    notifier.notify(Number, WithCode, shown.get());
    QVERIFY(QTest::qWaitFor([&] { return !service.notices().isEmpty(); }, 5000));
    const uint id = service.lastId();
    // The service's answer, with the notice's id, reaches the program.
    QTest::qWait(200);
    if (reader == "minimised") {
        shown->showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return shown->isMinimized(); }));
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    } else if (reader == "closed") {
        shown->close();
    } else if (reader == "gone") {
        shown.reset();
    } else if (reader == "notice closed") {
        QVERIFY(service.closeNotice(id));
    }

    if (fromService) {
        QVERIFY(service.invokeAction(id, key));
    } else {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << key;
        QVERIFY(bus.connect(QStringLiteral("another")).send(signal));
    }
    if (copied) {
        QVERIFY(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == Code; }, 5000));
    }
    if (raised) {
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QVERIFY(!shown->isMinimized());
        QVERIFY(shown->isVisible());
    }
    if (!copied || !raised) {
        QTest::qWait(300);
    }
    if (!copied) {
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
    if (!raised) {
        QCOMPARE(QApplication::activeWindow(), &elsewhere);
        if (shown) {
            QCOMPARE(shown->isVisible(), reader != "closed");
        }
    }
}

void TestNoticeActions::codeOfAWatchedReaderIsCopiedFromItsNotice()
{
    LocalSite site;
    QVERIFY2(site.isReady(), qPrintable(site.error()));
    TestBus bus;
    QVERIFY2(bus.isReady(), qPrintable(bus.error()));
    StandInNotifications service(WithActions);
    QVERIFY(service.serveOn(bus.connect(QStringLiteral("service"))));
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")));
    const QString path = Pages::messagePath(Number);
    const auto serve = [&](const QList<Pages::Message> &messages) {
        site.setRoutes({{path, LocalSite::page(Pages::messages(messages))}});
    };
    const Pages::Message old{WithoutCode.content, WithoutCode.time};
    serve({old});

    SiteClient client(site.settings());
    MessageReader reader;
    WatchTiming timing;
    timing.intervalMs = 200;
    timing.jitterMs = 0;
    followNumber(reader, client, Number, timing, &notifier);
    reader.show();
    reader.watchControl()->setWatching(true);

    // A new text with a code comes to the top of the page.
    serve({{WithCode.content, WithCode.time}, old});
    QVERIFY(QTest::qWaitFor([&] { return !service.notices().isEmpty(); }, 5000));
    reader.watchControl()->setWatching(false);
    QCOMPARE(service.notices().first().actions,
             (QStringList{"default", "", "copy-code", "复制验证码"}));
    QTest::qWait(200);
    QVERIFY(service.invokeAction(service.lastId(), QStringLiteral("copy-code")));
    QVERIFY(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == Code; }, 5000));
}

TAVRIMO_TEST_MAIN(TestNoticeActions)
#include "test_noticeactions.moc"
