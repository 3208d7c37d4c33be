// The site through the user's proxy: the standard variables, set in this
// process before its fetches, send a collection, a read and a quick collection
// through a CONNECT proxy on loopback, or past it; TLS stays end to end with
// the site, so a proxy that shows its own certificate is refused.
#include "collect/thread_html.h"
#include "localproxy.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "readerwatch.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QTableWidget>

#include <memory>

using Rows = QList<QStringList>;
using Variables = QList<QPair<QByteArray, QByteArray>>;

namespace {

// What the three site actions showed.
struct Outcome
{
    Rows fetched;      // a background run of two pages
    Rows read;         // the reader of the first fetched row
    Rows quick;        // quick collection
    QStringList boxes; // each box's text and reasons
};

} // namespace

class TestProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void goesThroughTheProxy_data();
    void goesThroughTheProxy();
    void noProxyDecides_data();
    void noProxyDecides();
    void manInTheMiddleIsRefused();
    void unusableProxyIsNamed_data();
    void unusableProxyIsNamed();
    void hangBeyondAnOpenTunnelIsTheSites_data();
    void hangBeyondAnOpenTunnelIsTheSites();

private:
    Outcome runActions();
    static void setVariables(const Variables &variables);
    QString siteTarget() const;
    // Where the tunnels opened so far fall short: each to the site, and from
    // one per action (run, read, quick collection) to one per page fetched.
    QString tunnelFault() const;

    WindowFixture m_fixture;
    LocalSite *m_site = nullptr;
    std::unique_ptr<LocalProxy> m_proxy;
    NumberWindow *m_window = nullptr;
    ModalCloser *m_closer = nullptr;
    Outcome m_direct;
};

void TestProxy::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
    m_proxy = std::make_unique<LocalProxy>(*m_site);
    QVERIFY2(m_proxy->isReady(), qPrintable(m_proxy->error()));

    // What the site shows without a proxy, to compare with.
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    m_closer = m_fixture.closer();
    m_direct = runActions();
    QCOMPARE(m_direct.boxes, QStringList{QStringLiteral("所有数据采集完毕!")});
    QCOMPARE(m_direct.fetched.size(), 10);
    QVERIFY(!m_direct.read.isEmpty());
    QCOMPARE(m_direct.quick.size(), 15);
    m_fixture.close();
}

void TestProxy::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    m_closer = m_fixture.closer();
    m_proxy->markConnects();
}

void TestProxy::cleanup()
{
    // Tests in one program share the process and its environment.
    clearProxyEnvironment();
    m_fixture.close();
}

void TestProxy::setVariables(const Variables &variables)
{
    for (const auto &variable : variables) {
        qputenv(variable.first.constData(), variable.second);
    }
}

QString TestProxy::siteTarget() const
{
    return QUrl(m_site->base()).authority(); // localhost:port
}

QString TestProxy::tunnelFault() const
{
    // Side by side, the run and quick collection open a connection for each
    // page they have in flight together, or share one; the read goes on the
    // window's own.
    const QStringList tunnels = m_proxy->connects(LocalProxy::Tunnel);
    if (tunnels.size() < 3 || tunnels.size() > 2 + 1 + 3
        || tunnels.count(siteTarget()) != tunnels.size()) {
        return tunnels.join(QLatin1Char(' '));
    }
    return QString();
}

Outcome TestProxy::runActions()
{
    Outcome outcome;
    m_closer->clear();

    auto *table = m_window->findChild<QTableWidget *>("tableWidget");
    m_fixture.startRun(2);
    if (!QTest::qWaitFor([&] { return !m_closer->boxes().isEmpty(); }, 20000)
        || !m_window->worker()->wait(5000)) {
        qWarning("the background run did not end");
        return outcome;
    }
    outcome.fetched = tableCells(table, 1, 3);

    ReaderWatch watch([&outcome](MessageReader *reader) {
        outcome.read = tableCells(reader->table(), 0, 3);
        reader->close();
    });
    // A row to read whether or not the run brought any.
    if (table->rowCount() == 0) {
        m_window->addItem({QStringLiteral("8613800001111"), QStringLiteral("/l"),
                           QStringLiteral("在线"), QStringLiteral("中国")});
    }
    table->selectRow(0);
    m_window->phone_read();

    m_window->get_mobile();
    outcome.quick = tableCells(table, 1, 3);
    outcome.boxes = m_closer->fullTexts();
    return outcome;
}

void TestProxy::goesThroughTheProxy_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("https_proxy") << QByteArray("https_proxy");
    QTest::newRow("HTTPS_PROXY") << QByteArray("HTTPS_PROXY");
    QTest::newRow("all_proxy") << QByteArray("all_proxy");
    QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY");
}

void TestProxy::goesThroughTheProxy()
{
    QFETCH(QByteArray, variable);
    setVariables({{variable, m_proxy->url(LocalProxy::Tunnel).toUtf8()}});
    const Outcome outcome = runActions();
    QCOMPARE(outcome.boxes, m_direct.boxes);
    QCOMPARE(outcome.fetched, m_direct.fetched);
    QCOMPARE(outcome.read, m_direct.read);
    QCOMPARE(outcome.quick, m_direct.quick);
    const QString fault = tunnelFault();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Every page reached the site, through the tunnel.
    QCOMPARE(m_site->requestedPaths().size(), 2 + 1 + 3);
}

