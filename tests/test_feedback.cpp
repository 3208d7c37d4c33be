// What the user is told: the reason under the first line of every failure
// box, the box of a run whose every page failed, the busy cursor while the GUI
// thread waits on the site. The wording itself is checked first, without a site.
#include "app/pageread.h"
#include "collect/thread_html.h"
#include "loopbacklistener.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "net/failurekind.h"
#include "net/proxyenv.h"
#include "net/siteerror.h"
#include "pages.h"
#include "readerwatch.h"
#include "reasons/failurereason.h"
#include "reasons/humancheck.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>


#include <new>
#include <stdexcept>

// The three ways a page request can end in a failure box. boxNamesTheReason() crosses each of them
// with each Failure and picks the expected first line of the box by it: a run, a read and a quick
// collection word that line differently, while the reason below it must be the same.
enum class Action
{
    Fetch, // a background run of one page
    Read,  // a row's "阅读短信" button
    Quick, // quick collection
};

// How the site fails, for every page the action asks for.
enum class Failure
{
    Refused,
    UntrustedCa,
    WrongHostName,
    SilentHandshake, // takes the connection, never answers TLS
    RedirectsToHttp,
    TooManyRedirects,
    Stalls,
    TooSlow,          // answers after the whole transfer's limit
    BodyStops,        // half the body, then silence past the whole transfer's limit
    StackedEncodings, // six content encodings, one more than libcurl takes
    UnknownEncoding,
    Oversized,
    NoDocument,
    TooComplex, // a page the parser does not finish within its limit
};

// QFETCH and addColumn() move values by their metatype, so types of our own need this macro. It
// specialises a template of Qt's and therefore has to stand at global scope, ahead of the unnamed
// namespace. Environment needs none: Qt handles a QMap of two known types by itself.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(SiteError::Kind)
Q_DECLARE_METATYPE(TransferFacts)

using Environment = QMap<QString, QString>;

namespace {

// The same number goes into the table row and into the route of its message page. If the two
// differed, the read would ask for a path without a route and miss the failure set up for it.
const QString Number = QStringLiteral("8613800001111");

using Pages::listingPath;
using Pages::quickPath;

QString messagePath()
{
    return Pages::messagePath(Number);
}

// The callers leave the time limits as LocalSite::settings() gives them and expect the stall
// reason, so the stall limit there must run out before the one for the whole transfer.
QJsonObject stall()
{
    return LocalSite::fault(QStringLiteral("stall-headers"));
}

QJsonObject redirectToHttp()
{
    return LocalSite::fault(QStringLiteral("redirect-http"), QStringLiteral("<p>x</p>"));
}

// Blanks and a line break, not an empty body: the transfer itself succeeds, and the failure arises
// only when a document is to be made of what came.
QJsonObject noDocument()
{
    return LocalSite::page(QStringLiteral(" \n "));
}

// Seconds of parsing without a limit: each stray end tag walks past 40,000
// open elements.
QJsonObject tooComplex()
{
    // 40,000 end tags against 40,000 open elements make some 1.6 billion steps, from only 480,000
    // characters of markup. The small size matters: the page has to fail on parsing time, not on
    // the body limit.
    return LocalSite::page(Pages::document(QStringLiteral("<span>").repeated(40000)
                                           + QStringLiteral("</div>").repeated(40000)));
}

} // namespace

// Qt Test calls the private slots in the order of their declaration and runs a test once for each
// row of its _data() slot, with init() and cleanup() around every row. The wording tests come
// first and ask nothing of the site; the box tests then steer its answers with routes and read
// what the closer noted. The fixture owns site, window and closer, and the plain pointers here
// only borrow them.
class TestFeedback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void wordsEveryKind_data();
    void wordsEveryKind();
    void reasonsAreDistinctInOrder();
    void reasonOfEveryOutcome_data();
    void reasonOfEveryOutcome();
    void humanCheckPages_data();
    void humanCheckPages();
    void proxyFromEnvironment_data();
    void proxyFromEnvironment();

    void boxNamesTheReason_data();
    void boxNamesTheReason();
    void runWithEveryPageFailedSaysSo();
    void runWithSomePagesFailedListsTheirReasons();
    void busyCursorWhileQuickCollectionWaits();
    void replyWithoutStatusLineIsNoRedirect();
    void overlongNumberIsNeverSent();
    void busyCursorWhileReadWaits();

private:
    // Returns while the run is still going on in the background, so callers wait for its closing
    // box before they look at the table.
    void choose(int pages) { m_fixture.startRun(pages); }
    void pressReadButton();
    QTableWidget *table() const { return m_fixture.table(); }
    QPushButton *butadd() const { return m_fixture.butadd(); }

    WindowFixture m_fixture;
    LocalSite *m_site = nullptr;
    // Valid for one test row: init() sets it anew, and a test that opens the fixture a second time
    // has to fetch it again.
    NumberWindow *m_window = nullptr;
    ModalCloser *m_closer = nullptr;
    // Negative until the socket is open, so that cleanupTestCase() closes nothing when the setup
    // stopped before that.
    qintptr m_silentSocket = -1;
    int m_silentPort = 0;
};

// No code accepts from the silent socket. A connection made to it stays in the kernel's queue,
// which is asked to hold 16; the silent handshake rows make one for each action.
void TestFeedback::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
    // A port that takes connections (the kernel completes them) and never
    // says a word: the TLS handshake waits for ever.
    m_silentSocket = listenOnLoopback(16, m_silentPort);
    QVERIFY(m_silentSocket >= 0);
}

void TestFeedback::cleanupTestCase()
{
    if (m_silentSocket >= 0) {
        closeLoopbackSocket(m_silentSocket);
    }
}

// Runs before every data row, so each one starts with a freshly opened window. The pointers of the
// row before must not be used past this point.
void TestFeedback::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    m_closer = m_fixture.closer();
}

