#include "collect/listingparser.h"
#include "net/siteerror.h"
#include "pages.h"
#include "testmain.h"

using Records = QList<NumberRecord>;
// Lets the enum travel through QVariant, which QTest::addColumn and QFETCH need.
Q_DECLARE_METATYPE(CountryAttribute)

namespace {

// One card with the given pieces; any piece left empty is left out of the markup.
QString card(const QString &number, const QString &status, const QString &country,
             const QString &headerClass = QStringLiteral("layui-card-header"))
{
    QString markup = QStringLiteral("<div class=\"%1\">").arg(headerClass);
    // Null decides, not emptiness: QString() drops the image, while "" would still write one with
    // an empty alt.
    if (!country.isNull()) {
        // The two attributes differ on purpose: "CN" gives alt "CN" and title "T-CN", so reading
        // the wrong one shows in the result.
        markup += QStringLiteral("<img class=\"guoqi\" alt=\"%1\" title=\"T-%1\">").arg(country);
    }
    if (!status.isNull()) {
        markup += QStringLiteral("<span>%1</span>").arg(status);
    }
    markup += QStringLiteral("</div><div class=\"layui-card-body layuiadmin-card-list\">");
    if (!number.isNull()) {
        // Pieces go in unescaped, which lets a row pass character references or even elements as
        // part of a value.
        markup += QStringLiteral("<p id=\"%1\"><a href=\"/v-%1.html\">x</a></p>").arg(number);
    }
    return markup + QStringLiteral("</div>");
}

// Builds the link by the same pattern as card(); the two must change together.
NumberRecord record(const QString &number, const QString &status, const QString &country)
{
    return {number, QStringLiteral("/v-%1.html").arg(number), status, country};
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table its namesake is
// run over, once per row.
class TestListingParser : public QObject
{
    Q_OBJECT

private slots:
    void extracts_data();
    void extracts();
    void failsWithoutDocument_data();
    void failsWithoutDocument();
    void recordKeys();
};

void TestListingParser::extracts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<CountryAttribute>("attribute");
    QTest::addColumn<Records>("expected");

    const QString two = Pages::document(card("111", "A", "CN") + card("222", "B", "HK"));
    QTest::newRow("alt") << two << CountryAttribute::Alt
                         << Records{record("111", "A", "CN"), record("222", "B", "HK")};
    QTest::newRow("title") << two << CountryAttribute::Title
                           << Records{record("111", "A", "T-CN"), record("222", "B", "T-HK")};

    QTest::newRow("no matching markup") << QStringLiteral("<html><body><h1>502 Bad Gateway</h1>")
                                        << CountryAttribute::Alt << Records{};
    QTest::newRow("plain text is still a document")
        << QStringLiteral("not html at all") << CountryAttribute::Alt << Records{};

    QTest::newRow("character reference decoded")
        << Pages::document(card("&#56;&#54;1&amp;2", "&lt;new&gt;", "&#x4E2D;"))
        << CountryAttribute::Alt << Records{{"861&2", "/v-861&2.html", "<new>", "中"}};

    QTest::newRow("five numbers, four flags")
        << Pages::document(card("1", "a", "c1") + card("2", "b", "c2") + card("3", "c", "c3")
                           + card("4", "d", "c4") + card("5", "e", QString()))
        << CountryAttribute::Alt
        << Records{record("1", "a", "c1"), record("2", "b", "c2"), record("3", "c", "c3"),
                   record("4", "d", "c4")};

    // The status split by an element gives two entries; later numbers pair
    // with their predecessors' statuses and the last status drops out.
    QTest::newRow("status split by an element")
        << Pages::document(card("1", "on<b>x</b>line", "c1") + card("2", "b", "c2")
                           + card("3", "c", "c3"))
        << CountryAttribute::Alt
        << Records{record("1", "on", "c1"), record("2", "line", "c2"), record("3", "b", "c3")};

    QTest::newRow("header with a second class is not matched")
        << Pages::document(card("1", "a", "c1", "layui-card-header extra") + card("2", "b", "c2"))
        << CountryAttribute::Alt << Records{record("1", "b", "c1")};

    QTest::newRow("class names in another order or spacing do not match") << Pages::document(
        "<div class=\"layui-card-header\"><span>s</span><img class=\"guoqi\" alt=\"c\"></div>"
        "<div class=\"layuiadmin-card-list layui-card-body\"><p id=\"1\"><a "
        "href=\"/1\">1</a></p></div>"
        "<div class=\"layui-card-body  layuiadmin-card-list\"><p id=\"2\"><a "
        "href=\"/2\">2</a></p></div>") << CountryAttribute::Alt << Records{};

    // The outer card's own items follow the nested card's in the page, so
    // they come second although the outer div comes first.
    QTest::newRow("nested cards in document order") << Pages::document(
        "<div class=\"layui-card-header\"><div class=\"layui-card-header\"><span>first</span>"
        "<img class=\"guoqi\" alt=\"c1\"></div><span>second</span><img class=\"guoqi\" alt=\"c2\">"
        "</div><div class=\"layui-card-body layuiadmin-card-list\">"
        "<div class=\"layui-card-body layuiadmin-card-list\"><p id=\"1\"><a href=\"/1\">1</a></p>"
        "</div><p id=\"2\"><a href=\"/2\">2</a></p></div>")
                                                    << CountryAttribute::Alt
                                                    << Records{{"1", "/1", "first", "c1"},
                                                               {"2", "/2", "second", "c2"}};

    // Every card leaves its outer div open, so each sits one level deeper than
    // the one before; 300 of them reach far past a nesting depth of 256.
    QString unclosed;
    Records allCards;
    for (int i = 0; i < 300; ++i) {
        const QString number = QString::number(100000 + i);
        unclosed += QStringLiteral("<div class=\"layui-card\">")
            + card(number, QStringLiteral("s") + number, QStringLiteral("c") + number);
        allCards.append(record(number, QStringLiteral("s") + number, QStringLiteral("c") + number));
    }
    QTest::newRow("300 cards, each leaving a div unclosed")
        << Pages::document(unclosed) << CountryAttribute::Alt << allCards;

    QTest::newRow("white space kept")
        << Pages::document(card(" 86 138 ", "\n  在线  ", " China ")) << CountryAttribute::Alt
        << Records{{" 86 138 ", "/v- 86 138 .html", "\n  在线  ", " China "}};

    QTest::newRow("upper-case element and attribute names") << Pages::document(
        "<DIV CLASS=\"layui-card-header\"><IMG CLASS=\"guoqi\" ALT=\"X\"><SPAN>s</SPAN></DIV>"
        "<DIV CLASS=\"layui-card-body layuiadmin-card-list\"><P ID=\"9\"><A "
        "HREF=\"/9\">9</A></P></DIV>") << CountryAttribute::Alt
                                                            << Records{{"9", "/9", "s", "X"}};

    QTest::newRow("charset inside the page is not consulted")
        << QStringLiteral("<html><head><meta charset=\"gbk\"></head><body>")
            + card("1", "在线", "中国")
        << CountryAttribute::Alt << Records{record("1", "在线", "中国")};

    // A raw NUL reads as U+FFFD, in a card's text or between the tags, and
    // the page goes on past it.
    const QString nul(QChar(0));
    const QString replacement{QChar(QChar::ReplacementCharacter)};
    QString withNuls;
    Records sixteen;
    for (int i = 0; i < 16; ++i) {
        const QString number = QString::number(8613800000000 + i);
        const QString status = i == 2 ? QStringLiteral("在") + nul + QStringLiteral("线")
                                      : QStringLiteral("在线");
        withNuls += card(number, status, QStringLiteral("c")) + (i == 7 ? nul : QString());
        sixteen.append(record(number, QString(status).replace(nul, replacement), "c"));
    }
    QTest::newRow("NUL in a card and between cards")
        << Pages::document(withNuls) << CountryAttribute::Alt << sixteen;
    QTest::newRow("NUL in a number")
        << Pages::document(card("86" + nul + "1", "s", "c") + card("2", "t", "c"))
        << CountryAttribute::Alt
        << Records{record("86" + replacement + "1", "s", "c"), record("2", "t", "c")};

    QTest::newRow("unclosed, malformed markup")
        << QStringLiteral("<div class=\"layui-card-header\"><span>s<img class=guoqi alt=c>"
                          "<div class=\"layui-card-body layuiadmin-card-list\"><p id=7><a href=/7>")
        << CountryAttribute::Alt << Records{{"7", "/7", "s", "c"}};
}

void TestListingParser::extracts()
{
    QFETCH(QString, page);
    QFETCH(CountryAttribute, attribute);
    QFETCH(Records, expected);
    const Records records = parseListingPage(page, attribute);
    // QCOMPARE leaves the function on a mismatch, so the loop can't index past the end of the
    // expected list.
    QCOMPARE(records.size(), expected.size());
    for (int i = 0; i < records.size(); ++i) {
        // Comparing text makes a failure print all four fields of both records.
        QCOMPARE(records.at(i).toString(), expected.at(i).toString());
    }
}

void TestListingParser::failsWithoutDocument_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" \n\t  \r\n");
    QTest::newRow("comment only") << QStringLiteral("<!-- nothing here -->");
    QTest::newRow("doctype only") << QStringLiteral("<!DOCTYPE html>");
}

