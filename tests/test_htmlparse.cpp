// Parsing against the clock: ordinary pages give the very tree libxml2 gives
// them unhurried, and pages built to cost the parser the most end within the
// limit, with their records or as too complex.
#include "app/sitesettings.h"
#include "collect/listingparser.h"
#include "html/htmldocument.h"
#include "html/htmlparse.h"
#include "html/largeparseturn.h"
#include "html/parsebudget.h"
#include "messages/messagepage.h"
#include "net/siteerror.h"
#include "pageinput.h"
#include "pages.h"
#include "reasons/failurereason.h"
#include "testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using Generator = std::function<QString(qsizetype)>;
Q_DECLARE_METATYPE(Generator)

namespace {

// The whole tree as text, node types, attributes and all; "(none)" for no tree.
QByteArray serialised(xmlDoc *doc)
{
    if (!doc) {
        return QByteArrayLiteral("(none)");
    }
    xmlChar *text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &text, &size);
    const QByteArray result(reinterpret_cast<const char *>(text), size);
    xmlFree(text);
    xmlFreeDoc(doc);
    return result;
}

// `unit` repeated to about `size` characters.
QString repeatedTo(const QString &unit, qsizetype size)
{
    return unit.repeated(int(qMax<qsizetype>(1, size / unit.size())));
}

// One tag with `count` attributes of every kind the tree builder treats apart:
// plain, valueless, boolean, an ID, repeated names, references in values.
QString manyAttributes(const QString &tag, int count)
{
    QString markup = QLatin1Char('<') + tag;
    const QString kinds[] = {QStringLiteral(" a%1=\"v%1\""), QStringLiteral(" b%1"),
                             QStringLiteral(" C%1='&amp;&#x4E2D;%1'"), QStringLiteral(" d%1=x%1")};
    for (int i = 0; i < count; ++i) {
        markup += kinds[i % 4].arg(i);
        if (i == count / 2) {
            markup += QStringLiteral(" id=\"mid\" checked name=\"n\" a0=\"again\"");
        }
    }
    return markup + QStringLiteral(">text</") + tag + QLatin1Char('>');
}

// Markup in no particular order from a fixed seed: the pieces the parser
// stops to look at, cut at every place the input's pieces may end.
QString soup(quint32 seed, int size)
{
    static const char *const tokens[] = {"<div>",
                                         "</div>",
                                         "<div class=\"layui-card-header\">",
                                         "<span>",
                                         "</span>",
                                         "<p id=\"1\">",
                                         "</p>",
                                         "<a href=\"/x\">",
                                         "</a>",
                                         "<img class=\"guoqi\" alt=\"c\">",
                                         "<table>",
                                         "<tbody>",
                                         "<tr>",
                                         "<td>",
                                         "</td>",
                                         "</tbody>",
                                         "<!-- c -->",
                                         "<!--",
                                         "-->",
                                         "<script>",
                                         "</script>",
                                         "<style>",
                                         "</style>",
                                         "text ",
                                         "  ",
                                         "\n",
                                         "&amp;",
                                         "&#65;",
                                         "&#x4E2D;",
                                         "&zz;",
                                         "&",
                                         "<",
                                         ">",
                                         "<!DOCTYPE html>",
                                         "<?pi x?>",
                                         "<br/>",
                                         "<li>",
                                         "<dd>",
                                         "<dt>",
                                         "<option>",
                                         "<body>",
                                         "<html>",
                                         "<head>",
                                         "<title>",
                                         "中文",
                                         "é",
                                         "😀",
                                         "<b>",
                                         "</i>",
                                         "<p",
                                         " a=1",
                                         " b='2'",
                                         " c",
                                         "=\"x",
                                         "\"",
                                         "'",
                                         "/>",
                                         "</",
                                         "<textarea>",
                                         "<![CDATA[x]]>",
                                         "<!x>",
                                         "\r\n",
                                         "<input checked>",
                                         "<pre>\n",
                                         "</pre>",
                                         "<A HREF=/Y>",
                                         "<frameset>"};
    QRandomGenerator random(seed);
    QList<int> palette;
    for (int i = random.bounded(3, 15); i > 0; --i) {
        palette.append(random.bounded(int(std::size(tokens))));
    }
    QString text;
    while (text.size() < size) {
        text += QString::fromUtf8(tokens[palette.at(random.bounded(palette.size()))]);
        if (random.bounded(7) == 0) {
            text += QString::fromUtf8(tokens[random.bounded(int(std::size(tokens)))]);
        }
    }
    return text;
}