// Runs after a failed test too, since a failed QVERIFY only returns from the function it stands
// in. The result is kept first, so that the fixture is closed whatever the check says.
void TestFeedback::cleanup()
{
    const bool queueEmpty = m_fixture.close();
    QVERIFY(queueEmpty);
}

// Presses the button in column 4 of the first row, so the caller must have added a row. The click
// is delivered directly and the read runs on the GUI thread: on return the reader or the failure
// box has come and gone, and callers can compare at once. A failed QVERIFY here leaves only this
// helper; the test goes on, already marked as failed.
void TestFeedback::pressReadButton()
{
    table()->selectRow(0);
    QWidget *button = table()->cellWidget(0, 4);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// ---- wording ------------------------------------------------------------------

void TestFeedback::wordsEveryKind_data()
{
    QTest::addColumn<SiteError::Kind>("kind");
    QTest::addColumn<QString>("technical");
    QTest::addColumn<QString>("line");

    using K = SiteError::Kind;
    // Stands for any text the user must not see: none of the expected lines contains it. The
    // expected lines are plain literals because Qt Test turns a const char * into a QString, read
    // as UTF-8, when it fills a row.
    const QString text = QStringLiteral("some technical text");
    QTest::newRow("connect failed") << K::ConnectFailed << text << "无法连接到网站";
    QTest::newRow("connect timeout") << K::ConnectTimeout << text << "连接超时";
    QTest::newRow("stalled") << K::Stalled << text << "网站长时间没有响应";
    QTest::newRow("connection lost") << K::ConnectionLost << text << "连接中断";
    QTest::newRow("total timeout") << K::TotalTimeout << text << "下载超时";
    QTest::newRow("no answer in time") << K::NoAnswer << text << "网站没有及时响应";
    QTest::newRow("certificate") << K::Certificate << text << "网站证书验证失败";
    QTest::newRow("insecure redirect")
        << K::InsecureRedirect << text << "网站重定向到了非 HTTPS 地址";
    QTest::newRow("too many redirects") << K::TooManyRedirects << text << "重定向次数过多";
    QTest::newRow("too large") << K::TooLarge << text << "页面过大";
    QTest::newRow("bad encoding") << K::BadEncoding << "Unrecognized content encoding type"
                                  << "网站发来的页面无法解码";
    QTest::newRow("bad reply") << K::BadReply << text << "网站的回应无法识别";
    QTest::newRow("address too long") << K::AddressTooLong << text << "页面地址过长，请求未发送";
    QTest::newRow("out of memory") << K::OutOfMemory << "Out of memory" << "内存不足";
    QTest::newRow("no document") << K::NoDocument << text << "页面没有内容";
    QTest::newRow("too complex") << K::TooComplex << text << "页面过于复杂";
    QTest::newRow("proxy failed") << K::ProxyFailed << text << "代理连接失败";
    QTest::newRow("interrupted") << K::Interrupted << text << "操作已中断";
    // libcurl's English stays in the trace.
    QTest::newRow("other") << K::Other << "Recv failure: Connection reset by peer"
                           << "网络错误";
    // A line break and a trailing blank in the technical text must not reach the box, where each
    // reason takes one line.
    QTest::newRow("other, on one line") << K::Other << "first\nsecond "
                                        << "网络错误";
    QTest::newRow("other, no text") << K::Other << ""
                                    << "网络错误";
}

// Asks for the same line by four routes: kind and text, a PageFailure, a SiteError, and that error
// seen as a plain std::exception. Code that catches at different depths thus tells the user the
// same thing.
void TestFeedback::wordsEveryKind()
{
    QFETCH(SiteError::Kind, kind);
    QFETCH(QString, technical);
    QFETCH(QString, line);
    QCOMPARE(failureReason(kind, technical), line);
    QCOMPARE(failureReason(PageFailure{kind, technical}), line);
    const SiteError error(kind, technical);
    QCOMPARE(failureReason(error), line);
    QCOMPARE(error.reason(), technical); // the trace keeps the technical text
    // The cast picks the overload for std::exception, which has to find the SiteError behind the
    // reference. If it did not, a refused connection would read "网络错误" instead of "无法连接到网站".
    QCOMPARE(failureReason(static_cast<const std::exception &>(error)), line);
}

void TestFeedback::reasonsAreDistinctInOrder()
{
    QStringList reasons;
    // Five calls leave three entries: the empty reason is dropped, and the second "b" neither
    // appears again nor moves the first. Boxes rely on this to list reasons in page order.
    addReason(reasons, QStringLiteral("b"));
    addReason(reasons, QStringLiteral("a"));
    addReason(reasons, QString());
    addReason(reasons, QStringLiteral("b"));
    addReason(reasons, QStringLiteral("c"));
    // The extra parentheses keep the commas of the braced list from splitting it into several
    // macro arguments.
    QCOMPARE(reasons, (QStringList{"b", "a", "c"}));
    // Anything that is not a SiteError reads as a network error, its own
    // text for the trace; memory that ran out says so.
    QCOMPARE(failureReason(std::runtime_error("boom")), QStringLiteral("网络错误"));
    QCOMPARE(failureReason(SiteError(QStringLiteral("plain"))), QStringLiteral("网络错误"));
    QCOMPARE(failureReason(std::bad_alloc()), QStringLiteral("内存不足"));
}

// Feeds the classification with made-up transfer results, so no proxy or broken server is needed.
// The rows go by who failed: first without a proxy, then an HTTP proxy before and after it opened
// the tunnel, then SOCKS, and last the codes that need a closer look. The same libcurl code often
// appears in several groups with different reasons.
void TestFeedback::reasonOfEveryOutcome_data()
{
    QTest::addColumn<TransferFacts>("facts");
    QTest::addColumn<QString>("reason");

    using P = TransferFacts::Proxy;
    using K = SiteError::Kind;
    // result, proxy, CONNECT answer, TCP connection made, connection to the
    // site ready, our own reason for ending it.
    const auto facts = [](CURLcode result, P proxy = P::None, long connectCode = 0,
                          bool reached = false, bool connected = false,
                          std::optional<K> own = std::nullopt) {
        // The defaults describe a direct transfer that never got a TCP connection. Facts without a
        // parameter here, such as answered, resetByPeer, heardTls and leftHttps, are set
        // afterwards on a named copy by the rows that need them.
        TransferFacts f;
        f.result = result;
        f.proxy = proxy;
        f.connectCode = connectCode;
        f.reachedFirstHop = reached;
        f.connected = connected;
        f.ownReason = own;
        return f;
    };
    const QString refused = QStringLiteral("无法连接到网站");
    const QString timeout = QStringLiteral("连接超时");
    const QString lost = QStringLiteral("连接中断");
    const QString proxy = QStringLiteral("代理连接失败");
    const QString stalled = QStringLiteral("网站长时间没有响应");

    // Direct.
    QTest::newRow("refused") << facts(CURLE_COULDNT_CONNECT) << refused;
    QTest::newRow("name unresolved") << facts(CURLE_COULDNT_RESOLVE_HOST) << refused;
    // One libcurl code, told apart by how far the transfer came. Without a TCP connection, or with
    // one but no finished handshake, it is "连接超时"; with the connection ready but no answer it is
    // "网站没有及时响应"; once an answer has begun it is "下载超时".
    QTest::newRow("no TCP connection in time") << facts(CURLE_OPERATION_TIMEDOUT) << timeout;
    QTest::newRow("TLS handshake never answered")
        << facts(CURLE_OPERATION_TIMEDOUT, P::None, 0, true) << timeout;
    // Nothing of an answer came: nothing was downloaded.
    QTest::newRow("request unanswered past the limit")
        << facts(CURLE_OPERATION_TIMEDOUT, P::None, 0, true, true) << "网站没有及时响应";
    TransferFacts bodyStopped = facts(CURLE_OPERATION_TIMEDOUT, P::None, 0, true, true);
    bodyStopped.answered = true;
    QTest::newRow("answer begun, past the limit") << bodyStopped << "下载超时";
    QTest::newRow("untrusted certificate")
        << facts(CURLE_PEER_FAILED_VERIFICATION, P::None, 0, true) << "网站证书验证失败";
    QTest::newRow("handshake reset") << facts(CURLE_RECV_ERROR, P::None, 0, true) << lost;
    QTest::newRow("receive error") << facts(CURLE_RECV_ERROR, P::None, 0, true, true) << lost;
    QTest::newRow("send error") << facts(CURLE_SEND_ERROR, P::None, 0, true, true) << lost;
    QTest::newRow("empty reply") << facts(CURLE_GOT_NOTHING, P::None, 0, true, true) << lost;
    QTest::newRow("partial body") << facts(CURLE_PARTIAL_FILE, P::None, 0, true, true) << lost;
    QTest::newRow("HTTP/2 framing") << facts(CURLE_HTTP2, P::None, 0, true, true) << lost;
    QTest::newRow("HTTP/2 stream not closed cleanly")
        << facts(CURLE_HTTP2_STREAM, P::None, 0, true, true) << lost;
    // The code says only that our callback ended the transfer; ownReason says why. With Stalled it
    // reads as a silent site, with Interrupted, further down, as a stopped operation. The stall
    // reason holds both before and after the connection is ready.
    QTest::newRow("stalled") << facts(CURLE_ABORTED_BY_CALLBACK, P::None, 0, true, true, K::Stalled)
                             << stalled;
    QTest::newRow("stalled in the handshake")
        << facts(CURLE_ABORTED_BY_CALLBACK, P::None, 0, true, false, K::Stalled) << stalled;
    // A failed handshake has three readings here. Reset by the peer, or ended with nothing heard,
    // it counts as a lost connection. Only when the site did speak TLS, for example with an alert,
    // is the secure connection itself blamed.
    TransferFacts handshakeCut = facts(CURLE_SSL_CONNECT_ERROR, P::None, 0, true);
    handshakeCut.resetByPeer = true;
    QTest::newRow("handshake cut off by the site") << handshakeCut << lost;
    QTest::newRow("handshake closed without a word")
        << facts(CURLE_SSL_CONNECT_ERROR, P::None, 0, true) << lost;
    TransferFacts handshakeRefused = facts(CURLE_SSL_CONNECT_ERROR, P::None, 0, true);
    handshakeRefused.heardTls = true;
    QTest::newRow("handshake refused by the site, an alert")
        << handshakeRefused << "网站的安全连接不符合要求";
    QTest::newRow("no cipher in common")
        << facts(CURLE_SSL_CIPHER, P::None, 0, true) << "网站的安全连接不符合要求";
    // CURLE_WRITE_ERROR is what libcurl gives when the receiving side refuses data. With our own
    // reason it means an oversized page; the same code without one, near the end of this table,
    // stays a plain network error.
    QTest::newRow("oversized, counted by us")
        << facts(CURLE_WRITE_ERROR, P::None, 0, true, true, K::TooLarge) << "页面过大";
    QTest::newRow("oversized, by Content-Length")
        << facts(CURLE_FILESIZE_EXCEEDED, P::None, 0, true, true) << "页面过大";
    QTest::newRow("interrupted") << facts(CURLE_ABORTED_BY_CALLBACK, P::None, 0, true, true,
                                          K::Interrupted)
                                 << "操作已中断";
    QTest::newRow("too many redirects")
        << facts(CURLE_TOO_MANY_REDIRECTS, P::None, 0, true, true) << "重定向次数过多";

    // Behind an HTTP proxy that failed.
    QTest::newRow("proxy refused") << facts(CURLE_COULDNT_CONNECT, P::Http) << proxy;
    QTest::newRow("proxy name unresolved") << facts(CURLE_COULDNT_RESOLVE_PROXY, P::Http) << proxy;
    // Any answer to CONNECT outside 2xx lays the failure on the proxy, even 101, which is no error
    // status. A 201 further down opens the tunnel just as 200 does, and from then on the site is
    // blamed.
    QTest::newRow("CONNECT answered 403") << facts(CURLE_RECV_ERROR, P::Http, 403, true) << proxy;
    QTest::newRow("CONNECT answered 407") << facts(CURLE_RECV_ERROR, P::Http, 407, true) << proxy;
    QTest::newRow("CONNECT answered 502") << facts(CURLE_RECV_ERROR, P::Http, 502, true) << proxy;
    QTest::newRow("CONNECT answered 101") << facts(CURLE_RECV_ERROR, P::Http, 101, true) << proxy;
    QTest::newRow("proxy hung up before answering")
        << facts(CURLE_GOT_NOTHING, P::Http, 0, true) << proxy;
    QTest::newRow("proxy reset before answering")
        << facts(CURLE_RECV_ERROR, P::Http, 0, true) << proxy;
    QTest::newRow("proxy never answered, limit")
        << facts(CURLE_OPERATION_TIMEDOUT, P::Http, 0, true) << proxy;
    QTest::newRow("proxy not reached in time") << facts(CURLE_OPERATION_TIMEDOUT, P::Http) << proxy;
    // The stall limit ran out before the proxy answered, so our own reason Stalled gives way to
    // the proxy's. With a CONNECT answer of 200 the same facts read as a silent site.
    QTest::newRow("proxy never answered, stall")
        << facts(CURLE_ABORTED_BY_CALLBACK, P::Http, 0, true, false, K::Stalled) << proxy;

    // Behind an HTTP proxy that opened the tunnel: the site's part.
    QTest::newRow("tunnel up, TLS handshake never answered")
        << facts(CURLE_OPERATION_TIMEDOUT, P::Http, 200, true) << timeout;
    QTest::newRow("tunnel up (201), TLS handshake never answered")
        << facts(CURLE_OPERATION_TIMEDOUT, P::Http, 201, true) << timeout;
    QTest::newRow("tunnel up, site silent past the stall limit")
        << facts(CURLE_ABORTED_BY_CALLBACK, P::Http, 200, true, false, K::Stalled) << stalled;
    QTest::newRow("tunnel up, handshake reset")
        << facts(CURLE_RECV_ERROR, P::Http, 200, true) << lost;
    QTest::newRow("tunnel up, transfer cut off")
        << facts(CURLE_PARTIAL_FILE, P::Http, 200, true, true) << lost;
    QTest::newRow("tunnel up, certificate of another")
        << facts(CURLE_PEER_FAILED_VERIFICATION, P::Http, 200, true) << "网站证书验证失败";
    QTest::newRow("tunnel up, request unanswered past the limit")
        << facts(CURLE_OPERATION_TIMEDOUT, P::Http, 200, true, true) << "网站没有及时响应";
    TransferFacts tunnelBodyStopped = facts(CURLE_OPERATION_TIMEDOUT, P::Http, 200, true, true);
    tunnelBodyStopped.answered = true;
    QTest::newRow("tunnel up, answer begun, past the limit") << tunnelBodyStopped << "下载超时";
    // A reused connection makes neither a TCP connection nor a CONNECT in this transfer, so both
    // facts are unset as if the proxy had never answered. That the connection is ready has to
    // outweigh them, or a site that hangs up would be reported as a proxy failure.
    QTest::newRow("reused tunnel, reply cut off")
        << facts(CURLE_RECV_ERROR, P::Http, 0, false, true) << lost;

    // Behind a SOCKS proxy.
    QTest::newRow("SOCKS proxy refused") << facts(CURLE_COULDNT_CONNECT, P::Socks) << proxy;
    QTest::newRow("SOCKS proxy answered an error")
        << facts(CURLE_PROXY, P::Socks, 0, true) << proxy;
    QTest::newRow("SOCKS proxy not reached in time")
        << facts(CURLE_OPERATION_TIMEDOUT, P::Socks) << proxy;
    // SOCKS has no CONNECT answer that would show which side kept silent. Once the proxy is
    // reached the timeout therefore reads as an ordinary connection timeout, where the same facts
    // behind an HTTP proxy blame the proxy.
    QTest::newRow("SOCKS, no answer after the TCP connection")
        << facts(CURLE_OPERATION_TIMEDOUT, P::Socks, 0, true) << timeout;
    QTest::newRow("SOCKS, transfer cut off")
        << facts(CURLE_RECV_ERROR, P::Socks, 0, true, true) << lost;

    // Every code has a reason of ours; libcurl's text is for the trace.
    TransferFacts redirected = facts(CURLE_UNSUPPORTED_PROTOCOL, P::None, 0, true, true);
    // libcurl uses CURLE_UNSUPPORTED_PROTOCOL both for a refused redirect to http and for a reply
    // without a status line. This flag is the one difference between the two rows.
    redirected.leftHttps = true;
    QTest::newRow("redirect to http") << redirected << "网站重定向到了非 HTTPS 地址";
    QTest::newRow("reply without a status line")
        << facts(CURLE_UNSUPPORTED_PROTOCOL, P::None, 0, true, true) << "网站的回应无法识别";
    QTest::newRow("weird reply")
        << facts(CURLE_WEIRD_SERVER_REPLY, P::None, 0, true, true) << "网站的回应无法识别";
    QTest::newRow("bad content encoding")
        << facts(CURLE_BAD_CONTENT_ENCODING, P::None, 0, true, true) << "网站发来的页面无法解码";
    QTest::newRow("out of memory")
        << facts(CURLE_OUT_OF_MEMORY, P::None, 0, true, true) << "内存不足";
    QTest::newRow("write error not of ours")
        << facts(CURLE_WRITE_ERROR, P::None, 0, true, true) << "网络错误";
    // Codes without a rule of their own fall back to the general network error rather than to an
    // empty line.
    QTest::newRow("a code without a reason of its own")
        << facts(CURLE_SSL_SHUTDOWN_FAILED, P::None, 0, true, true) << "网络错误";
}

// Goes the whole way from transfer facts over the kind to the line shown. The text passed along
// must not turn up in any reason.
void TestFeedback::reasonOfEveryOutcome()
{
    QFETCH(TransferFacts, facts);
    QFETCH(QString, reason);
    QCOMPARE(failureReason(failureKind(facts), QStringLiteral("libcurl says so")), reason);
}

// The pages are fragments, and several give themselves away only by a class, a script address or a
// form id. Looking at visible words alone would miss these.
void TestFeedback::humanCheckPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("asks");

    QTest::newRow("the demo site's challenge")
        << "<title>安全验证</title><h1>请完成安全验证</h1><div class=\"captcha\"></div>" << true;
    QTest::newRow("a human check in Chinese") << "<p>请先完成人机验证</p>" << true;
    QTest::newRow("a slider") << "<p>请拖动滑块完成滑动验证</p>" << true;
    QTest::newRow("reCAPTCHA") << "<div class=\"g-recaptcha\" data-sitekey=\"k\"></div>" << true;
    QTest::newRow("hCaptcha, any case") << "<div class=\"H-Captcha\"></div>" << true;
    QTest::newRow("Turnstile") << "<div class=\"cf-turnstile\"></div>" << true;
    QTest::newRow("a bot wall's script")
        << "<script src=\"/cdn-cgi/challenge-platform/h/b/orchestrate/jsch/v1\"></script>"
        << true;
    QTest::newRow("a bot wall's form") << "<form id=\"challenge-form\" action=\"/?__cf_chl_f_tk=x\">"
                                      << true;
    QTest::newRow("waiting on a browser check")
        << "<title>Just a moment...</title><p>Checking your browser before accessing</p>" << true;
    QTest::newRow("prove a person") << "<p>Verify you are human by completing the action</p>" << true;
    QTest::newRow("a plain refusal") << "<h1>403 Forbidden</h1><p>nginx</p>" << false;
    QTest::newRow("access denied") << "<h1>Access Denied</h1><p>拒绝访问</p>" << false;
    QTest::newRow("a server error") << "<h1>503 Service Unavailable</h1>" << false;
    // "验证码" shares "验证" with "安全验证" and "人机验证". Matching on those two characters alone would take
    // an ordinary message with a code for a check.
    QTest::newRow("a code in a message is no check")
        << "<td>您的验证码是 123456</td>" << false;
    QTest::newRow("nothing") << "" << false;
}

