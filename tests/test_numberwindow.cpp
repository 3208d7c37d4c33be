#include "app/toolkittranslation.h"
#include "app/urlqueue.h"
#include "modalcloser.h"
#include "testmain.h"
#include "widgets/infobox.h"
#include "window/numbertable.h"
#include "window/numberwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace {

// Points at a loopback port where no server is expected, so a read fails on this machine instead
// of going out to a network.
SiteSettings unreachableSite()
{
    SiteSettings site;
    site.siteBase = QStringLiteral("https://127.0.0.1:1");
    return site;
}

// Derives the link from the number, "1" giving "/l/1", and uses the same status and country
// throughout, so rows differ in number and link alone.
NumberRecord record(const QString &number)
{
    return {number, QStringLiteral("/l/") + number, QStringLiteral("在线"), QStringLiteral("中国")};
}

// Whether a cell shows its text whole: as wide as its delegate asks for it.
bool cellShowsWhole(QTableWidget *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    // The view fills such an option itself only while it paints. Here the delegate is asked
    // outside painting, so the font that decides the width has to be set by hand.
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    const QSize wanted = table->itemDelegate()->sizeHint(option, index);
    // The grid line takes a pixel of the section.
    return table->visualRect(index).width() >= wanted.width();
}

// Gives one entry per row. A missing item becomes an empty string instead of being skipped, so
// positions in the list stay equal to row numbers.
QStringList column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
    }
    return texts;
}

} // namespace

// Tests share no window: init builds one and cleanup destroys it, also after a failed test. Rows,
// selection and size therefore start anew each time.
class TestNumberWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithoutLibcurl();
    void windowFacts();
    void gridPlacement_data();
    void gridPlacement();
    void tableSettings();
    void addItemAppendsRows();
    void idsAreNeverRenumbered();
    void clearingRemovesRowsAndButtons();
    void selectedRowAndNumberText();
    void lineBreaksDrawAsSpaces_data();
    void lineBreaksDrawAsSpaces();
    void rowsInViewHaveTheirButtons();
    void scrollingAwayFromAPressedButton();
    void aboutButtonOpensAboutBox();
    void smallestWindowKeepsTextsWhole();
    void toolkitSpeaksChinese();

private:
    UrlQueue *m_queue = nullptr;
    NumberWindow *m_window = nullptr;
    // Searched by object name on every call, and null if the window has no such child.
    // tableSettings checks for that case.
    QTableWidget *table() const { return m_window->findChild<QTableWidget *>("tableWidget"); }
};

void TestNumberWindow::init()
{
    m_queue = new UrlQueue(1000);
    m_window = new NumberWindow(unreachableSite(), *m_queue);
}

void TestNumberWindow::cleanup()
{
    // The window was given a reference to the queue, so it has to go first.
    delete m_window;
    delete m_queue;
}

void TestNumberWindow::opensWithoutLibcurl()
{
#ifdef Q_OS_WIN
    QSKIP("The Windows build links libcurl in");
#else
    // libcurl is left to the first fetch, and nothing in this program fetches.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    void *curl = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (curl) {
        dlclose(curl);
    }
    QVERIFY2(!curl, "libcurl was loaded before any fetch");
#endif
}

