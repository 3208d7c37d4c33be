#include "menupicker.h"
#include "messages/messagereader.h"
#include "modalcloser.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "window/aboutbox.h"
#include "window/sponsordialog.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace {

using Pages::messagePath;
using Pages::quickPath;

// Lets the expected numbers come from the same cards the site serves, so the two can't drift
// apart.
QStringList numbersOf(const QList<Pages::Card> &cards)
{
    QStringList numbers;
    for (const Pages::Card &card : cards) {
        numbers.append(card.number);
    }
    return numbers;
}

} // namespace

class TestTableActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void quickCollection_data();
    void quickCollection();
    void menuOffersItsEntriesAtThePointer();
    void menuEntries_data();
    void menuEntries();
    void copyTakesTheEditedText();
    void keysBesideTheMouse_data();
    void keysBesideTheMouse();
    void keysWhileEditingDoNothing();
    void heldKeys_data();
    void heldKeys();
    void repeatedDeletion();
    void aboutBoxText();
    void sponsorDialog_data();
    void sponsorDialog();

private:
    // Opens the context menu at `pos` and picks `entry` (an empty entry
    // dismisses it); returns the entries offered.
    QStringList useMenu(const QString &entry, const QPoint &pos = QPoint(20, 20));
    void addRows(int count);
    QTableWidget *table() const { return m_fixture.table(); }

    WindowFixture m_fixture;
    // Points at the site inside m_fixture; set once, after start() has succeeded.
    LocalSite *m_site = nullptr;
    // Belongs to the fixture and is fetched anew by init(), so a pointer kept from an earlier run
    // must not be used.
    NumberWindow *m_window = nullptr;
    // Where the menu of the latest useMenu() call stood; each call overwrites it.
    QPoint m_menuPos;
};

void TestTableActions::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they can count on m_site being set.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
}

void TestTableActions::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
    // The clipboard outlives the window. With a fixed text in it, a test can tell "nothing was
    // copied" by still finding "before".
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestTableActions::cleanup()
{
    m_fixture.close();
}

// Numbers depend only on the position in the call: i = 1 gives 861390000001, the n1 of the data
// tables. A second call starts again at 1 and repeats them.
void TestTableActions::addRows(int count)
{
    for (int i = 1; i <= count; ++i) {
        m_window->addItem({QStringLiteral("86139000000%1").arg(i), "/l", "在线", "中国"});
    }
}

QStringList TestTableActions::useMenu(const QString &entry, const QPoint &pos)
{
    MenuPicker picker;
    // Emits the signal by hand in place of a right click. For a table, Qt gives this position in
    // viewport coordinates, so callers have to map screen points through viewport() first.
    picker.use([&] { emit table()->customContextMenuRequested(pos); }, entry);
    m_menuPos = picker.menuPos;
    return picker.entries;
}

void TestTableActions::quickCollection_data()
{
    QTest::addColumn<QJsonObject>("third");
    QTest::addColumn<QJsonObject>("first");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("requests"); // pages sure to be asked for, counted from the first

    // The arguments of cards() keep the pages' numbers apart, so the order of rows in the table
    // shows which page each came from.
    const QJsonObject page0 = LocalSite::page(Pages::listing(Pages::cards(0, 2)));
    const QJsonObject page2 = LocalSite::page(Pages::listing(Pages::cards(20, 1)));
    const QJsonObject noMarkup =
        LocalSite::page(QStringLiteral("<html><body>维护中</body></html>"));
    // Page 0 followed by page 1. The second page is not a column, as quickCollection() always
    // serves cards(10, 3) for it.
    const QStringList firstTwo = numbersOf(Pages::cards(0, 2) + Pages::cards(10, 3));
    const QString failed = QStringLiteral("获取手机号码失败!");

    // Rows are expected in page order, whatever order the answers arrive in.
    QTest::newRow("three pages") << page2 << page0 << firstTwo + numbersOf(Pages::cards(20, 1))
                                 << QStringList() << 3;
    // A failing third page costs only its own rows: those of the first two stay, and a single box
    // reports the failure.
    QTest::newRow("third page drops") << LocalSite::fault("drop", QString(2000, 'x')) << page0
                                      << firstTwo << QStringList{failed} << 3;
    QTest::newRow("third page stalls")
        << LocalSite::fault("stall-headers") << page0 << firstTwo << QStringList{failed} << 3;
    // An empty page counts as a failure and brings the box, unlike the last row below, where a
    // page has a body but no listing.
    QTest::newRow("third page holds no document")
        << LocalSite::page(QString()) << page0 << firstTwo << QStringList{failed} << 3;
    // The three go at once: pages 1 and 2 may have been asked for.
    QTest::newRow("first page fails, nothing more is added")
        << page2 << LocalSite::fault("redirect-http", "x") << QStringList() << QStringList{failed}
        << 1;
    // Pages 0 and 2 add nothing and raise no box, so the three rows expected are those of page 1.
    QTest::newRow("no markup anywhere, no message")
        << noMarkup << noMarkup << numbersOf(Pages::cards(10, 3)) << QStringList() << 3;
}

