#include "app/siteerror.h"
#include "messages/messagepage.h"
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

TAVRIMO_TEST_MAIN(TestMessagePage)
#include "test_messagepage.moc"
