// Odd characters from the site are data: bidirectional controls in a number
// or a message are shown, never obeyed, so that no text reads otherwise than
// it is; what is stored and copied stays as it came. A raw NUL reads as
// U+FFFD and does not end the page.
#include "messages/messagepage.h"
#include "messages/messagereader.h"
#include "pages.h"
#include "shownpage.h"
#include "testmain.h"
#include "widgets/bidicontrols.h"
#include "widgets/celltextdelegate.h"
#include "window/numbertable.h"

#include <QTableWidget>
#include <QTextLayout>

namespace {

// Where each character of `text` lands, left to right, as a line of it is
// laid out in a left-to-right widget: the x of its left edge.
QList<qreal> visualPositions(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<qreal> positions;
    for (int i = 0; i < text.size(); ++i) {
        positions.append(line.cursorToX(i));
    }
    return positions;
}

// Whether the characters of `part`, found in `text`, are laid out in their
// own order from left to right.
bool readsInOrder(const QString &text, const QString &part, const QFont &font)
{
    const int at = text.indexOf(part);
    if (at < 0) {
        return false;
    }
    const QList<qreal> x = visualPositions(text, font);
    for (int i = at + 1; i < at + part.size(); ++i) {
        if (!(x.at(i) > x.at(i - 1))) {
            return false;
        }
    }
    return true;
}

const QString Override = QStringLiteral("电话\u202E7000");

} // namespace

class TestOddText : public QObject
{
    Q_OBJECT

private slots:
    void controlsAreShown_data();
    void controlsAreShown();
    void shownTextReadsInItsOrder();
    void cellsShowWhatTheyHoldUnchanged();
    void aNulDoesNotEndAMessagePage();
};

void TestOddText::controlsAreShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no control") << QStringLiteral("8613800001111 中文 عربى")
                                << QStringLiteral("8613800001111 中文 عربى");
    QTest::newRow("override in a number") << Override << QStringLiteral("电话<RLO>7000");
    const QString all = QStringLiteral("\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069"
                                       "\u200E\u200F\u061C");
    QTest::newRow("every control")
        << all << QStringLiteral("<LRE><RLE><PDF><LRO><RLO><LRI><RLI><FSI><PDI><LRM><RLM><ALM>");
    QTest::newRow("at both ends") << QStringLiteral("\u2067ab\u2069")
                                  << QStringLiteral("<RLI>ab<PDI>");
    // Neighbours of the controls that do not reorder anything stay hidden.
    QTest::newRow("joiners and spaces kept")
        << QStringLiteral("a\u200Db\u200Bc\u00A0d") << QStringLiteral("a\u200Db\u200Bc\u00A0d");
    QTest::newRow("empty") << QString() << QString();
}

void TestOddText::controlsAreShown()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(bidiControlsShown(text), shown);
}

void TestOddText::shownTextReadsInItsOrder()
{
    const QFont font;
    // Obeyed, the override turns the digits round; shown, it does not.
    QVERIFY(!readsInOrder(Override, QStringLiteral("7000"), font));
    QVERIFY(readsInOrder(bidiControlsShown(Override), QStringLiteral("7000"), font));
    // An override closed again within a message: only what it holds turns.
    const QString closed = QStringLiteral("验证码\u202E1234\u202C，请勿泄露");
    QVERIFY(!readsInOrder(closed, QStringLiteral("1234"), font));
    QVERIFY(readsInOrder(bidiControlsShown(closed), QStringLiteral("1234"), font));
}

void TestOddText::cellsShowWhatTheyHoldUnchanged()
{
    // The number table and the reader's table draw alike; their items keep
    // the text as it came, and so does what is read from them.
    NumberTable numbers;
    numbers.appendRecord(
        {Override, QStringLiteral("/l"), QStringLiteral("在线"), QStringLiteral("\u202E中国")});
    MessageReader reader;
    reader.draw(shownPage(Override, {{QStringLiteral("码\u202E4321"), QStringLiteral("t")}}));

    QVERIFY(qobject_cast<CellTextDelegate *>(numbers.itemDelegate()));
    QVERIFY(qobject_cast<CellTextDelegate *>(reader.table()->itemDelegate()));
    const auto shownIn = [](const QTableWidget &table, int row, int column) {
        return static_cast<CellTextDelegate *>(table.itemDelegate())
            ->displayText(table.item(row, column)->data(Qt::DisplayRole), QLocale());
    };
    QCOMPARE(shownIn(numbers, 0, 1), QStringLiteral("电话<RLO>7000"));
    QCOMPARE(shownIn(numbers, 0, 3), QStringLiteral("<RLO>中国"));
    QCOMPARE(numbers.rowNumber(0), Override);
    QCOMPARE(shownIn(*reader.table(), 0, 0), QStringLiteral("电话<RLO>7000"));
    QCOMPARE(shownIn(*reader.table(), 0, 1), QStringLiteral("码<RLO>4321"));
    QCOMPARE(reader.table()->item(0, 1)->text(), QStringLiteral("码\u202E4321"));
    // The whole-text tip shows the control too.
    QVERIFY(
        wholeTextTip(QStringLiteral("码\u202E4321")).contains(QStringLiteral("码&lt;RLO&gt;4321")));
}

void TestOddText::aNulDoesNotEndAMessagePage()
{
    // (Listing pages: test_listingparser.)
    const QString nul(QChar(0));
    const QList<MessageEntry> entries = parseMessagePage(
        Pages::messages({{"验证码" + nul + "1234", "t1"}, {"b", "t2"}, {"c", "t3"}}));
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).content, QStringLiteral("验证码\uFFFD1234"));
    QCOMPARE(entries.at(2).content, QStringLiteral("c"));
}

TAVRIMO_TEST_MAIN(TestOddText)
#include "test_oddtext.moc"
