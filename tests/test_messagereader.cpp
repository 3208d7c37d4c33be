#include "app/siteclient.h"
#include "app/sitepaths.h"
#include "celltip.h"
#include "followednumber.h"
#include "menupicker.h"
#include "messages/messagereader.h"
#include "messages/messagetable.h"
#include "messages/watchcontrol.h"
#include "modalcloser.h"
#include "number/numbermessages.h"
#include "pages.h"
#include "readerwatch.h"
#include "shownpage.h"
#include "testmain.h"
#include "widgets/windowplacement.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using Rows = QList<QStringList>;

namespace {

const QString Number = QStringLiteral("8613800001111");

using Pages::messagePath;

// What a reader shows: its 20 rows of three cells each (empty where no item).
Rows contents(const QTableWidget *table)
{
    Rows rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            // item() is null for a cell that was never filled, and such a cell reads as an empty
            // string here. An item with empty text looks the same, so tests that care about the
            // difference ask for the item itself.
            const QTableWidgetItem *item = table->item(row, column);
            cells.append(item ? item->text() : QString());
        }
        rows.append(cells);
    }
    return rows;
}

// The picture of one cell of a table's viewport.
QImage cellImage(QTableWidget *table, int row, int column)
{
    // repaint() draws at once, where update() would only schedule it, so a text changed just
    // before is in the picture. The viewport is grabbed and not the table because visualRect is in
    // viewport coordinates, which leave out the headers.
    table->viewport()->repaint();
    return table->viewport()->grab(table->visualRect(table->model()->index(row, column))).toImage();
}

// Pads to the fixed 20 rows and drops entries beyond them. The number is repeated in each filled
// row, and the remaining rows are blank in all three columns, the number included: 3 entries give
// 3 full rows and 17 blank ones.
Rows expectedRows(const QString &number, const QList<QPair<QString, QString>> &entries)
{
    Rows rows;
    for (int row = 0; row < 20; ++row) {
        rows.append(row < entries.size()
                        ? QStringList{number, entries.at(row).first, entries.at(row).second}
                        : QStringList{QString(), QString(), QString()});
    }
    return rows;
}

} // namespace

class TestMessageReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogFacts();
    void showsMessages_data();
    void showsMessages();
    void noSelectedRowMakesNoRequest();
    void failedReadShowsBoxAndNoDialog_data();
    void failedReadShowsBoxAndNoDialog();
    void numberTravelsAsOnePathSegment_data();
    void numberTravelsAsOnePathSegment();
    void buttonReadsItsOwnRow();
    void buttonReadsItsOwnRowWhileAReaderIsActive();
    void twoReadersOpenAtOnce();
    void programEndsWhenLastReaderCloses();
    void tipsShowWholeText();
    void copyEntries_data();
    void copyEntries();
    void refreshReadsTheSamePageAgain();
    void refreshWaitsUnderTheBusyCursor();
    void saysWhoseAndHowMany_data();
    void saysWhoseAndHowMany();
    void emptyStateReadsOnABand();
    void heldF5ReadsOnce();
    void cascadeStaysOnScreen_data();
    void cascadeStaysOnScreen();
    void furtherReadersOpenBesideTheLast();
    void smallestReaderKeepsColumnsReadable();
    void watchingIsOneKeyAway();

private:
    void addRow(const QString &number) { m_window->addItem({number, "/l", "在线", "中国"}); }
    void pressReadButton(int row);
    QTableWidget *table() const { return m_fixture.table(); }
    // `reader` shows Number's page from the site, read as the program reads it.
    void followSite(MessageReader &reader);

    // m_site and m_window point at what the fixture provides. The site pointer is taken once after
    // the start; the window pointer is only good between init and cleanup and is fetched again for
    // each test.
    WindowFixture m_fixture;
    LocalSite *m_site = nullptr;
    NumberWindow *m_window = nullptr;
};

void TestMessageReader::initTestCase()
{
    // When a check fails in initTestCase, Qt Test runs none of the test functions, so they can use
    // m_site without testing it for null.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
}

void TestMessageReader::init()
{
    // Tests compare requestedPaths() with complete lists, so each of them relies on starting with
    // no request recorded.
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
}

void TestMessageReader::cleanup()
{
    m_fixture.close();
}

void TestMessageReader::followSite(MessageReader &reader)
{
    SiteClient client(m_site->settings());
    QCOMPARE(followNumber(reader, client, Number).failure, QString());
}

// A failed check in here leaves only this helper, not the test that called it; the test then fails
// on its own count of readers or requests. The click is delivered synchronously, so the function
// comes back only when the reader it opened has closed.
void TestMessageReader::pressReadButton(int row)
{
    QWidget *button = table()->cellWidget(row, 4);
    QVERIFY(button);
    // The mouse can only press what lies in the visible part of the table, so the row is scrolled
    // into view before the button is clicked.
    table()->scrollToItem(table()->item(row, 0));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TestMessageReader::dialogFacts()
{
    // An ordinary page: no more messages than the rows hold.
    m_site->setRoutes(
        {{messagePath(Number), LocalSite::page(Pages::messages(Pages::numberedMessages(3)))}});
    addRow(Number);
    table()->selectRow(0);
    // The checks sit in a lambda that would never run if no reader opened, and the test would then
    // pass without having looked at anything. The flag turns that case into a failure.
    bool looked = false;
    ReaderWatch watch([&](MessageReader *reader) {
        looked = true;
        QVERIFY(!reader->parentWidget());
        QCOMPARE(reader->size(), QSize(800, 530));
        QCOMPARE(reader->windowTitle(), QStringLiteral("阅读短信"));
        // Shown before its loop started, the reader blocks no other window.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QGuiApplication::modalWindow());
        auto *tableget = reader->findChild<QTableWidget *>();
        QCOMPARE(tableget, reader->table());
        QCOMPARE(tableget->columnCount(), 3);
        QCOMPARE(tableget->rowCount(), 20);
        const QStringList headers{"手机号码", "短信内容", "接收时间"};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(tableget->horizontalHeaderItem(c)->text(), headers.at(c));
            QCOMPARE(tableget->horizontalHeader()->sectionResizeMode(c), QHeaderView::Stretch);
        }
        // The values are compared with those of a plain QTableWidget and not with constants: what
        // is checked is that the reader leaves these settings alone, whatever Qt's defaults are.
        const QTableWidget defaults;
        QVERIFY(tableget->verticalHeader()->isVisible());
        QCOMPARE(tableget->editTriggers(), defaults.editTriggers());
        QCOMPARE(tableget->selectionBehavior(), defaults.selectionBehavior());
        QCOMPARE(tableget->selectionMode(), defaults.selectionMode());
        QCOMPARE(tableget->item(0, 0)->textAlignment(), QTableWidgetItem().textAlignment());
        auto *vbox2 = qobject_cast<QVBoxLayout *>(reader->layout());
        QVERIFY(vbox2);
        // With 3 messages the table is the only item. A second one appears under it when a page
        // has more messages than rows, as saysWhoseAndHowMany checks with 25.
        QCOMPARE(vbox2->count(), 1);
        QCOMPARE(vbox2->itemAt(0)->widget(), tableget);
        reader->close();
    });
    m_window->phone_read();
    QVERIFY(looked);
    // Released once closed: no reader is left among the top-level widgets.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        QVERIFY(!qobject_cast<MessageReader *>(window));
    }
}

