#include "app/siteclient.h"
#include "followednumber.h"
#include "jobs/jobthread.h"
#include "localsite.h"
#include "menupicker.h"
#include "messages/messagepage.h"
#include "messages/messagereader.h"
#include "messages/messagerows.h"
#include "messages/watchcontrol.h"
#include "modalcloser.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <memory>

// What a reader selects, and so what it copies: the message the user chose,
// wherever new texts or a refill move it, and the first one when it opens.

namespace {

const QString Number = QStringLiteral("8613800004444");

using Entries = QList<MessageEntry>;
using Messages = QList<Pages::Message>;
using Cells = QList<QPair<int, int>>; // row, column
using Pages::messagePath;

// The page's first messages: "m1" … each with a code of its own.
Messages olderMessages(int count)
{
    Messages messages;
    for (int i = 1; i <= count; ++i) {
        messages.append({QStringLiteral("m%1 您的验证码是 %2").arg(i).arg(111111 * i),
                         QStringLiteral("10:%1:00").arg(60 - i, 2, 10, QLatin1Char('0'))});
    }
    return messages;
}

// New texts for the top of the page: "n1" …
Messages newerMessages(int count)
{
    Messages messages;
    for (int i = 1; i <= count; ++i) {
        messages.append({QStringLiteral("n%1 验证码 %2").arg(i).arg(900000 + i),
                         QStringLiteral("11:%1:00").arg(60 - i, 2, 10, QLatin1Char('0'))});
    }
    return messages;
}

Cells selectedCells(const QTableWidget *table)
{
    Cells cells;
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes()) {
        cells.append({index.row(), index.column()});
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

QString cell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

WatchTiming quickTiming()
{
    WatchTiming timing;
    timing.intervalMs = 200;
    timing.jitterMs = 0;
    timing.longestWaitMs = 1600;
    return timing;
}

} // namespace

class TestReaderSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsOfMessagesNow_data();
    void rowsOfMessagesNow();
    void selectionFollowsItsMessage_data();
    void selectionFollowsItsMessage();
    void severalCellsFollowTheirMessages();
    void newReaderHasItsFirstMessageSelected_data();
    void newReaderHasItsFirstMessageSelected();

private:
    void serve(const Messages &messages);
    // A reader of Number filled from the site, at its smallest, that can
    // watch it.
    std::unique_ptr<MessageReader> openReader();

    WindowFixture m_fixture;
    LocalSite *m_site = nullptr;
    std::unique_ptr<SiteClient> m_client;
};

void TestReaderSelection::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
    m_client = std::make_unique<SiteClient>(m_site->settings());
}

