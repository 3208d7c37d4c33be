#include "messages/messagepage.h"
#include "messages/readertexts.h"
#include "net/siteerror.h"
#include "pages.h"
#include "testmain.h"

using Entries = QList<MessageEntry>;

class TestMessagePage : public QObject
{
    Q_OBJECT

private slots:
    void extracts_data();
    void extracts();
    void failsWithoutDocument();
    void entryKeys();
    void readerTexts_data();
    void readerTexts();
};

void TestMessagePage::extracts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("two messages") << Pages::messages(
        {{"验证码 1234", "2026-12-15 05:00:00"}, {"code &amp; 5", "t2"}})
                                  << Entries{{"验证码 1234", "2026-12-15 05:00:00"},
                                             {"code & 5", "t2"}};

    // Text, element, text in a content cell: two content strings, so the
    // second piece pairs with the next time and the last content drops out.
    QTest::newRow("content split by an element")
        << Pages::messages({{"a<br>b", "t1"}, {"c", "t2"}, {"d", "t3"}})
        << Entries{{"a", "t1"}, {"b", "t2"}, {"c", "t3"}};

    QTest::newRow("content cell without a text node of its own")
        << Pages::messages({{"<span>x</span>", "t1"}, {"b", "t2"}, {"c", "t3"}})
        << Entries{{"b", "t1"}, {"c", "t2"}};

    QTest::newRow("header rows outside tbody are not read; every layui-table is")
        << Pages::document(
               "<table class=\"layui-table\"><tr><td>h</td><td>head</td><td>th</td></tr>"
               "<tbody><tr><td>1</td><td>m1</td><td>t1</td></tr></tbody></table>"
               "<table "
               "class=\"other\"><tbody><tr><td>1</td><td>no</td><td>no</td></tr></tbody></table>"
               "<table "
               "class=\"layui-table\"><tbody><tr><td>1</td><td>m2</td><td>t2</td></tr></tbody></"
               "table>")
        << Entries{{"m1", "t1"}, {"m2", "t2"}};

    // Messages below 300 unclosed divs are still read.
    QTest::newRow("table nested 300 levels deep")
        << Pages::document(QStringLiteral("<div>").repeated(300)
                           + "<table class=\"layui-table\"><tbody>"
                             "<tr><td>1</td><td>m1</td><td>t1</td></tr>"
                             "<tr><td>1</td><td>m2</td><td>t2</td></tr></tbody></table>")
        << Entries{{"m1", "t1"}, {"m2", "t2"}};

    QTest::newRow("no markup") << QStringLiteral("<html><body>404</body></html>") << Entries{};

    QTest::newRow("line breaks kept") << Pages::messages({{"\n 第一行\n第二行 ", " 2026 "}})
                                      << Entries{{"\n 第一行\n第二行 ", " 2026 "}};
}

void TestMessagePage::extracts()
{
    QFETCH(QString, page);
    QFETCH(Entries, expected);
    const Entries entries = parseMessagePage(page);
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).toString(), expected.at(i).toString());
    }
}

void TestMessagePage::failsWithoutDocument()
{
    QVERIFY_EXCEPTION_THROWN(parseMessagePage(QString()), SiteError);
    QVERIFY_EXCEPTION_THROWN(parseMessagePage(QStringLiteral("   ")), SiteError);
    QVERIFY_EXCEPTION_THROWN(parseMessagePage(QStringLiteral("<!-- c -->")), SiteError);
}

void TestMessagePage::entryKeys()
{
    const MessageEntry entry{"内容x", "时间y"};
    QCOMPARE(MessageEntry::keys(), (QStringList{"内容", "时间"}));
    QCOMPARE(entry.value("内容"), QStringLiteral("内容x"));
    QCOMPARE(entry.value("时间"), QStringLiteral("时间y"));
    QCOMPARE(entry.toString(), QStringLiteral("{\"内容\": \"内容x\", \"时间\": \"时间y\"}"));
}

void TestMessagePage::readerTexts_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("more");

    const QString n = QStringLiteral("15695178936");
    QTest::newRow("ok, none") << n << 200 << 0 << "15695178936 暂无短信"
                              << "";
    QTest::newRow("status unknown") << n << 0 << 0 << "15695178936 暂无短信"
                                    << "";
    QTest::newRow("not found") << n << 404 << 0 << "该号码已不在网站上（404）"
                               << "";
    QTest::newRow("gone") << n << 410 << 0 << "该号码已不在网站上（410）"
                          << "";
    QTest::newRow("forbidden is not gone") << n << 403 << 0 << "15695178936 暂无短信"
                                           << "";
    QTest::newRow("server error") << n << 500 << 0 << "15695178936 暂无短信"
                                  << "";
    QTest::newRow("no number") << "" << 200 << 0 << "暂无短信"
                               << "";
    QTest::newRow("as many as the rows") << n << 200 << 20 << "15695178936 暂无短信"
                                         << "";
    QTest::newRow("one more") << n << 200 << 21 << "15695178936 暂无短信"
                              << "共 21 条短信，显示前 20 条";
    QTest::newRow("forty") << n << 200 << 40 << "15695178936 暂无短信"
                           << "共 40 条短信，显示前 20 条";
}

void TestMessagePage::readerTexts()
{
    QFETCH(QString, number);
    QFETCH(int, status);
    QFETCH(int, messages);
    QFETCH(QString, empty);
    QFETCH(QString, more);
    QCOMPARE(emptyReaderText(number, status), empty);
    QCOMPARE(moreMessagesText(messages, 20), more);
}

TAVRIMO_TEST_MAIN(TestMessagePage)
#include "test_messagepage.moc"