void TestMessageReader::showsMessages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Rows>("expected");

    // Built from a separate list of 20, so the case relies on numberedMessages(25) starting with
    // the same 20 messages as numberedMessages(20).
    QList<QPair<QString, QString>> twenty;
    for (const Pages::Message &m : Pages::numberedMessages(20)) {
        twenty.append({m.content, m.time});
    }
    QTest::newRow("25 messages, the first 20 shown")
        << Pages::messages(Pages::numberedMessages(25)) << expectedRows(Number, twenty);
    QTest::newRow("3 messages, 17 empty rows")
        << Pages::messages({{"a", "t1"}, {"b", "t2"}, {"c", "t3"}})
        << expectedRows(Number, {{"a", "t1"}, {"b", "t2"}, {"c", "t3"}});
    QTest::newRow("content split by an element stays one message")
        << Pages::messages({{"您的验证码<b>1234</b>，请勿泄露", "t1"}, {"b", "t2"}, {"c", "t3"}})
        << expectedRows(Number, {{"您的验证码1234，请勿泄露", "t1"}, {"b", "t2"}, {"c", "t3"}});
    // A page without a message table is not a failed read: the reader opens with 20 blank rows and
    // no box appears.
    QTest::newRow("page without the markup")
        << QStringLiteral("<html><body><p>维护中</p></body></html>") << expectedRows(Number, {});
}

void TestMessageReader::showsMessages()
{
    QFETCH(QString, page);
    QFETCH(Rows, expected);
    m_site->setRoutes({{messagePath(Number), LocalSite::page(page)}});
    addRow(Number);
    table()->selectRow(0);
    // The texts are copied out while the reader exists, because it has closed by the time the
    // click returns and the comparison is made.
    Rows shown;
    ReaderWatch watch([&](MessageReader *reader) {
        shown = contents(reader->table());
        reader->close();
    });
    pressReadButton(0);
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(shown, expected);
    // Comparing the whole list also shows that opening a reader costs exactly one request.
    QCOMPARE(m_site->requestedPaths(), QStringList{messagePath(Number)});
}

void TestMessageReader::noSelectedRowMakesNoRequest()
{
    // Both watchers must exist before the calls, since a box or a reader would hold up the call
    // that opened it until something closes it.
    ModalCloser closer;
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    m_window->phone_read(); // empty table
    addRow(Number);
    m_window->phone_read(); // a row, none selected
    // There is no event to wait for when nothing is supposed to happen. The pause gives a late
    // request, box or reader time to show up before the counts are checked.
    QTest::qWait(100);
    QCOMPARE(watch.seen(), 0);
    QVERIFY(closer.boxes().isEmpty());
    QVERIFY(m_site->requestedPaths().isEmpty());
}

void TestMessageReader::failedReadShowsBoxAndNoDialog_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::newRow("dropped connection") << LocalSite::fault("drop", QString(3000, 'x'));
    QTest::newRow("stalled") << LocalSite::fault("stall-headers");
    // This answer arrives complete, but a lone comment holds no element, so it is the parser that
    // fails and not the connection. The user gets the same box as for a network error.
    QTest::newRow("no document") << LocalSite::page(QStringLiteral("<!-- empty -->"));
    QTest::newRow("redirect to plain http") << LocalSite::fault("redirect-http", "x");
}

void TestMessageReader::failedReadShowsBoxAndNoDialog()
{
    QFETCH(QJsonObject, route);
    m_site->setRoutes({{messagePath(Number), route}});
    addRow(Number);
    // A second row, so that the row count at the end can show that a failed read removed or added
    // nothing in the number table.
    addRow(QStringLiteral("second"));
    table()->selectRow(0);
    ModalCloser closer;
    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    pressReadButton(0);
    QCOMPARE(watch.seen(), 0);
    // The box has been shown, recorded and closed inside the click, so nothing has to be waited
    // for here.
    QCOMPARE(closer.boxes().size(), 1);
    QCOMPARE(closer.boxes().first().title, QStringLiteral("提示"));
    QCOMPARE(closer.boxes().first().text, QStringLiteral("阅读短信失败!"));
    QCOMPARE(closer.boxes().first().parent, m_window);
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(m_window->rowNumber(0), Number);
}

// The second column is the path segment exactly as the site must receive it. Characters that would
// end or split a segment, and those not allowed in one, are percent-encoded as UTF-8 bytes; the
// others stay as they are.
void TestMessageReader::numberTravelsAsOnePathSegment_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("onTheWire");
    QTest::newRow("space") << "86 138 0000"
                           << "86%20138%200000";
    // A plus sign stays a plus sign: it stands for a space only in form data, not in a path.
    QTest::newRow("plus") << "+8613800000000"
                          << "+8613800000000";
    // With the slashes encoded, the dots are part of one long segment and cannot lead out of the
    // directory of message pages.
    QTest::newRow("slash") << "../../admin/x"
                           << "..%2F..%2Fadmin%2Fx";
    QTest::newRow("question mark") << "138?x=1"
                                   << "138%3Fx=1";
    QTest::newRow("number sign") << "138#frag"
                                 << "138%23frag";
    // The percent sign is itself encoded, so decoding "138%252F" once gives back "138%2F". Left as
    // it was, it would arrive as "138/".
    QTest::newRow("percent") << "138%2F"
                             << "138%252F";
    QTest::newRow("non-ASCII") << "中国138"
                               << "%E4%B8%AD%E5%9B%BD138";
    QTest::newRow("segment characters kept") << "a-b.c_d~e!$&'()*+,;=:@"
                                             << "a-b.c_d~e!$&'()*+,;=:@";
    QTest::newRow("quote, angle brackets, backslash") << "\"<>\\"
                                                      << "%22%3C%3E%5C";
    // Every character travels, a NUL too: none cuts the address short.
    QTest::newRow("tab and NUL") << QStringLiteral("86\t139") + QChar(0) + QStringLiteral(" 0012")
                                 << "86%09139%00%200012";
    // U+202E is written as the three UTF-8 bytes E2 80 AE. The character is invisible in the table
    // but must still reach the site.
    QTest::newRow("right-to-left override") << QStringLiteral("86\u202E139") << "86%E2%80%AE139";
}