void TestReaderSelection::init()
{
    QVERIFY(m_fixture.open());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestReaderSelection::cleanup()
{
    m_fixture.close();
    // No poll of one test runs into the next.
    QVERIFY(QTest::qWaitFor([] { return JobThread::running() == 0; }, 10000));
}

void TestReaderSelection::serve(const Messages &messages)
{
    m_site->setRoutes({{messagePath(Number), LocalSite::page(Pages::messages(messages))}});
}

std::unique_ptr<MessageReader> TestReaderSelection::openReader()
{
    auto reader = std::make_unique<MessageReader>();
    followNumber(*reader, *m_client, Number, quickTiming());
    reader->resize(reader->minimumSizeHint());
    reader->show();
    return reader;
}

void TestReaderSelection::rowsOfMessagesNow_data()
{
    QTest::addColumn<Entries>("before");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<Entries>("after");
    QTest::addColumn<QList<int>>("now");
    const MessageEntry a{QStringLiteral("验证码 1111"), QStringLiteral("12:00:00")};
    const MessageEntry b{QStringLiteral("验证码 2222"), QStringLiteral("12:01:00")};
    const MessageEntry c{QStringLiteral("验证码 3333"), QStringLiteral("12:02:00")};
    const MessageEntry x{QStringLiteral("新短信"), QStringLiteral("12:03:00")};
    const MessageEntry y{QStringLiteral("又一条"), QStringLiteral("12:04:00")};
    QTest::newRow("two new on top")
        << Entries{c, b, a} << QList<int>{2, 0} << Entries{y, x, c, b, a} << QList<int>{4, 2};
    QTest::newRow("the same rows")
        << Entries{c, b, a} << QList<int>{1} << Entries{c, b, a} << QList<int>{1};
    QTest::newRow("gone") << Entries{c, b, a} << QList<int>{1, 2} << Entries{x, c, a}
                          << QList<int>{-1, 2};
    QTest::newRow("a row that held no message")
        << Entries{c} << QList<int>{5, -1} << Entries{y, x, c, b, a, a} << QList<int>{-1, -1};
    QTest::newRow("the same text at another time is another message")
        << Entries{a} << QList<int>{0}
        << Entries{{a.content, QStringLiteral("12:09:00")}, {QStringLiteral("x"), a.time}}
        << QList<int>{-1};
    QTest::newRow("reordered") << Entries{a, b, c} << QList<int>{0, 2} << Entries{c, b, a}
                               << QList<int>{2, 0};
    QTest::newRow("one listed twice: the first stays the first")
        << Entries{a, b, a} << QList<int>{2, 0} << Entries{x, a, a, b} << QList<int>{2, 1};
    QTest::newRow("one listed twice, then once")
        << Entries{a, a} << QList<int>{0, 1} << Entries{x, a} << QList<int>{1, -1};
    QTest::newRow("all gone") << Entries{a, b} << QList<int>{0, 1} << Entries{}
                              << QList<int>{-1, -1};
}

void TestReaderSelection::rowsOfMessagesNow()
{
    QFETCH(Entries, before);
    QFETCH(QList<int>, rows);
    QFETCH(Entries, after);
    QFETCH(QList<int>, now);
    QCOMPARE(rowsNow(before, rows, after), now);
}

void TestReaderSelection::selectionFollowsItsMessage_data()
{
    QTest::addColumn<int>("newOnTop");      // new texts above the six of the page
    QTest::addColumn<bool>("dropsChosen");  // the page no longer lists the chosen one
    QTest::addColumn<bool>("watching");     // a poll brings the page, not F5
    QTest::addColumn<int>("row");           // where the chosen message now is; -1: gone
    QTest::addColumn<bool>("scrolledAway"); // the user scrolled it out of view

    QTest::newRow("two new texts on top, by a poll") << 2 << false << true << 4 << false;
    QTest::newRow("two new texts on top, by F5") << 2 << false << false << 4 << false;
    QTest::newRow("four push it out of view: it is scrolled back in")
        << 4 << false << true << 6 << false;
    QTest::newRow("scrolled away from, it stays out of view") << 2 << false << true << 4 << true;
    QTest::newRow("a refill without it: nothing is selected") << 1 << true << true << -1 << false;
    QTest::newRow("the same by F5") << 1 << true << false << -1 << false;
    QTest::newRow("pushed past the last row") << 18 << false << true << -1 << false;
}

void TestReaderSelection::selectionFollowsItsMessage()
{
    QFETCH(int, newOnTop);
    QFETCH(bool, dropsChosen);
    QFETCH(bool, watching);
    QFETCH(int, row);
    QFETCH(bool, scrolledAway);
    ModalCloser closer;
    const Messages older = olderMessages(6);
    const Pages::Message chosen = older.at(2);
    serve(older);
    auto reader = openReader();
    QVERIFY(QTest::qWaitForWindowExposed(reader.get()));
    QTableWidget *table = reader->table();
    table->setFocus();
    table->setCurrentCell(2, 1);
    QCOMPARE(selectedCells(table), (Cells{{2, 1}}));
    const QRect view = table->viewport()->rect();
    QVERIFY(view.contains(table->visualRect(table->model()->index(2, 1))));
    if (row >= 6) {
        // Where it goes is out of view as the table stands.
        QVERIFY(!view.contains(table->visualRect(table->model()->index(row, 1))));
    }
    if (scrolledAway) {
        table->scrollToBottom();
        QVERIFY(!view.intersects(table->visualRect(table->model()->index(row, 1))));
    }
    const int scrolled = table->verticalScrollBar()->value();

    Messages after = newerMessages(newOnTop) + older;
    if (dropsChosen) {
        after.removeAt(newOnTop + 2);
    }
    serve(after);
    if (watching) {
        reader->watchControl()->setWatching(true);
    } else {
        QTest::keyClick(table, Qt::Key_F5);
    }
    QVERIFY(QTest::qWaitFor([&] { return cell(table, 0, 1) == after.first().content; }, 5000));
    reader->watchControl()->setWatching(false);

    if (row < 0) {
        QVERIFY(selectedCells(table).isEmpty());
        QVERIFY(!table->currentIndex().isValid());
    } else {
        QCOMPARE(cell(table, row, 1), chosen.content);
        QCOMPARE(selectedCells(table), (Cells{{row, 1}}));
        QCOMPARE(table->currentIndex(), table->model()->index(row, 1));
        if (scrolledAway) {
            QCOMPARE(table->verticalScrollBar()->value(), scrolled);
        } else {
            QVERIFY(view.contains(table->visualRect(table->currentIndex())));
        }
    }

    // Copying takes the message the user chose, or, once it is gone, nothing.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             row < 0 ? QStringLiteral("before") : chosen.content);
    MenuPicker picker;
    picker.use(
        [&] {
            emit table->customContextMenuRequested(
                table->visualRect(table->model()->index(0, 1)).center());
        },
        QStringLiteral("复制验证码"));
    QCOMPARE(picker.enabled.mid(0, 2), (QList<bool>{row >= 0, row >= 0}));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             row < 0 ? QStringLiteral("before") : QStringLiteral("333333"));
    QVERIFY(closer.boxes().isEmpty());
}