void TestFeedback::humanCheckPages()
{
    QFETCH(QString, page);
    QFETCH(bool, asks);
    QCOMPARE(asksForHumanCheck(page), asks);
    // Only a page that came with an error status is taken for one.
    QCOMPARE(pageAsksForHumanCheck(FetchResult::page(page, 403)), asks);
    // The same markup under status 200 is never taken for a check, so a normal page that happens
    // to mention one is still read for its content.
    QVERIFY(!pageAsksForHumanCheck(FetchResult::page(page, 200)));
    QCOMPARE(statusReason(403, asks),
             asks ? QStringLiteral("网站要求在浏览器中完成人机验证（HTTP 403）")
                  : QStringLiteral("网站拒绝了本程序的访问（HTTP 403）"));
}

// An empty result means that the site is reached without a proxy. Variables are tried from the
// specific to the general, https before all, and in lower case before upper case.
void TestFeedback::proxyFromEnvironment_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QString>("proxy");

    const QString site = QStringLiteral("https://sms.example.org/dl/0.html");
    const QString p1 = QStringLiteral("http://p1:3128");
    const QString p2 = QStringLiteral("http://p2:3128");
    using E = Environment;
    QTest::newRow("none") << site << E{} << "";
    QTest::newRow("https_proxy") << site << E{{"https_proxy", p1}} << p1;
    QTest::newRow("HTTPS_PROXY") << site << E{{"HTTPS_PROXY", p1}} << p1;
    QTest::newRow("lower case first") << site << E{{"https_proxy", p1}, {"HTTPS_PROXY", p2}} << p1;
    // An empty variable does not switch the proxy off; the search goes on to the next name, which
    // here gives p2.
    QTest::newRow("empty counts as unset")
        << site << E{{"https_proxy", ""}, {"HTTPS_PROXY", p2}} << p2;
    QTest::newRow("all_proxy") << site << E{{"all_proxy", p1}} << p1;
    QTest::newRow("ALL_PROXY") << site << E{{"ALL_PROXY", p1}} << p1;
    QTest::newRow("https before all") << site << E{{"all_proxy", p1}, {"HTTPS_PROXY", p2}} << p2;
    QTest::newRow("http_proxy is not for https") << site << E{{"http_proxy", p1}} << "";
    QTest::newRow("socks") << site << E{{"all_proxy", "socks5h://s:1080"}} << "socks5h://s:1080";
    QTest::newRow("no_proxy *") << site << E{{"https_proxy", p1}, {"no_proxy", "*"}} << "";
    QTest::newRow("no_proxy exact")
        << site << E{{"https_proxy", p1}, {"no_proxy", "sms.example.org"}} << "";
    // An entry covers the domain and the hosts below it, compared by whole labels. "example.org"
    // therefore covers "sms.example.org", while "ample.org", a mere tail of the text, does not.
    QTest::newRow("no_proxy domain")
        << site << E{{"https_proxy", p1}, {"no_proxy", "example.org"}} << "";
    QTest::newRow("no_proxy leading dot")
        << site << E{{"https_proxy", p1}, {"no_proxy", ".example.org"}} << "";
    QTest::newRow("no_proxy any case")
        << site << E{{"https_proxy", p1}, {"no_proxy", "SMS.Example.ORG"}} << "";
    QTest::newRow("no_proxy not a suffix of a word")
        << site << E{{"https_proxy", p1}, {"no_proxy", "ample.org"}} << p1;
    QTest::newRow("no_proxy list with blanks")
        << site << E{{"https_proxy", p1}, {"no_proxy", "a.test, example.org"}} << "";
    QTest::newRow("no_proxy other hosts")
        << site << E{{"https_proxy", p1}, {"no_proxy", "a,b.c"}} << p1;
    QTest::newRow("NO_PROXY") << site << E{{"https_proxy", p1}, {"NO_PROXY", "example.org"}} << "";
    // The two lists are not merged: once no_proxy is set, NO_PROXY is not read. Its "example.org"
    // would have matched, yet p1 is used.
    QTest::newRow("no_proxy before NO_PROXY")
        << site << E{{"https_proxy", p1}, {"no_proxy", "a.test"}, {"NO_PROXY", "example.org"}}
        << p1;
    QTest::newRow("no_proxy address")
        << "https://127.0.0.1:8443/x" << E{{"https_proxy", p1}, {"no_proxy", "127.0.0.1"}} << "";
    // The /8 compares only the first 8 bits: 127 equals 127, so the address is exempt; in the next
    // row 10 differs from 127 and the proxy stays.
    QTest::newRow("no_proxy network")
        << "https://127.0.0.1:8443/x" << E{{"https_proxy", p1}, {"no_proxy", "127.0.0.0/8"}} << "";
    QTest::newRow("no_proxy other network")
        << "https://127.0.0.1:8443/x" << E{{"https_proxy", p1}, {"no_proxy", "10.0.0.0/8"}} << p1;
    QTest::newRow("names are not resolved")
        << "https://127.0.0.1:8443/x" << E{{"https_proxy", p1}, {"no_proxy", "localhost"}} << p1;
    QTest::newRow("localhost is proxied too")
        << "https://localhost:8443/x" << E{{"https_proxy", p1}} << p1;
    // The URL has the address in brackets and the list has it without them; they still have to
    // match.
    QTest::newRow("no_proxy IPv6")
        << "https://[::1]:8443/x" << E{{"https_proxy", p1}, {"no_proxy", "::1"}} << "";
}

