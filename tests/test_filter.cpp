// The filter bar on a real window: what it shows and hides, its choices, the
// keys and the menu under it, rows that arrive or go while it is open. One
// site serves the whole program; every test has a window of its own, its rows
// numbered from 1 and no bar open. The filter's rules on plain values are in
// test_numberfilter.cpp.
#include "menupicker.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "window/filterbar.h"
#include "window/numbertable.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace {

using Pages::listingPath;

// The country travels in the card's alt field; filterOpenDuringARun() later finds it among the
// country choices.
Pages::Card card(const QString &number, const QString &status, const QString &country)
{
    Pages::Card made;
    made.number = number;
    made.status = status;
    made.alt = country;
    return made;
}

// Rows in the formats numbers come in; row 2 is deleted before filtering, so
// that IDs and positions differ.
const QList<NumberRecord> &sampleRows()
{
    // The expected lists below depend on these counts. 中国 is in IDs 1, 2, 5 and 7, 中国香港 in 3 and
    // 4, 中国台湾 in 6, 中国澳门 in 8; 在线 is in 1, 3, 5 and 8, 新号 in 2, 6 and 7, 即将下线 in 4. Changing a row
    // shifts both the expected IDs and the numbers inside the entry texts.
    static const QList<NumberRecord> rows{
        {"+86 139 0000 1111", "/1", "在线", "中国"},     // ID 1
        {"8613900002222", "/2", "新号", "中国"},         // ID 2, deleted
        {"+852 5123 4567", "/3", "在线", "中国香港"},    // ID 3
        {"852-6139-0000", "/4", "即将下线", "中国香港"}, // ID 4
        {"\r\n8613900003333\r\n", "/5", "在线", "中国"}, // ID 5
        {"+886 912 345 678", "/6", "新号", "中国台湾"},  // ID 6
        {" 86 139 0000 4444 ", "/7", "新号", "中国"},    // ID 7
        {"+853 6200 1390", "/8", "在线", "中国澳门"},    // ID 8
    };
    return rows;
}

} // namespace

class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shownRows_data();
    void shownRows();
    void openingAndClosing_data();
    void openingAndClosing();
    void choicesCountRowsAndKeepTheChoice();
    void choicesWaitWhileTheirListIsOpen();
    void hiddenSelectedRowIsOutOfReach_data();
    void hiddenSelectedRowIsOutOfReach();
    void deletingUnderTheFilterSelectsAShownRow();
    void rowsArrivingUnderTheFilter();
    void shownRowsInViewHaveTheirButtons();
    void filterOpenDuringARun();

private:
    void addRows(const QList<NumberRecord> &records);
    void openBar();
    // Picks the entry that reads `text` exactly, as a user would.
    void choose(QComboBox *box, const QString &text);
    QStringList shownIds() const;
    QStringList entries(const QComboBox *box) const;
    QTableWidget *table() const { return m_fixture.table(); }
    // Looked up by object name on each call, so it gives null once the bar is gone and finds the
    // new one after reopening. The accessors below go through it and therefore need an open bar.
    FilterBar *bar() const { return m_window->findChild<FilterBar *>(QStringLiteral("filter")); }
    QLineEdit *numberField() const { return bar()->findChild<QLineEdit *>("filterNumber"); }
    QComboBox *countryBox() const { return bar()->findChild<QComboBox *>("filterCountry"); }
    QComboBox *statusBox() const { return bar()->findChild<QComboBox *>("filterStatus"); }
    QString shownText() const { return bar()->findChild<QLabel *>("filterShown")->text(); }

    WindowFixture m_fixture;
    // Points at the site inside m_fixture, which outlives every test here.
    LocalSite *m_site = nullptr;
    // Refers to the window of the latest m_fixture.open(); after another open() it must be fetched
    // again.
    NumberWindow *m_window = nullptr;
};

// Runs once, before the first test. If the fixture cannot start, the failure here keeps the other
// tests from running.
void TestFilter::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
}

