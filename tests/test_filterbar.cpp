#include "modalcloser.h"
#include "pages.h"
#include "testmain.h"
#include "window/filterbar.h"
#include "window/numberfilter.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

// The filter bar's lists and count, and how it goes: what the user looks at
// stays where it is.
class TestFilterBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void choiceCounts_data();
    void choiceCounts();
    void escapeInTheTable();
    void closingKeepsTheRowInView_data();
    void closingKeepsTheRowInView();
    void countKeepsItsWidth();
    void choiceNoRowHasAfterQuickCollection();

private:
    // `count` rows; every fifth from Taiwan, the rest from China.
    void addRows(int count);
    FilterBar *bar() const { return m_window->findChild<FilterBar *>(QStringLiteral("filter")); }
    QLineEdit *numberField() const { return bar()->findChild<QLineEdit *>("filterNumber"); }
    QComboBox *countryBox() const { return bar()->findChild<QComboBox *>("filterCountry"); }
    QComboBox *statusBox() const { return bar()->findChild<QComboBox *>("filterStatus"); }
    QLabel *shown() const { return bar()->findChild<QLabel *>("filterShown"); }
    QTableWidget *table() const { return m_fixture.table(); }
    bool rowInView(int row) const;

    WindowFixture m_fixture;
    NumberWindow *m_window = nullptr;
};

void TestFilterBar::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestFilterBar::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestFilterBar::cleanup()
{
    m_fixture.close();
}

void TestFilterBar::addRows(int count)
{
    for (int i = 1; i <= count; ++i) {
        m_window->addItem({QStringLiteral("86138%1").arg(i, 8, 10, QLatin1Char('0')), "/l",
                           i % 2 ? QStringLiteral("在线") : QStringLiteral("热门"),
                           i % 5 ? QStringLiteral("中国") : QStringLiteral("中国台湾")});
    }
}

bool TestFilterBar::rowInView(int row) const
{
    const QRect cell = table()->visualRect(table()->model()->index(row, 0));
    return !cell.isEmpty() && table()->viewport()->rect().contains(cell);
}

void TestFilterBar::choiceCounts_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("country"); // empty: every country
    QTest::addColumn<QString>("status");  // empty: every status
    QTest::addColumn<QStringList>("countries"); // "text=count", in order
    QTest::addColumn<QStringList>("statuses");

    const QString all;
    QTest::newRow("nothing chosen")
        << "" << all << all << QStringList{"中国=3", "中国台湾=2", "中国香港=1"}
        << QStringList{"在线=3", "热门=3"};
    // A list's own choice does not narrow its counts; the other list's does.
    QTest::newRow("a country") << "" << "中国台湾" << all
                               << QStringList{"中国=3", "中国台湾=2", "中国香港=1"}
                               << QStringList{"热门=2", "在线=0"};
    QTest::newRow("a status") << "" << all << "在线"
                              << QStringList{"中国=2", "中国香港=1", "中国台湾=0"}
                              << QStringList{"在线=3", "热门=3"};
    QTest::newRow("both") << "" << "中国" << "热门"
                          << QStringList{"中国台湾=2", "中国=1", "中国香港=0"}
                          << QStringList{"在线=2", "热门=1"};
    QTest::newRow("digits narrow both") << "139" << all << all
                                        << QStringList{"中国=2", "中国台湾=1", "中国香港=0"}
                                        << QStringList{"在线=2", "热门=1"};
    QTest::newRow("digits and a country")
        << "139" << "中国" << all << QStringList{"中国=2", "中国台湾=1", "中国香港=0"}
        << QStringList{"在线=2", "热门=0"};
    QTest::newRow("a chosen text no row holds")
        << "" << "新加坡" << "新号" << QStringList{"中国=0", "中国台湾=0", "中国香港=0"}
        << QStringList{"在线=0", "热门=0"};
}

void TestFilterBar::choiceCounts()
{
    QFETCH(QString, digits);
    QFETCH(QString, country);
    QFETCH(QString, status);
    QFETCH(QStringList, countries);
    QFETCH(QStringList, statuses);
    const QVector<FilterRow> rows{
        {"+86 139 0000 0001", "在线", "中国"},     {"+86 138 0000 0002", "热门", "中国台湾"},
        {"+86 139 0000 0003", "在线", "中国"},     {"+852 5000 0004", "在线", "中国香港"},
        {"+886 139 0000 05", "热门", "中国台湾"}, {"+86 137 0000 0006", "热门", "中国"},
    };
    NumberFilter filter;
    filter.digits = numberDigits(digits);
    if (!country.isEmpty()) {
        filter.country = country;
    }
    if (!status.isEmpty()) {
        filter.status = status;
    }
    const auto texts = [](const QVector<TextCount> &counts) {
        QStringList got;
        for (const TextCount &count : counts) {
            got.append(count.text + QLatin1Char('=') + QString::number(count.count));
        }
        return got;
    };
    QCOMPARE(texts(countryChoices(rows, filter)), countries);
    QCOMPARE(texts(statusChoices(rows, filter)), statuses);
}

