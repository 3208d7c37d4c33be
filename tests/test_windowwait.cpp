// The window waits for the site only so long: a read on the GUI thread (a
// reader's first read, quick collection) ends within the window's limit
// whatever the site does, with the usual reasons; F5 in a reader reads in the
// background while every window stays live. A close of the main window
// asked during either wait is honoured when the wait ends.
#include "localsite.h"
#include "loopgaps.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "window/numberwindow.h"
#include "windowfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QWindow>

namespace {

const QString Number = QStringLiteral("8613800001111");
const QString MessagePath = Pages::messagePath(Number);

// The window's wait, handed to the window as the program hands its own. The
// others are the program's: the stall, transfer and parse limits are longer
// than the window's wait, as they are in the program, so only the window's
// wait can end these reads within it.
constexpr int WindowWaitMs = 1000;

// The program's limits but a short window wait, with the local site's
// address and CA.
SiteSettings programLimits(const LocalSite &site)
{
    SiteSettings settings;
    settings.siteBase = site.base();
    settings.caBundle = site.caBundle();
    settings.windowWaitMs = WindowWaitMs;
    return settings;
}

// The pace of a trickling page: never silent for the stall limit, a few bytes
// within the window's wait, and whole only long after it.
constexpr int TrickleIntervalMs = WindowWaitMs / 5;

// A page that arrives late and then takes the parser long: an element open
// in the one before, many times, and end tags that close none of them.
QString lateSlowPage()
{
    return QStringLiteral("<div>").repeated(150000) + QStringLiteral("</span>").repeated(180000);
}

} // namespace

class TestWindowWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstReadEndsWithinTheWindowsLimit_data();
    void firstReadEndsWithinTheWindowsLimit();
    void quickCollectionEndsWithinTheWindowsLimit();
    void f5ReadsInTheBackground();
    void aCloseDuringTheWaitIsHonoured_data();
    void aCloseDuringTheWaitIsHonoured();

private:
    // What the window's limit allows at most: its limit, and the little it
    // takes to end a transfer or free a tree past it.
    qint64 allowedMs() const { return programLimits(m_fixture.site()).windowWaitMs + 1500; }

    WindowFixture m_fixture;
};

void TestWindowWait::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestWindowWait::init()
{
    QVERIFY(m_fixture.open(programLimits(m_fixture.site())));
}

void TestWindowWait::cleanup()
{
    m_fixture.close();
}

void TestWindowWait::firstReadEndsWithinTheWindowsLimit_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<QString>("reason");

    QJsonObject trickle =
        LocalSite::fault(QStringLiteral("trickle"), Pages::messages({{QStringLiteral("m"), "t"}}));
    trickle.insert(QStringLiteral("interval_ms"), TrickleIntervalMs);
    QTest::newRow("a page that trickles") << trickle << "下载超时";

    // Late enough that the page cannot be parsed in what is left of the wait,
    // early enough that its transfer ends within it.
    QJsonObject late = LocalSite::page(lateSlowPage());
    late.insert(QStringLiteral("delay_ms"), WindowWaitMs * 6 / 10);
    QTest::newRow("a late page that takes long to parse") << late << "页面过于复杂";

    QTest::newRow("a site that never answers")
        << LocalSite::fault(QStringLiteral("stall-headers")) << "网站没有及时响应";
}

void TestWindowWait::firstReadEndsWithinTheWindowsLimit()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, reason);
    m_fixture.site().setRoutes({{MessagePath, route}});
    m_fixture.window()->addItem({Number, "/l", "在线", "中国"});
    m_fixture.table()->selectRow(0);
    ModalCloser closer;
    ReaderWatch readers([](MessageReader *reader) { reader->close(); });

    const LoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    m_fixture.window()->phone_read();
    const qint64 elapsed = clock.elapsed();
    qInfo("the window waited %lld ms, its loop at most %lld ms", elapsed, gaps.longestMs());

    QCOMPARE(readers.seen(), 0);
    QCOMPARE(closer.fullTexts(), QStringList{QStringLiteral("阅读短信失败!\n") + reason});
    QVERIFY2(elapsed < allowedMs(), qPrintable(QString::number(elapsed)));
    QVERIFY2(gaps.longestMs() < allowedMs(), qPrintable(QString::number(gaps.longestMs())));
    // The deadline went with the read: the next one reads the page.
    QJsonObject fine = LocalSite::page(Pages::messages({{QStringLiteral("m"), "t"}}));
    m_fixture.site().setRoutes({{MessagePath, fine}});
    m_fixture.window()->phone_read();
    QCOMPARE(readers.seen(), 1);
    QCOMPARE(closer.boxes().size(), 1);
}

void TestWindowWait::quickCollectionEndsWithinTheWindowsLimit()
{
    QJsonObject trickle =
        LocalSite::fault(QStringLiteral("trickle"), Pages::listing(Pages::cards(100, 3)));
    trickle.insert(QStringLiteral("interval_ms"), TrickleIntervalMs);
    m_fixture.site().setRoutes(
        {{Pages::quickPath(0), LocalSite::page(Pages::listing(Pages::cards(0, 2)))},
         {Pages::quickPath(1), trickle}});
    ModalCloser closer;

    const LoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    m_fixture.window()->get_mobile();
    const qint64 elapsed = clock.elapsed();
    qInfo("the window waited %lld ms, its loop at most %lld ms", elapsed, gaps.longestMs());

    QCOMPARE(closer.fullTexts(), QStringList{QStringLiteral("获取手机号码失败!\n下载超时")});
    QVERIFY2(elapsed < allowedMs(), qPrintable(QString::number(elapsed)));
    // The first page's rows stay.
    QCOMPARE(m_fixture.table()->rowCount(), 2);
}