// Runs before every test and every data row, so no rows, filter or selection carry over from the
// one before.
void TestFilter::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    QApplication::setActiveWindow(m_window);
    // Focus and key handling depend on an active window, and activation arrives through the event
    // loop.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // A known text on the clipboard lets a test show that nothing was copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestFilter::cleanup()
{
    m_fixture.close();
}

void TestFilter::addRows(const QList<NumberRecord> &records)
{
    for (const NumberRecord &record : records) {
        m_window->addItem(record);
    }
}

// Opens the bar by a direct call. The shortcut and the menu entry have a test of their own,
// openingAndClosing().
void TestFilter::openBar()
{
    m_window->openFilter();
    QVERIFY(bar());
}

void TestFilter::choose(QComboBox *box, const QString &text)
{
    // The entry text includes its row count, as in "中国 (3)", so each pick also checks that count.
    // A stale count makes the search return -1, and the message then lists what the box does hold.
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text + QStringLiteral(" not among ") + entries(box).join(",")));
    box->setCurrentIndex(index);
}

// Reads the ID from column 0 of each row that is not hidden, in table order. The result names rows
// by ID, so it remains readable after deletions move them.
QStringList TestFilter::shownIds() const
{
    QStringList ids;
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (!table()->isRowHidden(row)) {
            ids.append(table()->item(row, 0)->text());
        }
    }
    return ids;
}

QStringList TestFilter::entries(const QComboBox *box) const
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts.append(box->itemText(i));
    }
    return texts;
}

void TestFilter::shownRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("country"); // the entry picked; empty: left at "all"
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("ids");

    const QString all;
    QTest::newRow("nothing set") << "" << all << all
                                 << QStringList{"1", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("digits") << "1390000" << all << all << QStringList{"1", "4", "5", "7"};
    QTest::newRow("typed as written: +86 139")
        << "+86 139" << all << all << QStringList{"1", "5", "7"};
    QTest::newRow("dashes and spaces typed") << "2-6139 0" << all << all << QStringList{"4"};
    QTest::newRow("digits across the row's spaces") << "25123" << all << all << QStringList{"3"};
    QTest::newRow("only separators typed")
        << " + -" << all << all << QStringList{"1", "3", "4", "5", "6", "7", "8"};
    QTest::newRow("country") << ""
                             << "中国 (3)" << all << QStringList{"1", "5", "7"};
    QTest::newRow("status") << "" << all << "新号 (2)" << QStringList{"6", "7"};
    // Each list counts the rows that the other parts let through.
    QTest::newRow("country and status") << ""
                                        << "中国香港 (2)"
                                        << "在线 (1)" << QStringList{"3"};
    QTest::newRow("all three") << "139"
                               << "中国 (3)"
                               << "在线 (2)" << QStringList{"1", "5"};
    QTest::newRow("digits and country") << "1390"
                                        << "中国澳门 (1)" << all << QStringList{"8"};
    QTest::newRow("no match") << "999"
                              << "中国 (0)" << all << QStringList();
    QTest::newRow("no row of that country and status") << ""
                                                       << "中国台湾 (1)"
                                                       << "在线 (0)" << QStringList();
}

void TestFilter::shownRows()
{
    QFETCH(QString, typed);
    QFETCH(QString, country);
    QFETCH(QString, status);
    QFETCH(QStringList, ids);

    addRows(sampleRows());
    // Position 1 holds ID 2. From here on IDs and positions differ, and the counts fall to 中国 3
    // and 新号 2, as the picked entries expect.
    m_window->removeRow(1);
    QCoreApplication::processEvents();
    // Taken before the bar opens, so that the comparison after filtering shows whether hiding
    // altered any cell in the first four columns.
    const QList<QStringList> cellsBefore = tableCells(table(), 0, 4);
    openBar();
    QTest::keyClicks(numberField(), typed);
    if (!country.isEmpty()) {
        choose(countryBox(), country);
    }
    if (!status.isEmpty()) {
        choose(statusBox(), status);
    }

    QCOMPARE(shownIds(), ids);
    // The second number is the rows in the table, hidden ones included: eight samples less the
    // deleted one.
    QCOMPARE(shownText(), QStringLiteral("显示 %1 / 7").arg(ids.size()));
    // Hidden, never removed: every row, its ID and its texts stay.
    QCOMPARE(tableCells(table(), 0, 4), cellsBefore);
    // The shown rows near the view have their buttons; hidden rows none.
    QCoreApplication::processEvents();
    // Seven rows are few enough to lie near the view together, so here a row has a button exactly
    // when it is not hidden.
    for (int row = 0; row < table()->rowCount(); ++row) {
        QCOMPARE(table()->cellWidget(row, 4) != nullptr, !table()->isRowHidden(row));
    }
}

