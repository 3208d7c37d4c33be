#include "celltip.h"
#include "messages/messagereader.h"
#include "shownpage.h"
#include "testmain.h"
#include "widgets/tooltiptext.h"

#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

// A message's tip stays within the screen: lines of about 60 characters, about
// 15 of them, and a text too long for that says how to get the whole of it.

namespace {

// Passed to tipLines() as the closing hint. The long text in tipsFitTheScreen() matches only if
// the reader uses this same wording.
const QString More = QStringLiteral("选中后按 Ctrl+C 复制全文");
// Takes two QChars, so its size() is 2 although it counts as one character of a line.
const QString Emoji = QString::fromUtf8("\xF0\x9F\x93\xB1"); // outside the BMP
const QChar Ellipsis(0x2026);

// `count` CJK characters.
QString characters(int count)
{
    return QString(count, QChar(0x5B57));
}

// `count` times `line`.
QStringList repeatedLines(int count, const QString &line)
{
    QStringList result;
    for (int i = 0; i < count; ++i) {
        result.append(line);
    }
    return result;
}

// "1", "2", … up to `last`.
QStringList numbered(int last)
{
    QStringList lines;
    for (int i = 1; i <= last; ++i) {
        lines.append(QString::number(i));
    }
    return lines;
}

// The advance of the widest character of `text` in `metrics`' font, or in
// the font that stands in for it where the font has no glyph for it.
int widestCharacter(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (text.at(i) != QLatin1Char('\n')) {
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(i, length)));
        }
        i += length - 1;
    }
    return widest;
}

// The tip's label while one shows.
QLabel *tipLabel()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        // QTipLabel is private to Qt and can only be recognised by its class name. The visibility
        // test passes over a hidden label.
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return qobject_cast<QLabel *>(widget);
        }
    }
    return nullptr;
}

} // namespace

class TestTooltipText : public QObject
{
    Q_OBJECT

private slots:
    void linesOfATip_data();
    void linesOfATip();
    void tipsFitTheScreen_data();
    void tipsFitTheScreen();
};

void TestTooltipText::linesOfATip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("a short text is one line") << "验证码 482913" << QStringList{"验证码 482913"};
    // "\r\n" counts as one break; taken as two it would leave an empty line between "a" and "b".
    QTest::newRow("line breaks of every kind are breaks")
        << "a\r\nb\rc\nd\u2028e\u2029f" << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("spaces and empty lines stay")
        << "  a  b  \n\nc " << QStringList{"  a  b  ", "", "c "};
    QTest::newRow("60 characters are one line") << characters(60) << QStringList{characters(60)};
    QTest::newRow("61 are two") << characters(61) << QStringList{characters(60), characters(1)};
    QTest::newRow("a line without spaces breaks every 60 characters")
        << characters(130) << QStringList{characters(60), characters(60), characters(10)};
    // Each word with its space is 8 characters: seven make 56, and an eighth would pass 60. The
    // space stays at the end of the line it closes.
    QTest::newRow("words stay whole") << QStringLiteral("abcdefg ").repeated(10)
                                      << QStringList{QStringLiteral("abcdefg ").repeated(7),
                                                     QStringLiteral("abcdefg ").repeated(3)};
    // Breaking at the only space would leave a line of 2 characters, so the line is filled
    // instead: 2 + 58 = 60, with 42 left over.
    QTest::newRow("a space early in a line does not make it short")
        << "a " + characters(100) << QStringList{"a " + characters(58), characters(42)};
    // 59 characters and the emoji are 60 characters but 61 QChars, so a cut by QChar count would
    // split the pair.
    QTest::newRow("a character outside the BMP is not cut in two")
        << characters(59) + Emoji + "x" << QStringList{characters(59) + Emoji, "x"};
    QTest::newRow("and counts once")
        << Emoji.repeated(61) << QStringList{Emoji.repeated(60), Emoji};
    QTest::newRow("15 lines are whole") << numbered(15).join('\n') << numbered(15);
    // The limit of 15 includes the hint: 13 whole lines, the 14th with its ellipsis, then the
    // hint.
    QTest::newRow("16 are cut to 14, with how to get the whole")
        << numbered(16).join('\n') << numbered(13) + QStringList{"14" + QString(Ellipsis), More};
    // 1200 characters break into 20 lines. The 14th is already full, so it gives up its last
    // character to make room for the ellipsis: 59 + 1 = 60.
    QStringList cutLong = repeatedLines(13, characters(60));
    cutLong << characters(59) + Ellipsis << More;
    QTest::newRow("a cut line ends in … within 60 characters") << characters(60 * 20) << cutLong;
    // The same cut with pairs: a whole emoji has to go, not just its second half.
    QStringList cutPairs = repeatedLines(13, Emoji.repeated(60));
    cutPairs << Emoji.repeated(59) + Ellipsis << More;
    QTest::newRow("the cut keeps a pair whole") << Emoji.repeated(60 * 20) << cutPairs;
    // 780 characters make 13 lines, and two short ones bring them to 15, which still fits uncut.
    const QStringList thirteenAndTwo = repeatedLines(13, characters(60)) + QStringList{"1", "2"};
    QTest::newRow("broken lines count as lines: 13 and 2")
        << characters(60 * 13) + "\n1\n2" << thirteenAndTwo;
    // 840 characters make 14 lines, 16 with the short ones. The cut drops "1" and "2", which
    // leaves the same lines as the long text above.
    QTest::newRow("broken lines count as lines: 14 and 2")
        << characters(60 * 14) + "\n1\n2" << cutLong;
}

