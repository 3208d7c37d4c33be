#include "menupicker.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "window/sponsordialog.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>

// The program by keyboard alone: where Tab goes, how menus open and what
// they show, how the sponsor link opens.
namespace {

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Opens a table's menu from the keyboard, the way `how` says.
void openMenuByKey(QTableWidget *table, const QString &how)
{
    if (how == QLatin1String("Shift+F10")) {
        QTest::keyClick(table, Qt::Key_F10, Qt::ShiftModifier);
        return;
    }
    // The Menu key: the toolkit hands the focused widget a keyboard request,
    // placed wherever the platform put it.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(3, 3),
                              table->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(table, &request);
}

QPoint currentCellOnScreen(QTableWidget *table)
{
    return table->viewport()->mapToGlobal(table->visualRect(table->currentIndex()).center());
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabFollowsTheEye_data();
    void tabFollowsTheEye();
    void tableMenuByKeyboard_data();
    void tableMenuByKeyboard();
    void readerByKeyboard_data();
    void readerByKeyboard();
    void sponsorLinkIsAControl_data();
    void sponsorLinkIsAControl();

private:
    void activateWindow();
    void addRows();

    WindowFixture m_fixture;
    NumberWindow *m_window = nullptr;
};

void TestKeyboard::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestKeyboard::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
}

void TestKeyboard::cleanup()
{
    m_fixture.close();
}

void TestKeyboard::activateWindow()
{
    // Whole on the screen, where a menu opens where it is asked to.
    m_window->resize(m_window->minimumSizeHint());
    m_window->move(m_window->screen()->availableGeometry().topLeft());
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestKeyboard::addRows()
{
    for (const char *number : {"8613800000001", "8613800000002", "8613800000003"}) {
        m_window->addItem({QString::fromLatin1(number), "/l", "在线", "中国"});
    }
    QCoreApplication::processEvents(); // the rows' buttons are placed
}

void TestKeyboard::tabFollowsTheEye_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<QStringList>("chain"); // from the table, Tab after Tab, back to it

    const QStringList row{"tableWidget", "butup", "butadd", "combox", "lable"};
    QTest::newRow("the window") << false << row + QStringList{"tableWidget"};
    QTest::newRow("with the filter open") << true
                                          << row
            + QStringList{"filterNumber", "filterText", "filterCountry", "filterStatus", "filterClose",
                          "tableWidget"};
}

void TestKeyboard::tabFollowsTheEye()
{
    QFETCH(bool, filter);
    QFETCH(QStringList, chain);

    addRows();
    activateWindow();
    if (filter) {
        m_window->openFilter();
        QCOMPARE(focusName(), QStringLiteral("filterNumber"));
    }
    QTableWidget *table = m_fixture.table();
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentCell(1, 1);
    QTRY_VERIFY(table->hasFocus());

    QStringList forward{focusName()};
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(focusName());
    }
    QCOMPARE(forward, chain);
    // Tab left the table at once: it did not walk its cells.
    QCOMPARE(table->currentIndex(), table->model()->index(1, 1));

    QStringList backward{focusName()};
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        backward.append(focusName());
    }
    std::reverse(chain.begin(), chain.end());
    QCOMPARE(backward, chain);
    QCOMPARE(table->currentIndex(), table->model()->index(1, 1));
}

void TestKeyboard::tableMenuByKeyboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Shift+F10") << "Shift+F10";
    QTest::newRow("the Menu key") << "Menu";
}