void TestFilter::openingAndClosing_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("Ctrl+F, Escape in the text field") << false << "text";
    QTest::newRow("menu, Escape in a choice") << true << "choice";
    QTest::newRow("Ctrl+F, close button") << false << "button";
}

void TestFilter::openingAndClosing()
{
    QFETCH(bool, byMenu);
    QFETCH(QString, closeBy);
    addRows(sampleRows());
    auto *gbox = m_window->findChild<QGridLayout *>("gbox");
    // Collects the places of the table and the controls around it, so that the layout before
    // opening can be compared with the one after closing.
    const auto geometries = [this] {
        QList<QRect> rects;
        for (const char *name :
             {"tableWidget", "butup", "butadd", "combox", "lable_page", "lable"}) {
            rects.append(m_window->findChild<QWidget *>(name)->geometry());
        }
        return rects;
    };
    // Lets pending layout work finish first; otherwise the recorded geometries might not be the
    // settled ones.
    QCoreApplication::processEvents();
    const QList<QRect> closed = geometries();

    if (byMenu) {
        MenuPicker picker;
        picker.use([this] { emit table()->customContextMenuRequested(QPoint(20, 20)); },
                   QStringLiteral("筛选号码"));
        // The five entries as they were, a line, then the filter.
        QCOMPARE(picker.entries,
                 (QStringList{"获取手机号码", "复制手机号码", "阅读短信", "清空表格", "选择删除",
                              "", "筛选号码"}));
    } else {
        QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    }
    QVERIFY(bar());
    QVERIFY(bar()->isVisible());
    // The window is active again once the menu has gone.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_COMPARE(QApplication::focusWidget(), numberField());
    QCOMPARE(numberField()->placeholderText(), QStringLiteral("号码包含…"));
    QCOMPARE(entries(countryBox()),
             (QStringList{"全部国家", "中国 (4)", "中国香港 (2)", "中国台湾 (1)", "中国澳门 (1)"}));
    QCOMPARE(entries(statusBox()),
             (QStringList{"全部状态", "在线 (4)", "新号 (3)", "即将下线 (1)"}));
    QCOMPARE(shownText(), QStringLiteral("显示 8 / 8"));
    // getItemPosition() leaves these untouched for an index that is not in the layout, so a bar
    // missing from the grid shows up as -1 in the comparison.
    int row = -1, col = -1, rowSpan = -1, colSpan = -1;
    gbox->getItemPosition(gbox->indexOf(bar()), &row, &col, &rowSpan, &colSpan);
    // QRect serves as a bundle of four numbers: column 1, row 2, six columns wide and one row
    // high.
    QCOMPARE(QRect(col, row, colSpan, rowSpan), QRect(1, 2, 6, 1));
    // Under the controls, as wide as the table.
    QTRY_VERIFY(bar()->geometry().top()
                > m_window->findChild<QWidget *>("butadd")->geometry().bottom());
    QCOMPARE(bar()->geometry().left(), table()->geometry().left());
    QCOMPARE(bar()->geometry().right(), table()->geometry().right());

    // A second Ctrl+F finds the same bar, and the text selected.
    QTest::keyClicks(numberField(), "139");
    // 139 is in all but IDs 3 and 6; ID 4 has it in 6139 and ID 8 in 1390.
    QCOMPARE(shownIds(), (QStringList{"1", "2", "4", "5", "7", "8"}));
    // The QPointer turns null when the bar is destroyed, which serves two checks: the second
    // Ctrl+F must reuse this object, and closing must delete it.
    QPointer<FilterBar> opened = bar();
    // Focus leaves the text field so that the next Ctrl+F has to bring it back.
    countryBox()->setFocus();
    QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(bar(), opened.data());
    QTRY_COMPARE(QApplication::focusWidget(), numberField());
    QCOMPARE(numberField()->selectedText(), QStringLiteral("139"));

    if (closeBy == "text") {
        QTest::keyClick(numberField(), Qt::Key_Escape);
    } else if (closeBy == "choice") {
        countryBox()->setFocus();
        QTest::keyClick(countryBox(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(bar()->findChild<QToolButton *>("filterClose"), Qt::LeftButton);
    }
    // Every row shows again, the bar goes, and the window is laid out as before.
    QCOMPARE(shownIds().size(), 8);
    // Waited for, as the deletion may happen in a later pass of the event loop.
    QTRY_VERIFY(opened.isNull());
    QVERIFY(!bar());
    // Six items is the count without the bar, so nothing of it may linger in the grid.
    QCOMPARE(gbox->count(), 6);
    QTRY_COMPARE(geometries(), closed);
    // Focus must go back to the table, or its keys would stop working after the bar closes.
    QCOMPARE(QApplication::focusWidget(), table());

    // Opened again, it starts afresh.
    QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar());
    QVERIFY(numberField()->text().isEmpty());
    QCOMPARE(shownIds().size(), 8);
}

void TestFilter::choicesCountRowsAndKeepTheChoice()
{
    addRows(sampleRows());
    openBar();
    choose(countryBox(), QStringLiteral("中国香港 (2)"));
    QCOMPARE(shownIds(), (QStringList{"3", "4"}));

    // Rows that arrive are counted, in order of most rows, and the choice stays.
    addRows({{"85290000001", "/a", "在线", "中国香港"},
             {"85290000002", "/b", "在线", "中国香港"},
             {"85290000003", "/c", "热门", "中国香港"},
             {"\r\n85290000004", "/d", "热门", "\r\n新加坡"}});
    QTRY_COMPARE(shownText(), QStringLiteral("显示 5 / 12"));
    QCOMPARE(entries(countryBox()),
             (QStringList{"全部国家", "中国香港 (5)", "中国 (4)", "中国台湾 (1)", "中国澳门 (1)",
                          " 新加坡 (1)"}));
    QCOMPARE(countryBox()->currentText(), QStringLiteral("中国香港 (5)"));
    // The statuses count the rows of the country chosen; one without any stays.
    QCOMPARE(entries(statusBox()),
             (QStringList{"全部状态", "在线 (3)", "即将下线 (1)", "热门 (1)", "新号 (0)"}));
    QCOMPARE(shownIds(), (QStringList{"3", "4", "9", "10", "11"}));
    // The exact text, line break and all, is what is chosen.
    choose(countryBox(), QStringLiteral(" 新加坡 (1)"));
    QCOMPARE(shownIds(), QStringList{"12"});
    choose(countryBox(), QStringLiteral("中国香港 (5)"));

    // Deleting a row counts it out.
    table()->selectRow(table()->rowCount() - 2); // ID 11, shown
    QTest::keyClick(table(), Qt::Key_Delete);
    QTRY_COMPARE(shownText(), QStringLiteral("显示 4 / 11"));
    QCOMPARE(entries(statusBox()),
             (QStringList{"全部状态", "在线 (3)", "即将下线 (1)", "新号 (0)", "热门 (0)"}));
    QCOMPARE(countryBox()->currentText(), QStringLiteral("中国香港 (4)"));

    // Cleared, the table holds none; the choice stays, for the rows to come.
    m_window->clearTable();
    QTRY_COMPARE(shownText(), QStringLiteral("显示 0 / 0"));
    QCOMPARE(entries(countryBox()), (QStringList{"全部国家", "中国香港 (0)"}));
    QCOMPARE(countryBox()->currentIndex(), 1);
    QCOMPARE(entries(statusBox()), QStringList{"全部状态"});
    addRows({{"8613800000001", "/e", "在线", "中国"}, {"85290000005", "/f", "在线", "中国香港"}});
    QTRY_COMPARE(shownText(), QStringLiteral("显示 1 / 2"));
    QCOMPARE(shownIds(), QStringList{"2"});
    QCOMPARE(countryBox()->currentText(), QStringLiteral("中国香港 (1)"));

    // Back to every country.
    choose(countryBox(), QStringLiteral("全部国家"));
    QCOMPARE(shownIds(), (QStringList{"1", "2"}));
    QCOMPARE(shownText(), QStringLiteral("显示 2 / 2"));
}

void TestFilter::choicesWaitWhileTheirListIsOpen()
{
    addRows(sampleRows());
    openBar();
    const QStringList before = entries(countryBox());
    countryBox()->showPopup();
    QTRY_VERIFY(countryBox()->view()->isVisible());
    // The list does not change under the pointer; the shown count does not wait.
    addRows({{"8613800000009", "/n", "在线", "国家%2 <b>"}});
    // Leaves time for a refresh that wrongly ignored the open list to show itself before the
    // entries are compared.
    QTest::qWait(100);
    QCOMPARE(entries(countryBox()), before);
    QCOMPARE(shownText(), QStringLiteral("显示 9 / 9"));
    countryBox()->hidePopup();
    // The country holds %2 and a tag on purpose and must appear letter for letter. If the entry
    // were built by arg(text).arg(count) on "%1 (%2)", the second call would also fill in the %2
    // from the country. With one row and last seen, it goes to the end.
    QTRY_COMPARE(entries(countryBox()), before + QStringList{"国家%2 <b> (1)"});
}

void TestFilter::hiddenSelectedRowIsOutOfReach_data()
{
    QTest::addColumn<int>("key"); // 0: the menu entry instead
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "";
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "";
    QTest::newRow("menu, copy") << 0 << 0 << "复制手机号码";
    QTest::newRow("menu, read") << 0 << 0 << "阅读短信";
    QTest::newRow("menu, delete") << 0 << 0 << "选择删除";
}

void TestFilter::hiddenSelectedRowIsOutOfReach()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, entry);
    addRows(sampleRows());
    openBar();
    // Selects by a real click on column 1, so selection and current cell are set the way a user
    // sets them.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                      table()->visualItemRect(table()->item(2, 1)).center());
    QCOMPARE(m_window->selectedRow(), std::optional<int>(2));
    // Held in a QPointer so that the test can tell the button being destroyed from its merely
    // being hidden.
    QPointer<QWidget> button = table()->cellWidget(2, 4);
    QVERIFY(button);

    // Typed digits that row 2 (ID 3) lacks: it hides, and is selected no more.
    QTest::keyClicks(numberField(), "139");
    QVERIFY(table()->isRowHidden(2));
    QVERIFY(!m_window->selectedRow());
    QVERIFY(table()->selectionModel()->selectedIndexes().isEmpty());
    // Selection and current index are separate in Qt. A current index left on the hidden row could
    // still serve as the target of a key.
    QVERIFY(!table()->currentIndex().isValid());
    QTRY_VERIFY(button.isNull());
    QVERIFY(!table()->cellWidget(2, 4));

    ModalCloser closer;
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    if (key) {
        // The typing was sent to the number field; the key under test belongs to the table.
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        MenuPicker picker;
        picker.use([this] { emit table()->customContextMenuRequested(QPoint(5, 5)); }, entry);
    }
    // Gives a late request, reader or message box time to appear, as the checks that follow expect
    // that nothing happened.
    QTest::qWait(50);
    QCOMPARE(table()->rowCount(), 8);
    // This is the text that init() put there, so nothing was copied from the hidden row.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(closer.boxes().isEmpty());
    QVERIFY(m_site->requestedPaths().isEmpty());
    QCOMPARE(watch.seen(), 0);

    // A shown row stays selected when others hide.
    table()->selectRow(3);
    // Typed after the 139 already there, this makes 13900. ID 8 ends in 1390 and hides, while ID
    // 4, the selected row, still matches.
    QTest::keyClicks(numberField(), "00");
    QCOMPARE(shownIds(), (QStringList{"1", "2", "4", "5", "7"}));
    QCOMPARE(m_window->selectedRow(), std::optional<int>(3));
}

