#include "menupicker.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "readerwatch.h"
#include "testmain.h"
#include "window/filterbar.h"
#include "window/numbertable.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Editing a cell after the filter bar has been used and closed, driven with
// the keys and clicks a user gives, delivered through the window as the
// platform delivers them.
class TestCellEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editingAfterTheFilterBar_data();
    void editingAfterTheFilterBar();

private:
    QTableWidget *table() const { return m_fixture.table(); }
    FilterBar *bar() const { return m_window->findChild<FilterBar *>(QStringLiteral("filter")); }
    // The editor open on a cell of the table, if any.
    QLineEdit *cellEditor() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    QPoint cellCentre(int row, int column) const;
    // Press, release, press, double-click, release: what the platform sends.
    void doubleClick(int row, int column);

    WindowFixture m_fixture;
    NumberWindow *m_window = nullptr;
};

void TestCellEditor::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestCellEditor::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestCellEditor::cleanup()
{
    m_fixture.close();
}

QLineEdit *TestCellEditor::cellEditor() const
{
    for (QLineEdit *edit : table()->viewport()->findChildren<QLineEdit *>()) {
        if (edit->isVisible()) {
            return edit;
        }
    }
    return nullptr;
}

void TestCellEditor::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // To the window: it reaches whatever widget has the focus.
    QTest::keyClick(m_window->windowHandle(), key, modifiers);
}

void TestCellEditor::type(const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, m_window->windowHandle(), Qt::Key(c.unicode()), c,
                            Qt::NoModifier);
    }
}

QPoint TestCellEditor::cellCentre(int row, int column) const
{
    return table()->visualItemRect(table()->item(row, column)).center();
}

void TestCellEditor::doubleClick(int row, int column)
{
    QWidget *viewport = table()->viewport();
    const QPoint at = cellCentre(row, column);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

void TestCellEditor::editingAfterTheFilterBar_data()
{
    QTest::addColumn<QString>("closeBy"); // how the bar goes; empty: never opened
    QTest::newRow("no filter") << QString();
    QTest::newRow("Escape in the number field") << "escape";
    QTest::newRow("close button") << "button";
}

void TestCellEditor::editingAfterTheFilterBar()
{
    QFETCH(QString, closeBy);
    ModalCloser *closer = m_fixture.closer();
    m_fixture.startRun(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.butadd()->isEnabled(), 10000);
    QTRY_COMPARE(closer->texts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    QVERIFY(table()->rowCount() > 3);
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    if (!closeBy.isEmpty()) {
        table()->setFocus();
        key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar());
        auto *country = bar()->findChild<QComboBox *>(QStringLiteral("filterCountry"));
        QVERIFY(country->count() > 1);
        country->setCurrentIndex(1);
        auto *number = bar()->findChild<QLineEdit *>(QStringLiteral("filterNumber"));
        QTest::mouseClick(number, Qt::LeftButton, {}, number->rect().center());
        QTRY_COMPARE(QApplication::focusWidget(), number);
        if (closeBy == "escape") {
            key(Qt::Key_Escape);
        } else {
            auto *close = bar()->findChild<QWidget *>(QStringLiteral("filterClose"));
            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        }
        QTRY_VERIFY(!bar());
    }

    MenuPicker picker;
    picker.use([this] { emit table()->customContextMenuRequested(QPoint(20, 20)); },
               QStringLiteral("获取手机号码"));
    QVERIFY(closer->texts().size() == 1);
    QVERIFY(table()->rowCount() > 3);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // Edit after edit, each left by one of the three ways out: every one
    // closes its editor, and the table answers its keys again. (The editor
    // stuck open when it came where a removed row's button had been; edits
    // enough to meet one are made.)
    const int rows = qMin(table()->rowCount() - 1, 12);
    for (int row = 0; row < rows; ++row) {
        const QString way = QStringList{"Return", "Escape", "click"}.at(row % 3);
        const QString before = table()->item(row, 1)->text();
        const QString typed = QStringLiteral("%1").arg(row + 100);
        doubleClick(row, 1);
        QTRY_VERIFY(cellEditor());
        QTRY_COMPARE(QApplication::focusWidget(), cellEditor());
        key(Qt::Key_A, Qt::ControlModifier);
        type(typed);
        QCOMPARE(cellEditor()->text(), typed);
        if (way == "click") {
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cellCentre(row + 1, 2));
        } else {
            key(way == "Return" ? Qt::Key_Return : Qt::Key_Escape);
        }
        QVERIFY2(!cellEditor(), qPrintable(QStringLiteral("row %1, %2").arg(row).arg(way)));
        QCOMPARE(table()->item(row, 1)->text(), way == "Escape" ? before : typed);
        QCOMPARE(QApplication::focusWidget(), table());
        QCOMPARE(m_window->selectedRow(), std::optional<int>(way == "click" ? row + 1 : row));
    }

    // Typing on the selected row starts an edit of it again, and Return in
    // the table (not in an editor) reads the row.
    table()->selectRow(2);
    type(QStringLiteral("7"));
    QVERIFY(cellEditor());
    key(Qt::Key_Escape);
    QVERIFY(!cellEditor());
    QSignalSpy read(qobject_cast<NumberTable *>(table()), &NumberTable::readKeyPressed);
    ReaderWatch readers([](MessageReader *reader) { reader->close(); });
    key(Qt::Key_Return);
    QCOMPARE(read.size(), 1);
    QCOMPARE(readers.seen(), 1);
}

TAVRIMO_TEST_MAIN(TestCellEditor)
#include "test_celleditor.moc"