void TestNumberWindow::windowFacts()
{
    QCOMPARE(m_window->size(), QSize(1160, 700));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tavrimo Zelkora by: vontib"));
    QVERIFY(!m_window->windowIcon().isNull());
    QVERIFY(m_window->windowIcon().availableSizes().contains(QSize(64, 64)));

    // Centres by integer division. On a free area of 1920 x 1080 the centre is (959, 539), and the
    // window's corner lands at 959 - 579 = 380 and 539 - 349 = 190. The window is not shown here,
    // so its constructor must have placed it.
    QRect expected(0, 0, 1160, 700);
    expected.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    QCOMPARE(m_window->pos(), expected.topLeft());

    auto *combox = m_window->findChild<QComboBox *>("combox");
    QVERIFY(combox);
    QCOMPARE(combox->count(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(combox->itemText(i), QString::number(i + 1));
    }
    QCOMPARE(combox->currentText(), QStringLiteral("1"));

    auto *lable = m_window->findChild<QLabel *>("lable");
    QVERIFY(lable);
    QCOMPARE(lable->text(), QStringLiteral("<a href=\"#\" style=\"color:red\">赞助</a>"));
    // family() returns the name that was asked for, not the font found for it, so this holds on
    // systems without such a font.
    QCOMPARE(lable->font().family(), QStringLiteral("Roman times"));
    QCOMPARE(lable->font().pointSize(), 12);
    QVERIFY(lable->font().bold());

    QCOMPARE(m_window->findChild<QPushButton *>("butadd")->text(), QStringLiteral("获取手机号码"));
    QCOMPARE(m_window->findChild<QPushButton *>("butup")->text(), QStringLiteral("关于软件"));
    QCOMPARE(m_window->findChild<QLabel *>("lable_page")->text(), QStringLiteral("页"));
    QVERIFY(m_window->findChild<QPushButton *>("butadd")->isEnabled());
    QVERIFY(!m_window->worker());
}

void TestNumberWindow::gridPlacement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span
    // The table starts at column 1 of row 0 and spans six columns, up to column 6. The controls
    // share row 1 beneath it, where column 2 stays empty.
    QTest::newRow("table") << "tableWidget" << QRect(1, 0, 6, 1);
    QTest::newRow("about") << "butup" << QRect(1, 1, 1, 1);
    QTest::newRow("fetch") << "butadd" << QRect(3, 1, 1, 1);
    QTest::newRow("pages") << "combox" << QRect(4, 1, 1, 1);
    QTest::newRow("caption") << "lable_page" << QRect(5, 1, 1, 1);
    QTest::newRow("sponsor") << "lable" << QRect(6, 1, 1, 1);
}

void TestNumberWindow::gridPlacement()
{
    QFETCH(QString, name);
    QFETCH(QRect, cell);
    auto *gbox = m_window->findChild<QGridLayout *>("gbox");
    QVERIFY(gbox);
    QCOMPARE(m_window->layout(), gbox);
    auto *widget = m_window->findChild<QWidget *>(name);
    QVERIFY(widget);
    // If the widget is not in the layout, indexOf gives -1 and these stay at -1, so the comparison
    // fails instead of matching by chance.
    int row = -1, col = -1, rowSpan = -1, colSpan = -1;
    gbox->getItemPosition(gbox->indexOf(widget), &row, &col, &rowSpan, &colSpan);
    QCOMPARE(QRect(col, row, colSpan, rowSpan), cell);
    // The six widgets of the data table and nothing else, so an added control has to be listed
    // there too.
    QCOMPARE(gbox->count(), 6);
}

void TestNumberWindow::tableSettings()
{
    QTableWidget *t = table();
    QVERIFY(t);
    QCOMPARE(t->columnCount(), 5);
    const QStringList headers{"ID", "手机号码", "号码状态", "国家", "阅读短信"};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(t->horizontalHeaderItem(c)->text(), headers.at(c));
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(c), QHeaderView::Stretch);
    }
    QVERIFY(t->verticalHeader()->isHidden());
    QVERIFY(t->showGrid());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(t->contextMenuPolicy(), Qt::CustomContextMenu);
    // Compared with a newly made table, so the expected value is the toolkit's default, whatever
    // that is, and cells stay editable.
    QCOMPARE(t->editTriggers(), QTableWidget().editTriggers());
    // Rows are addressed by index throughout. With sorting on, filling in a cell could move its
    // row while the others are still being set.
    QVERIFY(!t->isSortingEnabled());
    QCOMPARE(t->rowCount(), 0);
}