void TestFilter::deletingUnderTheFilterSelectsAShownRow()
{
    addRows(sampleRows());
    openBar();
    choose(countryBox(), QStringLiteral("中国 (4)"));
    QCOMPARE(shownIds(), (QStringList{"1", "2", "5", "7"}));
    const auto ids = [this] { return tableColumn(table(), 0); };

    // ID 2 goes; ID 3 moves into its place but is hidden: ID 5 is next.
    table()->selectRow(1);
    QTest::keyClick(table(), Qt::Key_Delete);
    QCOMPARE(ids(), (QStringList{"1", "3", "4", "5", "6", "7", "8"}));
    // Row 3 now holds ID 5: the selection skipped the hidden IDs 3 and 4 at positions 1 and 2.
    QCOMPARE(m_window->selectedRow(), std::optional<int>(3));
    QCOMPARE(table()->item(3, 0)->text(), QStringLiteral("5"));

    // The last shown row goes: the shown row above it takes the selection.
    table()->selectRow(5); // ID 7
    QTest::keyClick(table(), Qt::Key_Delete);
    QCOMPARE(ids(), (QStringList{"1", "3", "4", "5", "6", "8"}));
    QCOMPARE(m_window->selectedRow(), std::optional<int>(3)); // ID 5

    // The first press removes ID 5, and with no shown row below it the selection goes up to ID 1
    // at row 0. The second press removes that one too.
    QTest::keyClick(table(), Qt::Key_Delete);
    QTest::keyClick(table(), Qt::Key_Delete);
    QCOMPARE(ids(), (QStringList{"3", "4", "6", "8"}));
    QVERIFY(!m_window->selectedRow()); // no shown row is left
    QTRY_COMPARE(shownText(), QStringLiteral("显示 0 / 4"));
}