void TestTableActions::quickCollection()
{
    QFETCH(QJsonObject, third);
    QFETCH(QJsonObject, first);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, boxes);
    QFETCH(int, requests);
    // Only the first and third page vary between data rows; the second works in all of them.
    m_site->setRoutes({{quickPath(0), first},
                       {quickPath(1), LocalSite::page(Pages::listing(Pages::cards(10, 3)))},
                       {quickPath(2), third}});
    addRows(4); // removed before the first fetch
    ModalCloser closer;
    // The closer has to exist by now, since a modal box would otherwise hold up this call. The
    // table is checked straight afterwards, so all rows and boxes must be in when it returns.
    m_window->get_mobile();

    QCOMPARE(tableColumn(table(), 1), numbers);
    // Ids must run from 1 without a gap: five numbers give "1" to "5". Numbering that went on from
    // the four removed rows would start at "5" and fail.
    QStringList ids;
    for (int i = 1; i <= numbers.size(); ++i) {
        ids.append(QString::number(i));
    }
    QCOMPARE(tableColumn(table(), 0), ids);
    QCOMPARE(closer.texts(), boxes);
    for (const ModalCloser::Box &box : closer.boxes()) {
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.parent, m_window);
    }
    // Each page at most once; side by side, the site may see them in any order.
    QStringList requested = m_site->requestedPaths();
    // removeDuplicates() returns how many entries it took out, so 0 means no page was asked for
    // twice. It edits the list in place, which is why a local copy is used.
    QCOMPARE(requested.removeDuplicates(), 0);
    const QStringList pages{quickPath(0), quickPath(1), quickPath(2)};
    for (const QString &path : requested) {
        QVERIFY(pages.contains(path));
    }
    // Only the first `requests` pages are required. With 1, page 0 must have been asked for, while
    // the loop above merely permits pages 1 and 2.
    for (const QString &path : pages.mid(0, requests)) {
        QVERIFY(requested.contains(path));
    }
    // Quick collection reads the flag's title; every row has its read button.
    for (int row = 0; row < table()->rowCount(); ++row) {
        // Without rows, as when the first page fails, this loop checks nothing; the comparison of
        // the number column covers that case.
        QVERIFY(table()->item(row, 3)->text().startsWith(QStringLiteral("国家")));
        QVERIFY(qobject_cast<QPushButton *>(table()->cellWidget(row, 4)));
    }
}

void TestTableActions::menuOffersItsEntriesAtThePointer()
{
    // The five entries in their order, then a line and the filter.
    const QStringList entries{
        "获取手机号码", "复制手机号码", "阅读短信", "清空表格", "选择删除", "", "筛选号码"};
    // Points well inside the screen, where the menu need not be moved to fit.
    const QPoint first = table()->viewport()->mapFromGlobal(QPoint(200, 150));
    // The screen point (200, 150) goes in as viewport coordinates and must come out as the menu's
    // screen position, so a handler that forgets to map it back fails. The empty entry dismisses
    // the menu.
    QCOMPARE(useMenu(QString(), first), entries);
    QCOMPARE(m_menuPos, QPoint(200, 150));
    addRows(2);
    const QPoint second = table()->viewport()->mapFromGlobal(QPoint(260, 90));
    // The same entries are expected with rows as without. Dismissing the menu must also leave both
    // rows in place, as the count below shows.
    QCOMPARE(useMenu(QString(), second), entries);
    QCOMPARE(m_menuPos, QPoint(260, 90));
    QCOMPARE(table()->rowCount(), 2);
}