void TestTooltipText::linesOfATip()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(tipLines(text, More), lines);
}

void TestTooltipText::tipsFitTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // as the tip shows them

    QTest::newRow("a short text") << QStringLiteral("验证码 482913，5 分钟内有效。") << 1;
    // Left to itself a tip wraps a line this long into a narrow column.
    QTest::newRow("a middling text stays one line") << characters(59) << 1;
    // 20 characters repeated 200 times are 4000, far more than 15 lines of 60 can hold.
    QTest::newRow("a long text, its markup shown as text")
        << QStringLiteral("<b>验证码</b> & 482913，").repeated(200) << 15;
}

void TestTooltipText::tipsFitTheScreen()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    MessageReader reader;
    reader.draw(shownPage(QStringLiteral("8613800001111"), {{text, QStringLiteral("t1")}}));
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));

    const QString tip = tipAt(reader.table(), 0, 1);
    const QStringList expected = tipLines(text, More);
    QCOMPARE(tip, expected.join('\n'));
    QCOMPARE(expected.size(), lines);

    // As the screen shows it: as wide as its longest line, no wider than 60
    // characters, as high as its lines. Measured in the label's own font,
    // with whatever fallback fonts draw the characters it lacks.
    QLabel *label = tipLabel();
    QVERIFY(label);
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const QString &line : expected) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QSize margins(label->width() - label->contentsRect().width(),
                        label->height() - label->contentsRect().height());
    QVERIFY2(label->contentsRect().width() >= widest,
             qPrintable(QStringLiteral("%1 < %2").arg(label->contentsRect().width()).arg(widest)));
    const int character = widestCharacter(metrics, tip);
    QVERIFY2(label->width() <= TipLineLength * character + margins.width() + 16,
             qPrintable(QStringLiteral("%1 px, its widest character %2 px")
                            .arg(label->width())
                            .arg(character)));
    QVERIFY2(
        label->width() <= widest + margins.width() + 16,
        qPrintable(QStringLiteral("%1 px for lines of %2 px").arg(label->width()).arg(widest)));
    // Characters from a fallback font may stand higher than the label's own
    // line spacing: the lines' height is the one they take laid out in the
    // label's font.
    QTextDocument laidOut;
    laidOut.setDefaultFont(label->font());
    laidOut.setDocumentMargin(0);
    laidOut.setHtml(QToolTip::text());
    const int high = qCeil(laidOut.size().height());
    QVERIFY2(label->contentsRect().height() >= high
                 && label->contentsRect().height() < high + metrics.lineSpacing(),
             qPrintable(QStringLiteral("%1 px for %2 lines taking %3 px")
                            .arg(label->contentsRect().height())
                            .arg(lines)
                            .arg(high)));
    QToolTip::hideText();
}

TAVRIMO_TEST_MAIN(TestTooltipText)
#include "test_tooltiptext.moc"