void TestFilter::rowsArrivingUnderTheFilter()
{
    addRows(sampleRows().mid(0, 3));
    openBar();
    QTest::keyClicks(numberField(), "86 139");
    // The typed text reduces to 86139, which ID 3, a 852 number, lacks.
    QCOMPARE(shownIds(), (QStringList{"1", "2"}));

    // They take their IDs as they arrive, though a row above goes before
    // they are in the table.
    addRows({{"8613911110000", "/x", "在线", "中国"}, {"85211112222", "/y", "在线", "中国香港"}});
    // Takes out ID 1 while IDs 4 and 5 are still waiting, so a number derived from the row count
    // on insertion would come out wrong.
    m_window->removeRow(0);
    QTRY_COMPARE(table()->rowCount(), 4);
    QCOMPARE(tableColumn(table(), 0), (QStringList{"2", "3", "4", "5"}));
    // ID 4 begins with 86139 and shows; ID 5 is an 852 number and comes in hidden.
    QCOMPARE(shownIds(), (QStringList{"2", "4"}));
    QTRY_COMPARE(shownText(), QStringLiteral("显示 2 / 4"));

    // Rows still to come when the table is cleared go with it.
    addRows({{"8613922220000", "/z", "在线", "中国"}});
    m_window->clearTable();
    QTRY_COMPARE(shownText(), QStringLiteral("显示 0 / 0"));
    // Time for a batch that survived the clearing to turn up.
    QTest::qWait(20);
    QCOMPARE(table()->rowCount(), 0);
    addRows({{"8613933330000", "/w", "在线", "中国"}});
    QTRY_COMPARE(table()->rowCount(), 1);
    // The dropped row has used up no ID: the first row after clearing is 1.
    QCOMPARE(tableColumn(table(), 0), QStringList{"1"});

    // Rows still to come when the bar closes come in shown.
    addRows({{"85233334444", "/v", "在线", "中国香港"}});
    QTest::keyClick(numberField(), Qt::Key_Escape);
    // Compared without waiting, so closing the bar has to put the waiting rows into the table
    // itself. Under the filter, ID 2 would have been hidden.
    QCOMPARE(tableColumn(table(), 0), (QStringList{"1", "2"}));
    QCOMPARE(shownIds(), (QStringList{"1", "2"}));
}

