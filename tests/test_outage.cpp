// Outage drill: each of the window's three site actions against a site that
// fails in one of the ways a public site does, then against a healthy site.
#include "collect/thread_html.h"
#include "localsite.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

enum class Action
{
    Fetch, // background run of three pages, "获取手机号码" button
    Read,  // a row's "阅读短信" button
    Quick, // quick collection of the three /dl/ pages
};

// What goes wrong. Route faults hit page 1 of a listing, or the message page;
// Refused and UntrustedCa take the whole site down before the action starts.
enum class Outage
{
    StopsAnswering,
    StallsMidPage,
    DropsMidPage,
    VanishesMidRun, // killed while the worker waits for page 1
    Refused,
    ErrorPage,
    ErrorPageWithMarkup,
    Gbk,
    Undecodable,
    UntrustedCa,
    RedirectsToHttp,
};

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Outage)

using Rows = QList<QStringList>;

namespace {

const QString Number = QStringLiteral("8613800001111");
const QString Fetched = QStringLiteral("所有数据采集完毕!");
const QString ReadFailed = QStringLiteral("阅读短信失败!");
const QString QuickFailed = QStringLiteral("获取手机号码失败!");
// Marks where the served bytes hold one that is not UTF-8.
const QChar BadByte = QChar(0x01);

QString pagesFailed(int count)
{
    return QStringLiteral("数据采集完毕，其中 %1 页获取失败!").arg(count);
}

QString allPagesFailed(int count)
{
    return QStringLiteral("数据采集失败，%1 页全部获取失败!").arg(count);
}

// The reason lines a failure box may show for the outage, in order, each
// list one acceptable outcome; "网络错误：" alone stands for that prefix and
// whatever technical text follows it.
QList<QStringList> outageReasons(Outage outage)
{
    const QString refused = QStringLiteral("无法连接到网站");
    const QString lost = QStringLiteral("连接中断");
    switch (outage) {
    case Outage::StopsAnswering:
    case Outage::StallsMidPage:
        return {{QStringLiteral("网站长时间没有响应")}};
    case Outage::DropsMidPage:
        return {{lost}};
    case Outage::VanishesMidRun:
        // Pages 1 and 2 are on their way side by side. A connection that
        // goes with the site is reported as broken, or libcurl tries afresh
        // (on a connection it had used before) and finds nobody there.
        return {{refused}, {lost}, {lost, refused}, {refused, lost}, {lost, lost}};
    case Outage::Refused:
        return {{refused}};
    case Outage::UntrustedCa:
        return {{QStringLiteral("网站证书验证失败")}};
    case Outage::RedirectsToHttp:
        return {{QStringLiteral("网站重定向到了非 HTTPS 地址")}};
    case Outage::ErrorPage:
        // Under "… 1 页没有号码!": the status, as whose fault it is.
        return {{QStringLiteral("网站自身出错（HTTP 500）")}};
    case Outage::ErrorPageWithMarkup:
    case Outage::Gbk:
    case Outage::Undecodable:
        break;
    }
    return {{}};
}

bool reasonsMatch(const QString &informativeText, const QStringList &expected)
{
    const QStringList lines =
        informativeText.isEmpty() ? QStringList() : informativeText.split(QLatin1Char('\n'));
    if (lines.size() != expected.size()) {
        return false;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const bool prefixOnly = expected.at(i).endsWith(QStringLiteral("："));
        if (prefixOnly ? !lines.at(i).startsWith(expected.at(i))
                    || lines.at(i).size() == expected.at(i).size()
                       : lines.at(i) != expected.at(i)) {
            return false;
        }
    }
    return true;
}

QString listingPath(Action action, int page)
{
    return action == Action::Quick ? Pages::quickPath(page) : Pages::listingPath(page);
}

QString messagePath()
{
    return Pages::messagePath(Number);
}

QString errorPage()
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>500 Internal Server Error</title>"
                          "</head><body><h1>服务器内部错误</h1><p>请稍后再试。</p></body></html>");
}

QList<Pages::Card> healthyCards(int page)
{
    return Pages::cards(10 * page, 2);
}

// Page 1 as the site sends it, and what the table should show of it.
QList<Pages::Card> servedCards(Outage outage)
{
    QList<Pages::Card> cards = healthyCards(1);
    if (outage == Outage::Undecodable) {
        for (Pages::Card &card : cards) {
            card.status += BadByte;
        }
    }
    return cards;
}

QList<Pages::Card> shownCards(Outage outage)
{
    if (outage == Outage::ErrorPage) {
        return {};
    }
    QList<Pages::Card> cards = servedCards(outage);
    for (Pages::Card &card : cards) {
        card.status.replace(BadByte, QChar::ReplacementCharacter);
    }
    return cards;
}

