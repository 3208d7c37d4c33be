#include "messages/messagepage.h"
#include "messages/readertexts.h"
#include "net/siteerror.h"
#include "pages.h"
#include "testmain.h"

using Entries = QList<MessageEntry>;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it runs first and supplies the rows for the slot of the same name, which
// then runs once per row.
class TestMessagePage : public QObject
{
    Q_OBJECT

private slots:
    void extracts_data();
    void extracts();
    void rowByRow_data();
    void rowByRow();
    void tellsATableFromNone_data();
    void tellsATableFromNone();
    void nestedTablesFailInTime();
    void failsWithoutDocument();
    void entryKeys();
    void readerTexts_data();
    void readerTexts();
    void emptyReaderSaysWhy_data();
    void emptyReaderSaysWhy();
};

// The contents given to Pages::messages go into the page as markup, so a case that expects a plain
// "&" has to write "&amp;", while the expected entry holds the decoded text.
void TestMessagePage::extracts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("two messages") << Pages::messages(
        {{"验证码 1234", "2026-12-15 05:00:00"}, {"code &amp; 5", "t2"}})
                                  << Entries{{"验证码 1234", "2026-12-15 05:00:00"},
                                             {"code & 5", "t2"}};

    // Text, element, text in a content cell: one message with all its text,
    // and every later message keeps its own time.
    QTest::newRow("content split by an element")
        << Pages::messages({{"a<br>b", "t1"}, {"c", "t2"}, {"d", "t3"}})
        << Entries{{"ab", "t1"}, {"c", "t2"}, {"d", "t3"}};

    // If contents and times were gathered as two separate lists, the missing first text would pair
    // "b" with t1. Expecting x/t1, b/t2, c/t3 catches that shift.
    QTest::newRow("content cell without a text node of its own")
        << Pages::messages({{"<span>x</span>", "t1"}, {"b", "t2"}, {"c", "t3"}})
        << Entries{{"x", "t1"}, {"b", "t2"}, {"c", "t3"}};

    // The first row has three td cells like a message but stands directly under its table, and
    // must be skipped. A parser that follows HTML5 would put a tbody round it and yield an extra
    // "head" entry. The two matching tables give their messages in document order.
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

    // A document without any message table is an empty result, not an error. Only input without an
    // element at all throws, as failsWithoutDocument checks.
    QTest::newRow("no markup") << QStringLiteral("<html><body>404</body></html>") << Entries{};

    // The parser must not trim: the leading line break and the spaces at both ends come back
    // unchanged, in the time as well as in the content.
    QTest::newRow("line breaks kept") << Pages::messages({{"\n 第一行\n第二行 ", " 2026 "}})
                                      << Entries{{"\n 第一行\n第二行 ", " 2026 "}};
}

void TestMessagePage::extracts()
{
    QFETCH(QString, page);
    QFETCH(Entries, expected);
    const Entries entries = parseMessagePage(page);
    // QCOMPARE leaves the function when it fails, so the loop below runs only with equal sizes and
    // expected.at(i) stays in range.
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).toString(), expected.at(i).toString());
    }
}

namespace {

// A message page whose table body holds these rows as they are written.
QString rowsPage(const QString &rows)
{
    // The header uses th cells in a thead, so it adds no message of its own. Only one arg() is
    // applied, so a percent sign inside rows is inserted as it stands and not taken for a place
    // marker.
    return Pages::document(QStringLiteral("<table class=\"layui-table\"><thead><tr><th>发送号码"
                                          "</th><th>短信内容</th><th>接收时间</th></tr></thead>"
                                          "<tbody>%1</tbody></table>")
                               .arg(rows));
}

} // namespace