void TestMessageReader::numberTravelsAsOnePathSegment()
{
    QFETCH(QString, number);
    QFETCH(QString, onTheWire);
    addRow(number);
    table()->selectRow(0);
    QString shownNumber;
    ReaderWatch watch([&](MessageReader *reader) {
        // The cell has no item when the page brought no messages, hence the test for null before
        // its text is read.
        shownNumber = reader->table()->item(0, 0) ? reader->table()->item(0, 0)->text() : QString();
        reader->close();
    });
    m_window->phone_read();
    QCOMPARE(m_site->requestedPaths(), QStringList{messagePath(onTheWire)});
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(shownNumber, number); // the table's text, not the page's
}

void TestMessageReader::buttonReadsItsOwnRow()
{
    for (int i = 1; i <= 3; ++i) {
        addRow(QStringLiteral("86138000000%1").arg(i));
    }
    // Row 0 is selected by a real click outside the button column. A button that read the selected
    // row instead of its own would then ask for 861380000001 and be caught.
    const QRect cell = table()->visualItemRect(table()->item(0, 1));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_window->selectedRow(), std::optional<int>(0));

    ReaderWatch watch([](MessageReader *reader) { reader->close(); });
    pressReadButton(2);
    QCOMPARE(m_site->requestedPaths(), QStringList{messagePath("861380000003")});
    // Pressing the button also moves the selection to its row, so the table shows which number the
    // reader belongs to.
    QCOMPARE(m_window->selectedRow(), std::optional<int>(2));
}

void TestMessageReader::buttonReadsItsOwnRowWhileAReaderIsActive()
{
    for (int i = 1; i <= 3; ++i) {
        addRow(QStringLiteral("86138000000%1").arg(i));
    }
    const QRect cell = table()->visualItemRect(table()->item(0, 1));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_window->selectedRow(), std::optional<int>(0));

    // A QPointer turns null when the reader is deleted. Here it also tells the two calls of the
    // lambda apart: it is null for the first reader and set for the second.
    QPointer<MessageReader> first;
    bool readerWasActive = false;
    QString secondNumber;
    ReaderWatch watch([&](MessageReader *reader) {
        if (!first) {
            first = reader;
            // The press is put off until the first reader's own event loop runs. The calls then
            // nest: phone_read waits for the first reader, whose loop runs this lambda, which
            // waits in turn for the second reader. The captured locals stay alive because
            // phone_read has not returned.
            QTimer::singleShot(0, this, [&] {
                // The reader has the focus, as when the user has just read it;
                // the press on another row's button comes from there.
                QApplication::setActiveWindow(first);
                first->activateWindow();
                readerWasActive = QApplication::activeWindow() == first;
                pressReadButton(2); // returns when the second reader closes
                first->close();
            });
            return;
        }
        secondNumber = reader->table()->item(0, 0)->text();
        reader->close();
    });
    m_window->phone_read();

    QVERIFY(readerWasActive);
    QCOMPARE(watch.seen(), 2);
    QCOMPARE(secondNumber, QStringLiteral("861380000003"));
    // Two requests in this order: the selected row 0 first, then row 2 whose button was pressed.
    // No further request may come from activating the first reader.
    QCOMPARE(m_site->requestedPaths(),
             (QStringList{messagePath("861380000001"), messagePath("861380000003")}));
    QCOMPARE(m_window->selectedRow(), std::optional<int>(2));
    QCOMPARE(table()->currentRow(), 2);
}

void TestMessageReader::twoReadersOpenAtOnce()
{
    addRow(QStringLiteral("111"));
    addRow(QStringLiteral("222"));
    QPointer<MessageReader> first;
    QPointer<MessageReader> second;
    bool bothOpen = false;
    bool secondStayed = false;
    QString secondNumber;

    ReaderWatch watch([&](MessageReader *reader) {
        if (!first) {
            first = reader;
            // The main window still answers: open a second reader beside it.
            QTimer::singleShot(0, this, [&] {
                table()->selectRow(1);
                m_window->phone_read(); // returns when the second reader closes
            });
            // Returning without closing leaves the first reader open, which is what allows the
            // second one to appear beside it.
            return;
        }
        second = reader;
        secondNumber = reader->table()->item(0, 0)->text();
        bothOpen = first->isVisible() && second->isVisible();
        // The first reader closes while the second one's loop runs inside its own. Its phone_read
        // cannot return before the second is closed, which must not drag the second down with it.
        first->close();
        QTimer::singleShot(100, this, [&] {
            // first is expected to be hidden but not yet deleted, because the call that opened it
            // is still waiting further down the stack.
            secondStayed = second && second->isVisible() && first && !first->isVisible();
            // Deleting rows of the number table leaves an open reader as it was.
            m_window->clearTable();
            // The reader holds its own copy of the number, so emptying the main table cannot
            // change what it shows.
            QCOMPARE(second->table()->item(0, 0)->text(), QStringLiteral("222"));
            second->close();
        });
    });
    table()->selectRow(0);
    m_window->phone_read();

    QCOMPARE(watch.seen(), 2);
    QVERIFY(bothOpen);
    QVERIFY(secondStayed);
    QCOMPARE(secondNumber, QStringLiteral("222"));
    QCOMPARE(m_site->requestedPaths(), (QStringList{messagePath("111"), messagePath("222")}));
    QTRY_VERIFY(!first && !second); // both released
}

