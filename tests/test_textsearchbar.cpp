// The filter bar's search of the numbers' texts, on the real window against
// the local site.
#include "accesstree.h"
#include "modalcloser.h"
#include "pages.h"
#include "testmain.h"
#include "widgets/noteline.h"
#include "window/filterbar.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {

QString number(int i)
{
    return QStringLiteral("8613700%1").arg(i, 6, 10, QLatin1Char('0'));
}

QJsonObject slow(QJsonObject route, int ms)
{
    route.insert(QStringLiteral("delay_ms"), ms);
    return route;
}

} // namespace

class TestTextSearchBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsFoundShowInTableOrder();
    void theSelectedRowStaysInView();
    void aReadRowTellsWhatItHolds();
    void anEmptyFieldEndsTheTextFilter();
    void everyStopEndsItAtOnce_data();
    void everyStopEndsItAtOnce();
    void aDeletedRowIsNotRead();

private:
    // `count` rows of numbers 0.., their pages routed: those in `with` hold
    // the word.
    void addRows(int count, const QList<int> &with, int delayMs = 0);
    void search(const QString &word);
    bool waitForEnd(int ms = 10000);
    FilterBar *bar() const { return m_window->findChild<FilterBar *>(QStringLiteral("filter")); }
    QLineEdit *field() const { return bar()->findChild<QLineEdit *>(QStringLiteral("filterText")); }
    NoteLine *line() const { return bar()->findChild<NoteLine *>(QStringLiteral("filterSearchLine")); }
    QStringList shownNumbers() const;
    QStringList requestedMessagePaths() const;
    bool rowInView(int row) const;

    WindowFixture m_fixture;
    NumberWindow *m_window = nullptr;
    QTableWidget *m_table = nullptr;
    QJsonObject m_routes;
};

void TestTextSearchBar::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestTextSearchBar::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    m_table = m_fixture.table();
    m_routes = {};
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestTextSearchBar::cleanup()
{
    m_fixture.close();
}

void TestTextSearchBar::addRows(int count, const QList<int> &with, int delayMs)
{
    for (int i = 0; i < count; ++i) {
        QStringList texts{QStringLiteral("【云雀出行】验证码 123456")};
        if (with.contains(i)) {
            texts.prepend(QStringLiteral("【抖音】验证码 %1").arg(480000 + i));
        }
        m_routes.insert(Pages::messagePath(number(i)),
                        slow(LocalSite::page(Pages::messagesMinuteApart(texts)), delayMs));
        m_window->addItem({number(i), QStringLiteral("/l"), QStringLiteral("在线"),
                           QStringLiteral("中国")});
    }
    m_fixture.site().setRoutes(m_routes);
    m_fixture.site().markRequests();
}

void TestTextSearchBar::search(const QString &word)
{
    if (!bar()) {
        m_window->openFilter();
    }
    QVERIFY(bar());
    field()->setFocus();
    field()->setText(word);
    QTest::keyClick(field(), Qt::Key_Return);
}

bool TestTextSearchBar::waitForEnd(int ms)
{
    return QTest::qWaitFor(
        [this] {
            const QString text = line()->text();
            return text.startsWith(QStringLiteral("找到")) || text.startsWith(QStringLiteral("没有"))
                || text.startsWith(QStringLiteral("网站")) || text.startsWith(QStringLiteral("搜索已停止"));
        },
        ms);
}

QStringList TestTextSearchBar::shownNumbers() const
{
    QStringList numbers;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (!m_table->isRowHidden(row)) {
            numbers.append(m_table->item(row, 1)->text());
        }
    }
    return numbers;
}

QStringList TestTextSearchBar::requestedMessagePaths() const
{
    QStringList paths;
    for (const QString &path : m_fixture.site().requestedPaths()) {
        if (path.contains(QStringLiteral("verification-code"))) {
            paths.append(path);
        }
    }
    return paths;
}

bool TestTextSearchBar::rowInView(int row) const
{
    const QRect cell = m_table->visualRect(m_table->model()->index(row, 0));
    return !cell.isEmpty() && m_table->viewport()->rect().contains(cell);
}

void TestTextSearchBar::rowsFoundShowInTableOrder()
{
    addRows(8, {1, 4, 6});
    // The bar's other filters choose the rows searched: all of them here.
    search(QStringLiteral("抖音"));
    QVERIFY(waitForEnd());
    QCOMPARE(shownNumbers(), (QStringList{number(1), number(4), number(6)}));
    QCOMPARE(line()->text(), QStringLiteral("找到 3 个号码"));
    QCOMPARE(bar()->findChild<QLabel *>(QStringLiteral("filterShown"))->text(),
             QStringLiteral("显示 3 / 8"));
    QCOMPARE(requestedMessagePaths().size(), 8);
    // A screen reader reads the line as its name, as it is now.
    QAccessibleInterface *said = inAccessibleTree(m_window, line());
    QVERIFY(said);
    QCOMPARE(said->text(QAccessible::Name), QStringLiteral("找到 3 个号码"));

    // The digits typed narrow the rows searched; their pages come from memory.
    m_fixture.site().markRequests();
    bar()->findChild<QLineEdit *>(QStringLiteral("filterNumber"))->setText(number(4));
    search(QStringLiteral("ＤＯＵ"));
    QVERIFY(waitForEnd());
    QCOMPARE(shownNumbers(), QStringList());
    QCOMPARE(line()->text(), QStringLiteral("没有号码的短信包含这段文字"));
    search(QStringLiteral("验证码 480004"));
    QVERIFY(waitForEnd());
    QCOMPARE(shownNumbers(), QStringList{number(4)});
    QCOMPARE(requestedMessagePaths(), QStringList());
}