void TestFilter::shownRowsInViewHaveTheirButtons()
{
    // 3000 is 428 times 7 plus 4, hence the count of 428 in the entry picked below.
    const int rows = 3000;
    QList<NumberRecord> records;
    for (int i = 1; i <= rows; ++i) {
        // Every seventh row is from Macao.
        records.append({QStringLiteral("86138%1").arg(i, 8, 10, QLatin1Char('0')), "/l", "在线",
                        i % 7 ? QStringLiteral("中国") : QStringLiteral("中国澳门")});
    }
    addRows(records);
    QTableWidget *t = table();
    // Starting from the middle of the table means that hiding six rows in seven changes what lies
    // in the view, and the buttons have to follow.
    t->scrollToItem(t->item(1500, 0), QAbstractItemView::PositionAtTop);
    openBar();
    choose(countryBox(), QStringLiteral("中国澳门 (428)"));

    // Checks one resting position of the view. Between the first and last row on screen each shown
    // row needs a visible button exactly over its cell and each hidden row must have none; then
    // the whole table is searched for buttons on hidden rows.
    const auto checkView = [t] {
        // Buttons may be created or moved only when pending events run, so these come first.
        QCoreApplication::processEvents();
        const int top = t->rowAt(0);
        int bottom = t->rowAt(t->viewport()->height() - 1);
        // rowAt() gives -1 when the lower edge of the view lies below the last row; the last row
        // then ends the range.
        bottom = bottom < 0 ? t->rowCount() - 1 : bottom;
        QVERIFY(top >= 0 && bottom > top);
        int inView = 0;
        for (int row = top; row <= bottom; ++row) {
            if (t->isRowHidden(row)) {
                QVERIFY2(!t->cellWidget(row, 4), qPrintable(QString::number(row)));
                continue;
            }
            ++inView;
            auto *button = qobject_cast<QPushButton *>(t->cellWidget(row, 4));
            QVERIFY2(button, qPrintable(QStringLiteral("row %1 has no button").arg(row)));
            QVERIFY(button->isVisible());
            // Catches a button left at its old place after rows above it were hidden or the view
            // scrolled.
            QCOMPARE(button->geometry(), t->visualRect(t->model()->index(row, 4)));
        }
        // Guards against the loop passing because it met next to no shown rows.
        QVERIFY(inView > 5);
        // Buttons only near the view, and none on a hidden row.
        const QList<QPushButton *> buttons = t->viewport()->findChildren<QPushButton *>();
        // One button for each shown row would already make 428, and 3000 once the bar has closed,
        // so this limit fails if they are made for the whole table.
        QVERIFY(buttons.size() < 300);
        for (int row = 0; row < t->rowCount(); ++row) {
            if (t->isRowHidden(row)) {
                QVERIFY2(!t->cellWidget(row, 4), qPrintable(QString::number(row)));
            }
        }
    };
    checkView();
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + 40);
    checkView();
    t->scrollToBottom();
    checkView();
    // 3000 % 7 is 4, so the last shown row is record 2996, at position 2995.
    QVERIFY(t->cellWidget(rows - 1 - (rows % 7), 4)); // the last shown row is in view

    // A press on a shown row's button reads that row.
    QSignalSpy pressed(qobject_cast<NumberTable *>(t), &NumberTable::rowButtonClicked);
    auto *last = qobject_cast<QPushButton *>(t->cellWidget(rows - 1 - (rows % 7), 4));
    QVERIFY(last);
    // In place before the press, so that the reader it opens is closed again by the callback.
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    ModalCloser closer;
    QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(m_window->selectedRow(), std::optional<int>(rows - 1 - (rows % 7)));

    // Every row back, and the rows now in view have their buttons.
    QTest::keyClick(numberField(), Qt::Key_Escape);
    // With the filter gone no row is hidden, so each row from the top to the bottom of the view
    // now needs its button.
    checkView();
}