void TestMessageReader::programEndsWhenLastReaderCloses()
{
    addRow(Number);
    table()->selectRow(0);
    bool readerOutlivedWindow = false;
    ReaderWatch watch([&](MessageReader *reader) {
        // The main window goes away while the call it started is still waiting for the reader;
        // from here on the reader is the last open window.
        QVERIFY(m_window->close());
        QPointer<MessageReader> open(reader);
        // The reader is the timer's context object: if it were deleted early, the timer would not
        // fire, the flag would stay false and the last check would fail.
        QTimer::singleShot(300, reader, [&, open] {
            // Had the program ended with its main window, the reader's loop
            // would have been left and the reader released by now.
            readerOutlivedWindow = open && open->isVisible();
            open->close();
        });
    });
    // phone_read must run inside the loop started by exec() below, as it does in the program.
    // Called directly, it would return before that loop had begun.
    QTimer::singleShot(0, m_window, [this] { m_window->phone_read(); });
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    // If the program did not end with its last window, exec() would wait for ever. After 15
    // seconds this makes it return 1, so the comparison with 0 fails and the test run goes on.
    safety.start(15000);

    // The program's own loop: it ends when the last window has closed.
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(watch.seen(), 1);
    QVERIFY(readerOutlivedWindow);
}

void TestMessageReader::tipsShowWholeText()
{
    const QString lines =
        QStringLiteral("【某某旅行】您正在进行身份验证，验证码\n482913\n请勿泄露");
    const QString markup = QStringLiteral("<b>粗体</b> & <img src=\"x.png\">");
    m_site->setRoutes({{messagePath(Number),
                        LocalSite::page(Pages::messages(
                            {{lines.toHtmlEscaped(), "t1"}, {markup.toHtmlEscaped(), "t2"}}))}});
    addRow(Number);
    table()->selectRow(0);
    QStringList tips;
    bool drawnOnOneLine = false;
    {
        ReaderWatch watch([&](MessageReader *reader) {
            QTableWidget *shown = reader->table();
            tips = QStringList{tipAt(shown, 0, 1), tipAt(shown, 1, 1), tipAt(shown, 0, 0),
                               tipAt(shown, 1, 2), tipAt(shown, 5, 1)};
            // Drawn with each line break as a space; the item keeps its text.
            const QImage asSent = cellImage(shown, 0, 1);
            QCOMPARE(shown->item(0, 1)->text(), lines);
            shown->item(0, 1)->setText(QString(lines).replace('\n', ' '));
            drawnOnOneLine = cellImage(shown, 0, 1) == asSent;
            reader->close();
        });
        m_window->phone_read();
        QCOMPARE(watch.seen(), 1);
    }
    // The whole value, line breaks included, markup shown as text; no tip
    // over an empty cell.
    QCOMPARE(tips, (QStringList{lines, markup, Number, "t2", QString()}));
    QVERIFY(drawnOnOneLine);

    // Every kind of line break shows as a break, and runs of spaces stay.
    MessageReader direct;
    direct.draw(shownPage(Number, {{QStringLiteral("a  b\rc\u2028d\r\ne\u2029f"), "t"}}));
    direct.show();
    QVERIFY(QTest::qWaitForWindowExposed(&direct));
    QCOMPARE(tipAt(direct.table(), 0, 1), QStringLiteral("a  b\nc\nd\ne\nf"));
}

// The enabled column holds two flags, for copying the content and for copying the code. Where
// nothing may be copied, the expected clipboard is "before", the text that copyEntries puts there
// first.
void TestMessageReader::copyEntries_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry"); // empty: Ctrl+C instead of the menu
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QString>("clipboard");

    // The code is written in full-width digits, which are different characters from 0 to 9.
    // Copying the content keeps them; copying the code yields the ASCII form 898637.
    const QString withCode =
        QStringLiteral("【岚山社区】您的验证码是 ８９８６３７，5 分钟内有效。");
    // The eleven digits are a telephone number and must not be offered as a code, although they
    // are the only digits in the message.
    const QString withoutCode = QStringLiteral("客服电话 13800138000，欢迎致电");
    const QString content = QStringLiteral("复制短信内容");
    const QString code = QStringLiteral("复制验证码");
    QTest::newRow("content of a message") << 0 << content << QList<bool>{true, true} << withCode;
    QTest::newRow("its code, as ASCII digits")
        << 0 << code << QList<bool>{true, true} << QStringLiteral("898637");
    QTest::newRow("no code: its entry is disabled")
        << 1 << code << QList<bool>{true, false} << QStringLiteral("before");
    QTest::newRow("content of a message without a code")
        << 1 << content << QList<bool>{true, false} << withoutCode;
    // Only rows 0 and 1 hold messages, so row 7 exists in the table but has no item to copy from.
    QTest::newRow("empty row: nothing to copy")
        << 7 << content << QList<bool>{false, false} << QStringLiteral("before");
    QTest::newRow("Ctrl+C copies the content") << 1 << QString() << QList<bool>() << withoutCode;
    QTest::newRow("Ctrl+C on an empty row")
        << 7 << QString() << QList<bool>() << QStringLiteral("before");
}

void TestMessageReader::copyEntries()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, clipboard);
    m_site->setRoutes(
        {{messagePath(Number),
          LocalSite::page(Pages::messages(
              {{QStringLiteral("【岚山社区】您的验证码是 ８９８６３７，5 分钟内有效。"), "t1"},
               {QStringLiteral("客服电话 13800138000，欢迎致电"), "t2"}}))}});
    addRow(Number);
    table()->selectRow(0);
    // A known text, so that "nothing was copied" can be told from "something was copied" even if
    // an earlier row left its result in the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ModalCloser closer;
    QStringList offered;
    QList<bool> offeredEnabled;
    ReaderWatch watch([&](MessageReader *reader) {
        QTableWidget *shown = reader->table();
        // The current cell is in the time column on purpose: copying goes by row and takes the
        // content, whichever column is current.
        shown->setCurrentCell(row, 2);
        if (entry.isEmpty()) {
            QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
            reader->close();
            return;
        }
        MenuPicker picker;
        picker.use(
            [&] {
                // The menu is asked for over row 0 whatever row is under test, so its entries have
                // to follow the current row and not the position. With row 7 current, both copy
                // entries must be disabled although the pointer is over a message.
                emit shown->customContextMenuRequested(
                    shown->visualItemRect(shown->item(0, 0)).center());
            },
            entry);
        offered = picker.entries;
        offeredEnabled = picker.enabled;
        reader->close();
    });
    m_window->phone_read();
    QCOMPARE(watch.seen(), 1);
    if (!entry.isEmpty()) {
        // The copy entries, then, after a separator, the ones that read again.
        QCOMPARE(offered,
                 (QStringList{"复制短信内容", "复制验证码", QString(), "自动刷新", "刷新"}));
        // Only the two copy entries depend on the row. Reading again stays possible on a blank
        // row, as the check of the last entry shows.
        QCOMPARE(offeredEnabled.mid(0, 2), enabled);
        QVERIFY(offeredEnabled.last());
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(closer.boxes().isEmpty()); // the clipboard is the feedback
}

