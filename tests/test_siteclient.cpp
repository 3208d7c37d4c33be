#include "app/headers.h"
#include "app/siteclient.h"
#include "localsite.h"
#include "loopbacklistener.h"
#include "pages.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

#include <memory>
#include <thread>


class TestSiteClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fetchesPageWithOurHeaders();
    void returnsErrorPagesAsText_data();
    void returnsErrorPagesAsText();
    void decodesByDeclaredCharset_data();
    void decodesByDeclaredCharset();
    void followsHttpsRedirectsUpToTheLimit();
    void failsWithinItsLimits_data();
    void failsWithinItsLimits();
    void refusesAddressesTooLongToSend_data();
    void refusesAddressesTooLongToSend();
    void handshakeCutOffIsALostConnection_data();
    void handshakeCutOffIsALostConnection();
    void rejectsCertificateFromAnotherCa();
    void interruptedThreadStopsPromptly();
    void sendsNoCookieBack();

private:
    std::unique_ptr<LocalSite> m_site;
};

void TestSiteClient::initTestCase()
{
    m_site = std::make_unique<LocalSite>();
    // If this check in initTestCase() fails, Qt Test runs none of the test functions, so they can
    // rely on a running site.
    QVERIFY2(m_site->isReady(), qPrintable(m_site->error()));
}

void TestSiteClient::init()
{
    // Routes and log would otherwise carry over from the test before and upset the exact request
    // counts.
    m_site->clearRoutes();
    m_site->markRequests();
}

void TestSiteClient::fetchesPageWithOurHeaders()
{
    SiteClient client(m_site->settings());
    const QString text = client.fetchPage(m_site->base() + Pages::listingPath(0)).text;
    QVERIFY(text.contains("layui-card-body layuiadmin-card-list"));
    QVERIFY(text.contains(QStringLiteral("在线")) || text.contains(QStringLiteral("新号"))
            || text.contains(QStringLiteral("热门")));

    const QList<QJsonObject> requests = m_site->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value("path").toString(), Pages::listingPath(0));
    const QJsonObject sent = requests.first().value("headers").toObject();
    QCOMPARE(sent.value("user-agent").toString(), QString::fromLatin1(headers[0].second));
    QVERIFY(!sent.contains("cookie"));
}

void TestSiteClient::returnsErrorPagesAsText_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void TestSiteClient::returnsErrorPagesAsText()
{
    QFETCH(int, status);
    const QString body =
        QStringLiteral("<html><body><h1>服务器错误 %1</h1></body></html>").arg(status);
    m_site->setRoutes({{"/e.html", LocalSite::page(body, status)}});
    SiteClient client(m_site->settings());
    const FetchResult result = client.fetchPage(m_site->base() + "/e.html");
    QCOMPARE(result.text, body);
    QCOMPARE(result.status, status);
}