void TestMessagePage::rowByRow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Entries>("expected");

    // An ordinary row to follow the odd one under test. If the odd row upset the pairing of cells,
    // this one would no longer come out as 下一条 with t9.
    const QString after = QStringLiteral("<tr><td>1069</td><td>下一条</td><td>t9</td></tr>");
    QTest::newRow("text, inline element, text")
        << rowsPage("<tr><td>1069</td><td>您的验证码是<b>424242</b>，5分钟内有效。</td>"
                    "<td>2026-12-15 05:00:00</td></tr>"
                    + after)
        << Entries{{"您的验证码是424242，5分钟内有效。", "2026-12-15 05:00:00"}, {"下一条", "t9"}};
    // Text is collected through all levels in document order: "code", then " & ", then "&#x31;"
    // decoded to "1" and followed by "23", which gives "code & 123".
    QTest::newRow("element only, nested, with references")
        << rowsPage("<tr><td>1069</td><td><span><b>code</b> &amp; <i>&#x31;23</i></span></td>"
                    "<td><em>t1</em></td></tr>"
                    + after)
        << Entries{{"code & 123", "t1"}, {"下一条", "t9"}};
    // Messages are counted by row, not by text: an empty content cell still gives an entry, with
    // its own time.
    QTest::newRow("empty content cell")
        << rowsPage("<tr><td>1069</td><td></td><td>t1</td></tr>" + after)
        << Entries{{"", "t1"}, {"下一条", "t9"}};
    // With the next case this fixes the lower limit: two td cells make a message with an empty
    // time, one td cell makes none. The missing time must not be filled from the following row.
    QTest::newRow("missing third cell") << rowsPage("<tr><td>1069</td><td>m1</td></tr>" + after)
                                        << Entries{{"m1", ""}, {"下一条", "t9"}};
    QTest::newRow("a row of one cell is no message")
        << rowsPage("<tr><td>广告</td></tr>" + after) << Entries{{"下一条", "t9"}};
    // These three cells sit inside the tbody, so it is the th element that rules the row out, not
    // its place in the table.
    QTest::newRow("a row of header cells is no message")
        << rowsPage("<tr><th>发送号码</th><th>短信内容</th><th>接收时间</th></tr>" + after)
        << Entries{{"下一条", "t9"}};
    // The pieces " a ", "\n b " and " c " are joined as they are, hence the two spaces between b
    // and c in the expected text.
    QTest::newRow("white space and line breaks inside elements kept")
        << rowsPage("<tr><td>1069</td><td> a <b>\n b </b> c </td><td> t </td></tr>")
        << Entries{{" a \n b  c ", " t "}};
    QTest::newRow("a comment in a cell is no text")
        << rowsPage("<tr><td>1069</td><td>a<!-- hidden -->b</td><td>t1</td></tr>")
        << Entries{{"ab", "t1"}};
    QTest::newRow("the site's own rows, as generated")
        << Pages::messages(
               {{"【云雀出行】您的验证码是 1234，5 分钟内有效。", "2026-12-15 05:00:00"},
                {"code &lt;5&gt;", "2026-12-15 04:59:00"}})
        << Entries{{"【云雀出行】您的验证码是 1234，5 分钟内有效。", "2026-12-15 05:00:00"},
                   {"code <5>", "2026-12-15 04:59:00"}};
}

// Both lists are turned into strings and compared whole, so a surplus or missing message and a
// wrong one are reported by the same check.
void TestMessagePage::rowByRow()
{
    QFETCH(QString, page);
    QFETCH(Entries, expected);
    const Entries entries = parseMessagePage(page);
    QStringList got;
    for (const MessageEntry &entry : entries) {
        got.append(entry.toString());
    }
    QStringList wanted;
    for (const MessageEntry &entry : expected) {
        wanted.append(entry.toString());
    }
    QCOMPARE(got, wanted);
}

void TestMessagePage::tellsATableFromNone_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("hasTable");
    QTest::addColumn<int>("messages");

    QTest::newRow("messages") << Pages::messages({{"a", "t"}}) << true << 1;
    // No messages but hasTable true: this pair is what lets a reader say that a number has no
    // messages instead of saying that the page has changed.
    QTest::newRow("the table without rows") << Pages::messages({}) << true << 0;
    QTest::newRow("a table of header rows only")
        << rowsPage("<tr><th>a</th><th>b</th><th>c</th></tr>") << true << 0;
    QTest::newRow("a maintenance page")
        << Pages::document("<h1>系统维护中</h1><p>请稍后再试</p>") << false << 0;
    QTest::newRow("another layout")
        << Pages::document("<ul class=\"sms-list\"><li><span>验证码 1234</span><time>t</time>"
                           "</li></ul>")
        << false << 0;
    // The class attribute has to equal "layui-table" as a whole. A table that carries it as one of
    // several classes does not count, even with a complete message row.
    QTest::newRow("a table of another class")
        << Pages::document("<table class=\"layui-table sms\"><tbody><tr><td>1</td><td>m</td>"
                           "<td>t</td></tr></tbody></table>")
        << false << 0;
}

void TestMessagePage::tellsATableFromNone()
{
    QFETCH(QString, page);
    QFETCH(bool, hasTable);
    QFETCH(int, messages);
    const MessagePage read = parseMessageTable(page);
    QCOMPARE(read.hasTable, hasTable);
    QCOMPARE(read.entries.size(), messages);
}