void TestNumberWindow::addItemAppendsRows()
{
    m_window->addItem(record("8613800000001"));
    // Spaces, a tab and a line break at the edges show that the texts are stored as they come,
    // without trimming.
    m_window->addItem({" 86 139 ", "/x", " 新号\n", "\t中国香港 "});

    QTableWidget *t = table();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(column(t, 0), (QStringList{"1", "2"}));
    QCOMPARE(column(t, 1), (QStringList{"8613800000001", " 86 139 "}));
    QCOMPARE(column(t, 2), (QStringList{"在线", " 新号\n"}));
    QCOMPARE(column(t, 3), (QStringList{"中国", "\t中国香港 "}));
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(t->item(row, c)->textAlignment(), int(Qt::AlignCenter));
        }
        // Expected as soon as addItem returns, with the window not shown and no event loop run.
        auto *button = qobject_cast<QPushButton *>(t->cellWidget(row, 4));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("阅读短信"));
        // An item behind the button is allowed, but text in it would be drawn underneath the
        // button.
        QVERIFY(!t->item(row, 4) || t->item(row, 4)->text().isEmpty());
    }
    // The link is shown nowhere.
    for (int c = 0; c < 4; ++c) {
        QVERIFY(!column(t, c).contains("/x"));
    }
}

void TestNumberWindow::idsAreNeverRenumbered()
{
    for (int i = 1; i <= 3; ++i) {
        m_window->addItem(record(QString::number(i)));
    }
    QPointer<QWidget> secondButton = table()->cellWidget(1, 4);
    // The ID is the row count at the moment of adding and is left alone afterwards. Removing the
    // middle of 1, 2, 3 leaves 1, 3, and the next row gets 2 + 1 = 3, so two rows then carry ID 3.
    // An ID therefore cannot serve as a key to a row.
    m_window->removeRow(1);
    QCOMPARE(column(table(), 0), (QStringList{"1", "3"}));
    QCOMPARE(column(table(), 1), (QStringList{"1", "3"}));
    // The button may be deleted only once the event loop runs, so the check is retried. The
    // QPointer turns null when the object is gone.
    QTRY_VERIFY(secondButton.isNull());

    m_window->addItem(record("4"));
    QCOMPARE(column(table(), 0), (QStringList{"1", "3", "3"}));
    QCOMPARE(column(table(), 1), (QStringList{"1", "3", "4"}));
}

void TestNumberWindow::clearingRemovesRowsAndButtons()
{
    m_window->clearTable(); // an empty table stays empty
    QCOMPARE(table()->rowCount(), 0);

    QList<QPointer<QWidget>> buttons;
    for (int i = 1; i <= 5; ++i) {
        m_window->addItem(record(QString::number(i)));
        buttons.append(table()->cellWidget(i - 1, 4));
    }
    // Selects a row that is about to disappear, so that a selection surviving the clearing would
    // be caught below.
    table()->selectRow(2);
    m_window->clearTable();
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!m_window->selectedRow());
    QTRY_VERIFY(std::all_of(buttons.cbegin(), buttons.cend(),
                            [](const QPointer<QWidget> &b) { return b.isNull(); }));

    m_window->addItem(record("9"));
    // With no rows left the count starts over, so the ID is 1 again and not 6.
    QCOMPARE(column(table(), 0), QStringList{"1"});
}

void TestNumberWindow::selectedRowAndNumberText()
{
    QVERIFY(!m_window->selectedRow());
    for (int i = 1; i <= 3; ++i) {
        m_window->addItem(record(QString::number(i)));
    }
    // Adding rows must not select one of them; the result stays empty until somebody chooses.
    QVERIFY(!m_window->selectedRow());
    table()->selectRow(1);
    QCOMPARE(m_window->selectedRow(), std::optional<int>(1));
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);

    // A click on a cell selects its whole row, and only that row.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the table. The cell is in the status column, to show that a click outside the number column
    // counts too.
    const QRect cell = table()->visualItemRect(table()->item(2, 2));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_window->selectedRow(), std::optional<int>(2));
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);

    // The number is read from the cell as it stands now, so an edit by the user replaces what
    // addItem brought.
    table()->item(2, 1)->setText(QStringLiteral("edited 123"));
    QCOMPARE(m_window->rowNumber(2), QStringLiteral("edited 123"));
    QCOMPARE(m_window->rowNumber(0), QStringLiteral("1"));
}