// Three cards and two messages, for the page to hold records if it is read.
const QString RecordsPrefix = Pages::listing(Pages::cards(0, 3))
    + Pages::messages({{QStringLiteral("m1"), QStringLiteral("t1")},
                       {QStringLiteral("m2"), QStringLiteral("t2")}});

} // namespace

class TestHtmlParse : public QObject
{
    Q_OBJECT

private slots:
    void treeIsTheUnhurriedOne_data();
    void treeIsTheUnhurriedOne();
    void hostilePageEndsWithinTheLimit_data();
    void hostilePageEndsWithinTheLimit();
    void errorsGoWhereTheyWentAfterAParse();
    void memoryBudgetEndsAParse_data();
    void memoryBudgetEndsAParse();
    void largePagesTakeTurns();
};

void TestHtmlParse::treeIsTheUnhurriedOne_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("40 cards") << Pages::listing(Pages::cards(0, 40));
    QTest::newRow("2,000 cards") << Pages::listing(Pages::cards(0, 2000));
    QString unclosed;
    for (const Pages::Card &card : Pages::cards(0, 300)) {
        unclosed += QStringLiteral("<div class=\"layui-card\"><div class=\"layui-card-header\">"
                                   "<span>%1</span></div>")
                        .arg(card.status);
    }
    QTest::newRow("300 cards, each leaving a div open") << Pages::document(unclosed);
    QTest::newRow("25 messages") << Pages::messages(Pages::numberedMessages(25));
    QTest::newRow("text of every width across the pieces")
        << Pages::document(QStringLiteral("<p>a中😀\u00e9") + QChar(0) + QStringLiteral("b</p>"))
               .repeated(900);
    QTest::newRow("one batch of attributes") << Pages::document(manyAttributes("a", 256));
    QTest::newRow("one more than a batch") << Pages::document(manyAttributes("a", 257));
    QTest::newRow("3,000 attributes, no doctype") << manyAttributes("input", 3000);
    QTest::newRow("3,000 attributes in a body") << Pages::document(manyAttributes("a", 3000));
    for (quint32 seed = 1; seed <= 16; ++seed) {
        QTest::addRow("soup %u", seed) << soup(seed, int(seed) * 5000);
    }

    // The fuzz targets' seeds, decoded as the site client decodes them.
    const QDir top(QStringLiteral(TAVRIMO_FUZZ_DIR "/corpus"));
    for (const QString &target : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(top.filePath(target));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QTest::addRow("%s/%s", qPrintable(target), qPrintable(name))
                << decodePageInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   bytes.size())
                       .text;
        }
    }
}

void TestHtmlParse::treeIsTheUnhurriedOne()
{
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    const QByteArray unhurried = serialised(htmlReadMemory(utf8.constData(), utf8.size(), nullptr,
                                                           "UTF-8", HtmlDocument::ParseOptions));
    QCOMPARE(serialised(parseHtml(utf8, DefaultParseLimit)), unhurried);
}