void TestSiteClient::decodesByDeclaredCharset_data()
{
    // In these routes the content type is what the server declares, and "encoding" is how it
    // really encodes the body; the two are set separately.
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<QString>("expected");

    const QString chinese = QStringLiteral("<p>验证码：123456，请勿泄露</p>");
    QJsonObject gbk = LocalSite::page(chinese, 200, "text/html; charset=gbk");
    gbk.insert("encoding", "gbk");
    QTest::newRow("gbk") << gbk << chinese;

    // Covers two liberties of the header at once: a capital letter in the parameter name and
    // quotes around the value.
    QJsonObject quoted = LocalSite::page(chinese, 200, "text/html; Charset=\"GB18030\"");
    quoted.insert("encoding", "gb18030");
    QTest::newRow("quoted gb18030") << quoted << chinese;

    QJsonObject noCharset = LocalSite::page(chinese, 200, "text/html");
    QTest::newRow("no charset reads utf-8") << noCharset << chinese;

    QJsonObject noType = LocalSite::page(chinese);
    // A JSON null makes the site leave the header out, unlike the row above, which sends a type
    // without a charset.
    noType.insert("content_type", QJsonValue::Null);
    QTest::newRow("no content type reads utf-8") << noType << chinese;

    QJsonObject unknown = LocalSite::page(chinese, 200, "text/html; charset=x-no-such-charset");
    QTest::newRow("unknown charset reads utf-8") << unknown << chinese;

    // "ok", a lone continuation byte, "é" in Latin-1, then a sequence cut off
    // after two of its three bytes: each byte that does not decode is marked.
    QJsonObject broken{
        {"content_type", "text/html; charset=utf-8"},
        {"body_base64", QString::fromLatin1(QByteArray("ok\x80-\xe9-\xe4\xb8").toBase64())}};
    QTest::newRow("bytes that do not decode")
        << broken << QStringLiteral("ok\uFFFD-\uFFFD-\uFFFD\uFFFD");

    // The body goes as base64 because a lone 0xE9 is not valid UTF-8 and could not be put in a
    // JSON string as it is.
    QJsonObject latin1{{"content_type", "text/html; charset=iso-8859-1"},
                       {"body_base64", QString::fromLatin1(QByteArray("caf\xe9").toBase64())}};
    QTest::newRow("latin-1") << latin1 << QStringLiteral("café");

    QJsonObject gzip = LocalSite::page(chinese);
    // The body has to be unpacked before its charset is applied; decoding the compressed bytes
    // would give marks and noise.
    gzip.insert("fault", "gzip");
    QTest::newRow("gzip-compressed") << gzip << chinese;

    // Pages in the other charsets sites send, encoded by the site's Python
    // codec of that name and decoded by ours.
    const auto encoded = [](const QString &text, const char *charset, const char *codec) {
        // Takes two names because the web and Python differ: windows-1251 is declared in the
        // header, while the codec is called cp1251.
        QJsonObject route = LocalSite::page(
            text, 200, QStringLiteral("text/html; charset=") + QLatin1String(charset));
        route.insert("encoding", QLatin1String(codec));
        return route;
    };
    const QString traditional = QStringLiteral("<p>驗證碼：123456，請勿洩露</p>");
    const QString japanese = QStringLiteral("<p>認証コード：123456（10分間有効）</p>");
    const QString korean = QStringLiteral("<p>인증 코드: 123456</p>");
    const QString russian =
        QStringLiteral("<p>Код подтверждения: 123456. Никому не сообщайте!</p>");
    QTest::newRow("big5") << encoded(traditional, "Big5", "big5") << traditional;
    QTest::newRow("shift_jis") << encoded(japanese, "Shift_JIS", "shift_jis") << japanese;
    QTest::newRow("euc-jp") << encoded(japanese, "EUC-JP", "euc_jp") << japanese;
    QTest::newRow("iso-2022-jp") << encoded(japanese, "ISO-2022-JP", "iso2022_jp") << japanese;
    QTest::newRow("euc-kr") << encoded(korean, "EUC-KR", "euc_kr") << korean;
    QTest::newRow("windows-1251") << encoded(russian, "windows-1251", "cp1251") << russian;
    QTest::newRow("koi8-r") << encoded(russian, "KOI8-R", "koi8_r") << russian;
    // The dash and the euro sign sit where Latin-1 has control codes.
    const QString western = QStringLiteral("<p>Código – 123456 (5 €)</p>");
    QTest::newRow("windows-1252") << encoded(western, "windows-1252", "cp1252") << western;
    // In this charset the euro sign is byte 0xA4, which Latin-1 reads as the general currency
    // sign, so treating the two as one would fail here.
    QTest::newRow("iso-8859-15") << encoded(QStringLiteral("<p>5 €</p>"), "iso-8859-15",
                                            "iso8859_15")
                                 << QStringLiteral("<p>5 €</p>");
    // Python's utf-16 codec puts a byte order mark in front. It has to set the byte order and then
    // vanish from the text. The next row has no mark and takes the order from the charset name.
    QTest::newRow("utf-16 with a byte order mark")
        << encoded(chinese, "utf-16", "utf-16") << chinese;
    QTest::newRow("utf-16be") << encoded(chinese, "UTF-16BE", "utf-16-be") << chinese;

    // Bytes that do not decode in the other charsets are marked too, and a
    // body cut off inside its last UTF-16 or UTF-32 unit ends in a mark.
    const auto bytes = [](const char *charset, const QByteArray &body) {
        return QJsonObject{
            {"content_type", QStringLiteral("text/html; charset=") + QLatin1String(charset)},
            {"body_base64", QString::fromLatin1(body.toBase64())}};
    };
    // 0x81 opens a two-byte character, but a space cannot be its second byte. Only the lead byte
    // is marked, and the space stays in the text.
    QTest::newRow("gbk lead byte without its trail")
        << bytes("gbk", QByteArray("A\x81 B")) << QStringLiteral("A\uFFFD B");
    // Neither 0xA0 nor 0xFF starts a character in Shift_JIS, so each gets its own mark and the
    // dash after them survives.
    QTest::newRow("shift_jis bytes that do not decode")
        << bytes("shift_jis", QByteArray("A\xa0\xff-")) << QStringLiteral("A\uFFFD\uFFFD-");
    // The length is given because the body contains zero bytes, where a plain C string would end.
    // Seven bytes: a mark of two, two for "o", two for "k" and half a unit.
    QTest::newRow("utf-16 cut off in its last unit")
        << bytes("utf-16", QByteArray("\xff\xfeo\0k\0!", 7)) << QStringLiteral("ok\uFFFD");
    QTest::newRow("utf-16le of one byte")
        << bytes("utf-16le", QByteArray("!")) << QStringLiteral("\uFFFD");
    // Thirteen bytes: the four-byte mark, four each for "o" and "k", and one byte of a unit that
    // never completes.
    QTest::newRow("utf-32 cut off in its last unit")
        << bytes("utf-32", QByteArray("\xff\xfe\0\0o\0\0\0k\0\0\0!", 13))
        << QStringLiteral("ok\uFFFD");
}