void TestTableActions::menuEntries_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("numbersAfter");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("requests");

    // The numbers addRows(3) produces. Selected index 1 therefore means n2, the number whose
    // message path is expected for a read.
    const QString n1 = "861390000001", n2 = "861390000002", n3 = "861390000003";
    const QStringList all{n1, n2, n3};
    const QStringList none;
    const QString readPath = messagePath(n2);

    // On an empty table these entries must do nothing: no box, no request, and the clipboard keeps
    // "before".
    for (const char *entry : {"复制手机号码", "阅读短信", "清空表格", "选择删除"}) {
        QTest::addRow("empty table, %s", entry)
            << 0 << -1 << QString::fromUtf8(entry) << none << "before" << none << none;
    }
    QTest::newRow("no selection, copy")
        << 3 << -1 << "复制手机号码" << all << "before" << none << none;
    QTest::newRow("no selection, read") << 3 << -1 << "阅读短信" << all << "before" << none << none;
    QTest::newRow("no selection, delete")
        << 3 << -1 << "选择删除" << all << "before" << none << none;
    // Clearing is the one entry here that acts without a selection.
    QTest::newRow("no selection, clear")
        << 3 << -1 << "清空表格" << none << "before" << none << none;
    // Copying is confirmed by a box; reading and deleting are expected to raise none.
    QTest::newRow("selected, copy")
        << 3 << 1 << "复制手机号码" << all << n2 << QStringList{"复制手机号码成功!"} << none;
    QTest::newRow("selected, read")
        << 3 << 1 << "阅读短信" << all << "before" << none << QStringList{readPath};
    QTest::newRow("selected, delete")
        << 3 << 1 << "选择删除" << QStringList{n1, n3} << "before" << none << none;
    QTest::newRow("selected, clear") << 3 << 1 << "清空表格" << none << "before" << none << none;
    QTest::newRow("selected, dismissed") << 3 << 1 << "" << all << "before" << none << none;
}

void TestTableActions::menuEntries()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(QString, entry);
    QFETCH(QStringList, numbersAfter);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, requests);

    addRows(rows);
    // -1 leaves the new rows unselected, which is the state the "no selection" rows need.
    if (selected >= 0) {
        table()->selectRow(selected);
    }
    ModalCloser closer;
    // Closes each reader the watch reports; the test compares only how many there were.
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    useMenu(entry);

    QCOMPARE(tableColumn(table(), 1), numbersAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(closer.texts(), boxes);
    for (const ModalCloser::Box &box : closer.boxes()) {
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.parent, m_window);
    }
    // An exact match, so an unexpected request fails too. It needs the site's list to start empty
    // for each run.
    QCOMPARE(m_site->requestedPaths(), requests);
    // One reader per expected request: a single path in `requests` means one reader, an empty list
    // means none.
    QCOMPARE(watch.seen(), requests.size());
}

void TestTableActions::keysBesideTheMouse_data()
{
    QTest::addColumn<int>("selected"); // -1: none
    // Key and modifiers travel as plain ints and are cast back to their Qt types in
    // keysBesideTheMouse().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("numbersAfter");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("requests");

    const QString n1 = "861390000001", n2 = "861390000002", n3 = "861390000003";
    const QStringList all{n1, n2, n3};
    const QStringList none;
    const QString readPath = messagePath(n2);
    const int plain = Qt::NoModifier;

    QTest::newRow("Return reads the selected row")
        << 1 << int(Qt::Key_Return) << plain << all << "before" << none << QStringList{readPath};
    // The keypad key has its own key code and also carries KeypadModifier, so a handler that
    // accepts only Key_Return, or only events without modifiers, would miss it.
    QTest::newRow("Enter on the keypad reads it")
        << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << all << "before" << none
        << QStringList{readPath};
    QTest::newRow("Delete removes it")
        << 1 << int(Qt::Key_Delete) << plain << QStringList{n1, n3} << "before" << none << none;
    QTest::newRow("Ctrl+C copies its number, with the box")
        << 1 << int(Qt::Key_C) << int(Qt::ControlModifier) << all << n2
        << QStringList{"复制手机号码成功!"} << none;
    // Without a selection the keys must be as silent as the menu entries: no box, no request, no
    // change.
    QTest::newRow("no selection, Return")
        << -1 << int(Qt::Key_Return) << plain << all << "before" << none << none;
    QTest::newRow("no selection, Delete")
        << -1 << int(Qt::Key_Delete) << plain << all << "before" << none << none;
    QTest::newRow("no selection, Ctrl+C")
        << -1 << int(Qt::Key_C) << int(Qt::ControlModifier) << all << "before" << none << none;
}