void TestFilterBar::escapeInTheTable()
{
    addRows(20);
    m_window->openFilter();
    QVERIFY(bar());
    countryBox()->setCurrentIndex(countryBox()->findText(QStringLiteral("中国台湾 (4)")));
    QCOMPARE(shown()->text(), QStringLiteral("显示 4 / 20"));
    table()->setFocus();
    table()->selectRow(9); // ID 10, from Taiwan

    // Escape in an open editor leaves the edit, and only that.
    table()->editItem(table()->item(9, 1));
    auto *editor = table()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY(bar());
    QCOMPARE(shown()->text(), QStringLiteral("显示 4 / 20"));
    QCOMPARE(QApplication::focusWidget(), table());

    // In the table, it shows every row again and takes the bar away.
    QPointer<FilterBar> opened = bar();
    QTest::keyClick(table(), Qt::Key_Escape);
    QTRY_VERIFY(opened.isNull());
    for (int row = 0; row < 20; ++row) {
        QVERIFY(!table()->isRowHidden(row));
    }
    QCOMPARE(m_window->selectedRow(), std::optional<int>(9));
    QCOMPARE(QApplication::focusWidget(), table());
}

void TestFilterBar::closingKeepsTheRowInView_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("the selected row") << true;
    QTest::newRow("the top row, none selected") << false;
}

void TestFilterBar::closingKeepsTheRowInView()
{
    QFETCH(bool, selected);
    const int rows = 800;
    addRows(rows);
    m_window->openFilter();
    countryBox()->setCurrentIndex(countryBox()->findText(QStringLiteral("中国台湾 (160)")));
    // A Taiwan row far down, scrolled to and maybe selected.
    const int row = 599; // ID 600
    QVERIFY(!table()->isRowHidden(row));
    table()->scrollToItem(table()->item(row, 0), QAbstractItemView::PositionAtTop);
    if (selected) {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->visualItemRect(table()->item(row, 2)).center());
        QCOMPARE(m_window->selectedRow(), std::optional<int>(row));
    } else {
        table()->clearSelection();
    }
    QCoreApplication::processEvents();
    QVERIFY(rowInView(row));

    QTest::keyClick(numberField(), Qt::Key_Escape);
    QTRY_VERIFY(!bar());
    QCoreApplication::processEvents();
    QVERIFY2(rowInView(row), qPrintable(QStringLiteral("top row %1").arg(table()->rowAt(0))));
    if (selected) {
        QCOMPARE(m_window->selectedRow(), std::optional<int>(row));
    } else {
        QCOMPARE(table()->rowAt(0), row);
        QVERIFY(!m_window->selectedRow());
    }
}

void TestFilterBar::countKeepsItsWidth()
{
    addRows(800);
    m_window->openFilter();
    QTest::keyClicks(numberField(), "0001");
    const auto places = [this] {
        QCoreApplication::processEvents();
        return QList<QRect>{numberField()->geometry(), countryBox()->geometry(),
                            statusBox()->geometry(), shown()->geometry()};
    };
    QCOMPARE(shown()->text(), QStringLiteral("显示 111 / 800"));
    const QList<QRect> before = places();
    QTest::keyClicks(numberField(), "1");
    QCOMPARE(shown()->text(), QStringLiteral("显示 11 / 800"));
    QCOMPARE(places(), before);
    QTest::keyClicks(numberField(), "1");
    QCOMPARE(shown()->text(), QStringLiteral("显示 1 / 800"));
    QCOMPARE(places(), before);
    numberField()->clear();
    QCOMPARE(shown()->text(), QStringLiteral("显示 800 / 800"));
    QCOMPARE(places(), before);
}

void TestFilterBar::choiceNoRowHasAfterQuickCollection()
{
    // The run reads countries from the flag's alt, quick collection from its
    // title: the same numbers' countries are written otherwise.
    const auto card = [](const QString &number, const QString &alt, const QString &title) {
        Pages::Card made;
        made.number = number;
        made.alt = alt;
        made.title = title;
        return made;
    };
    const QList<Pages::Card> cards{card("+886 900 000 001", "Taiwan", "中国台湾"),
                                   card("+86 139 0000 0002", "China", "中国"),
                                   card("+886 900 000 003", "Taiwan", "中国台湾")};
    m_fixture.site().setRoutes({{Pages::listingPath(0), LocalSite::page(Pages::listing(cards))},
                                {Pages::quickPath(0), LocalSite::page(Pages::listing(cards))},
                                {Pages::quickPath(1), LocalSite::page(Pages::listing({}))},
                                {Pages::quickPath(2), LocalSite::page(Pages::listing({}))}});
    ModalCloser *closer = m_fixture.closer();
    m_fixture.startRun(1);
    QTRY_COMPARE(closer->texts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    m_window->openFilter();
    countryBox()->setCurrentIndex(countryBox()->findText(QStringLiteral("Taiwan (2)")));
    QCOMPARE(shown()->text(), QStringLiteral("显示 2 / 3"));

    m_window->get_mobile();
    QTRY_COMPARE(shown()->text(), QStringLiteral("显示 0 / 3"));
    // The choice stays, with no rows, beside the countries there are now: the
    // empty table says why, and the next run of that country is filtered.
    QTRY_COMPARE(countryBox()->currentText(), QStringLiteral("Taiwan (0)"));
    QStringList entries;
    for (int i = 0; i < countryBox()->count(); ++i) {
        entries.append(countryBox()->itemText(i));
    }
    QCOMPARE(entries, (QStringList{"全部国家", "中国台湾 (2)", "中国 (1)", "Taiwan (0)"}));
    QCOMPARE(closer->texts().size(), 1);
}

TAVRIMO_TEST_MAIN(TestFilterBar)
#include "test_filterbar.moc"
