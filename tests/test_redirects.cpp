// The program talks to its site only: a redirect is followed within the
// site's scheme, host and port and nowhere else, whether a page is fetched
// alone or side by side; and the site must speak TLS 1.2 at least.
#include "app/parallelfetch.h"
#include "app/siteclient.h"
#include "app/siteredirect.h"
#include "hostprocess.h"
#include "localsite.h"
#include "net/pagefailure.h"
#include "reasons/failurereason.h"
#include "testmain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using Kind = PageFailure::Kind;
Q_DECLARE_METATYPE(std::optional<Kind>)

namespace {

const QString Start = QStringLiteral("/start.html");
const QString Target = QStringLiteral("/target.html");
const QString TargetBody = QStringLiteral("<p>the page</p>");

// How a page was fetched: alone, or as one of a series side by side.
enum class Way
{
    Alone,
    SideBySide,
};

} // namespace

Q_DECLARE_METATYPE(Way)

class TestRedirects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refusalOfTarget_data();
    void refusalOfTarget();
    void followsOnlyWithinTheSite_data();
    void followsOnlyWithinTheSite();
    void oldTlsIsRefusedWithAReason();

private:
    // The page at Start, fetched one way or the other: its text, or why not.
    FetchResult fetch(Way way, const SiteSettings &settings, const QString &address);

    std::unique_ptr<LocalSite> m_site;
};

void TestRedirects::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestRedirects::init()
{
    m_site->clearRoutes();
    m_site->markRequests();
}

void TestRedirects::refusalOfTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<std::optional<Kind>>("refusal");

    const std::optional<Kind> none;
    QTest::newRow("same origin") << "https://site.example/a.html" << none;
    QTest::newRow("same origin, port 443 spelt out") << "https://site.example:443/a" << none;
    QTest::newRow("host in other case") << "https://SITE.example/a" << none;
    QTest::newRow("scheme in other case") << "HTTPS://site.example/a" << none;
    QTest::newRow("plain http") << "http://site.example/a" << std::optional(Kind::InsecureRedirect);
    QTest::newRow("other host") << "https://other.example/a"
                                << std::optional(Kind::OffSiteRedirect);
    QTest::newRow("sub-domain") << "https://www.site.example/a"
                                << std::optional(Kind::OffSiteRedirect);
    QTest::newRow("other port") << "https://site.example:8443/a"
                                << std::optional(Kind::OffSiteRedirect);
    QTest::newRow("the site as user name")
        << "https://site.example@other.example/a" << std::optional(Kind::OffSiteRedirect);
    QTest::newRow("credentials for the site itself")
        << "https://user:secret@site.example/a" << std::optional(Kind::OffSiteRedirect);
    QTest::newRow("no host") << "https:///a" << std::optional(Kind::OffSiteRedirect);
}

void TestRedirects::refusalOfTarget()
{
    QFETCH(QString, target);
    QFETCH(std::optional<Kind>, refusal);
    QCOMPARE(redirectRefusal(QStringLiteral("https://site.example"), target), refusal);
}

FetchResult TestRedirects::fetch(Way way, const SiteSettings &settings, const QString &address)
{
    if (way == Way::Alone) {
        SiteClient client(settings);
        return client.fetchPage(address);
    }
    ParallelFetch pages(settings);
    std::optional<FetchedPage> page;
    bool asked = false;
    pages.fetch(
        [&]() -> std::optional<QString> {
            if (asked) {
                return std::nullopt;
            }
            asked = true;
            return address;
        },
        [&](const FetchedPage &fetched) {
            page = fetched;
            return true;
        });
    if (!page) {
        return FetchResult::failed(Kind::Other, QStringLiteral("no page handed on"));
    }
    return page->result();
}

void TestRedirects::followsOnlyWithinTheSite_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("location"); // %1: the site's port, %2: the second host's
    QTest::addColumn<QString>("reason");   // empty: the target's page is read

    const struct
    {
        const char *name;
        const char *location;
        const char *reason;
    } rows[] = {
        {"relative", "/target.html", ""},
        {"same origin", "https://localhost:%1/target.html", ""},
        {"another host and port", "https://127.0.0.1:%2/target.html", "网站重定向到了其他网站"},
        {"another port", "https://localhost:%2/target.html", "网站重定向到了其他网站"},
        // The site's own server under another name: the request must not go.
        {"another host name, same port", "https://127.0.0.1:%1/target.html",
         "网站重定向到了其他网站"},
        {"the site as user name", "https://localhost@127.0.0.1:%2/target.html",
         "网站重定向到了其他网站"},
        {"credentials for the site", "https://user:pw@localhost:%1/target.html",
         "网站重定向到了其他网站"},
        {"another host, no scheme", "//127.0.0.1:%2/target.html", "网站重定向到了其他网站"},
    };
    for (const Way way : {Way::Alone, Way::SideBySide}) {
        for (const auto &row : rows) {
            QTest::addRow("%s, %s", way == Way::Alone ? "alone" : "side by side", row.name)
                << way << QString::fromLatin1(row.location) << QString::fromUtf8(row.reason);
        }
    }
}