void TestNumberWindow::lineBreaksDrawAsSpaces_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("drawnAs");
    // A CR LF pair counts as one break and becomes a single space, at the start as well as at the
    // end.
    QTest::newRow("number between CR LF pairs") << "\r\n31658029054\r\n"
                                                << " 31658029054 ";
    QTest::newRow("LF") << "8613800\n0001111"
                        << "8613800 0001111";
    // Two CRs are two breaks and give two spaces, unlike the CR LF pair above.
    QTest::newRow("CR alone, twice") << "86\r\r138"
                                     << "86  138";
    QTest::newRow("Unicode line and paragraph separators")
        << QStringLiteral("86\u2028138\u2029") << "86 138 ";
}

void TestNumberWindow::lineBreaksDrawAsSpaces()
{
    QFETCH(QString, sent);
    QFETCH(QString, drawnAs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->addItem(record(sent));
    QTableWidgetItem *item = table()->item(0, 1);
    // Takes the pixels of the one cell. Drawing cannot be read back as text, so the test compares
    // pictures of the same cell holding different strings.
    const auto picture = [&] {
        table()->viewport()->repaint();
        return table()->viewport()->grab(table()->visualItemRect(item)).toImage();
    };
    const QImage shown = picture();
    // What is read, copied or sent stays as it came.
    QCOMPARE(m_window->rowNumber(0), sent);
    // A string with real spaces in the same item must give exactly the same picture as the one
    // with line breaks.
    item->setText(drawnAs);
    QCOMPARE(picture(), shown);
    // The counter-check: an empty cell has to look different, otherwise two pictures without any
    // text would have passed as equal.
    item->setText(QString());
    QVERIFY(picture() != shown);
}

void TestNumberWindow::rowsInViewHaveTheirButtons()
{
    const int rows = 2000;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    for (int i = 1; i <= rows; ++i) {
        m_window->addItem(record(QString::number(i)));
    }
    QTableWidget *t = table();
    // Every row the user can see has its button, in its cell.
    const auto checkRowsInView = [t] {
        // Buttons follow the view from within the event loop, so pending events are handled before
        // the rows are looked at.
        QCoreApplication::processEvents();
        const int top = t->rowAt(0);
        int bottom = t->rowAt(t->viewport()->height() - 1);
        // rowAt gives -1 when the last row ends above the viewport's lower edge; the last row is
        // then the bottom one.
        bottom = bottom < 0 ? t->rowCount() - 1 : bottom;
        QVERIFY(top >= 0 && bottom > top);
        for (int row = top; row <= bottom; ++row) {
            auto *button = qobject_cast<QPushButton *>(t->cellWidget(row, 4));
            QVERIFY2(button, qPrintable(QStringLiteral("row %1 has no button").arg(row)));
            QCOMPARE(button->text(), QStringLiteral("阅读短信"));
            QVERIFY(button->isVisible());
            // The button is a child of the viewport, so both rectangles use the same coordinates
            // and can be compared directly.
            QCOMPARE(button->geometry(), t->visualRect(t->model()->index(row, 4)));
        }
    };
    checkRowsInView();
    // Rows far from the view own no widget.
    QVERIFY(!t->cellWidget(rows - 1, 4));
    // A loose upper limit: far fewer than the 2000 rows, but with room for buttons kept somewhat
    // outside the view.
    QVERIFY(t->viewport()->findChildren<QPushButton *>().size() < 300);

    QPointer<QWidget> firstButton = t->cellWidget(0, 4);
    QVERIFY(firstButton);
    t->scrollToBottom();
    checkRowsInView();
    QTRY_VERIFY(firstButton.isNull());
    QTRY_VERIFY(t->viewport()->findChildren<QPushButton *>().size() < 300);

    // A button pressed after the rows above it moved up reads the row it now
    // stands in.
    QPointer<QWidget> lastButton = t->cellWidget(rows - 1, 4);
    // Removes row 1990 of 2000, so the last row moves from index 1999 to 1998, which is rows - 2.
    // Its button has to move along and report 1998, not the index it was made with.
    m_window->removeRow(rows - 10);
    checkRowsInView();
    QSignalSpy pressed(qobject_cast<NumberTable *>(t), &NumberTable::rowButtonClicked);
    ModalCloser closer; // the site is unreachable: the read fails with its box
    auto *last = qobject_cast<QPushButton *>(t->cellWidget(rows - 2, 4));
    QVERIFY(last);
    // The same object as before the removal, not a new one made for the new index.
    QCOMPARE(last, lastButton.data());
    QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().first().toInt(), rows - 2);
    // The press also selects the row, though the click landed on the button and not on the cell.
    QCOMPARE(m_window->selectedRow(), std::optional<int>(rows - 2));
    QCOMPARE(closer.texts(), QStringList{QStringLiteral("阅读短信失败!")});

    m_window->clearTable();
    QTRY_VERIFY(t->viewport()->findChildren<QPushButton *>().isEmpty());
}

