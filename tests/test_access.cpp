#include "accesstree.h"
#include "app/sitepaths.h"
#include "messages/messagereader.h"
#include "messages/watchcontrol.h"
#include "pages.h"
#include "readerwatch.h"
#include "testmain.h"
#include "window/runprogressbar.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

// What screen readers are told, through the interfaces the desktop's
// accessibility bridge reads: names, roles, descriptions, the tree.
class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowControls_data();
    void windowControls();
    void readCellNamesItsNumber_data();
    void readCellNamesItsNumber();
    void readerSaysWhatItShows_data();
    void readerSaysWhatItShows();

private:
    WindowFixture m_fixture;
    // Owned by m_fixture and valid from init() to cleanup(); taken anew each time because open()
    // builds another window.
    NumberWindow *m_window = nullptr;
};

void TestAccess::initTestCase()
{
    // A failure here keeps the test functions from running at all, so none of them has to check
    // that the site is up.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestAccess::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
}

void TestAccess::cleanup()
{
    m_fixture.close();
}

void TestAccess::windowControls_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");  // what the widget is called
    QTest::addColumn<QString>("label"); // the label naming it, where it has one
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("focusable");

    const auto row = [](const char *tag, const char *object, QAccessible::Role role,
                        const char *name, const char *label, const char *value, bool focusable) {
        QTest::newRow(tag) << QString::fromLatin1(object) << int(role) << QString::fromUtf8(name)
                           << QString::fromUtf8(label) << QString::fromUtf8(value) << focusable;
    };
    row("number table", "tableWidget", QAccessible::Table, "号码列表", "", "", true);
    row("about", "butup", QAccessible::Button, "关于软件", "", "", true);
    row("fetch", "butadd", QAccessible::Button, "获取手机号码", "", "", true);
    row("page chooser", "combox", QAccessible::ComboBox, "采集页数", "采集页数", "3", true);
    row("sponsor", "lable", QAccessible::Link, "赞助", "", "", true);
    row("run progress", "progress", QAccessible::ProgressBar, "采集进度", "", "3 / 20 页", false);
    row("filter field", "filterNumber", QAccessible::EditableText, "号码包含", "", "", true);
    row("text search field", "filterText", QAccessible::EditableText, "短信包含", "", "", true);
    row("filter countries", "filterCountry", QAccessible::ComboBox, "国家", "国家", "全部国家",
        true);
    row("filter statuses", "filterStatus", QAccessible::ComboBox, "号码状态", "号码状态",
        "全部状态", true);
    row("filter close", "filterClose", QAccessible::Button, "关闭筛选", "", "", true);
}