void TestProxy::noProxyDecides_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<bool>("proxied");

    const QByteArray tunnel = "{tunnel}";
    QTest::newRow("no_proxy names the site")
        << Variables{{"https_proxy", tunnel}, {"no_proxy", "localhost"}} << false;
    QTest::newRow("NO_PROXY names the site")
        << Variables{{"https_proxy", tunnel}, {"NO_PROXY", "example.org,localhost"}} << false;
    QTest::newRow("no_proxy *") << Variables{{"all_proxy", tunnel}, {"no_proxy", "*"}} << false;
    QTest::newRow("no_proxy before NO_PROXY") << Variables{{"https_proxy", tunnel},
                                                           {"no_proxy", "example.org"},
                                                           {"NO_PROXY", "localhost"}}
                                              << true;
    // The site's name is not resolved to check it against an address.
    QTest::newRow("no_proxy names its address")
        << Variables{{"https_proxy", tunnel}, {"no_proxy", "127.0.0.1"}} << true;
}

void TestProxy::noProxyDecides()
{
    QFETCH(Variables, variables);
    QFETCH(bool, proxied);
    for (auto &variable : variables) {
        variable.second.replace("{tunnel}", m_proxy->url(LocalProxy::Tunnel).toUtf8());
    }
    setVariables(variables);
    const Outcome outcome = runActions();
    QCOMPARE(outcome.boxes, m_direct.boxes);
    QCOMPARE(outcome.fetched, m_direct.fetched);
    QCOMPARE(outcome.read, m_direct.read);
    QCOMPARE(outcome.quick, m_direct.quick);
    if (proxied) {
        const QString fault = tunnelFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    } else {
        QCOMPARE(m_proxy->connects(LocalProxy::Tunnel), QStringList());
    }
}

void TestProxy::manInTheMiddleIsRefused()
{
    setVariables({{"https_proxy", m_proxy->url(LocalProxy::ManInTheMiddle).toUtf8()}});
    const Outcome outcome = runActions();
    const QString reason = QStringLiteral("\n网站证书验证失败");
    QCOMPARE(outcome.boxes,
             (QStringList{QStringLiteral("数据采集失败，2 页全部获取失败!") + reason,
                          QStringLiteral("阅读短信失败!") + reason,
                          QStringLiteral("获取手机号码失败!") + reason}));
    QVERIFY(outcome.fetched.isEmpty());
    QVERIFY(outcome.read.isEmpty());
    QVERIFY(outcome.quick.isEmpty());
    // The proxy was asked, and not one request got past it.
    const QStringList asked = m_proxy->connects(LocalProxy::ManInTheMiddle);
    QVERIFY2(asked.size() >= 3, qPrintable(asked.join(' ')));
    for (const QString &target : asked) {
        QCOMPARE(target, siteTarget());
    }
    QCOMPARE(m_site->requestedPaths(), QStringList());
}

void TestProxy::unusableProxyIsNamed_data()
{
    QTest::addColumn<QString>("proxy");
    QTest::newRow("nothing listens") << LocalProxy::deadUrl();
    QTest::newRow("CONNECT answered 403") << QStringLiteral("{refusing}");
    QTest::newRow("name does not resolve") << QStringLiteral("http://no-such-proxy.invalid:3128");
}

void TestProxy::unusableProxyIsNamed()
{
    QFETCH(QString, proxy);
    proxy.replace(QStringLiteral("{refusing}"), m_proxy->url(LocalProxy::Refusing));
    setVariables({{"https_proxy", proxy.toUtf8()}});
    const Outcome outcome = runActions();
    const QString reason = QStringLiteral("\n代理连接失败");
    QCOMPARE(outcome.boxes,
             (QStringList{QStringLiteral("数据采集失败，2 页全部获取失败!") + reason,
                          QStringLiteral("阅读短信失败!") + reason,
                          QStringLiteral("获取手机号码失败!") + reason}));
    QVERIFY(outcome.fetched.isEmpty());
    QCOMPARE(m_site->requestedPaths(), QStringList());
}

void TestProxy::hangBeyondAnOpenTunnelIsTheSites_data()
{
    QTest::addColumn<int>("connectTimeoutMs");
    QTest::addColumn<int>("stallTimeoutMs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("connection limit first") << 1000 << 5000 << QStringLiteral("连接超时");
    QTest::newRow("stall limit first") << 5000 << 1000 << QStringLiteral("网站长时间没有响应");
}

void TestProxy::hangBeyondAnOpenTunnelIsTheSites()
{
    // The proxy answers CONNECT with 200 and the site behind it never answers
    // the TLS handshake: the proxy did its part, the reason is the site's, as
    // on a direct connection.
    QFETCH(int, connectTimeoutMs);
    QFETCH(int, stallTimeoutMs);
    QFETCH(QString, reason);
    SiteSettings settings = m_site->settings();
    settings.connectTimeoutMs = connectTimeoutMs;
    settings.stallTimeoutMs = stallTimeoutMs;
    settings.totalTimeoutMs = 10000;
    m_fixture.close();
    QVERIFY(m_fixture.open(settings));
    m_window = m_fixture.window();
    m_closer = m_fixture.closer();
    setVariables({{"https_proxy", m_proxy->url(LocalProxy::SilentTunnel).toUtf8()}});

    const Outcome outcome = runActions();
    const QString line = QLatin1Char('\n') + reason;
    QCOMPARE(outcome.boxes,
             (QStringList{QStringLiteral("数据采集失败，2 页全部获取失败!") + line,
                          QStringLiteral("阅读短信失败!") + line,
                          QStringLiteral("获取手机号码失败!") + line}));
    QVERIFY(outcome.fetched.isEmpty());
    const QStringList asked = m_proxy->connects(LocalProxy::SilentTunnel);
    QVERIFY2(asked.size() >= 3, qPrintable(asked.join(' ')));
    QCOMPARE(m_site->requestedPaths(), QStringList());
}

TAVRIMO_TEST_MAIN(TestProxy)
#include "test_proxy.moc"