void TestMessageReader::refreshReadsTheSamePageAgain()
{
    const QString path = messagePath(Number);
    // Replaces what the site answers at this path, so the next refresh meets a changed page at an
    // unchanged address.
    const auto serve = [&](const QList<Pages::Message> &messages) {
        m_site->setRoutes({{path, LocalSite::page(Pages::messages(messages))}});
    };
    serve({});
    addRow(Number);
    table()->selectRow(0);
    ModalCloser closer;
    struct Step
    {
        Rows rows;
        bool emptyState = false;
        bool emptyStatePainted = false;
        QRect geometry;
        bool busyCursorLeft = false;
    };
    QList<Step> steps;
    // Kept for comparing addresses only. The reader may be deleted by the time it is used at the
    // end, so it must not be dereferenced there.
    const MessageReader *seen = nullptr;
    ReaderWatch watch([&](MessageReader *reader) {
        seen = reader;
        auto *shown = qobject_cast<MessageTable *>(reader->table());
        QVERIFY(shown);
        const auto note = [&] {
            Step step{contents(shown), reader->emptyStateShown(), false, reader->geometry(),
                      QApplication::overrideCursor() != nullptr};
            // The empty state is painted over the empty rows, not an item.
            const QImage with = shown->viewport()->grab().toImage();
            // The state is switched over for a second picture and then put back. If the two
            // pictures are the same, the flag was set but nothing was drawn, and emptyStatePainted
            // stays false.
            shown->setEmptyStateShown(!step.emptyState);
            const QImage without = shown->viewport()->grab().toImage();
            shown->setEmptyStateShown(step.emptyState);
            step.emptyStatePainted = step.emptyState && with != without;
            steps.append(step);
        };
        // F5 reads in the background: each step waits for its read.
        const auto refreshed = [&] { QTRY_VERIFY(!reader->isReading()); };
        note(); // first read: the page holds no messages
        serve({{"a1", "t1"}, {"a2", "t2"}, {"a3", "t3"}});
        QTest::keyClick(shown, Qt::Key_F5);
        refreshed();
        note();
        // One message after three: the second and third rows must be emptied again and not keep a2
        // and a3.
        serve({{"b1", "u1"}});
        QTest::keyClick(shown, Qt::Key_F5);
        refreshed();
        note();
        // This page makes the read fail. The step that follows must still show b1, since a failed
        // refresh leaves the rows as they were.
        m_site->setRoutes({{path, LocalSite::page(QStringLiteral("<!-- 维护中 -->"))}});
        // Sent to the reader and not to its table, as the other presses are, so the key has to
        // work at both places.
        QTest::keyClick(reader, Qt::Key_F5);
        refreshed();
        note();
        serve({});
        QTest::keyClick(shown, Qt::Key_F5);
        refreshed();
        note();
        reader->close();
    });
    m_window->phone_read();
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(steps.size(), 5);

    const Rows none = expectedRows(Number, {});
    const Rows three = expectedRows(Number, {{"a1", "t1"}, {"a2", "t2"}, {"a3", "t3"}});
    const Rows one = expectedRows(Number, {{"b1", "u1"}});
    // Row contents after the first read and the four refreshes. "one" stands twice because the
    // fourth entry is the failed refresh.
    const QList<Rows> rows{none, three, one, one, none};
    const QList<bool> emptyStates{true, false, false, false, true};
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps.at(i).rows, rows.at(i));
        QCOMPARE(steps.at(i).emptyState, emptyStates.at(i));
        QCOMPARE(steps.at(i).emptyStatePainted, emptyStates.at(i));
        QCOMPARE(steps.at(i).geometry, steps.first().geometry); // same dialog, in place
        QVERIFY(!steps.at(i).busyCursorLeft);
    }
    // Each refresh asked for the address of the first read.
    QCOMPARE(m_site->requestedPaths(), QStringList({path, path, path, path, path}));
    // Only the failed refresh said anything, in a box of the reader's own.
    QCOMPARE(closer.boxes().size(), 1);
    QCOMPARE(closer.boxes().first().title, QStringLiteral("提示"));
    QCOMPARE(closer.boxes().first().text, QStringLiteral("阅读短信失败!"));
    QCOMPARE(closer.boxes().first().informativeText, QStringLiteral("页面没有内容"));
    // The busy cursor has to be gone before the box appears, or the user would have to answer it
    // under a wait cursor.
    QVERIFY(!closer.boxes().first().overrideCursor);
    QVERIFY(seen);
    QCOMPARE(closer.boxes().first().parent, seen);
}

void TestMessageReader::refreshWaitsUnderTheBusyCursor()
{
    const QString path = messagePath(Number);
    m_site->setRoutes({{path, LocalSite::page(Pages::messages({{"a", "t1"}}))}});
    MessageReader reader;
    followSite(reader);
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    ModalCloser closer;
    // F5 reads in the background, the reader under the busy cursor meanwhile.
    QList<bool> busy;
    const auto refresh = [&] {
        QTest::keyClick(reader.table(), Qt::Key_F5);
        busy.append(reader.isReading() && reader.cursor().shape() == Qt::BusyCursor);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isReading(), 10000);
    };

    m_site->setRoutes({{path, LocalSite::page(Pages::messages({{"b", "t2"}}))}});
    refresh();
    QCOMPARE(reader.table()->item(0, 1)->text(), QStringLiteral("b"));
    // The site takes the request and says nothing, past the stall limit.
    m_site->setRoutes({{path, LocalSite::fault(QStringLiteral("stall-headers"))}});
    refresh();
    QCOMPARE(reader.table()->item(0, 1)->text(), QStringLiteral("b"));

    QCOMPARE(busy, (QList<bool>{true, true}));
    QCOMPARE(reader.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(closer.fullTexts(), QStringList{QStringLiteral("阅读短信失败!\n网站长时间没有响应")});
    QVERIFY(!closer.boxes().first().overrideCursor);
}

