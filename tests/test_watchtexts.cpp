#include "desktop/newmessagenotice.h"
#include "messages/readertexts.h"
#include "testmain.h"
#include "watch/newmessages.h"
#include "watch/watchtiming.h"

// What watching works out without a site: the waits, which messages are new,
// what the desktop and the status line are told.

namespace {

using Entries = QList<MessageEntry>;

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
    QTest::addColumn<int>("waitMs");
    QTest::newRow("none") << 0 << 10000;
    QTest::newRow("one") << 1 << 20000;
    QTest::newRow("two") << 2 << 40000;
    QTest::newRow("four") << 4 << 160000;
    QTest::newRow("five: at most five minutes") << 5 << 300000;
    QTest::newRow("a night of failures") << 5000 << 300000;
}

void TestWatchTexts::waitsDoubleAfterFailures()
{
    QFETCH(int, failures);
    QFETCH(int, waitMs);
    QCOMPARE(waitAfterFailures(failures, WatchTiming()), waitMs);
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
    QTest::newRow("from nothing") << Entries{} << Entries{b, a} << Entries{b, a};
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
    QCOMPARE(newMessages(before, after), fresh);
}

void TestWatchTexts::noticeOfTheNewest_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("plain"); // for a server that says it shows plain text
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB1"); // outside the BMP
    QTest::newRow("with a code") << "【青禾】您的验证码是 482913，5 分钟内有效。"
                                 << "【青禾】您的验证码是 482913，5 分钟内有效。\n验证码 482913"
                                 << false;
    QTest::newRow("full-width digits: the code in ASCII")
        << "验证码 ８９８６３７"
        << "验证码 ８９８６３７\n验证码 898637" << false;
    QTest::newRow("without a code") << "您的快递已签收"
                                    << "您的快递已签收" << false;
    QTest::newRow("markup is escaped, not read")
        << "<a href=\"x\">点此</a> & 验证码 1234"
        << "&lt;a href=\"x\"&gt;点此&lt;/a&gt; &amp; 验证码 1234\n验证码 1234" << false;
    QTest::newRow("200 characters stay whole")
        << QString(200, QChar(0x5B57)) << QString(200, QChar(0x5B57)) << false;
    QTest::newRow("longer ones are cut to 200, the code from the whole text")
        << QString(250, QChar(0x5B57)) + "验证码 7788"
        << QString(199, QChar(0x5B57)) + QChar(0x2026) + "\n验证码 7788" << false;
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

void TestWatchTexts::statusLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("watching") << watchingText(QTime(13, 45, 2), 3)
                              << "自动刷新中 · 上次 13:45:02 · 3 条短信";
    QTest::newRow("watching, nothing read yet") << watchingText(QTime(), 0) << "自动刷新中";
    QTest::newRow("after a failure: the time of the next poll")
        << watchFailedText("连接超时", QTime(22, 5, 10))
        << "自动刷新中 · 上次失败：连接超时 · 下次 22:05:10";
    QTest::newRow("a part second is rounded up, never ahead of the poll")
        << watchFailedText("连接中断", QTime(22, 5, 9, 1))
        << "自动刷新中 · 上次失败：连接中断 · 下次 22:05:10";
    QTest::newRow("rounded up past midnight") << watchFailedText("连接中断", QTime(23, 59, 59, 500))
                                              << "自动刷新中 · 上次失败：连接中断 · 下次 00:00:00";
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