void TestTableActions::keysBesideTheMouse()
{
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, numbersAfter);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, requests);

    addRows(3);
    if (selected >= 0) {
        table()->selectRow(selected);
    }
    ModalCloser closer;
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    // Sends press and release to the table itself. The results are compared right after it, so the
    // key's action has to be complete by then.
    QTest::keyClick(table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(tableColumn(table(), 1), numbersAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(closer.texts(), boxes);
    for (const ModalCloser::Box &box : closer.boxes()) {
        QCOMPARE(box.title, QStringLiteral("提示"));
        QCOMPARE(box.parent, m_window);
    }
    QCOMPARE(m_site->requestedPaths(), requests);
    QCOMPARE(watch.seen(), requests.size());
}

void TestTableActions::keysWhileEditingDoNothing()
{
    addRows(3);
    table()->selectRow(1);
    table()->editItem(table()->item(1, 1));
    // The table's default delegate edits text in a QLineEdit that is a child of the viewport, so
    // the open editor can be found there.
    auto *editor = table()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    ModalCloser closer;
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });

    // Whether the table or its editor gets them, the keys are the editor's.
    for (QWidget *target : {static_cast<QWidget *>(table()), static_cast<QWidget *>(editor)}) {
        // Row 1 is still selected, so a table that acted on these keys would delete it or show the
        // copy box.
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    }
    // The table gets Return while the editor is still open. The editor's own Return has to come
    // last, because it ends the edit and with it the state under test.
    QTest::keyClick(table(), Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return); // commits the edit
    // Gives anything queued time to show itself before the checks that nothing happened.
    QTest::qWait(50);

    QCOMPARE(table()->rowCount(), 3);
    QVERIFY(closer.boxes().isEmpty());
    QVERIFY(m_site->requestedPaths().isEmpty());
    QCOMPARE(watch.seen(), 0);
}

void TestTableActions::heldKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("readsFail");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("readers");
    QTest::addColumn<int>("boxes");

    // A press and six of the system's repeats while the key is held.
    QTest::newRow("Return, reads that fail") << int(Qt::Key_Return) << true << 8 << 1 << 0 << 1;
    QTest::newRow("Enter, reads that fail") << int(Qt::Key_Enter) << true << 8 << 1 << 0 << 1;
    // A read that works opens one reader and shows no box; one that fails does the reverse. In
    // both, the repeats must not ask the site again.
    QTest::newRow("Return, reads that work") << int(Qt::Key_Return) << false << 8 << 1 << 1 << 0;
    // Deleting row after row is what holding Delete is for.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 1 << 0 << 0 << 0;
}

void TestTableActions::heldKeys()
{
    QFETCH(int, key);
    QFETCH(bool, readsFail);
    QFETCH(int, rowsLeft);
    QFETCH(int, requests);
    QFETCH(int, readers);
    QFETCH(int, boxes);

    addRows(8);
    if (readsFail) {
        // Row 0 will be selected, so only its number gets the page without messages. Otherwise the
        // fixture's own routes answer.
        m_site->setRoutes({{messagePath(QStringLiteral("861390000001")),
                            LocalSite::page(QStringLiteral("<!-- 维护中 -->"))}});
    }
    table()->selectRow(0);
    ModalCloser closer;
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // Event 0 is the press and events 1 to 6 carry the auto-repeat flag. For Delete all seven
    // count, 8 - 7 = 1 row left; for Return and Enter only the first does, giving one request.
    for (int i = 0; i < 7; ++i) {
        // Built by hand because QTest::keyClick() adds a release after each press and can't mark
        // an event as a repeat.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), i > 0);
        QApplication::sendEvent(table(), &press);
    }
    // One release for the whole series, as when a held key is let go.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(table(), &release);
    QTest::qWait(50);

    QCOMPARE(table()->rowCount(), rowsLeft);
    QCOMPARE(m_site->requestedPaths().size(), requests);
    QCOMPARE(watch.seen(), readers);
    QCOMPARE(closer.boxes().size(), boxes);

    // A fresh press acts again.
    if (requests > 0) {
        // Catches a guard against repeats that is never lifted: the total must go from 1 request
        // to 2. Delete sends no requests and skips this.
        QTest::keyClick(table(), Qt::Key(key), modifiers);
        QCOMPARE(m_site->requestedPaths().size(), requests + 1);
    }
}

void TestTableActions::copyTakesTheEditedText()
{
    addRows(2);
    // The outer spaces and the plus sign must reach the clipboard, so copying takes the cell's
    // text as it stands, neither trimmed nor reduced to digits.
    table()->item(1, 1)->setText(QStringLiteral(" +86 139-edited "));
    table()->selectRow(1);
    ModalCloser closer;
    useMenu(QStringLiteral("复制手机号码"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" +86 139-edited "));
    QCOMPARE(closer.texts(), QStringList{QStringLiteral("复制手机号码成功!")});
}