void TestHtmlParse::hostilePageEndsWithinTheLimit_data()
{
    QTest::addColumn<Generator>("tail");

    // A walk over every open element for each end tag that closes none, or
    // each <body> that is not the first.
    QTest::newRow("deep nesting, then stray end tags") << Generator([](qsizetype size) {
        const QString open = QStringLiteral("<div>").repeated(200000);
        return open + repeatedTo(QStringLiteral("</span>"), size - open.size());
    });
    QTest::newRow("deep nesting, then misplaced body tags") << Generator([](qsizetype size) {
        const QString open = QStringLiteral("<div>").repeated(200000);
        return open + repeatedTo(QStringLiteral("<body>"), size - open.size());
    });
    // Each attribute is checked against all before it, and appended after them.
    QTest::newRow("one tag with very many attributes") << Generator([](qsizetype size) {
        QString tag = QStringLiteral("<div");
        tag.reserve(int(size));
        char name[16] = " a";
        for (int i = 0; tag.size() < size - 16; ++i) {
            int length = 2;
            for (int rest = i; rest > 0 || length == 2; rest /= 36) {
                name[length++] = "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
            }
            tag += QLatin1String(name, length);
        }
        return tag + QLatin1Char('>');
    });
    QTest::newRow("very many implicitly closed elements") << Generator(
        [](qsizetype size) { return repeatedTo(QStringLiteral("<p>x<li>y<dd>z<option>"), size); });
    QTest::newRow("a long run of comments")
        << Generator([](qsizetype size) { return repeatedTo(QStringLiteral("<!-- c -->"), size); });
    QTest::newRow("a long run of character references") << Generator([](qsizetype size) {
        return QStringLiteral("<p>") + repeatedTo(QStringLiteral("&#x4E2D;&zzzz;&amp;"), size);
    });
}

void TestHtmlParse::hostilePageEndsWithinTheLimit()
{
    QFETCH(Generator, tail);
    // Just under the body cap, which the page must pass to be parsed at all.
    const qsizetype size = SiteSettings().maxBodyBytes - 4096;
    const QString page = RecordsPrefix + tail(size - RecordsPrefix.toUtf8().size());
    const QByteArray utf8 = page.toUtf8();
    QVERIFY(utf8.size() <= size);
    QVERIFY(utf8.size() > size - 64 * 1024);

    // Short, so that six such pages take seconds; the program's limit works alike.
    const auto limit = 1000ms;
    // What is left to do once the parser has stopped: close the open elements
    // and free the tree, up to a few hundred milliseconds under a sanitizer.
    // Without the limit, most of these pages would take minutes to hours.
    const qint64 afterStop = 2000;
    QElapsedTimer clock;
    clock.start();
    bool parsed = true;
    try {
        xmlFreeDoc(parseHtml(utf8, limit));
    } catch (const SiteError &error) {
        QCOMPARE(error.kind(), SiteError::Kind::TooComplex);
        parsed = false;
    }
    const qint64 elapsed = clock.elapsed();
    qInfo("parse of %.1f MiB: %s in %lld ms (limit %lld ms)", utf8.size() / 1048576.0,
          parsed ? "whole" : "stopped", elapsed, qint64(limit.count()));
    QVERIFY2(elapsed < limit.count() + afterStop, qPrintable(QString::number(elapsed)));

    // The records, or the reason the user is given, and nothing else.
    const struct
    {
        const char *what;
        std::function<int()> extract;
        int records;
    } extractions[] = {
        {"listing",
         [&] { return int(parseListingPage(page, CountryAttribute::Alt, limit).size()); }, 3},
        {"messages", [&] { return int(parseMessagePage(page, limit).size()); }, 2},
    };
    for (const auto &extraction : extractions) {
        clock.start();
        QString outcome;
        try {
            const int records = extraction.extract();
            QCOMPARE(records, extraction.records);
            outcome = QStringLiteral("%1 records").arg(records);
        } catch (const SiteError &error) {
            QCOMPARE(error.kind(), SiteError::Kind::TooComplex);
            QCOMPARE(failureReason(error), QStringLiteral("页面过于复杂"));
            outcome = failureReason(error);
        }
        qInfo("%s: %s in %lld ms", extraction.what, qPrintable(outcome), clock.elapsed());
    }
}

namespace {

int errorsSeen = 0;
void countError(void *, xmlErrorPtr)
{
    ++errorsSeen;
}

} // namespace