void TestNumberWindow::scrollingAwayFromAPressedButton()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // A widget holds the keyboard focus only while its window is active, and this test depends on
    // the focus.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    for (int i = 1; i <= 2000; ++i) {
        m_window->addItem(record(QString::number(i)));
    }
    QTableWidget *t = table();
    QCoreApplication::processEvents();
    auto *first = qobject_cast<QPushButton *>(t->cellWidget(0, 4));
    QVERIFY(first);
    {
        ModalCloser closer; // the site is unreachable: the read fails with its box
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QCOMPARE(closer.texts(), QStringList{QStringLiteral("阅读短信失败!")});
    }
    // The press leaves the focus on the button, once the window is active again.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());

    // The pressed button leaves the view with its focus; the view stays where
    // it was scrolled to, and the rows now in view have their buttons.
    t->scrollToBottom();
    QCoreApplication::processEvents();
    // Removing the focused button passes the focus on, and a view that followed it would scroll
    // away from the end. The value would then be below the maximum.
    QCOMPARE(t->verticalScrollBar()->value(), t->verticalScrollBar()->maximum());
    const int top = t->rowAt(0);
    // Makes sure the view really is in the lower half of the 2000 rows, far from the button that
    // was pressed.
    QVERIFY(top > 1000);
    for (int row = top; row < t->rowCount(); ++row) {
        QVERIFY2(t->cellWidget(row, 4), qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

void TestNumberWindow::smallestWindowKeepsTextsWhole()
{
    // The widest numbers of the sites the tests read: 86 and eleven digits,
    // then the other formats, with the widest digit of the font too.
    const QString widestDigit = [this] {
        const QFontMetrics metrics = table()->fontMetrics();
        QChar widest = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
                widest = QLatin1Char(digit);
            }
        }
        return QString(13, widest);
    }();
    const QStringList numbers{QStringLiteral("8619912345678"), QStringLiteral("8613800008888"),
                              QStringLiteral("886912345678"), QStringLiteral("85261234567"),
                              widestDigit};
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Enough rows for the scroll bar to take its share of the width.
    for (int i = 0; i < 8; ++i) {
        // Eight rounds of five numbers make 40 rows. The first five already hold every number
        // once, so the width checks below stop after those.
        for (const QString &number : numbers) {
            m_window->addItem({number, QStringLiteral("/l"), QStringLiteral("即将下线"),
                               QStringLiteral("中国台湾")});
        }
    }
    // Asks for less than the window allows, so it ends at its minimum size, which is the size
    // under test.
    m_window->resize(1, 1);
    QTRY_COMPARE(m_window->size(), m_window->minimumSize());
    QCoreApplication::processEvents();
    QTableWidget *t = table();
    // Without the scroll bar the columns would be wider, and the checks below would pass on room
    // the user does not have.
    QVERIFY(t->verticalScrollBar()->isVisible());
    const QSize smallest = m_window->size();
    QVERIFY2(smallest.width() < 1160 && smallest.height() < 700,
             qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));

    for (int row = 0; row < numbers.size(); ++row) {
        QVERIFY2(cellShowsWhole(t, row, 1), qPrintable(t->item(row, 1)->text()));
        QVERIFY(cellShowsWhole(t, row, 2));
        QVERIFY(cellShowsWhole(t, row, 3));
        QWidget *button = t->cellWidget(row, 4);
        QVERIFY(button);
        QVERIFY(button->width() >= button->sizeHint().width());
    }
    // The header texts need their room as well; a section narrower than its hint would cut them
    // off.
    for (int section = 0; section < t->columnCount(); ++section) {
        QVERIFY(t->horizontalHeader()->sectionSize(section)
                >= t->horizontalHeader()->sectionSizeHint(section));
    }
    // A few rows to see under the header.
    QVERIFY(t->rowAt(t->viewport()->height() - 1) >= 4);
    // Widths are held to the preferred size, since text is cut sideways, while heights only have
    // to reach the minimum hint.
    for (const char *name : {"butup", "butadd", "combox", "lable_page", "lable"}) {
        auto *control = m_window->findChild<QWidget *>(name);
        QVERIFY2(control->width() >= control->sizeHint().width(), name);
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), name);
    }

    // Shown larger again, the window is as before.
    m_window->resize(1160, 700);
    QCOMPARE(m_window->size(), QSize(1160, 700));
}