void TestTableActions::repeatedDeletion()
{
    addRows(4);
    table()->selectRow(1);
    // Reads the id column afresh on each call, so it can be used after every deletion.
    const auto ids = [this] { return tableColumn(table(), 0); };

    useMenu(QStringLiteral("选择删除"));
    // The remaining rows keep their ids; deleting does not renumber them.
    QCOMPARE(ids(), (QStringList{"1", "3", "4"}));
    QCOMPARE(m_window->selectedRow(), std::optional<int>(1)); // row "3" took the place
    QCOMPARE(table()->currentRow(), 1);

    useMenu(QStringLiteral("选择删除"));
    QCOMPARE(ids(), (QStringList{"1", "4"}));
    QCOMPARE(m_window->selectedRow(), std::optional<int>(1)); // the new last row

    // Index 1 was the last row, so the selection has to move up to index 0 instead of pointing
    // past the end.
    useMenu(QStringLiteral("选择删除"));
    QCOMPARE(ids(), QStringList{"1"});
    QCOMPARE(m_window->selectedRow(), std::optional<int>(0));

    useMenu(QStringLiteral("选择删除"));
    QCOMPARE(table()->rowCount(), 0);
    // Tests whether there is a value at all; a selected row 0 would still count as a selection.
    QVERIFY(!m_window->selectedRow());

    addRows(2);
    // Once the table has been emptied by deleting, ids start at 1 again, and new rows arrive
    // unselected.
    QCOMPARE(ids(), (QStringList{"1", "2"}));
    QVERIFY(!m_window->selectedRow());
    table()->selectRow(0);
    useMenu(QStringLiteral("清空表格"));
    // Clearing must drop the selection together with the rows.
    QVERIFY(!m_window->selectedRow());
}

void TestTableActions::aboutBoxText()
{
    const QString text = ::aboutBoxText();
    QVERIFY(text.contains(QStringLiteral("24小时")));
    QVERIFY(text.contains(QStringLiteral("网络！，")));
    QVERIFY(text.contains(QStringLiteral("数据,软件")));
    QVERIFY(text.endsWith(QStringLiteral("谢谢！Zelkora by：vontib")));
    QCOMPARE(text.count(QLatin1Char(',')), 1);
}

void TestTableActions::sponsorDialog_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("closed by its button") << false;
    QTest::newRow("closed by Escape") << true;
}

void TestTableActions::sponsorDialog()
{
    QFETCH(bool, byEscape);
    QList<QPointer<SponsorDialog>> dialogs;
    QTimer looker;
    connect(&looker, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<SponsorDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialogs.contains(dialog)) {
            return;
        }
        dialogs.append(dialog);
        QVERIFY(!dialog->parentWidget());
        const Qt::WindowFlags hints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint;
        QVERIFY(dialog->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(!(dialog->windowFlags() & hints));
        QCOMPARE(dialog->size(), QSize(430, 430));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("赞助作者"));
        QVERIFY(dialog->isModal());

        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 1);
        const QLabel *pictureLabel = labels.first();
        const QPixmap picture = pictureLabel->pixmap(Qt::ReturnByValue);
        QCOMPARE(picture.size(), QSize(430, 430));
        QCOMPARE(pictureLabel->geometry(), QRect(0, 0, 430, 430));
        // Stretched, not cropped: the source is 436 x 466.
        QCOMPARE(QImage(":/wx.jpg").size(), QSize(436, 466));

        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QPushButton *close = buttons.first();
        QCOMPARE(close->text(), QStringLiteral("关闭"));
        QCOMPARE(close->geometry(), QRect(286, 30, 50, 30));
        QCOMPARE(close->styleSheet(),
                 QStringLiteral("QPushButton{color:black}QPushButton:hover{color:red}"
                                "QPushButton{background-color:rgb(78,255,255)}"
                                "QPushButton{border:2px}QPushButton{border-radius:10px}"));
        if (byEscape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(close, Qt::LeftButton);
        }
    });
    looker.start(10);

    // The red link opens it; a second time builds a fresh one.
    emit m_window->findChild<QLabel *>("lable")->linkActivated(QStringLiteral("#"));
    m_window->wxbox_click();
    QCOMPARE(dialogs.size(), 2);
    QTRY_VERIFY(dialogs.at(0).isNull() && dialogs.at(1).isNull());
}

// The Q_OBJECT class is defined in a .cpp, so its moc file has to be included after it.
TAVRIMO_TEST_MAIN(TestTableActions)
#include "test_tableactions.moc"