void TestMessageReader::saysWhoseAndHowMany_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QJsonObject>("page");
    QTest::addColumn<int>("messages");    // shown in the rows
    QTest::addColumn<QString>("empty");   // the empty state; none when empty
    QTest::addColumn<QString>("counted"); // the line under the table; none when empty

    const QString number = QStringLiteral("15695178936");
    const auto withMessages = [](int count, int status = 200) {
        return LocalSite::page(Pages::messages(Pages::numberedMessages(count)), status);
    };
    QTest::newRow("no messages") << number << withMessages(0) << 0
                                 << QStringLiteral("15695178936 暂无短信") << QString();
    QTest::newRow("no markup at all")
        << number << LocalSite::page(QStringLiteral("<p>维护中</p>")) << 0
        << QStringLiteral("15695178936 页面里没有短信列表（网站可能已改版）") << QString();
    QTest::newRow("gone, 404") << number << LocalSite::page(QStringLiteral("<p>404</p>"), 404) << 0
                               << QStringLiteral("15695178936 已不在网站上（HTTP 404）") << QString();
    QTest::newRow("gone, 410") << number << withMessages(0, 410) << 0
                               << QStringLiteral("15695178936 已不在网站上（HTTP 410）") << QString();
    QTest::newRow("server error, no messages")
        << number << LocalSite::page(QStringLiteral("<p>500</p>"), 500) << 0
        << QStringLiteral("15695178936 网站自身出错（HTTP 500）") << QString();
    // The body is read whatever the status.
    QTest::newRow("404 that still lists messages")
        << number << withMessages(3, 404) << 3 << QString() << QString();
    QTest::newRow("20 messages") << number << withMessages(20) << 20 << QString() << QString();
    QTest::newRow("25 messages") << number << withMessages(25) << 20 << QString()
                                 << QStringLiteral("共 25 条短信，显示前 20 条");
    QTest::newRow("a number on more than one line")
        << QStringLiteral("\r\n156 9517\n8936 ") << withMessages(0) << 0
        << QStringLiteral("\r\n156 9517\n8936  暂无短信") << QString();
}

void TestMessageReader::saysWhoseAndHowMany()
{
    QFETCH(QString, number);
    QFETCH(QJsonObject, page);
    QFETCH(int, messages);
    QFETCH(QString, empty);
    QFETCH(QString, counted);

    addRow(number);
    table()->selectRow(0);
    // The path as it goes on the wire.
    const QString path =
        QString::fromLatin1(QUrl(SitePaths::messagePage(m_site->base(), number), QUrl::TolerantMode)
                                .toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    // The route is keyed by the encoded path because that is what arrives in the request. A number
    // with line breaks and spaces would not match in its raw form.
    m_site->setRoutes({{path, page}});
    struct Seen
    {
        int filled = 0;
        bool emptyState = false;
        QString emptyText;
        QStringList layout; // what vbox2 holds, top to bottom
        QString line;
        bool lineVisible = false;
    };
    const auto look = [](MessageReader *reader) {
        Seen seen;
        for (int row = 0; row < reader->table()->rowCount(); ++row) {
            // Counts cells that have an item, not cells with text, so a blank row filled with
            // empty items would be noticed.
            seen.filled += reader->table()->item(row, 1) ? 1 : 0;
        }
        seen.emptyState = reader->emptyStateShown();
        seen.emptyText = reader->emptyStateText();
        QLayout *vbox2 = reader->layout();
        for (int i = 0; i < vbox2->count(); ++i) {
            QWidget *widget = vbox2->itemAt(i)->widget();
            // An item that is not a widget, such as a spacer, is recorded as "?". It then breaks
            // the comparison of the layout instead of going unseen.
            seen.layout.append(widget ? QString::fromLatin1(widget->metaObject()->className())
                                      : QStringLiteral("?"));
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                seen.line = label->text();
                seen.lineVisible = label->isVisible();
            }
        }
        return seen;
    };
    QList<Seen> seen;
    ReaderWatch watch([&](MessageReader *reader) {
        seen.append(look(reader));
        // After a refresh that brings three messages: no empty state, no line.
        m_site->setRoutes({{path, LocalSite::page(Pages::messages(Pages::numberedMessages(3)))}});
        QTest::keyClick(reader->table(), Qt::Key_F5);
        QTRY_VERIFY(!reader->isReading()); // F5 reads in the background
        seen.append(look(reader));
        reader->close();
    });
    m_window->phone_read();
    QCOMPARE(seen.size(), 2);

    const Seen &first = seen.first();
    QCOMPARE(first.filled, messages);
    // The empty state depends on the messages and not on the status: a 404 page that lists three
    // messages shows them and says nothing about the number being gone.
    QCOMPARE(first.emptyState, !empty.isEmpty());
    if (!empty.isEmpty()) {
        QCOMPARE(first.emptyText, empty);
    }
    if (counted.isEmpty()) {
        QCOMPARE(first.layout, QStringList{"MessageTable"});
    } else {
        QCOMPARE(first.layout, (QStringList{"MessageTable", "NoteLine"}));
        QCOMPARE(first.line, counted);
        QVERIFY(first.lineVisible);
    }
    const Seen &refreshed = seen.last();
    QCOMPARE(refreshed.filled, 3);
    QVERIFY(!refreshed.emptyState);
    // For the case that began with 25 messages this means that the line under the table has left
    // the layout again, and was not merely hidden or left with an old count.
    QCOMPARE(refreshed.layout, QStringList{"MessageTable"});
}

