// A value of millions of characters costs the window no more than a short
// one: a cell draws a few hundred characters of it and "…", while the item
// keeps the whole text, and the whole of it is what is copied and what a
// screen reader reads.
#include "loopgaps.h"
#include "pages.h"
#include "testmain.h"
#include "widgets/celltextdelegate.h"
#include "window/numberwindow.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QChar Ellipsis(0x2026);
const QString Emoji = QString::fromUtf8("\xF0\x9F\x93\xB1"); // outside the BMP

// Two million digits, told apart by their first ones.
constexpr int HugeLength = 2000000;
QString hugeNumber(int page)
{
    return QStringLiteral("86%1").arg(page, 2, 10, QLatin1Char('0'))
        + QString(HugeLength - 4, QLatin1Char('7'));
}

// A listing page of one card whose number is held once, in its id, so that
// the page stays within the size the program reads.
QString hugeCardPage(const QString &number)
{
    return Pages::document(
        QStringLiteral("<div class=\"layui-card\"><div class=\"layui-card-header\">"
                       "<img class=\"guoqi\" alt=\"China\"><span>在线</span></div>"
                       "<div class=\"layui-card-body layuiadmin-card-list\">"
                       "<p id=\"%1\"><a href=\"/n/x.html\">x</a></p></div></div>")
            .arg(number));
}

QString drawnText(const QTableWidget &table, int row, int column)
{
    return static_cast<CellTextDelegate *>(table.itemDelegate())
        ->displayText(table.item(row, column)->data(Qt::DisplayRole), QLocale());
}

} // namespace

class TestHugeValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cut_data();
    void cut();
    void tipOfAHugeText();
    void hugeNumbersStayWholeAndTheWindowAnswers();

private:
    WindowFixture m_fixture;
};

void TestHugeValues::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestHugeValues::cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawn");

    const int n = CellDrawnCharacters;
    const QString digits(n, QLatin1Char('1'));
    QTest::newRow("short") << QStringLiteral("8613800001111") << QStringLiteral("8613800001111");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("just fits") << digits << digits;
    QTest::newRow("one more") << digits + QLatin1Char('2') << digits + Ellipsis;
    QTest::newRow("two million") << QString(HugeLength, QLatin1Char('9'))
                                 << QString(n, QLatin1Char('9')) + Ellipsis;
    // A character outside the BMP counts once and stays whole.
    const QString emojis = Emoji.repeated(n);
    QTest::newRow("fits in characters, not in units") << emojis << emojis;
    QTest::newRow("pair at the cut") << digits.left(n - 1) + Emoji + Emoji
                                     << digits.left(n - 1) + Emoji + Ellipsis;
    // Line breaks and controls are shown after the cut, as they were before.
    QTest::newRow("breaks and a control in what is drawn")
        << QStringLiteral("a\nb\u202E") + digits
        << QStringLiteral("a b<RLO>") + digits.left(n - 4) + Ellipsis;
}

void TestHugeValues::cut()
{
    QFETCH(QString, text);
    QFETCH(QString, drawn);
    QTableWidget table(1, 1);
    table.setItemDelegate(new CellTextDelegate(CellTextDelegate::Tips::None, &table));
    table.setItem(0, 0, new QTableWidgetItem(text));
    QCOMPARE(drawnText(table, 0, 0), drawn);
    QCOMPARE(table.item(0, 0)->text(), text);
}

void TestHugeValues::tipOfAHugeText()
{
    // The tip of two million characters is the tip of its first few hundred.
    const QString more = QStringLiteral("选中后按 Ctrl+C 复制全文");
    const QString huge = QString(HugeLength, QLatin1Char('5'));
    const QString tip = wholeTextTip(huge, more);
    QCOMPARE(tip, wholeTextTip(huge.left(2000), more));
    QVERIFY(tip.size() < 2000);
    QVERIFY(tip.contains(more));
    // And of two million line breaks.
    const QString breaks = QString(HugeLength, QLatin1Char('\n'));
    QCOMPARE(wholeTextTip(breaks, more), wholeTextTip(breaks.left(2000), more));
}

void TestHugeValues::hugeNumbersStayWholeAndTheWindowAnswers()
{
    // Twenty pages, a number of two million digits on each.
    const int pages = 20;
    QJsonObject routes;
    QStringList numbers;
    for (int page = 0; page < pages; ++page) {
        numbers.append(hugeNumber(page));
        routes.insert(Pages::listingPath(page), LocalSite::page(hugeCardPage(numbers.last())));
    }
    QVERIFY(m_fixture.open());
    m_fixture.site().setRoutes(routes);
    ModalCloser *closer = m_fixture.closer();
    QTableWidget *table = m_fixture.table();

    const LoopGaps gaps;
    m_fixture.startRun(pages);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.butadd()->isEnabled(), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(closer->boxes().size(), 1, 10000);
    qInfo("the run: the loop's longest gap %lld ms", gaps.longestMs());

    // Stored whole; drawn short.
    QCOMPARE(tableColumn(table, 1), numbers);
    for (int row = 0; row < pages; ++row) {
        QCOMPARE(m_fixture.window()->rowNumber(row), numbers.at(row));
        QCOMPARE(drawnText(*table, row, 1), numbers.at(row).left(CellDrawnCharacters) + Ellipsis);
    }

    // The window answers: a resize and keys down the table draw every
    // visible cell again.
    m_fixture.window()->resize(1300, 800);
    QTest::qWait(200);
    table->setFocus();
    table->selectRow(0);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(table, Qt::Key_Down);
        QTest::qWait(100);
    }
    QCOMPARE(m_fixture.window()->selectedRow(), std::optional<int>(3));

    // Copied whole.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(closer->boxes().size(), 2, 10000);
    QCOMPARE(QGuiApplication::clipboard()->text(), numbers.at(3));

    // Read whole by a screen reader.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    QVERIFY(iface && iface->tableInterface());
    QAccessibleInterface *cell = iface->tableInterface()->cellAt(5, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), numbers.at(5));

    // The window's longest wait, all of that included, stays under its
    // limit for any wait (it was over twelve seconds a paint).
    qInfo("the loop's longest gap: %lld ms", gaps.longestMs());
    QVERIFY2(gaps.longestMs() < 10000, qPrintable(QString::number(gaps.longestMs())));

    QVERIFY(m_fixture.close());
}

TAVRIMO_TEST_MAIN(TestHugeValues)
#include "test_hugevalues.moc"