QList<Pages::Message> servedMessages(Outage outage)
{
    QList<Pages::Message> messages = Pages::numberedMessages(3);
    if (outage == Outage::Undecodable) {
        for (Pages::Message &message : messages) {
            message.content += BadByte;
        }
    }
    return messages;
}

QList<Pages::Message> shownMessages(Outage outage)
{
    if (outage == Outage::ErrorPage) {
        return {};
    }
    QList<Pages::Message> messages = servedMessages(outage);
    for (Pages::Message &message : messages) {
        message.content.replace(BadByte, QChar::ReplacementCharacter);
    }
    return messages;
}

// The affected page's route: `html` is what a healthy site would send there.
QJsonObject outageRoute(Outage outage, const QString &html)
{
    switch (outage) {
    case Outage::StopsAnswering:
        return LocalSite::fault(QStringLiteral("stall-headers"));
    case Outage::StallsMidPage:
        return LocalSite::fault(QStringLiteral("stall-body"), html);
    case Outage::DropsMidPage:
        return LocalSite::fault(QStringLiteral("drop"), html);
    case Outage::VanishesMidRun: {
        // Long enough for the test to take the site down while it waits.
        QJsonObject slow = LocalSite::page(html);
        slow.insert(QStringLiteral("delay_ms"), 1000);
        return slow;
    }
    case Outage::ErrorPage:
        return LocalSite::page(errorPage(), 500);
    case Outage::ErrorPageWithMarkup:
        return LocalSite::page(html, 500);
    case Outage::Gbk: {
        QJsonObject gbk = LocalSite::page(html, 200, QStringLiteral("text/html; charset=gbk"));
        gbk.insert(QStringLiteral("encoding"), QStringLiteral("gbk"));
        return gbk;
    }
    case Outage::Undecodable: {
        const QByteArray bytes = html.toUtf8().replace('\x01', '\xff');
        return {{QStringLiteral("content_type"), QStringLiteral("text/html; charset=utf-8")},
                {QStringLiteral("body_base64"), QString::fromLatin1(bytes.toBase64())}};
    }
    case Outage::RedirectsToHttp:
        return LocalSite::fault(QStringLiteral("redirect-http"), html);
    case Outage::Refused:
    case Outage::UntrustedCa:
        break;
    }
    return LocalSite::page(html); // the site itself is down
}

// Number, status and country of each card as the table shows them: a
// background run names the country by the flag's alt, quick collection by its title.
Rows tableRows(Action action, const QList<Pages::Card> &cards)
{
    Rows rows;
    for (const Pages::Card &card : cards) {
        rows.append({card.number, card.status, action == Action::Quick ? card.title : card.alt});
    }
    return rows;
}

// The rows of the given listing pages; page 1 is the affected one.
Rows expectedTable(Action action, Outage outage, const QList<int> &pages)
{
    QList<Pages::Card> cards;
    for (const int page : pages) {
        cards += page == 1 ? shownCards(outage) : healthyCards(page);
    }
    return tableRows(action, cards);
}

QStringList ids(int count)
{
    QStringList texts;
    for (int id = 1; id <= count; ++id) {
        texts.append(QString::number(id));
    }
    return texts;
}

Rows expectedReader(const QList<Pages::Message> &messages)
{
    Rows rows;
    for (int row = 0; row < MessageReader::RowCount; ++row) {
        rows.append(row < messages.size()
                        ? QStringList{Number, messages.at(row).content, messages.at(row).time}
                        : QStringList{QString(), QString(), QString()});
    }
    return rows;
}

} // namespace

class TestOutage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void actionSurvivesOutage_data();
    void actionSurvivesOutage();

private:
    // Runs the action to its end (for a background run, its closing box) and
    // notes how long it took and what reader, if any, it showed.
    void perform(Action action, bool killMidRun);
    void routeHealthySite(Action action);
    void pressReadButton();
    QTableWidget *table() const { return m_fixture.table(); }
    QPushButton *butadd() const { return m_fixture.butadd(); }

    WindowFixture m_fixture;
    LocalSite *m_site = nullptr;
    NumberWindow *m_window = nullptr;
    ModalCloser *m_closer = nullptr;
    bool m_siteDown = false;
    qint64 m_elapsedMs = 0;
    int m_readers = 0;
    Rows m_readerRows;
};

void TestOutage::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
}

void TestOutage::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    m_closer = m_fixture.closer();
}

void TestOutage::cleanup()
{
    const bool queueEmpty = m_fixture.close();
    if (m_siteDown) {
        m_siteDown = false;
        QVERIFY2(m_site->restart(), qPrintable(m_site->error()));
    }
    QVERIFY(queueEmpty);
}