void TestAccess::windowControls()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(bool, focusable);

    // Every row is checked in the same state. Index 2 is the third entry of the page chooser,
    // which the data expects to read "3", and openFilter() comes before the filter's fields and
    // boxes are looked at.
    m_window->findChild<QComboBox *>(QStringLiteral("combox"))->setCurrentIndex(2);
    m_window->openFilter();
    // A run of 20 pages, 3 of them read.
    auto *progress = m_window->findChild<RunProgressBar *>(QStringLiteral("progress"));
    // begin() sets the total and setValue() the pages done, which gives the "3 / 20 页" that the
    // progress row expects.
    progress->begin(20);
    progress->setValue(3);

    auto *widget = m_window->findChild<QWidget *>(object);
    QVERIFY(widget);
    QAccessibleInterface *iface = inAccessibleTree(m_window, widget);
    QVERIFY2(iface, "not in the accessible tree");
    QCOMPARE(int(iface->role()), role);
    // TabFocus is one bit of the policy: a widget with StrongFocus has it and counts as focusable,
    // one with ClickFocus alone does not.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), focusable);
    // The toolkit's tables say nothing of their focus.
    if (iface->role() != QAccessible::Table) {
        QCOMPARE(bool(iface->state().focusable), focusable);
    }
    // An empty value or label in the data means "not compared", not "has to be empty".
    if (!value.isEmpty()) {
        QCOMPARE(iface->text(QAccessible::Value), value);
    }
    if (!label.isEmpty()) {
        QCOMPARE(accessibleLabelName(iface), label);
    }
    if (iface->role() == QAccessible::ComboBox) {
#ifdef Q_OS_UNIX
        // Here a combo box's name is its current item, by the toolkit's rule
        // for this desktop; readers name it by its label, and other desktops
        // by its name.
        QCOMPARE(iface->text(QAccessible::Name), value);
        // The name set on the widget is compared directly, since the interface does not give it
        // out here; the return then skips the general name check below, which would expect it from
        // the interface.
        QCOMPARE(widget->accessibleName(), name);
        return;
#endif
    }
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void TestAccess::readCellNamesItsNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("edited"); // the number cell after the user's edit
    QTest::addColumn<QString>("spoken"); // the read cell's name then

    // A null second column leaves the cell as collected.
    QTest::newRow("as collected") << "8613800138000" << QString() << "阅读短信 8613800138000";
    QTest::newRow("edited by the user") << "8613800138000"
                                        << "8613900139000"
                                        << "阅读短信 8613900139000";
    // The blanks at both ends are dropped and the line break becomes a space, so " 86 139\n0001 "
    // is spoken as "86 139 0001".
    QTest::newRow("spaces and a line break")
        << " 86 139\n0001 " << QString() << "阅读短信 86 139 0001";
}

void TestAccess::readCellNamesItsNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, edited);
    QFETCH(QString, spoken);

    // The number under test goes into the middle row. Removing row 0 later moves it from 1 to 0
    // and the last one from 2 to 1, so a name tied to a row index instead of its row would show
    // up.
    m_window->addItem({QStringLiteral("8610000000001"), "/l", "在线", "中国"});
    m_window->addItem({number, "/l", "在线", "中国"});
    m_window->addItem({QStringLiteral("8610000000003"), "/l", "在线", "中国"});
    QTableWidget *table = m_fixture.table();
    if (!edited.isEmpty()) {
        // Column 1 holds the number. The edit comes before the read cell is asked for its name,
        // which has to follow the cell's present text and not the collected one.
        table->item(1, 1)->setText(edited);
    }
    QAccessibleInterface *iface = inAccessibleTree(m_window, table);
    QVERIFY(iface && iface->tableInterface());
    QAccessibleInterface *cell = iface->tableInterface()->cellAt(1, 4);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), spoken);
    // Rows keep their own numbers after a deletion. (Without a screen reader
    // listening the toolkit keeps the cells it made: ask the model, as the
    // cells do.)
    m_window->removeRow(0);
    const auto spokenAt = [table](int row) {
        return table->model()->index(row, 4).data(Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(spokenAt(0), spoken);
    QCOMPARE(spokenAt(1), QStringLiteral("阅读短信 8610000000003"));

    // On that cell, Enter reads that row.
    const QString shown = edited.isEmpty() ? number : edited;
    // The route is keyed by the encoded path without scheme and host, so the number with blanks in
    // it is also matched in the form a URL gives it.
    m_fixture.site().setRoutes(
        {{QUrl(SitePaths::messagePage(m_fixture.site().base(), shown), QUrl::TolerantMode)
              .toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority),
          LocalSite::page(Pages::messages(Pages::numberedMessages(2)))}});
    table->setCurrentCell(0, 4);
    table->selectRow(0);
    QString read;
    ReaderWatch watch([&](MessageReader *reader) {
        read = reader->table()->item(0, 0)->text();
        reader->close();
    });
    QTest::keyClick(table, Qt::Key_Return);
    // Checked straight after the key press: the reader has to have opened, been read and closed
    // within it. Its first cell shows the number the page was asked for.
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(read, shown);
}