void TestFilter::filterOpenDuringARun()
{
    const QList<Pages::Card> first{card("+86 139 0000 0001", "在线", "China"),
                                   card("+852 5000 0002", "在线", "Hong Kong"),
                                   card("+86 139 0000 0003", "新号", "China")};
    const QList<Pages::Card> second{card("+852 5000 0004", "新号", "Hong Kong"),
                                    card("+86 139 0000 0005", "在线", "China"),
                                    card("+853 6000 0006", "在线", "Macao")};
    const QList<Pages::Card> third{card("+852 5000 0007", "在线", "Hong Kong"),
                                   card("+886 9000 0008", "在线", "Taiwan")};
    QJsonObject slowSecond = LocalSite::page(Pages::listing(second));
    slowSecond.insert("delay_ms", 800);
    QJsonObject slowThird = LocalSite::page(Pages::listing(third));
    // Asked for beside the second page: it must come well after it, or a
    // slow machine sees it before the checks that come between them. The
    // window waits that long for a silent page.
    slowThird.insert("delay_ms", 3000);
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 10000;
    patient.totalTimeoutMs = 15000;
    QVERIFY(m_fixture.open(patient));
    m_window = m_fixture.window();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_site->setRoutes({{listingPath(0), LocalSite::page(Pages::listing(first))},
                       {listingPath(1), slowSecond},
                       {listingPath(2), slowThird}});
    addRows(sampleRows()); // cleared when the run starts
    openBar();
    QTest::keyClicks(numberField(), "+86 139");
    ModalCloser closer;

    auto *combox = m_window->findChild<QComboBox *>("combox");
    combox->setCurrentText(QStringLiteral("3"));
    m_window->findChild<QPushButton *>("butadd")->click();
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 3, 5000);
    QCOMPARE(shownIds(), (QStringList{"1", "3"}));
    QTRY_COMPARE(shownText(), QStringLiteral("显示 2 / 3"));
    QCOMPARE(entries(countryBox()), (QStringList{"全部国家", "China (2)", "Hong Kong (0)"}));

    // Another filter while the second page is on its way: the rows that come
    // obey it, and the choices learn them.
    numberField()->clear();
    choose(statusBox(), QStringLiteral("在线 (2)"));
    QCOMPARE(shownIds(), (QStringList{"1", "2"}));
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 6, 5000);
    QCOMPARE(shownIds(), (QStringList{"1", "2", "5", "6"}));
    QTRY_COMPARE(entries(countryBox()),
                 (QStringList{"全部国家", "China (2)", "Hong Kong (1)", "Macao (1)"}));
    QCOMPARE(statusBox()->currentText(), QStringLiteral("在线 (4)"));
    choose(countryBox(), QStringLiteral("Hong Kong (1)"));
    QCOMPARE(shownIds(), QStringList{"2"});

    QTRY_COMPARE_WITH_TIMEOUT(closer.texts(), QStringList{QStringLiteral("所有数据采集完毕!")},
                              10000);
    QCOMPARE(table()->rowCount(), 8);
    QCOMPARE(shownIds(), (QStringList{"2", "7"}));
    QTRY_COMPARE(shownText(), QStringLiteral("显示 2 / 8"));
    QCOMPARE(entries(countryBox()),
             (QStringList{"全部国家", "China (2)", "Hong Kong (2)", "Macao (1)", "Taiwan (1)"}));
    QCOMPARE(entries(statusBox()), (QStringList{"全部状态", "在线 (2)", "新号 (1)"}));
    QStringList ids;
    for (int i = 1; i <= 8; ++i) {
        ids.append(QString::number(i));
    }
    QCOMPARE(tableColumn(table(), 0), ids);
    QCOMPARE(tableColumn(table(), 1).at(7), QStringLiteral("+886 9000 0008"));

    QTest::keyClick(numberField(), Qt::Key_Escape);
    QCOMPARE(shownIds(), ids);
}

// Since the Q_OBJECT class is defined in a .cpp file, the moc output has to be included after it
// for the slots to be found.
TAVRIMO_TEST_MAIN(TestFilter)
#include "test_filter.moc"
