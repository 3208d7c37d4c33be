#include "desktop/newmessagenotice.h"
#include "messages/readertexts.h"
#include "testmain.h"
#include "net/retryafter.h"
#include "watch/knownmessages.h"
#include "watch/newmessages.h"
#include "watch/watchtiming.h"

#include <QTimeZone>

#include <algorithm>

// What watching works out without a site: the waits, which messages are new,
// what the desktop and the status line are told.

namespace {

using Entries = QList<MessageEntry>;

// Both arguments are strings, so swapping content and time would still compile.
MessageEntry entry(const QString &content, const QString &time)
{
    return {content, time};
}

} // namespace

class TestWatchTexts : public QObject
{
    Q_OBJECT

private slots:
    void waitsDoubleAfterFailures_data();
    void waitsDoubleAfterFailures();
    void retryAfterIsReadAsSeconds_data();
    void retryAfterIsReadAsSeconds();
    void knownMessagesAreBounded_data();
    void knownMessagesAreBounded();
    void newMessagesAreThoseNotShownBefore_data();
    void newMessagesAreThoseNotShownBefore();
    void noticeOfTheNewest_data();
    void noticeOfTheNewest();
    void summaryIsPlainText();
    void statusLine_data();
    void statusLine();
};

void TestWatchTexts::waitsDoubleAfterFailures_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("retryAfterS"); // -1: no Retry-After
    QTest::addColumn<int>("waitMs");
    QTest::newRow("none") << 0 << 200 << -1 << 10000;
    QTest::newRow("one") << 1 << 0 << -1 << 20000;
    QTest::newRow("two") << 2 << 0 << -1 << 40000;
    QTest::newRow("three: at most a minute") << 3 << 0 << -1 << 60000;
    QTest::newRow("a night of failures") << 5000 << 0 << -1 << 60000;
    // The site may ask for longer, up to five minutes; a shorter ask does
    // not shorten the doubling.
    QTest::newRow("503 asking 120 s") << 3 << 503 << 120 << 120000;
    QTest::newRow("429 asking 120 s") << 1 << 429 << 120 << 120000;
    QTest::newRow("429 asking an hour") << 1 << 429 << 3600 << 300000;
    QTest::newRow("503 asking 5 s") << 2 << 503 << 5 << 40000;
    QTest::newRow("503 asking no wait") << 1 << 503 << 0 << 20000;
    QTest::newRow("a day's digits and more") << 9 << 503 << 86400 << 300000;
    QTest::newRow("another status's ask is not one") << 3 << 500 << 120 << 60000;
    QTest::newRow("nor a 403's") << 3 << 403 << 120 << 60000;
}

void TestWatchTexts::waitsDoubleAfterFailures()
{
    QFETCH(int, failures);
    QFETCH(int, status);
    QFETCH(int, retryAfterS);
    QFETCH(int, waitMs);
    const std::optional<int> asked =
        askedWaitMs(status, retryAfterS < 0 ? std::nullopt : std::optional<int>(retryAfterS));
    QCOMPARE(waitAfterFailures(failures, WatchTiming(), asked), waitMs);
}

void TestWatchTexts::retryAfterIsReadAsSeconds_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("seconds"); // -1: not a wait
    QTest::newRow("delay-seconds") << QByteArray("120") << 120;
    QTest::newRow("no wait") << QByteArray("0") << 0;
    QTest::newRow("spaces around") << QByteArray("  30 ") << 30;
    QTest::newRow("longer than a day") << QByteArray("999999") << 86400;
    QTest::newRow("more digits than an int holds") << QByteArray("99999999999999999999") << 86400;
    QTest::newRow("an HTTP date") << QByteArray("Fri, 01 Jan 2027 12:02:00 GMT") << 120;
    QTest::newRow("the RFC 850 form") << QByteArray("Friday, 01-Jan-27 12:01:30 GMT") << 90;
    QTest::newRow("the asctime form") << QByteArray("Fri Jan  1 12:00:45 2027") << 45;
    QTest::newRow("a date past") << QByteArray("Thu, 31 Dec 2026 23:00:00 GMT") << 0;
    QTest::newRow("negative") << QByteArray("-5") << -1;
    QTest::newRow("a fraction") << QByteArray("1.5") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
    QTest::newRow("words") << QByteArray("soon") << -1;
    QTest::newRow("a date in another zone") << QByteArray("Fri, 01 Jan 2027 12:02:00 CET") << -1;
    QTest::newRow("no such month") << QByteArray("Fri, 01 Foo 2027 12:02:00 GMT") << -1;
    QTest::newRow("no such day") << QByteArray("Fri, 31 Feb 2027 12:02:00 GMT") << -1;
    QTest::newRow("no such hour") << QByteArray("Fri, 01 Jan 2027 25:02:00 GMT") << -1;
    QTest::newRow("digits, then words") << QByteArray("120 seconds") << -1;
}