void TestAccess::readerSaysWhatItShows_data()
{
    QTest::addColumn<QJsonObject>("page");
    QTest::addColumn<QString>("description"); // the table's, for the empty state
    QTest::addColumn<QString>("line");        // the count line's name; none: not shown
    QTest::addColumn<QJsonObject>("next");    // the page after F5
    QTest::addColumn<QString>("nextDescription");
    QTest::addColumn<QString>("nextLine");

    const auto messages = [](int count, int status = 200) {
        return LocalSite::page(Pages::messages(Pages::numberedMessages(count)), status);
    };
    const QString counted = QStringLiteral("共 25 条短信，显示前 20 条");
    QTest::newRow("no messages") << messages(0) << QStringLiteral("13800138000 暂无短信")
                                 << QString() << messages(25) << QString() << counted;
    QTest::newRow("gone, 404") << LocalSite::page(QStringLiteral("<p>404</p>"), 404)
                               << QStringLiteral("13800138000 已不在网站上（HTTP 404）") << QString()
                               << messages(3) << QString() << QString();
    QTest::newRow("more than the rows") << messages(25) << QString() << counted << messages(0)
                                        << QStringLiteral("13800138000 暂无短信") << QString();
}

void TestAccess::readerSaysWhatItShows()
{
    QFETCH(QJsonObject, page);
    QFETCH(QString, description);
    QFETCH(QString, line);
    QFETCH(QJsonObject, next);
    QFETCH(QString, nextDescription);
    QFETCH(QString, nextLine);

    const QString number = QStringLiteral("13800138000");
    const QString path = Pages::messagePath(number);
    m_fixture.site().setRoutes({{path, page}});
    m_window->addItem({number, "/l", "在线", "中国"});
    m_fixture.table()->selectRow(0);

    struct Said
    {
        QString description;
        QString line; // the count line's name while it shows
    };
    const auto said = [](MessageReader *reader) {
        Said what;
        QAccessibleInterface *table = inAccessibleTree(reader, reader->table());
        what.description = table ? table->text(QAccessible::Description) : QStringLiteral("?");
        auto *countLine = reader->findChild<QLabel *>(QStringLiteral("countLine"));
        QAccessibleInterface *label = inAccessibleTree(reader, countLine);
        if (label && !label->state().invisible) {
            what.line = label->text(QAccessible::Name);
        }
        return what;
    };
    QList<Said> seen;
    ReaderWatch watch([&](MessageReader *reader) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(reader);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("阅读短信 13800138000"));
        QCOMPARE(reader->windowTitle(), QStringLiteral("阅读短信"));
        QAccessibleInterface *table = inAccessibleTree(reader, reader->table());
        QVERIFY(table);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("13800138000 的短信"));
        seen.append(said(reader));

        m_fixture.site().setRoutes({{path, next}});
        // F5 reads in the background.
        QTest::keyClick(reader->table(), Qt::Key_F5);
        QVERIFY(QTest::qWaitFor([&] { return !reader->isReading(); }, 10000));
        seen.append(said(reader));

        // The watch line is a label too, with its text as its name.
        reader->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(reader));
        QTest::keyClick(reader, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(reader->watchControl()->isWatching());
        auto *watchLine = reader->findChild<QLabel *>(QStringLiteral("watchLine"));
        QAccessibleInterface *label = inAccessibleTree(reader, watchLine);
        QVERIFY(label && !label->state().invisible);
        QCOMPARE(label->text(QAccessible::Name), watchLine->text());
        QVERIFY(label->text(QAccessible::Name).startsWith(QStringLiteral("自动刷新中")));
        reader->close();
    });
    m_window->phone_read();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).description, description);
    QCOMPARE(seen.at(0).line, line);
    QCOMPARE(seen.at(1).description, nextDescription);
    QCOMPARE(seen.at(1).line, nextLine);
}

// Expands to main(). The moc output is included below it because a class with Q_OBJECT is defined
// in this source and not in a header.
TAVRIMO_TEST_MAIN(TestAccess)
#include "test_access.moc"