void TestFeedback::proxyFromEnvironment()
{
    QFETCH(QString, address);
    QFETCH(Environment, environment);
    QFETCH(QString, proxy);
    // Takes the place of reading the process environment, so that rows cannot disturb each other
    // and a proxy set on the machine plays no part. A missing name gives an empty value, which
    // makes unset and empty look alike.
    const auto lookup = [&](const char *name) {
        return environment.value(QString::fromLatin1(name)).toUtf8();
    };
    QCOMPARE(environmentProxy(QUrl(address), lookup), proxy);
}

// ---- boxes against the local site ---------------------------------------------------

void TestFeedback::boxNamesTheReason_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");

    // Fourteen failures, each crossed with the three actions below, give 42 rows. A new Failure
    // needs an entry here and a case in the switch of boxNamesTheReason().
    const struct
    {
        const char *name;
        Failure failure;
        const char *reason;
    } failures[] = {
        {"refused port", Failure::Refused, "无法连接到网站"},
        {"untrusted CA", Failure::UntrustedCa, "网站证书验证失败"},
        {"wrong host name", Failure::WrongHostName, "网站证书验证失败"},
        {"silent handshake", Failure::SilentHandshake, "连接超时"},
        {"redirect to http", Failure::RedirectsToHttp, "网站重定向到了非 HTTPS 地址"},
        {"too many redirects", Failure::TooManyRedirects, "重定向次数过多"},
        {"silence past the stall limit", Failure::Stalls, "网站长时间没有响应"},
        {"no answer within the total limit", Failure::TooSlow, "网站没有及时响应"},
        {"body stopped within the total limit", Failure::BodyStops, "下载超时"},
        {"six stacked encodings", Failure::StackedEncodings, "网站发来的页面无法解码"},
        {"unknown encoding", Failure::UnknownEncoding, "网站发来的页面无法解码"},
        {"oversized body", Failure::Oversized, "页面过大"},
        {"no document", Failure::NoDocument, "页面没有内容"},
        {"too complex to parse in time", Failure::TooComplex, "页面过于复杂"},
    };
    for (const auto &item : failures) {
        const QString reason = QString::fromUtf8(item.reason);
        QTest::addRow("fetch, %s", item.name) << Action::Fetch << item.failure << reason;
        QTest::addRow("read, %s", item.name) << Action::Read << item.failure << reason;
        QTest::addRow("quick, %s", item.name) << Action::Quick << item.failure << reason;
    }
}