void TestSiteClient::decodesByDeclaredCharset()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, expected);
    m_site->setRoutes({{"/c.html", route}});
    SiteClient client(m_site->settings());
    QCOMPARE(client.fetchPage(m_site->base() + "/c.html").text, expected);
}

void TestSiteClient::followsHttpsRedirectsUpToTheLimit()
{
    QJsonObject five = LocalSite::page("<p>five</p>");
    five.insert("fault", "redirect");
    five.insert("redirect-count", 5);
    QJsonObject six = LocalSite::page("<p>six</p>");
    six.insert("fault", "redirect");
    six.insert("redirect-count", 6);
    QJsonObject moved{{"fault", "redirect"}, {"location", "/target.html"}};
    m_site->setRoutes({{"/five.html", five},
                       {"/six.html", six},
                       {"/moved.html", moved},
                       {"/target.html", LocalSite::page("<p>here</p>")}});

    SiteClient client(m_site->settings());
    QCOMPARE(client.fetchPage(m_site->base() + "/moved.html").text, QStringLiteral("<p>here</p>"));
    QCOMPARE(client.fetchPage(m_site->base() + "/five.html").text, QStringLiteral("<p>five</p>"));
    QVERIFY(!client.fetchPage(m_site->base() + "/six.html").ok());
}