void TestOutage::routeHealthySite(Action action)
{
    if (action == Action::Read) {
        m_site->setRoutes(
            {{messagePath(), LocalSite::page(Pages::messages(Pages::numberedMessages(3)))}});
        return;
    }
    QJsonObject routes;
    for (int page = 0; page < 3; ++page) {
        routes.insert(listingPath(action, page),
                      LocalSite::page(Pages::listing(healthyCards(page))));
    }
    m_site->setRoutes(routes);
}

void TestOutage::pressReadButton()
{
    table()->selectRow(0);
    QWidget *button = table()->cellWidget(0, 4);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TestOutage::perform(Action action, bool killMidRun)
{
    m_closer->clear();
    m_readers = 0;
    m_readerRows.clear();
    ReaderWatch watch([this](MessageReader *reader) {
        ++m_readers;
        m_readerRows = tableCells(reader->table(), 0, 3);
        reader->close();
    });
    QElapsedTimer clock;
    clock.start();
    switch (action) {
    case Action::Fetch: {
        m_fixture.startRun(3);
        QVERIFY(!butadd()->isEnabled());
        if (killMidRun) {
            // Page 0's rows are in; the worker now waits for pages 1 and 2.
            QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 2, 5000);
            m_site->kill();
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 20000);
        m_elapsedMs = clock.elapsed();
        QVERIFY(m_window->worker()->wait(5000));
        break;
    }
    case Action::Read:
        pressReadButton();
        m_elapsedMs = clock.elapsed();
        break;
    case Action::Quick:
        m_window->get_mobile();
        m_elapsedMs = clock.elapsed();
        break;
    }
    for (const ModalCloser::Box &box : m_closer->boxes()) {
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.parent, m_window);
    }
    // Boxes and readers are released once closed, failure or not.
    const auto dialogsLeft = [] {
        int left = 0;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const QWidget *window : windows) {
            left += qobject_cast<const QMessageBox *>(window) != nullptr
                || qobject_cast<const MessageReader *>(window) != nullptr;
        }
        return left;
    };
    QTRY_COMPARE(dialogsLeft(), 0);
}

void TestOutage::actionSurvivesOutage_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Outage>("outage");
    QTest::addColumn<QString>("box");      // empty: none
    QTest::addColumn<QList<int>>("shown"); // listing pages whose rows show; for a read,
                                           // {1}: a reader shows the page

    const struct
    {
        const char *name;
        Outage outage;
    } outages[] = {
        {"stops answering", Outage::StopsAnswering},
        {"stalls mid-page", Outage::StallsMidPage},
        {"drops the connection mid-page", Outage::DropsMidPage},
        {"is killed mid-run", Outage::VanishesMidRun},
        {"refuses connections", Outage::Refused},
        {"answers 500 with an error page", Outage::ErrorPage},
        {"answers 500 with the page's markup", Outage::ErrorPageWithMarkup},
        {"serves GBK", Outage::Gbk},
        {"serves bytes that do not decode", Outage::Undecodable},
        {"presents a certificate from an untrusted CA", Outage::UntrustedCa},
        {"redirects to plain http", Outage::RedirectsToHttp},
    };
    for (const auto &item : outages) {
        const Outage outage = item.outage;
        const bool pageFails = outage == Outage::StopsAnswering || outage == Outage::StallsMidPage
            || outage == Outage::DropsMidPage || outage == Outage::RedirectsToHttp;
        const bool siteDown = outage == Outage::Refused || outage == Outage::UntrustedCa;

        if (outage == Outage::VanishesMidRun) {
            // Only a background run has a "mid-run" for the test to act in.
            QTest::addRow("fetch, site %s", item.name)
                << Action::Fetch << outage << pagesFailed(2) << QList<int>{0};
            continue;
        }
        if (pageFails) {
            QTest::addRow("fetch, site %s", item.name)
                << Action::Fetch << outage << pagesFailed(1) << QList<int>{0, 2};
            QTest::addRow("read, site %s", item.name)
                << Action::Read << outage << ReadFailed << QList<int>{};
            QTest::addRow("quick, site %s", item.name)
                << Action::Quick << outage << QuickFailed << QList<int>{0};
        } else if (siteDown) {
            QTest::addRow("fetch, site %s", item.name)
                << Action::Fetch << outage << allPagesFailed(3) << QList<int>{};
            QTest::addRow("read, site %s", item.name)
                << Action::Read << outage << ReadFailed << QList<int>{};
            QTest::addRow("quick, site %s", item.name)
                << Action::Quick << outage << QuickFailed << QList<int>{};
        } else {
            // Read like any page: whatever markup it holds is shown; an
            // error page without a number is counted as one.
            QTest::addRow("fetch, site %s", item.name)
                << Action::Fetch << outage
                << (outage == Outage::ErrorPage
                        ? QStringLiteral("数据采集完毕，其中 1 页没有号码!")
                        : Fetched)
                << QList<int>{0, 1, 2};
            QTest::addRow("read, site %s", item.name)
                << Action::Read << outage << QString() << QList<int>{1};
            QTest::addRow("quick, site %s", item.name)
                << Action::Quick << outage << QString() << QList<int>{0, 1, 2};
        }
    }
}