namespace {

// WCAG's relative luminance and contrast ratio of two colours.
double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// Without messages the reader says why on a band of its own across the
// middle of the rows: opaque, in the text colour, the grid lines behind it,
// and still there, whole and in the middle, once the rows scroll.
void TestMessageReader::emptyStateReadsOnABand()
{
    m_site->setRoutes({{messagePath(Number), LocalSite::page(QStringLiteral("<p>503</p>"), 503)}});
    MessageReader reader;
    followSite(reader);
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    auto *shown = qobject_cast<MessageTable *>(reader.table());
    QVERIFY(shown);
    const QLabel *band = shown->findChild<QLabel *>(QStringLiteral("emptyStateLine"));
    QVERIFY(band);
    QVERIFY(band->isVisible());
    QCOMPARE(band->text(), reader.emptyStateText());
    QCOMPARE(band->textFormat(), Qt::PlainText);
    QCOMPARE(shown->accessibleDescription(), reader.emptyStateText());
    // Opaque, in the palette's own text colour, and readable on its ground.
    QVERIFY(band->autoFillBackground());
    const QColor ground = band->palette().color(band->backgroundRole());
    const QColor ink = band->palette().color(band->foregroundRole());
    QCOMPARE(ink, reader.palette().color(QPalette::Active, QPalette::WindowText));
    QVERIFY2(contrast(ink, ground) >= 4.5, qPrintable(QString::number(contrast(ink, ground))));
    // Clicks reach the rows beneath it.
    QWidget *view = shown->viewport();
    QCOMPARE(view->childAt(band->geometry().center()), nullptr);

    const auto across = [&] {
        // The viewport's whole width, in its middle, tall enough for its words.
        QCOMPARE(band->geometry().left(), 0);
        QCOMPARE(band->width(), view->width());
        QVERIFY(band->height() >= band->heightForWidth(band->width()));
        QVERIFY(qAbs(band->geometry().center().y() - view->rect().center().y()) <= 1);
        // A grid line between the first two columns stops at the band.
        const QImage image = view->grab().toImage();
        const int gridX = shown->columnViewportPosition(0) + shown->columnWidth(0) - 1;
        QCOMPARE(QColor(image.pixel(gridX, band->geometry().top() + 1)), ground);
        QCOMPARE(QColor(image.pixel(gridX, band->geometry().bottom() - 1)), ground);
        QVERIFY(QColor(image.pixel(gridX, 2)) != ground);
    };
    across();
    // A smaller reader scrolls its rows; the band stays in the middle.
    reader.resize(reader.minimumSizeHint());
    QTRY_VERIFY(shown->verticalScrollBar()->maximum() > 0);
    shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
    across();

    // Once there are messages it goes.
    m_site->setRoutes(
        {{messagePath(Number), LocalSite::page(Pages::messages(Pages::numberedMessages(3)))}});
    QTest::keyClick(shown, Qt::Key_F5);
    QTRY_VERIFY(!reader.isReading());
    QVERIFY(!band->isVisible());
    QVERIFY(shown->accessibleDescription().isEmpty());
}

void TestMessageReader::heldF5ReadsOnce()
{
    m_site->setRoutes({{messagePath(Number), LocalSite::page(Pages::messages({{"a", "t"}}))}});
    MessageReader reader;
    followSite(reader);
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    m_site->markRequests();
    const auto press = [&](QWidget *target, bool repeated) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(target, &event);
    };
    // A held key: one real press, then the system's repeats, none of which
    // begins a read.
    press(reader.table(), false);
    QVERIFY(reader.isReading());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.isReading(), 10000);
    for (int i = 0; i < 10; ++i) {
        press(reader.table(), true);
        press(&reader, true);
        QVERIFY(!reader.isReading());
    }
    QCOMPARE(m_site->requestedPaths().size(), 1);
    // A fresh press reads again.
    press(reader.table(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!reader.isReading(), 10000);
    QCOMPARE(m_site->requestedPaths().size(), 2);
}

// Each step is 30 to the right and 30 down from the last frame. The work area reaches to x 1300
// and y 850, and the two directions are judged apart, each going back to the area's own edge when
// it has no room.
void TestMessageReader::cascadeStaysOnScreen_data()
{
    QTest::addColumn<QRect>("last");
    QTest::addColumn<QPoint>("expected");
    // In a work area of 1200 x 800 at (100, 50), for a frame of 800 x 530.
    QTest::newRow("room down and right") << QRect(200, 100, 800, 530) << QPoint(230, 130);
    // 480 + 30 + 800 = 1310 passes the right edge at 1300, so x goes back to 100, while y moves on
    // from 100 to 130 as usual.
    QTest::newRow("at the right edge") << QRect(480, 100, 800, 530) << QPoint(100, 130);
    // 300 + 30 + 530 = 860 passes the bottom edge at 850, so y starts again at 50 and x still
    // moves on to 230.
    QTest::newRow("at the bottom edge") << QRect(200, 300, 800, 530) << QPoint(230, 50);
    QTest::newRow("in the bottom-right corner") << QRect(500, 320, 800, 530) << QPoint(100, 50);
    QTest::newRow("just fits") << QRect(370, 240, 800, 530) << QPoint(400, 270);
    // -400 + 30 = -370 lies left of the work area, so x is raised to its left edge at 100. The
    // result may not start outside the area on that side either.
    QTest::newRow("left of the work area") << QRect(-400, 100, 800, 530) << QPoint(100, 130);
}

void TestMessageReader::cascadeStaysOnScreen()
{
    QFETCH(QRect, last);
    QFETCH(QPoint, expected);
    const QRect available(100, 50, 1200, 800);
    const QPoint position = cascadedPosition(last, QSize(800, 530), available);
    QCOMPARE(position, expected);
    // Holds for each row whatever its expected value, so a wrongly written expectation cannot let
    // a position off the screen pass.
    QVERIFY(available.contains(QRect(position, QSize(800, 530))));
}