void TestSiteClient::failsWithinItsLimits_data()
{
    QTest::addColumn<QString>("address"); // "{}" stands for the site's base
    QTest::addColumn<QJsonObject>("route");
    // Part of the text the error has to carry, not the whole of it, as details such as sizes may
    // follow.
    QTest::addColumn<QString>("reason");

    // Long enough for the transfer to break off after some of the body has arrived.
    const QString body = QString(4000, QLatin1Char('x'));
    QTest::newRow("stops answering")
        << "{}/f.html" << LocalSite::fault("stall-headers") << "nothing received";
    QTest::newRow("stalls mid-body")
        << "{}/f.html" << LocalSite::fault("stall-body", body) << "nothing received";
    QTest::newRow("drops the connection mid-body")
        << "{}/f.html" << LocalSite::fault("drop", body) << "";
    QTest::newRow("redirects to plain http")
        << "{}/f.html" << LocalSite::fault("redirect-http", body) << "";
    QJsonObject oversize = LocalSite::fault("oversize");
    oversize.insert("size", 3 * 1024 * 1024);
    QTest::newRow("oversized chunked body") << "{}/f.html" << oversize << "larger than";
    QTest::newRow("connection refused") << "https://127.0.0.1:1/f.html" << QJsonObject() << "";
    // The .invalid domain is reserved and never resolves, so the row does not depend on a real
    // name staying unused.
    QTest::newRow("name does not resolve")
        << "https://no-such-host.invalid/f.html" << QJsonObject() << "";
    // Has to be turned down for its scheme: the reason must mention https, which a refused
    // connection alone would not explain.
    QTest::newRow("plain http address") << "http://127.0.0.1:1/f.html" << QJsonObject() << "https";
}

void TestSiteClient::failsWithinItsLimits()
{
    QFETCH(QString, address);
    QFETCH(QJsonObject, route);
    QFETCH(QString, reason);
    if (!route.isEmpty()) {
        m_site->setRoutes({{"/f.html", route}});
    }
    SiteSettings settings = m_site->settings();
    settings.maxBodyBytes = 1024 * 1024;
    SiteClient client(settings);

    QElapsedTimer clock;
    clock.start();
    const FetchResult result = client.fetchPage(QString(address).replace("{}", m_site->base()));
    QVERIFY2(result.failure, "the fetch succeeded");
    QVERIFY2(!result.failure->technical.isEmpty(), "a failure needs a reason");
    QVERIFY2(result.failure->technical.contains(reason), qPrintable(result.failure->technical));
    QCOMPARE(result.status, 0);
    // Stall limit 1.5 s, checked about once a second; total limit 6 s.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TestSiteClient::refusesAddressesTooLongToSend_data()
{
    QTest::addColumn<QString>("path"); // after the site's base
    QTest::addColumn<bool>("sent");

    const int base = m_site->base().size();
    const int room = SiteClient::MaxAddressBytes - base - int(sizeof "/.html" - 1);
    QTest::newRow("as long as may be sent") << "/" + QString(room, QLatin1Char('a')) + ".html" << true;
    QTest::newRow("a byte longer") << "/" + QString(room + 1, QLatin1Char('a')) + ".html" << false;
    // libcurl would send it, then time out; over 1 MiB it ran out of memory.
    QTest::newRow("600 KB") << "/" + QString(600 * 1024, QLatin1Char('1')) + ".html" << false;
    QTest::newRow("2 MiB") << "/" + QString(2 * 1024 * 1024, QLatin1Char('1')) + ".html" << false;
    // Counted as sent: each of these characters is nine bytes percent-encoded.
    QTest::newRow("short in characters, long encoded")
        << "/" + QString(room / 9 + 1, QChar(0x4E2D)) + ".html" << false;
}

void TestSiteClient::refusesAddressesTooLongToSend()
{
    QFETCH(QString, path);
    QFETCH(bool, sent);
    SiteClient client(m_site->settings());
    QElapsedTimer clock;
    clock.start();
    const FetchResult result = client.fetchPage(m_site->base() + path);
    if (sent) {
        QVERIFY2(result.ok(), result.failure ? qPrintable(result.failure->technical) : "");
        QCOMPARE(result.status, 404); // the demo site has no such page
        QCOMPARE(m_site->requests().size(), 1);
        return;
    }
    QVERIFY(result.failure);
    QCOMPARE(result.failure->kind, PageFailure::Kind::AddressTooLong);
    QCOMPARE(result.status, 0);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Refused before a request went out: the site saw none.
    QVERIFY(m_site->requests().isEmpty());
    // The client goes on with the next address.
    QVERIFY(client.fetchPage(m_site->base() + Pages::listingPath(0)).ok());
}

void TestSiteClient::handshakeCutOffIsALostConnection_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("closed after the client's hello") << false;
    QTest::newRow("reset after the client's hello") << true;
}