// Turns a failure into changed settings, a route on the site or both, opens a window with those
// settings, performs the action and compares the one box it must leave. The settings have to be
// complete before the window opens. Failures of the address itself, such as a refused port, need
// no route.
void TestFeedback::boxNamesTheReason()
{
    QFETCH(Action, action);
    QFETCH(Failure, failure);
    QFETCH(QString, reason);

    SiteSettings settings = m_site->settings();
    QJsonObject route;
    switch (failure) {
    case Failure::Refused:
        // Relies on nothing listening on port 1 of the loopback address.
        settings.siteBase = QStringLiteral("https://127.0.0.1:1");
        break;
    case Failure::UntrustedCa:
        settings.siteBase = m_site->otherBase();
        break;
    case Failure::WrongHostName:
        settings.siteBase = m_site->wrongNameBase();
        break;
    case Failure::SilentHandshake:
        settings.siteBase = QStringLiteral("https://127.0.0.1:%1").arg(m_silentPort);
        // The connect limit has to run out well before the stall limit. The other way round, the
        // silent handshake would be reported as a stalled site.
        settings.connectTimeoutMs = 1000;
        settings.stallTimeoutMs = 5000;
        break;
    case Failure::RedirectsToHttp:
        route = redirectToHttp();
        break;
    case Failure::TooManyRedirects:
        route = LocalSite::fault(QStringLiteral("redirect"));
        // One hop more than the settings allow, so the chain breaks the limit by the smallest
        // possible margin, whatever that limit is.
        route.insert(QStringLiteral("redirect-count"), int(settings.maxRedirects) + 1);
        break;
    case Failure::Stalls:
        route = stall();
        break;
    case Failure::TooSlow:
        route = LocalSite::page(Pages::listing(Pages::cards(0, 1)));
        // Time enough for the handshake on a loaded machine: the limit must
        // pass once the connection is up.
        route.insert(QStringLiteral("delay_ms"), 6000);
        // The order of the times decides the reason: connection up, total limit at 3 s, answer at
        // 6 s, stall limit at 8 s. With a stall limit below 3 s the box would speak of a stall
        // instead.
        settings.totalTimeoutMs = 3000;
        settings.stallTimeoutMs = 8000;
        break;
    case Failure::BodyStops:
        route = LocalSite::fault(QStringLiteral("stall-body"));
        // The limits are those of the late answer, but here a part of the body has arrived before
        // the silence. That alone changes the reason from no timely answer to "下载超时".
        settings.totalTimeoutMs = 3000;
        settings.stallTimeoutMs = 8000;
        break;
    case Failure::StackedEncodings:
        route = LocalSite::page(Pages::listing(Pages::cards(0, 1)));
        route.insert(QStringLiteral("headers"),
                     QJsonObject{{QStringLiteral("Content-Encoding"),
                                  QStringLiteral("gzip, gzip, gzip, gzip, gzip, gzip")}});
        break;
    case Failure::UnknownEncoding:
        route = LocalSite::page(Pages::listing(Pages::cards(0, 1)));
        route.insert(QStringLiteral("headers"),
                     QJsonObject{{QStringLiteral("Content-Encoding"), QStringLiteral("x-tavrimo")}});
        break;
    case Failure::Oversized:
        route = LocalSite::fault(QStringLiteral("oversize"));
        // Three times the limit set in the next line, 3 MiB against 1 MiB.
        route.insert(QStringLiteral("size"), 3 * 1024 * 1024);
        settings.maxBodyBytes = 1024 * 1024;
        break;
    case Failure::NoDocument:
        route = noDocument();
        break;
    case Failure::TooComplex:
        route = tooComplex();
        // Parsing this page takes seconds without a limit, so 300 ms runs out even on a fast
        // machine.
        settings.parseLimitMs = 300;
        break;
    }
    if (!route.isEmpty()) {
        // Quick collection stops at its first failure: /dl/0.html.
        m_site->setRoutes({{listingPath(0), route}, {quickPath(0), route}, {messagePath(), route}});
    }
    // Replaces the window that init() opened with the ordinary settings, which is why the window
    // pointer is fetched again.
    QVERIFY(m_fixture.open(settings));
    m_window = m_fixture.window();
    m_window->addItem({Number, "/l", "在线", "中国"});

    int readers = 0;
    // A failed read must show no reader, so the count has to stay 0. Should one appear after all,
    // it is closed here; as a modal dialog it would otherwise hold up the test.
    ReaderWatch watch([&readers](MessageReader *reader) {
        ++readers;
        reader->close();
    });
    QString first;
    switch (action) {
    case Action::Fetch:
        choose(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 15000);
        // The box can show while the worker thread is still finishing, so its end is awaited as
        // well. The two other actions run on the GUI thread and are over when their call returns.
        QVERIFY(m_window->worker()->wait(5000));
        first = QStringLiteral("数据采集失败!");
        break;
    case Action::Read:
        pressReadButton();
        first = QStringLiteral("阅读短信失败!");
        break;
    case Action::Quick:
        m_window->get_mobile();
        first = QStringLiteral("获取手机号码失败!");
        break;
    }
    QCOMPARE(readers, 0);
    QCOMPARE(m_closer->boxes().size(), 1);
    const ModalCloser::Box &box = m_closer->boxes().first();
    QCOMPARE(box.text, first);
    QCOMPARE(box.informativeText, reason);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.parent, m_window);
    QVERIFY(box.information);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.standardButtons, int(QMessageBox::Ok));
    // The closer noted the cursor at the moment the box was up. A wait cursor over a box that asks
    // for a click would tell the user to keep waiting.
    QVERIFY(!box.overrideCursor);
    QVERIFY(butadd()->isEnabled());
}