void TestWindowWait::f5ReadsInTheBackground()
{
    m_fixture.site().setRoutes(
        {{MessagePath, LocalSite::page(Pages::messages({{QStringLiteral("a"), "t1"}}))}});
    m_fixture.window()->addItem({Number, "/l", "在线", "中国"});
    m_fixture.table()->selectRow(0);
    ModalCloser closer;

    // Longer than the window's wait, which a background read does not keep,
    // and than the loop may go without turning.
    const int delayMs = WindowWaitMs * 3 / 2;
    struct Seen
    {
        bool readingAtOnce = false;
        bool busyCursor = false;
        bool applicationCursor = true;
        qint64 longestGapMs = -1;
        qint64 readMs = 0;
        QString firstContent;
        bool cursorBack = false;
    } seen;
    ReaderWatch readers([&](MessageReader *reader) {
        QJsonObject late = LocalSite::page(Pages::messages({{QStringLiteral("b"), "t2"}}));
        late.insert(QStringLiteral("delay_ms"), delayMs);
        m_fixture.site().setRoutes({{MessagePath, late}});

        const LoopGaps gaps;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(reader->table(), Qt::Key_F5);
        seen.readingAtOnce = reader->isReading();
        seen.busyCursor = reader->cursor().shape() == Qt::BusyCursor;
        seen.applicationCursor = QApplication::overrideCursor() != nullptr;
        // A second press while it reads asks for nothing more.
        QTest::keyClick(reader->table(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(!reader->isReading(), 20000);
        seen.readMs = clock.elapsed();
        seen.longestGapMs = gaps.longestMs();
        seen.firstContent = reader->table()->item(0, 1)->text();
        seen.cursorBack = reader->cursor().shape() == Qt::ArrowCursor;
        reader->close();
    });
    m_fixture.site().markRequests();
    m_fixture.window()->phone_read();
    QCOMPARE(readers.seen(), 1);

    QVERIFY(seen.readingAtOnce);
    QVERIFY(seen.busyCursor);
    QVERIFY(!seen.applicationCursor); // the reader's own cursor, not every window's
    QVERIFY2(seen.readMs >= delayMs, qPrintable(QString::number(seen.readMs)));
    // The loop turned all the while: a timer was never late by much.
    QVERIFY2(seen.longestGapMs < 1000, qPrintable(QString::number(seen.longestGapMs)));
    QCOMPARE(seen.firstContent, QStringLiteral("b"));
    QVERIFY(seen.cursorBack);
    QCOMPARE(m_fixture.site().requestedPaths(), (QStringList{MessagePath, MessagePath}));
    QVERIFY(closer.boxes().isEmpty());
}

void TestWindowWait::aCloseDuringTheWaitIsHonoured_data()
{
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("fails");

    // A failed read would open a box, a good one a reader; quick collection
    // opens a box when a page fails.
    QTest::newRow("first read that fails") << false << true;
    QTest::newRow("first read that succeeds") << false << false;
    QTest::newRow("quick collection that fails") << true << true;
}

void TestWindowWait::aCloseDuringTheWaitIsHonoured()
{
    QFETCH(bool, quick);
    QFETCH(bool, fails);
    // Within the window's wait, so that a good page is read, and well after
    // the close is asked.
    const int delayMs = WindowWaitMs * 3 / 5;
    const QString page = quick ? Pages::listing(Pages::cards(0, 2))
                               : Pages::messages({{QStringLiteral("m"), "t"}});
    // Dropped short of its length, the page fails.
    QJsonObject late =
        fails ? LocalSite::fault(QStringLiteral("drop"), page) : LocalSite::page(page);
    late.insert(QStringLiteral("delay_ms"), delayMs);
    m_fixture.site().setRoutes({{quick ? Pages::quickPath(0) : MessagePath, late}});
    NumberWindow *window = m_fixture.window();
    window->addItem({Number, "/l", "在线", "中国"});
    m_fixture.table()->selectRow(0);
    ModalCloser closer;
    ReaderWatch readers([](MessageReader *reader) { reader->close(); });

    // Due while the window waits, the close is asked as the window system
    // asks it (the path that a box holds off) once the GUI thread looks.
    QElapsedTimer clock;
    clock.start();
    qint64 askedMs = -1;
    QTimer::singleShot(200, window, [&] {
        askedMs = clock.elapsed();
        window->windowHandle()->close();
    });
    if (quick) {
        window->get_mobile();
    } else {
        window->phone_read();
    }

    QVERIFY2(askedMs >= delayMs, qPrintable(QString::number(askedMs))); // not before the wait ended
    QVERIFY(!window->isVisible());
    QCOMPARE(closer.fullTexts(), QStringList());
    QCOMPARE(readers.seen(), 0);
}

TAVRIMO_TEST_MAIN(TestWindowWait)
#include "test_windowwait.moc"