void TestWatchTexts::retryAfterIsReadAsSeconds()
{
    QFETCH(QByteArray, value);
    QFETCH(int, seconds);
    const QDateTime now(QDate(2027, 1, 1), QTime(12, 0, 0), QTimeZone::utc());
    const std::optional<int> read = retryAfterSeconds(value, now);
    QCOMPARE(read.has_value(), seconds >= 0);
    if (read) {
        QCOMPARE(*read, seconds);
    }
}

void TestWatchTexts::knownMessagesAreBounded_data()
{
    QTest::addColumn<int>("rows");      // on each page, all of them new each time
    QTest::addColumn<int>("remembered"); // at most, however many pages are read
    // The last pages whole while they fit; no more than the last page alone
    // when it holds more than the cap.
    QTest::newRow("small pages: the last pages") << 20 << 20 * KnownMessages::KeptPages;
    QTest::newRow("large pages: the cap") << 900 << KnownMessages::Cap;
    QTest::newRow("a page larger than the cap") << 12000 << 12000;
}

void TestWatchTexts::knownMessagesAreBounded()
{
    QFETCH(int, rows);
    QFETCH(int, remembered);
    const auto page = [rows](int read) {
        Entries entries;
        for (int row = 0; row < rows; ++row) {
            entries.append(entry(QStringLiteral("第 %1 次的第 %2 条").arg(read).arg(row), "t"));
        }
        return entries;
    };
    KnownMessages known;
    QVERIFY(known.newAmong(page(0)).isEmpty()); // nothing is new before a page is seen
    int most = 0;
    for (int read = 0; read < 2 * KnownMessages::KeptPages; ++read) {
        const Entries shown = page(read);
        QCOMPARE(known.newAmong(shown).size(), read == 0 ? 0 : rows);
        known.see(shown);
        QVERIFY(known.newAmong(shown).isEmpty());
        most = std::max(most, known.size());
    }
    QCOMPARE(most, remembered);
    // The later pages stay first, and of those only in part, their tops.
    const int last = 2 * KnownMessages::KeptPages - 1;
    if (rows < KnownMessages::Cap) {
        QVERIFY(known.newAmong(page(last - 1).mid(0, 1)).isEmpty());
    }
    if (rows * KnownMessages::KeptPages > KnownMessages::Cap) {
        QCOMPARE(known.newAmong(page(last - KnownMessages::KeptPages + 1)).size(), rows);
    }
    // A page gone for a while and back: its messages are not new.
    known.see({});
    known.see(page(last).mid(0, 5));
    QVERIFY(known.newAmong(page(last).mid(0, KnownMessages::Cap - 5)).isEmpty());
    // The watch ends: only the last page stays.
    known.keepLastPage();
    QCOMPARE(known.size(), 5);
    QCOMPARE(known.newAmong(page(last)).size(), rows - 5);
}

void TestWatchTexts::newMessagesAreThoseNotShownBefore_data()
{
    QTest::addColumn<Entries>("before");
    QTest::addColumn<Entries>("after");
    QTest::addColumn<Entries>("fresh");
    const MessageEntry a = entry("验证码 1234", "12:00:00");
    const MessageEntry b = entry("验证码 5678", "12:01:00");
    QTest::newRow("the same page") << Entries{b, a} << Entries{b, a} << Entries{};
    QTest::newRow("one on top") << Entries{a} << Entries{b, a} << Entries{b};
    // With nothing shown before, every message is new, and the result keeps the page's order,
    // which the list comparison checks too.
    QTest::newRow("from nothing") << Entries{} << Entries{b, a} << Entries{b, a};
    // Content and time together identify a message, so a repeated text with a later time counts as
    // new; the next row changes the text instead.
    QTest::newRow("same text, another time")
        << Entries{a} << Entries{entry(a.content, "12:05:00"), a}
        << Entries{entry(a.content, "12:05:00")};
    QTest::newRow("same time, another text")
        << Entries{a} << Entries{entry("验证码 9999", a.time), a}
        << Entries{entry("验证码 9999", a.time)};
    QTest::newRow("gone ones are not new") << Entries{b, a} << Entries{a} << Entries{};
    QTest::newRow("reordered ones are not new") << Entries{b, a} << Entries{a, b} << Entries{};
}

void TestWatchTexts::newMessagesAreThoseNotShownBefore()
{
    QFETCH(Entries, before);
    QFETCH(Entries, after);
    QFETCH(Entries, fresh);
    KnownMessages known;
    known.see(before);
    QCOMPARE(known.newAmong(after), fresh);
}