void TestFeedback::runWithEveryPageFailedSaysSo()
{
    // Four pages, three kinds of failure: each reason once, in page order.
    m_site->setRoutes({{listingPath(0), stall()},
                       {listingPath(1), redirectToHttp()},
                       {listingPath(2), stall()},
                       {listingPath(3), noDocument()}});
    choose(4);
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 20000);
    QCOMPARE(m_closer->fullTexts(),
             QStringList{QStringLiteral("数据采集失败，4 页全部获取失败!\n"
                                        "网站长时间没有响应\n"
                                        "网站重定向到了非 HTTPS 地址\n"
                                        "页面没有内容")});
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(butadd()->isEnabled());

    // The next run reads every page again and says so as before.
    m_site->clearRoutes();
    // Without this the wait below would be satisfied at once by the box of the first run, before
    // the second had read a page.
    m_closer->clear();
    choose(2);
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 15000);
    QCOMPARE(m_closer->fullTexts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    // Two pages of five cards each. The failed run before left no rows that would add to them.
    QCOMPARE(table()->rowCount(), 10);
}

// The first line counts pages and the lines below list reasons: pages 0, 2 and 3 fail, but 0 and 3
// for the same reason, so three failures give two lines. The two cards of page 1 are kept.
void TestFeedback::runWithSomePagesFailedListsTheirReasons()
{
    m_site->setRoutes({{listingPath(0), noDocument()},
                       {listingPath(1), LocalSite::page(Pages::listing(Pages::cards(0, 2)))},
                       {listingPath(2), redirectToHttp()},
                       {listingPath(3), noDocument()}});
    choose(4);
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, 15000);
    QCOMPARE(m_closer->fullTexts(),
             QStringList{QStringLiteral("数据采集完毕，其中 3 页获取失败!\n"
                                        "页面没有内容\n"
                                        "网站重定向到了非 HTTPS 地址")});
    QCOMPARE(table()->rowCount(), 2);
}