void TestRedirects::followsOnlyWithinTheSite()
{
    QFETCH(Way, way);
    QFETCH(QString, location);
    QFETCH(QString, reason);
    const QUrl site(m_site->base());
    QJsonObject redirect = LocalSite::fault(QStringLiteral("redirect"));
    location.replace(QLatin1String("%1"), QString::number(site.port()));
    location.replace(QLatin1String("%2"), QString::number(m_site->secondPort()));
    redirect.insert(QStringLiteral("location"), location);
    m_site->setRoutes({{Start, redirect}, {Target, LocalSite::page(TargetBody)}});

    const FetchResult result = fetch(way, m_site->settings(), m_site->base() + Start);
    const std::optional<PageFailure> &error = result.failure;
    if (reason.isEmpty()) {
        QVERIFY2(!error, error ? qPrintable(error->technical) : "");
        QCOMPARE(result.text, TargetBody);
        QCOMPARE(m_site->requestedPaths(), (QStringList{Start, Target}));
        return;
    }
    QVERIFY2(error, qPrintable(result.text));
    QCOMPARE(failureReason(*error), reason);
    // The trace says where it would have gone.
    QVERIFY2(error->technical.contains(QStringLiteral("target.html")),
             qPrintable(error->technical));
    // Nothing went anywhere but the one request to the site.
    QCOMPARE(m_site->requestedPaths(), QStringList{Start});
    QCOMPARE(m_site->requestedPaths(QStringLiteral("second")), QStringList());
}

void TestRedirects::oldTlsIsRefusedWithAReason()
{
    SiteSettings old = m_site->settings();
    old.siteBase = m_site->oldTlsBase();
    for (const Way way : {Way::Alone, Way::SideBySide}) {
        const FetchResult result = fetch(way, old, old.siteBase + Target);
        QVERIFY(result.failure);
        const PageFailure &error = *result.failure;
        QCOMPARE(error.kind, Kind::InsecureTls);
        QCOMPARE(failureReason(error), QStringLiteral("网站的安全连接不符合要求"));
        // The library's own words stay in the trace.
        QVERIFY(!error.technical.isEmpty());
    }
    // The handshake failed before any request.
    QCOMPARE(m_site->requestedPaths(QStringLiteral("old-tls")), QStringList());
    // The same server answers a client that accepts TLS 1.1: it is the
    // version that was refused, not the server.
    const QByteArray probe =
        QByteArrayLiteral("import ssl, socket, sys\n"
                          "c = ssl.create_default_context(cafile=sys.argv[1])\n"
                          "c.minimum_version = ssl.TLSVersion.TLSv1\n"
                          "c.set_ciphers('DEFAULT:@SECLEVEL=0')\n"
                          "s = c.wrap_socket(socket.create_connection("
                          "('localhost', int(sys.argv[2]))), "
                          "server_hostname='localhost')\n"
                          "open(sys.argv[3], 'w').write(s.version())\n");
    // The answer comes back in a file: under Wine a host program's standard
    // output does not reach the test.
    QTemporaryDir answer;
    QVERIFY(answer.isValid());
    const QString versionFile = answer.filePath(QStringLiteral("version"));
    QProcess python;
    startHostProgram(python, hostPython(),
                 {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral("-c"),
                  QString::fromLatin1(probe), m_site->caFile(),
                  QString::number(QUrl(old.siteBase).port()), versionFile});
    QVERIFY(python.waitForFinished(20000));
    QFile written(versionFile);
    const QByteArray version =
        written.open(QIODevice::ReadOnly) ? written.readAll().trimmed() : QByteArray();
    if (python.exitCode() != 0) {
        QSKIP("this system's OpenSSL will not speak TLS 1.1 even at security level 0");
    }
    QVERIFY2(version == "TLSv1.1" || version == "TLSv1", version.constData());
}

TAVRIMO_TEST_MAIN(TestRedirects)
#include "test_redirects.moc"