void TestMessageReader::furtherReadersOpenBesideTheLast()
{
    for (const char *number : {"111", "222", "333", "444"}) {
        addRow(QString::fromLatin1(number));
    }
    QList<QPointer<MessageReader>> readers;
    QList<QPoint> positions; // where each reader showed
    QList<QPoint> expected;  // beside the reader that was last open then
    // Expected positions are computed with the same function from the real frames and the real
    // screen, so the test does not depend on the size of the display. What it checks is which
    // reader is taken as "the last".
    const auto besides = [](const QWidget *last, const QWidget *reader) {
        return cascadedPosition(last->frameGeometry(), reader->frameGeometry().size(),
                                last->screen()->availableGeometry());
    };
    const auto read = [this](int row) {
        table()->selectRow(row);
        m_window->phone_read(); // returns when that reader closes
    };
    // The calls nest. read(0) opens the first reader, from whose loop read(1) opens the second,
    // from whose loop read(2) opens the third. The third and then the second close, read(3) opens
    // the fourth beside the first, and at last the first closes.
    ReaderWatch watch([&](MessageReader *reader) {
        readers.append(reader);
        positions.append(reader->pos());
        switch (readers.size()) {
        case 1: // the first: wherever it opens
            // The first reader has no other to stand beside, so its own position is taken as
            // expected and the comparison says nothing about it.
            expected.append(reader->pos());
            QTimer::singleShot(0, this, [&] {
                read(1);
                read(3); // the second and third are closed by now
                readers.first()->close();
            });
            return;
        case 2: // beside the first, and a third beside it while it stays
            expected.append(besides(readers.at(0), reader));
            QTimer::singleShot(0, this, [&] {
                read(2);
                readers.at(1)->close();
            });
            return;
        case 3:
            expected.append(besides(readers.at(1), reader));
            break;
        default: // beside the first again: the only one still open
            expected.append(besides(readers.at(0), reader));
            break;
        }
        // Reached only by the third and fourth readers. The first two have returned above and are
        // closed later by their timers.
        reader->close();
    });
    read(0);
    QCOMPARE(watch.seen(), 4);
    QCOMPARE(positions, expected);
    QVERIFY(positions.at(1) != positions.at(0));
    QVERIFY(positions.at(2) != positions.at(1));
    // The second and the fourth both opened beside the first, so they get the same place. The
    // closed readers must not push the cascade further along.
    QCOMPARE(positions.at(3), positions.at(1));
    for (int i = 1; i < positions.size(); ++i) {
        const QRect frame(positions.at(i), QSize(800, 530));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(frame));
    }
}

void TestMessageReader::smallestReaderKeepsColumnsReadable()
{
    MessageReader reader;
    const QString widest(13, QLatin1Char('8'));
    reader.draw(shownPage(
        widest, {{QStringLiteral("您的验证码是 482913"), QStringLiteral("2026-12-15 05:30:00")}}));
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    reader.resize(1, 1);
    QTRY_COMPARE(reader.size(), reader.minimumSize());
    QVERIFY(reader.width() < 800 && reader.height() < 530);
    QTableWidget *t = reader.table();
    QStyleOptionViewItem option;
    option.initFrom(t->viewport());
    option.font = t->font();
    option.fontMetrics = t->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    for (int column : {0, 2}) {
        const QModelIndex index = t->model()->index(0, column);
        QVERIFY2(t->visualRect(index).width() >= t->itemDelegate()->sizeHint(option, index).width(),
                 qPrintable(index.data().toString()));
    }
    // Every column keeps the same share.
    QCOMPARE(t->horizontalHeader()->sectionSize(1), t->horizontalHeader()->sectionSize(0));
    QVERIFY(t->rowAt(t->viewport()->height() - 1) >= 4);
}

void TestMessageReader::watchingIsOneKeyAway()
{
    m_site->setRoutes(
        {{messagePath(Number), LocalSite::page(Pages::messages({{"a1", "t1"}, {"a2", "t2"}}))}});
    addRow(Number);
    table()->selectRow(0);
    ModalCloser closer;
    ReaderWatch watch([&](MessageReader *reader) {
        // Its keys reach it once it is the active window.
        reader->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(reader));
        QLayout *layout = reader->layout();
        // Item count and table area are noted before watching starts, to be compared after it has
        // been turned off again.
        const int items = layout->count();
        const QRect tableArea = reader->table()->geometry();
        const QLabel *line = reader->findChild<QLabel *>(QStringLiteral("watchLine"));
        // The line exists from the start but is hidden and outside the layout; turning watching on
        // is what adds it, as the count of items + 1 shows below.
        QVERIFY(line);
        QVERIFY(!line->isVisible());

        QTest::keyClick(reader, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(reader->watchControl()->isWatching());
        QVERIFY(reader->watchControl()->action()->isChecked());
        QVERIFY(line->isVisible());
        // The time of the last read changes from run to run, so only its form is matched. The
        // count is fixed, because the page holds two messages.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^自动刷新中 · 上次 \\d\\d:\\d\\d:\\d\\d · 2 条短信$"))
                     .match(line->text())
                     .hasMatch(),
                 qPrintable(line->text()));
        QCOMPARE(layout->count(), items + 1);
        // A held Ctrl+R turns nothing on and off.
        for (int i = 0; i < 5; ++i) {
            // keyClick cannot mark a press as a repeat, so the shortcut is sent through Qt's
            // internal function, whose last argument here does so. Five repeats is an odd number:
            // if each of them toggled, watching would end up off.
            qt_sendShortcutOverrideEvent(reader, 0, Qt::Key_R, Qt::ControlModifier, QString(),
                                         true);
        }
        QVERIFY(reader->watchControl()->isWatching());

        // Not watching, the reader is laid out as it always was.
        QTest::keyClick(reader, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!reader->watchControl()->isWatching());
        QVERIFY(!line->isVisible());
        QCOMPARE(layout->count(), items);
        // A layout normally recalculates later, in the event loop. Activating it here makes the
        // table's area current before it is compared.
        layout->activate();
        QCOMPARE(reader->table()->geometry(), tableArea);

        // The menu offers the same entry, checked while watching.
        QTest::keyClick(reader, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(reader->watchControl()->isWatching());
        MenuPicker picker;
        picker.use([&] { emit reader->table()->customContextMenuRequested(QPoint(10, 10)); },
                   QString());
        // Index 3 comes after the two copy entries and the separator. value() gives an empty
        // string for a list that is too short, so a missing entry fails the check instead of going
        // out of range.
        QCOMPARE(picker.entries.value(3), QStringLiteral("自动刷新"));
        QVERIFY(picker.enabled.value(3));
        QVERIFY(reader->watchControl()->action()->isChecked());

        // Closed while watching, it stops.
        reader->close();
        // The reader is asked after it has closed, which relies on its being released only later,
        // when this lambda has returned.
        QVERIFY(!reader->watchControl()->isWatching());
    });
    m_window->phone_read();
    QCOMPARE(watch.seen(), 1);
    QVERIFY(closer.boxes().isEmpty());
}

TAVRIMO_TEST_MAIN(TestMessageReader)
#include "test_messagereader.moc"