// ---- busy cursor ----------------------------------------------------------------------

void TestFeedback::busyCursorWhileQuickCollectionWaits()
{
    // Rows arrive between the page fetches, while the GUI thread still waits.
    QList<bool> busyAtRow;
    connect(table()->model(), &QAbstractItemModel::rowsInserted, this, [&busyAtRow] {
        const QCursor *cursor = QApplication::overrideCursor();
        // Without an override cursor the pointer is null, and the row is noted as not busy.
        busyAtRow.append(cursor && cursor->shape() == Qt::WaitCursor);
    });
    m_window->get_mobile();
    // Three pages of five cards, added one row at a time, so there is one note for each row. The
    // exact count also keeps the next check from passing on an empty list.
    QCOMPARE(busyAtRow.size(), 15);
    QVERIFY(!busyAtRow.contains(false));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(m_closer->boxes().isEmpty());

    // The third page fails: the box shows with the cursor already restored.
    m_site->setRoutes({{quickPath(2), noDocument()}});
    busyAtRow.clear();
    m_window->get_mobile();
    // The first two pages gave five rows each before the third failed.
    QCOMPARE(busyAtRow.size(), 10);
    QVERIFY(!busyAtRow.contains(false));
    QCOMPARE(m_closer->fullTexts(), QStringList{QStringLiteral("获取手机号码失败!\n页面没有内容")});
    QVERIFY(!m_closer->boxes().first().overrideCursor);
    QVERIFY(!QApplication::overrideCursor());
    // The lambda refers to a list that ends with this function, while the connection belongs to
    // the test object and would outlive it.
    disconnect(table()->model(), nullptr, this, nullptr);
}