void TestHtmlParse::errorsGoWhereTheyWentAfterAParse()
{
    // The parse routes the thread's errors to itself while it runs; after it,
    // stopped or not, an error must not reach it, gone as it is.
    int context = 0;
    xmlSetStructuredErrorFunc(&context, countError);
    const QByteArray stray =
        QByteArrayLiteral("<div>").repeated(20000) + QByteArrayLiteral("</span>").repeated(20000);
    QVERIFY_EXCEPTION_THROWN(parseHtml(stray, 50ms), SiteError);
    xmlFreeDoc(parseHtml(QByteArrayLiteral("<p>x</span></p>"), DefaultParseLimit));
    QCOMPARE(xmlStructuredErrorContext, static_cast<void *>(&context));

    const QByteArray bad = QByteArrayLiteral("<p>x</span></p>");
    errorsSeen = 0;
    xmlFreeDoc(htmlReadMemory(bad.constData(), bad.size(), nullptr, "UTF-8", 0));
    QVERIFY(errorsSeen > 0);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

void TestHtmlParse::memoryBudgetEndsAParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("whole");

    const qint64 MiB = 1024 * 1024;
    const QString flood = Pages::document(repeatedTo(QStringLiteral("<br>"), 1000000));
    QTest::newRow("a flood of small elements, small budget") << flood << 8 * MiB << false;
    QTest::newRow("a flood of small elements, the program's")
        << flood << DefaultParseMemory << true;
    QTest::newRow("nesting, small budget")
        << Pages::document(QStringLiteral("<div>").repeated(200000)) << 8 * MiB << false;
    QTest::newRow("one tag with many attributes, small budget")
        << Pages::document(manyAttributes("div", 60000)) << 8 * MiB << false;
    // What a page of the site may hold stays well within the program's.
    QTest::newRow("2,000 cards") << Pages::listing(Pages::cards(0, 2000)) << DefaultParseMemory
                                 << true;
    QTest::newRow("2,000 cards, a quarter of the budget")
        << Pages::listing(Pages::cards(0, 2000)) << DefaultParseMemory / 4 << true;
}

void TestHtmlParse::memoryBudgetEndsAParse()
{
    QFETCH(QString, text);
    QFETCH(qint64, budget);
    QFETCH(bool, whole);
    const QByteArray utf8 = text.toUtf8();
    try {
        xmlFreeDoc(parseHtml(utf8, 60s, budget));
        QVERIFY2(whole, "parsed whole past its budget");
    } catch (const SiteError &error) {
        QVERIFY2(!whole, error.what());
        QCOMPARE(error.kind(), SiteError::Kind::TooComplex);
        QCOMPARE(failureReason(error), QStringLiteral("页面过于复杂"));
        QVERIFY2(error.reason().contains(QString::number(budget)), error.what());
    }
}

void TestHtmlParse::largePagesTakeTurns()
{
    const QString large = Pages::listing(Pages::cards(0, 2000));
    QVERIFY(large.toUtf8().size() >= LargeParseTurn::LargeText);
    const QString small = Pages::listing(Pages::cards(0, 40));
    QVERIFY(small.toUtf8().size() < LargeParseTurn::LargeText);

    // While one large page's tree lives, another large page waits for it,
    // at most its parse limit; a small page does not wait.
    QString waited;
    int smallRecords = -1;
    {
        const HtmlDocument held(large);
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                const HtmlDocument second(large, 300ms);
            } catch (const SiteError &error) {
                waited = failureReason(error);
            }
            smallRecords = int(parseListingPage(small, CountryAttribute::Alt, 300ms).size());
        }));
        other->start();
        QVERIFY(other->wait(20000));
    }
    QCOMPARE(waited, QStringLiteral("页面过于复杂"));
    QCOMPARE(smallRecords, 40);
    // Once the first tree is gone, the turn is free again.
    bool parsedAfter = false;
    std::unique_ptr<QThread> after(QThread::create([&] {
        try {
            const HtmlDocument again(large, 5s);
            parsedAfter = true;
        } catch (const SiteError &) {
        }
    }));
    after->start();
    QVERIFY(after->wait(20000));
    QVERIFY(parsedAfter);
}

TAVRIMO_TEST_MAIN(TestHtmlParse)
#include "test_htmlparse.moc"