void TestKeyboard::tableMenuByKeyboard()
{
    QFETCH(QString, how);

    addRows();
    activateWindow();
    QTableWidget *table = m_fixture.table();
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentCell(1, 0);
    table->selectRow(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ModalCloser closer;
    MenuPicker picker;
    picker.use([&] { openMenuByKey(table, how); }, QStringLiteral("复制手机号码"));

    // At the current row, offering the keys the table answers to.
    QCOMPARE(picker.menuPos, currentCellOnScreen(table));
    QCOMPARE(picker.entries,
             (QStringList{"获取手机号码", "复制手机号码", "阅读短信", "清空表格", "选择删除",
                          QString(), "筛选号码"}));
    QCOMPARE(picker.keys,
             (QStringList{QString(), "Ctrl+C", QString(), QString(), "Del", QString(), "Ctrl+F"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("8613800000002"));
    QCOMPARE(closer.texts(), QStringList{QStringLiteral("复制手机号码成功!")});

    // The keys it shows still do what they did: Delete takes one row.
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(tableColumn(table, 1), (QStringList{"8613800000001", "8613800000003"}));
}

void TestKeyboard::readerByKeyboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Shift+F10") << "Shift+F10";
    QTest::newRow("the Menu key") << "Menu";
}

void TestKeyboard::readerByKeyboard()
{
    QFETCH(QString, how);

    const QString number = QStringLiteral("8613800000002");
    const QString path = Pages::messagePath(number);
    m_fixture.site().setRoutes(
        {{path, LocalSite::page(Pages::messages(Pages::numberedMessages(3)))}});
    addRows();
    m_fixture.table()->selectRow(1);
    MenuPicker picker;
    QPoint expectedPos;
    int readsBefore = 0;
    int readsAfter = 0;
    bool tabStayed = false;
    ReaderWatch watch([&](MessageReader *reader) {
        reader->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(reader));
        QTableWidget *table = reader->table();
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentCell(2, 1);
        QTRY_VERIFY(table->hasFocus());
        const QString shownText = table->item(2, 1)->text();
        // Its table is the reader's one stop: Tab does not walk the cells.
        QTest::keyClick(table, Qt::Key_Tab);
        QTest::keyClick(table, Qt::Key_Tab, Qt::ShiftModifier);
        // Nor does it start editing a cell, which would take the focus.
        tabStayed = QApplication::focusWidget() == table
            && table->currentIndex() == table->model()->index(2, 1)
            && table->item(2, 1)->text() == shownText;

        expectedPos = currentCellOnScreen(table);
        readsBefore = m_fixture.site().requests().size();
        picker.use([&] { openMenuByKey(table, how); }, QStringLiteral("刷新"));
        // The read goes in the background.
        QVERIFY(QTest::qWaitFor([&] { return !reader->isReading(); }, 10000));
        readsAfter = m_fixture.site().requests().size();
        reader->close();
    });
    m_window->phone_read();
    QCOMPARE(watch.seen(), 1);
    QVERIFY(tabStayed);
    QCOMPARE(picker.menuPos, expectedPos);
    QCOMPARE(picker.entries,
             (QStringList{"复制短信内容", "复制验证码", QString(), "自动刷新", "刷新"}));
    QCOMPARE(picker.keys, (QStringList{"Ctrl+C", QString(), QString(), "Ctrl+R", "F5"}));
    // "刷新" reads the page again, as F5 does.
    QCOMPARE(readsAfter, readsBefore + 1);
}

void TestKeyboard::sponsorLinkIsAControl_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("a letter does nothing") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
}

void TestKeyboard::sponsorLinkIsAControl()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, dialogs);

    activateWindow();
    auto *link = m_window->findChild<QLabel *>(QStringLiteral("lable"));
    QVERIFY(link);
    // Unfocused it looks as the plain label it always was.
    QLabel plain(link->text(), m_window);
    plain.setFont(link->font());
    plain.resize(link->size());
    const auto look = [](QWidget *label) {
        return label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QCOMPARE(look(link), look(&plain));

    // Reached by Tab from the page chooser, it shows that it has the focus.
    m_window->findChild<QWidget *>(QStringLiteral("combox"))->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(link->hasFocus());
    QVERIFY(look(link) != look(&plain));

    int opened = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<SponsorDialog *>(QApplication::activeModalWidget())) {
            ++opened;
            dialog->close();
        }
    });
    closer.start(10);
    QTest::keyClick(link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(opened, dialogs);
}

TAVRIMO_TEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