void TestFeedback::replyWithoutStatusLineIsNoRedirect()
{
    // libcurl reports such a reply with the code it also gives a refused
    // redirect to http.
    m_site->setRoutes(
        {{messagePath(),
          LocalSite::fault(QStringLiteral("no-status-line"), Pages::messages({{"a", "t"}}))}});
    m_window->addItem({Number, "/l", "在线", "中国"});
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    pressReadButton();
    QCOMPARE(watch.seen(), 0);
    QCOMPARE(m_closer->boxes().size(), 1);
    QCOMPARE(m_closer->boxes().first().text, QStringLiteral("阅读短信失败!"));
    // The reply carries a proper message table, so what is wrong with it is the missing status
    // line and not its content.
    QCOMPARE(m_closer->boxes().first().informativeText, QStringLiteral("网站的回应无法识别"));
}

void TestFeedback::overlongNumberIsNeverSent()
{
    // Over 1 MiB libcurl ran out of memory building the request; from some
    // 500 KB it sent a request no server reads until the time limit.
    m_window->addItem({QString(600 * 1024, QLatin1Char('1')), "/l", "在线", "中国"});
    // The requests checked at the end are counted from here, so earlier traffic to the site does
    // not matter. The number has 614,400 digits, which lies between the two sizes named above:
    // long enough to hang, yet short enough for libcurl to send.
    m_site->markRequests();
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    QElapsedTimer clock;
    clock.start();
    pressReadButton();
    QCOMPARE(watch.seen(), 0);
    QCOMPARE(m_closer->fullTexts(),
             QStringList{QStringLiteral("阅读短信失败!\n页面地址过长，请求未发送")});
    // Far quicker than waiting out a time limit: the address is turned down before any transfer
    // starts.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(m_site->requests().isEmpty());
}

// Notes the application cursor whenever a reader dialog gets a child, which
// happens while it is built under the wait.
class ReaderBuildWatch : public QObject
{
public:
    // One entry for each child added to a reader, true if the wait cursor was set at that moment.
    QList<bool> busy;

protected:
    // Installed on the application, it sees the events of every object in the GUI thread and picks
    // out the readers. Qt sends ChildAdded directly when a child gets its parent, so the cursor is
    // looked at in the middle of construction. The cast succeeds only from the reader's own
    // constructor on; while a base class is being built, the object is not yet a MessageReader.
    // Returning false lets each event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && qobject_cast<MessageReader *>(watched)) {
            const QCursor *cursor = QApplication::overrideCursor();
            busy.append(cursor && cursor->shape() == Qt::WaitCursor);
        }
        return false;
    }
};

// Checks both ends of the wait: the cursor is busy while the reader is built and gone when it
// shows. The second half repeats this for a read that fails, where a box takes the place of the
// reader.
void TestFeedback::busyCursorWhileReadWaits()
{
    m_window->addItem({Number, "/l", "在线", "中国"});
    ReaderBuildWatch build;
    qApp->installEventFilter(&build);
    QList<bool> busyWhenShown;
    ReaderWatch watch([&busyWhenShown](MessageReader *reader) {
        busyWhenShown.append(QApplication::overrideCursor() != nullptr);
        reader->close();
    });
    pressReadButton();
    QCOMPARE(busyWhenShown, QList<bool>{false});
    // An empty list contains no false either, so without this line the next one would pass when
    // the filter had seen nothing.
    QVERIFY(!build.busy.isEmpty());
    QVERIFY(!build.busy.contains(false));
    QVERIFY(!QApplication::overrideCursor());

    // A read that fails restores the cursor before its box.
    m_site->setRoutes({{messagePath(), stall()}});
    build.busy.clear();
    pressReadButton();
    qApp->removeEventFilter(&build);
    // The reader is built even for a read that then fails, so there are notes here too, although
    // it is never shown.
    QVERIFY(!build.busy.isEmpty());
    QVERIFY(!build.busy.contains(false));
    QCOMPARE(m_closer->fullTexts(),
             QStringList{QStringLiteral("阅读短信失败!\n网站长时间没有响应")});
    QVERIFY(!m_closer->boxes().first().overrideCursor);
    QVERIFY(!QApplication::overrideCursor());
    // Still the one entry of the first read: the failed one opened no reader.
    QCOMPARE(busyWhenShown.size(), 1);
}

// The .moc file included after this line is needed because a class with Q_OBJECT is declared in a
// source file. Without it the meta object of the test would be missing when linking.
TAVRIMO_TEST_MAIN(TestFeedback)
#include "test_feedback.moc"