void TestTextSearchBar::theSelectedRowStaysInView()
{
    addRows(120, {3, 60, 100, 110}, 20);
    m_table->selectRow(100);
    m_table->scrollToBottom();
    search(QStringLiteral("抖音"));
    // While rows come in above it, it stays selected and in view.
    QVERIFY(QTest::qWaitFor([this] { return shownNumbers().contains(number(3)); }, 10000));
    QVERIFY(waitForEnd(20000));
    QCOMPARE(shownNumbers(), (QStringList{number(3), number(60), number(100), number(110)}));
    QVERIFY(m_table->selectionModel()->isRowSelected(100, QModelIndex()));
    QVERIFY(rowInView(100));
}

void TestTextSearchBar::aReadRowTellsWhatItHolds()
{
    addRows(3, {1});
    search(QStringLiteral("抖音"));
    QVERIFY(waitForEnd());
    const QString found = QStringLiteral("最新短信 2027-01-01 10:59:15 · 共 2 条\n【抖音】验证码 480001");
    const QString plain = QStringLiteral("最新短信 2027-01-01 10:59:15 · 共 1 条");
    QCOMPARE(m_table->item(1, 1)->data(Qt::AccessibleDescriptionRole).toString(), found);
    QCOMPARE(m_table->item(0, 1)->data(Qt::AccessibleDescriptionRole).toString(), plain);
    // The tip shows the site's text as text, never as markup.
    const QString tip = m_table->item(1, 1)->data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QStringLiteral("共 2 条")) && tip.contains(QStringLiteral("【抖音】验证码 480001")),
             qPrintable(tip));
    // A screen reader reads the description of the number's cell.
    QAccessibleInterface *iface = inAccessibleTree(m_window, m_table);
    QVERIFY(iface && iface->tableInterface());
    QAccessibleInterface *cell = iface->tableInterface()->cellAt(0, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Description), plain);
}

void TestTextSearchBar::anEmptyFieldEndsTheTextFilter()
{
    addRows(5, {2});
    search(QStringLiteral("抖音"));
    QVERIFY(waitForEnd());
    QCOMPARE(shownNumbers(), QStringList{number(2)});
    search(QString());
    QCOMPARE(shownNumbers().size(), 5);
    QVERIFY(line()->text().isEmpty());
    QVERIFY(!line()->isVisible());
}

void TestTextSearchBar::everyStopEndsItAtOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape in the field") << "escape";
    QTest::newRow("closing the bar") << "close bar";
    QTest::newRow("a new run") << "run";
    QTest::newRow("clearing the table") << "clear";
    QTest::newRow("closing the window") << "close window";
}

void TestTextSearchBar::everyStopEndsItAtOnce()
{
    QFETCH(QString, how);
    ModalCloser closer;
    addRows(40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 400);
    search(QStringLiteral("抖音"));
    QVERIFY(QTest::qWaitFor([this] { return !shownNumbers().isEmpty(); }, 10000));
    QPointer<NoteLine> searchLine = line();
    if (how == QLatin1String("escape")) {
        QTest::keyClick(field(), Qt::Key_Escape);
        // The first Escape stops the search; the bar stays, and the rows found.
        QVERIFY(bar());
        QVERIFY(line()->text().startsWith(QStringLiteral("搜索已停止 · 已读 ")));
    } else if (how == QLatin1String("close bar")) {
        QTest::mouseClick(bar()->findChild<QToolButton *>(QStringLiteral("filterClose")),
                          Qt::LeftButton);
    } else if (how == QLatin1String("run")) {
        m_fixture.startRun(1);
    } else if (how == QLatin1String("clear")) {
        m_window->clearTable();
    } else {
        m_window->close();
    }
    const int shown = shownNumbers().size();
    const int asked = requestedMessagePaths().size();
    const QString said = searchLine ? searchLine->text() : QString();
    QTest::qWait(1500);
    // Those on their way may reach the site; none is asked after, and
    // nothing is shown of them.
    QVERIFY2(requestedMessagePaths().size() <= asked + 4,
             qPrintable(QStringLiteral("%1 then %2").arg(asked).arg(requestedMessagePaths().size())));
    QVERIFY(requestedMessagePaths().size() < 40);
    QCOMPARE(shownNumbers().size(), shown);
    if (searchLine) {
        QCOMPARE(searchLine->text(), said);
    }
}

void TestTextSearchBar::aDeletedRowIsNotRead()
{
    addRows(12, {0, 5, 11}, 300);
    search(QStringLiteral("抖音"));
    // Row 11 is last: its page is not asked for before the first come back.
    m_window->removeRow(11);
    QVERIFY(waitForEnd(15000));
    QCOMPARE(shownNumbers(), (QStringList{number(0), number(5)}));
    QVERIFY(!requestedMessagePaths().contains(Pages::messagePath(number(11))));
    QCOMPARE(line()->text(), QStringLiteral("找到 2 个号码"));
}

TAVRIMO_TEST_MAIN(TestTextSearchBar)
#include "test_textsearchbar.moc"