void TestOutage::actionSurvivesOutage()
{
    QFETCH(Action, action);
    QFETCH(Outage, outage);
    QFETCH(QString, box);
    QFETCH(QList<int>, shown);

    // Rows on show before a read; a fetch and a quick collection start afresh.
    m_window->addItem(
        {Number, QStringLiteral("/l"), QStringLiteral("在线"), QStringLiteral("中国")});
    m_window->addItem({QStringLiteral("8613800002222"), QStringLiteral("/l"),
                       QStringLiteral("在线"), QStringLiteral("中国")});
    const Rows before = tableCells(table(), 1, 3);

    QJsonObject routes;
    if (action == Action::Read) {
        routes.insert(messagePath(), outageRoute(outage, Pages::messages(servedMessages(outage))));
    } else {
        routes.insert(listingPath(action, 0), LocalSite::page(Pages::listing(healthyCards(0))));
        routes.insert(listingPath(action, 1),
                      outageRoute(outage, Pages::listing(servedCards(outage))));
        // Side by side, page 2 is on its way with page 1 when the site goes.
        routes.insert(listingPath(action, 2),
                      outage == Outage::VanishesMidRun
                          ? outageRoute(outage, Pages::listing(healthyCards(2)))
                          : LocalSite::page(Pages::listing(healthyCards(2))));
    }
    m_site->setRoutes(routes);
    if (outage == Outage::Refused) {
        m_siteDown = true;
        m_site->kill();
    } else if (outage == Outage::UntrustedCa) {
        m_siteDown = true;
        QVERIFY2(m_site->restart(QStringLiteral("other")), qPrintable(m_site->error()));
    } else if (outage == Outage::VanishesMidRun) {
        m_siteDown = true;
    }

    perform(action, outage == Outage::VanishesMidRun);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Every fetch gives up within its limits, and at most one fetch of an
    // action waits for one: 6 s in all, or 1.5 s without data.
    const int limitMs = m_site->settings().totalTimeoutMs + 2000;
    QVERIFY2(m_elapsedMs < limitMs, qPrintable(QString::number(m_elapsedMs)));
    QCOMPARE(m_closer->texts(), box.isEmpty() ? QStringList() : QStringList{box});
    if (!m_closer->boxes().isEmpty()) {
        // The reason below the first line; none under "所有数据采集完毕!".
        const QString informative = m_closer->boxes().first().informativeText;
        const QList<QStringList> accepted = outageReasons(outage);
        QVERIFY2(std::any_of(accepted.begin(), accepted.end(),
                             [&](const QStringList &reasons) {
                                 return reasonsMatch(informative, reasons);
                             }),
                 qPrintable(informative));
    }
    QVERIFY(butadd()->isEnabled());
    if (action == Action::Read) {
        QCOMPARE(tableCells(table(), 1, 3), before);
        QCOMPARE(m_readers, shown.size());
        if (!shown.isEmpty()) {
            QCOMPARE(m_readerRows, expectedReader(shownMessages(outage)));
        }
    } else {
        QCOMPARE(tableCells(table(), 1, 3), expectedTable(action, outage, shown));
        QCOMPARE(tableColumn(table(), 0), ids(table()->rowCount()));
    }

    // The site comes back: the same action works again.
    if (m_siteDown) {
        QVERIFY2(m_site->restart(), qPrintable(m_site->error()));
        m_siteDown = false;
    }
    routeHealthySite(action);
    perform(action, false);
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(m_closer->texts(), action == Action::Fetch ? QStringList{Fetched} : QStringList());
    QVERIFY(butadd()->isEnabled());
    if (action == Action::Read) {
        QCOMPARE(m_readers, 1);
        QCOMPARE(m_readerRows, expectedReader(Pages::numberedMessages(3)));
        QCOMPARE(tableCells(table(), 1, 3), before);
    } else {
        QCOMPARE(tableCells(table(), 1, 3),
                 tableRows(action, healthyCards(0) + healthyCards(1) + healthyCards(2)));
    }
}

TAVRIMO_TEST_MAIN(TestOutage)
#include "test_outage.moc"