// The body is the message text, followed by a second line with the code only when one is found.
void TestWatchTexts::noticeOfTheNewest_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("plain"); // for a server that says it shows plain text
    // One character here, but two UTF-16 units in a QString, so size() counts it twice.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB1"); // outside the BMP
    QTest::newRow("with a code") << "【青禾】您的验证码是 482913，5 分钟内有效。"
                                 << "【青禾】您的验证码是 482913，5 分钟内有效。\n验证码 482913"
                                 << false;
    QTest::newRow("full-width digits: the code in ASCII")
        << "验证码 ８９８６３７"
        << "验证码 ８９８６３７\n验证码 898637" << false;
    QTest::newRow("without a code") << "您的快递已签收"
                                    << "您的快递已签收" << false;
    // Only the angle brackets and the ampersand are escaped. The quotes stay, so
    // QString::toHtmlEscaped() alone, which also replaces them, would fail this row.
    QTest::newRow("markup is escaped, not read")
        << "<a href=\"x\">点此</a> & 验证码 1234"
        << "&lt;a href=\"x\"&gt;点此&lt;/a&gt; &amp; 验证码 1234\n验证码 1234" << false;
    QTest::newRow("200 characters stay whole")
        << QString(200, QChar(0x5B57)) << QString(200, QChar(0x5B57)) << false;
    // The cut keeps 199 characters and adds an ellipsis, 200 in all. The code lies beyond the cut,
    // so it must be looked for before the text is shortened.
    QTest::newRow("longer ones are cut to 200, the code from the whole text")
        << QString(250, QChar(0x5B57)) + "验证码 7788"
        << QString(199, QChar(0x5B57)) + QChar(0x2026) + "\n验证码 7788" << false;
    // 201 characters take 402 UTF-16 units. Counting units would cut far too early and could split
    // a pair, leaving half a character.
    QTest::newRow("a character outside the BMP counts once and is not cut")
        << emoji.repeated(201) << emoji.repeated(199) + QChar(0x2026) << false;
    QTest::newRow("markup left as it is for a server that shows plain text")
        << "<b>验证码</b> 1234 & 5678"
        << "<b>验证码</b> 1234 & 5678\n验证码 1234" << true;
}

void TestWatchTexts::noticeOfTheNewest()
{
    QFETCH(QString, content);
    QFETCH(QString, body);
    QFETCH(bool, plain);
    const NewMessageNotice notice =
        newMessageNotice(QStringLiteral("8613800001111"), entry(content, "12:00:00"),
                         plain ? NoticeMarkup::Plain : NoticeMarkup::Escaped);
    QCOMPARE(notice.summary, QStringLiteral("新短信 8613800001111"));
    QCOMPARE(notice.body, body);
}

// A notice's summary is plain text to every server: what stands there shows
// as it is, escaped or not.
void TestWatchTexts::summaryIsPlainText()
{
    const QString number = QStringLiteral("86<138>&0011");
    const MessageEntry newest = entry("验证码 1234", "12:00:00");
    QCOMPARE(newMessageNotice(number, newest, NoticeMarkup::Escaped).summary,
             QStringLiteral("新短信 86<138>&0011"));
    QCOMPARE(newMessageNotice(number, newest, NoticeMarkup::Plain).summary,
             QStringLiteral("新短信 86<138>&0011"));
}

// The texts are built while the table is filled, so statusLine only compares two finished strings.
void TestWatchTexts::statusLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("watching") << watchingText(QTime(13, 45, 2), 3)
                              << "自动刷新中 · 上次 13:45:02 · 3 条短信";
    // A default QTime is invalid and stands for no successful read yet; both the time and the
    // count are then left out.
    QTest::newRow("watching, nothing read yet") << watchingText(QTime(), 0) << "自动刷新中";
    QTest::newRow("after a failure: the time of the next poll")
        << watchFailedText("连接超时", QTime(22, 5, 10))
        << "自动刷新中 · 上次失败：连接超时 · 下次 22:05:10";
    // One millisecond past 22:05:09 becomes 22:05:10; dropping the fraction would name a moment
    // before the poll.
    QTest::newRow("a part second is rounded up, never ahead of the poll")
        << watchFailedText("连接中断", QTime(22, 5, 9, 1))
        << "自动刷新中 · 上次失败：连接中断 · 下次 22:05:10";
    // Rounding 23:59:59.500 up must wrap to 00:00:00.
    QTest::newRow("rounded up past midnight") << watchFailedText("连接中断", QTime(23, 59, 59, 500))
                                              << "自动刷新中 · 上次失败：连接中断 · 下次 00:00:00";
    // The limit is passed in milliseconds and shown in whole minutes.
    QTest::newRow("time up") << watchTimeUpText(WatchTiming().limitMs)
                             << "自动刷新已停止（30 分钟）";
    QTest::newRow("gone") << watchGoneText() << "该号码已不在网站上，自动刷新已停止";
}

void TestWatchTexts::statusLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

TAVRIMO_TEST_MAIN(TestWatchTexts)
#include "test_watchtexts.moc"