// A server that reads the client's first TLS message and hangs up without a
// word of TLS: a cut handshake, not one refused for its protocol or ciphers.
void TestSiteClient::handshakeCutOffIsALostConnection()
{
    QFETCH(bool, reset);
    int port = 0;
    const qintptr server = listenOnLoopback(4, port);
    QVERIFY(server >= 0);
    std::thread cutter([server, reset] { acceptAndCutOff(server, reset); });
    SiteSettings settings = m_site->settings();
    settings.siteBase = QStringLiteral("https://127.0.0.1:%1").arg(port);
    SiteClient client(settings);
    const FetchResult result = client.fetchPage(settings.siteBase + "/f.html");
    cutter.join();
    closeLoopbackSocket(server);
    QVERIFY(result.failure);
    QCOMPARE(result.failure->kind, PageFailure::Kind::ConnectionLost);
}

void TestSiteClient::rejectsCertificateFromAnotherCa()
{
    SiteClient client(m_site->settings());
    QVERIFY(!client.fetchPage(m_site->otherBase() + Pages::quickPath(0)).ok());

    // The same server is trusted once its own CA is the one we ship.
    SiteSettings withoutCa = m_site->settings();
    withoutCa.caBundle.clear();
    SiteClient untrusting(withoutCa);
    QVERIFY(!untrusting.fetchPage(m_site->base() + Pages::quickPath(0)).ok());
    QVERIFY(!client.fetchPage(m_site->base() + Pages::quickPath(0)).text.isEmpty());
}

void TestSiteClient::interruptedThreadStopsPromptly()
{
    m_site->setRoutes({{"/hang.html", LocalSite::fault("stall-headers")}});
    SiteSettings settings = m_site->settings();
    settings.stallTimeoutMs = 60000;
    settings.totalTimeoutMs = 60000;

    QString failure;
    QScopedPointer<QThread> worker(QThread::create([&] {
        SiteClient client(settings);
        const FetchResult result = client.fetchPage(m_site->base() + "/hang.html");
        if (result.failure) {
            failure = result.failure->technical;
        }
    }));
    worker->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_site->requestedPaths().size(), 1, 5000);
    QElapsedTimer clock;
    clock.start();
    worker->requestInterruption();
    QVERIFY(worker->wait(5000));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(failure.contains("interrupted"), qPrintable(failure));
}

void TestSiteClient::sendsNoCookieBack()
{
    QJsonObject withCookie = LocalSite::page("<p>c</p>");
    // Path=/ covers the page itself, so a client that kept cookies would have to send this one
    // with the second request.
    withCookie.insert("headers", QJsonObject{{"Set-Cookie", "session=abc; Path=/"}});
    m_site->setRoutes({{"/cookie.html", withCookie}});
    SiteClient client(m_site->settings());
    client.fetchPage(m_site->base() + "/cookie.html");
    // The same client again, since a new one would have no cookie to send in any case.
    client.fetchPage(m_site->base() + "/cookie.html");
    const QList<QJsonObject> requests = m_site->requests();
    // Both fetches have to reach the site: an answer from a cache would leave the second request,
    // the one that matters, unchecked.
    QCOMPARE(requests.size(), 2);
    for (const QJsonObject &request : requests) {
        QVERIFY(!request.value("headers").toObject().contains("cookie"));
    }
}

TAVRIMO_TEST_MAIN(TestSiteClient)
#include "test_siteclient.moc"