void TestListingParser::failsWithoutDocument()
{
    QFETCH(QString, page);
    QVERIFY_EXCEPTION_THROWN(parseListingPage(page, CountryAttribute::Alt), SiteError);
    // The failure must not depend on which attribute is asked for.
    QVERIFY_EXCEPTION_THROWN(parseListingPage(page, CountryAttribute::Title), SiteError);
}

void TestListingParser::recordKeys()
{
    const NumberRecord r{"86138", "/l", "在线", "中国"};
    QCOMPARE(NumberRecord::keys(), (QStringList{"手机号", "链接", "状态", "国家"}));
    QCOMPARE(r.value("手机号"), QStringLiteral("86138"));
    QCOMPARE(r.value("链接"), QStringLiteral("/l"));
    QCOMPARE(r.value("状态"), QStringLiteral("在线"));
    QCOMPARE(r.value("国家"), QStringLiteral("中国"));
    // An unknown key gives an empty string, not an error.
    QCOMPARE(r.value("other"), QString());
    QCOMPARE(
        r.toString(),
        QStringLiteral(
            "{\"手机号\": \"86138\", \"链接\": \"/l\", \"状态\": \"在线\", \"国家\": \"中国\"}"));
}

TAVRIMO_TEST_MAIN(TestListingParser)
#include "test_listingparser.moc"