void TestReaderSelection::severalCellsFollowTheirMessages()
{
    const Messages older = olderMessages(6);
    serve(older);
    auto reader = openReader();
    QVERIFY(QTest::qWaitForWindowExposed(reader.get()));
    QTableWidget *table = reader->table();
    // Both cells of the second message's number and text, the time of the
    // fourth (current, the last chosen), and a cell of an empty row.
    QItemSelection chosen;
    for (const auto &[row, column] : Cells{{1, 0}, {1, 1}, {3, 2}, {8, 1}}) {
        const QModelIndex index = table->model()->index(row, column);
        chosen.select(index, index);
    }
    table->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    table->selectionModel()->setCurrentIndex(table->model()->index(3, 2),
                                             QItemSelectionModel::NoUpdate);

    // Three new texts: the empty row now holds the sixth message, which the
    // user never chose.
    const Messages after = newerMessages(3) + older;
    serve(after);
    reader->watchControl()->setWatching(true);
    QVERIFY(QTest::qWaitFor([&] { return cell(table, 0, 1) == after.first().content; }, 5000));
    reader->watchControl()->setWatching(false);
    QCOMPARE(selectedCells(table), (Cells{{4, 0}, {4, 1}, {6, 2}}));
    QCOMPARE(table->currentIndex(), table->model()->index(6, 2));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), older.at(3).content);
}

void TestReaderSelection::newReaderHasItsFirstMessageSelected_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("entry"); // empty: Ctrl+C
    QTest::addColumn<QString>("clipboard");
    const QString first = olderMessages(1).first().content;
    QTest::newRow("Ctrl+C") << 3 << QString() << first;
    QTest::newRow("复制短信内容") << 3 << QStringLiteral("复制短信内容") << first;
    QTest::newRow("复制验证码") << 3 << QStringLiteral("复制验证码") << QStringLiteral("111111");
    QTest::newRow("an empty reader selects nothing") << 0 << QString() << QStringLiteral("before");
}

void TestReaderSelection::newReaderHasItsFirstMessageSelected()
{
    QFETCH(int, messages);
    QFETCH(QString, entry);
    QFETCH(QString, clipboard);
    serve(olderMessages(messages));
    m_fixture.window()->addItem({Number, "/l", "在线", "中国"});
    m_fixture.table()->selectRow(0);
    Cells selected{{-1, -1}};
    QModelIndex current;
    bool tableHasKeyboard = false;
    QList<bool> offered;
    ReaderWatch watch([&](MessageReader *reader) {
        // As it opens: no click, no key yet.
        selected = selectedCells(reader->table());
        current = reader->table()->currentIndex();
        if (!QTest::qWaitForWindowActive(reader)) {
            reader->close();
            return;
        }
        tableHasKeyboard = QApplication::focusWidget() == reader->table();
        if (entry.isEmpty()) {
            // The key goes where the keyboard is.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        } else {
            MenuPicker picker;
            picker.use(
                [&] {
                    emit reader->table()->customContextMenuRequested(
                        reader->table()
                            ->visualRect(reader->table()->model()->index(0, 1))
                            .center());
                },
                entry);
            offered = picker.enabled.mid(0, 2);
        }
        reader->close();
    });
    m_fixture.window()->phone_read();
    QCOMPARE(watch.seen(), 1);
    if (messages > 0) {
        QCOMPARE(selected, (Cells{{0, 1}}));
        QCOMPARE(current.row(), 0);
        QCOMPARE(current.column(), 1);
    } else {
        QVERIFY(selected.isEmpty());
    }
    QVERIFY(tableHasKeyboard);
    if (!entry.isEmpty()) {
        QCOMPARE(offered, (QList<bool>{true, true}));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

TAVRIMO_TEST_MAIN(TestReaderSelection)
#include "test_readerselection.moc"