// Message tables nested in one another's cells would copy the text below
// them once per level: such a page fails as too complex, in about the time
// its parse takes, instead of filling the memory.
void TestMessagePage::nestedTablesFailInTime()
{
    // Copying would grow with the square of the depth: the outermost content cell holds the text
    // of 20000 levels, the next 19999, and so on, about 200 million pieces of 19 characters.
    const int levels = 20000;
    // The tags are left open on purpose, so each repetition starts inside the content cell of the
    // one before it.
    const QString open =
        QStringLiteral("<table class=\"layui-table\"><tbody><tr><td>1</td><td>text of this level ");
    const QString page = Pages::document(open.repeated(levels) + QStringLiteral("end"));
    QElapsedTimer clock;
    clock.start();
    try {
        // Returning a list is the failure here: the parser has to give up by throwing, and with
        // TooComplex, not with another kind of SiteError.
        const Entries entries = parseMessagePage(page);
        QFAIL(qPrintable(QStringLiteral("%1 messages read").arg(entries.size())));
    } catch (const SiteError &error) {
        QCOMPARE(error.kind(), SiteError::Kind::TooComplex);
    }
    // The time is logged for reading only; this line sets no limit on it.
    qInfo("%d nested tables: %lld ms", levels, clock.elapsed());
}

void TestMessagePage::failsWithoutDocument()
{
    // A null string, white space and a lone comment have in common that they hold no element. The
    // reader tests use such a comment page to make a read fail.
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
    // Both values must appear in this form, because extracts and rowByRow compare entries by it
    // alone: a field left out here would make them blind to errors in it.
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
    QTest::newRow("not found") << n << 404 << 0 << "15695178936 已不在网站上（HTTP 404）"
                               << "";
    QTest::newRow("gone") << n << 410 << 0 << "15695178936 已不在网站上（HTTP 410）"
                          << "";
    QTest::newRow("forbidden is not gone")
        << n << 403 << 0 << "15695178936 网站拒绝了本程序的访问（HTTP 403）"
        << "";
    QTest::newRow("server error") << n << 500 << 0 << "15695178936 网站自身出错（HTTP 500）"
                                  << "";
    QTest::newRow("too many requests")
        << n << 429 << 0 << "15695178936 请求过于频繁，网站暂时拒绝访问（HTTP 429）"
        << "";
    QTest::newRow("bad gateway") << n << 502 << 0 << "15695178936 网站自身出错（HTTP 502）"
                                 << "";
    QTest::newRow("another client error")
        << n << 400 << 0 << "15695178936 网站返回错误（HTTP 400）"
        << "";
    QTest::newRow("gone, no number") << "" << 404 << 0 << "该号码已不在网站上（HTTP 404）"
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
    // Called without the table flag, the function answers as if the table had been found: a 200
    // gives 暂无短信 and not the text about a changed page.
    QCOMPARE(emptyReaderText(number, status), empty);
    QCOMPARE(moreMessagesText(messages, 20), more);
}

void TestMessagePage::emptyReaderSaysWhy_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("hasTable");
    QTest::addColumn<bool>("humanCheck");
    QTest::addColumn<QString>("empty");

    const QString n = QStringLiteral("15695178936");
    const QString changed = QStringLiteral("页面里没有短信列表（网站可能已改版）");
    QTest::newRow("the table without rows") << n << 200 << true << false << n + " 暂无短信";
    QTest::newRow("no table, 200") << n << 200 << false << false << n + " " + changed;
    QTest::newRow("no table, 204") << n << 204 << false << false << n + " " + changed;
    QTest::newRow("no table, status unknown") << n << 0 << false << false << n + " " + changed;
    QTest::newRow("a challenge, 403")
        << n << 403 << false << false << n + " 网站拒绝了本程序的访问（HTTP 403）";
    QTest::newRow("unavailable, 503") << n << 503 << false << false << n + " 网站自身出错（HTTP 503）";
    QTest::newRow("an error page with the table")
        << n << 503 << true << false << n + " 网站自身出错（HTTP 503）";
    QTest::newRow("a redirect that went nowhere")
        << n << 302 << false << false << n + " 网站返回错误（HTTP 302）";
    QTest::newRow("gone keeps its text") << n << 404 << false << false << n + " 已不在网站上（HTTP 404）";
    QTest::newRow("gone keeps its text, 410")
        << n << 410 << true << false << n + " 已不在网站上（HTTP 410）";
    QTest::newRow("no number") << "" << 200 << false << false << changed;
}

void TestMessagePage::emptyReaderSaysWhy()
{
    QFETCH(QString, number);
    QFETCH(int, status);
    QFETCH(bool, hasTable);
    QFETCH(bool, humanCheck);
    QFETCH(QString, empty);
    QCOMPARE(emptyReaderText(number, status, hasTable, humanCheck), empty);
}

// The class is declared in this source file and not in a header, so the output of moc has to be
// included here, after the class.
TAVRIMO_TEST_MAIN(TestMessagePage)
#include "test_messagepage.moc"