void TestNumberWindow::aboutButtonOpensAboutBox()
{
    // Has to exist before the click: the box is modal, and click() returns only after something
    // has closed it.
    ModalCloser closer;
    m_window->findChild<QPushButton *>("butup")->click();
    QCOMPARE(closer.boxes().size(), 1);
    const ModalCloser::Box &box = closer.boxes().first();
    QCOMPARE(box.title, QStringLiteral("关于软件"));
    QCOMPARE(
        box.text,
        QStringLiteral("本软件临时手机号码采集于网络！，可以选择采集页码，采集数据是多线程，"
                       "阅读短信不是多线程，会卡顿，请耐心等待返回数据,软件仅供测试使用，请下载后24"
                       "小时内删除。请赞助作者，谢谢！Zelkora by：vontib"));
    QCOMPARE(box.parent, m_window);
    QVERIFY(box.information);
    QCOMPARE(box.buttons, 1);
}

void TestNumberWindow::toolkitSpeaksChinese()
{
    // The tests run in the C locale: the toolkit's words are Chinese
    // whatever the system's language, from the translation the program loads.
    QVERIFY(QFile::exists(toolkitTranslationsPath() + QStringLiteral("/qtbase_zh_CN.qm")));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    // The boxes' one standard button, and the about box's.
    {
        ModalCloser closer;
        // Two boxes from showInfoBox, one of them with an extra line, and one from the about
        // button make the three counted below.
        showInfoBox(m_window, QStringLiteral("复制手机号码成功!"));
        showInfoBox(m_window, QStringLiteral("阅读短信失败!"), {QStringLiteral("连接超时")});
        m_window->findChild<QPushButton *>("butup")->click();
        QCOMPARE(closer.boxes().size(), 3);
        for (const ModalCloser::Box &box : closer.boxes()) {
            QCOMPARE(box.standardButtons, int(QMessageBox::Ok));
            QCOMPARE(box.buttonTexts, QStringList{QStringLiteral("确定")});
        }
    }

    // A cell editor's own context menu.
    m_window->addItem(record(QStringLiteral("8613800001111")));
    // Opens the cell's editor, which the view creates as a child of its viewport; that is why the
    // search starts there.
    table()->editItem(table()->item(0, 1));
    auto *editor = table()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The caller owns the menu that createStandardContextMenu returns, so it is deleted at the end
    // of the test.
    const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            // An action's text may carry its shortcut after a tab. Only the part before it is
            // compared, because shortcuts are not what this test is about.
            entries.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    QCOMPARE(
        entries,
        (QStringList{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));

    // Without the translation files the toolkit keeps its English, and the
    // program goes on.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // An empty directory stands for an installation without translations: the call has to report
    // false and leave the program running.
    QVERIFY(!installToolkitTranslation(*qApp, empty.path()));
}

TAVRIMO_TEST_MAIN(TestNumberWindow)
#include "test_numberwindow.moc"
