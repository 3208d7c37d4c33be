#include "collect/thread_html.h"
#include "modalcloser.h"
#include "pages.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

using Pages::listingPath;
using Pages::listingPaths;
using Pages::quickPath;

// The bottom row's controls, left to right.
const char *const ControlNames[] = {"butup", "butadd", "combox", "lable_page", "lable"};

// Notes every picture of a row button that is drawn anywhere but in its cell.
// The table is also drawn at once after every inserted row, as a busy window
// may draw it before the view has laid out its new rows.
class ButtonPaintWatch : public QObject
{
public:
    explicit ButtonPaintWatch(QTableWidget *table)
        : m_table(table)
    {
        // The filter sits on the application because row buttons are made while the run goes on
        // and could not each be given a filter before their first paint.
        qApp->installEventFilter(this);
        // repaint() draws at once, inside the signal, where update() would only ask for a paint
        // after the layout had had its chance. With `this` as context the connection ends with the
        // watch.
        connect(table->model(), &QAbstractItemModel::rowsInserted, this,
                [table] { table->viewport()->repaint(); });
    }
    // Taken off here, while `painted` and `strays` still exist, and not left to the base class,
    // whose destructor runs after they are gone.
    ~ButtonPaintWatch() override { qApp->removeEventFilter(this); }

    // Lets a test tell "no strays" from "nothing was drawn".
    int painted = 0;
    QStringList strays;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every path returns false, so the paint still reaches the button: the filter watches and
        // changes nothing.
        auto *button = qobject_cast<QPushButton *>(watched);
        // Widgets set into cells are children of the table's viewport, which tells row buttons
        // from the window's other buttons.
        if (event->type() != QEvent::Paint || !button
            || button->parentWidget() != m_table->viewport()) {
            return false;
        }
        ++painted;
        // Before asking the view anything: answering may lay it out first.
        const QRect drawnAt = button->geometry();
        for (int row = 0; row < m_table->rowCount(); ++row) {
            // A button does not know its row, so it is searched for among the widgets of column 4.
            if (m_table->cellWidget(row, 4) == button) {
                const QRect cell = m_table->visualRect(m_table->model()->index(row, 4));
                if (drawnAt != cell) {
                    strays.append(QStringLiteral("row %1 drawn at %2,%3 %4x%5")
                                      .arg(row)
                                      .arg(drawnAt.x())
                                      .arg(drawnAt.y())
                                      .arg(drawnAt.width())
                                      .arg(drawnAt.height()));
                }
                return false;
            }
        }
        // Reached when a button still lives in the viewport but no row has it as its cell widget.
        strays.append(QStringLiteral("a button of no row drawn"));
        return false;
    }

private:
    // Not owned; the watch has to go before the table does, which a local variable in a test
    // function ensures, as cleanup() runs later.
    QTableWidget *m_table;
};

// Pages go side by side: the site sees the requests in flight together in
// whatever order their connections bring them in.
QStringList sorted(QStringList paths)
{
    // Works on its own copy, so the caller's list keeps its order.
    paths.sort();
    return paths;
}

} // namespace

class TestCollection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fetchesChosenPagesInOrder_data();
    void fetchesChosenPagesInOrder();
    void rowsArrivePageByPageWhileButtonIsDisabled();
    void emptyPagesStillComplete();
    void failingPageIsSkippedAndCounted_data();
    void failingPageIsSkippedAndCounted();
    void clearingDuringRunRestartsIds();
    void quickCollectionDuringRunComesFirst();
    void closingMidRunEndsPromptly();
    void nextRunFetchesOnlyItsOwnPages();
    void progressBarCountsPagesDuringRun();
    void controlRowStaysPutDuringRun_data();
    void controlRowStaysPutDuringRun();
    void rowButtonsDrawOnlyInTheirCells();

private:
    void choose(int pages);
    void waitForCompletion(int timeoutMs = 15000);
    QTableWidget *table() const { return m_fixture.table(); }
    QPushButton *butadd() const { return m_fixture.butadd(); }

    WindowFixture m_fixture;
    // None of these four is owned here. The site lasts for the whole program, while the other
    // three belong to the fixture and are good from init() to cleanup().
    LocalSite *m_site = nullptr;
    UrlQueue *m_queue = nullptr;
    NumberWindow *m_window = nullptr;
    ModalCloser *m_closer = nullptr;
};

void TestCollection::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    m_site = &m_fixture.site();
}

void TestCollection::init()
{
    QVERIFY(m_fixture.open());
    m_queue = &m_fixture.queue();
    m_window = m_fixture.window();
    // Made before a run can start, so that the closer is there when the box comes up and would
    // otherwise wait for a click.
    m_closer = m_fixture.closer();
}

void TestCollection::cleanup()
{
    // close() runs before the check, so window and queue are released even when the check fails.
    const bool queueEmpty = m_fixture.close();
    QVERIFY(queueEmpty);
}

void TestCollection::choose(int pages)
{
    auto *combox = m_window->findChild<QComboBox *>("combox");
    combox->setCurrentText(QString::number(pages));
    // Makes sure that the chooser really took the number; on a mismatch the macro leaves choose()
    // before the click and no run starts.
    QCOMPARE(combox->currentText(), QString::number(pages));
    butadd()->click();
}

void TestCollection::waitForCompletion(int timeoutMs)
{
    // Waits until exactly one box has been noted. A test with several runs has to clear the closer
    // in between, or the box of the run before would end this wait at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->boxes().size(), 1, timeoutMs);
    const ModalCloser::Box &box = m_closer->boxes().first();
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(box.parent, m_window);
    QVERIFY(box.information);
    QCOMPARE(box.buttons, 1);
    // The button has to be usable again by the time the box has been closed.
    QVERIFY(butadd()->isEnabled());
}

void TestCollection::fetchesChosenPagesInOrder_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("1") << 1;
    QTest::newRow("3") << 3;
    QTest::newRow("20") << 20;
}

void TestCollection::fetchesChosenPagesInOrder()
{
    QFETCH(int, pages);
    choose(pages);
    // Twenty pages get a longer limit than the default 15 seconds.
    waitForCompletion(60000);
    QCOMPARE(m_closer->texts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    QCOMPARE(sorted(m_site->requestedPaths()), sorted(listingPaths(pages)));
    // The generated site shows five cards a page.
    QCOMPARE(table()->rowCount(), 5 * pages);
    QStringList ids;
    // Ids count on across pages: three pages of five cards give 1 to 15, with no restart at a
    // page's first row.
    for (int i = 1; i <= 5 * pages; ++i) {
        ids.append(QString::number(i));
    }
    QCOMPARE(tableColumn(table(), 0), ids);
    // The box may be up before the thread has quite ended, so the thread gets five seconds to
    // finish.
    QVERIFY(m_window->worker()->wait(5000));
}

void TestCollection::rowsArrivePageByPageWhileButtonIsDisabled()
{
    QJsonObject slowSecond = LocalSite::page(Pages::listing(Pages::cards(10, 3)));
    // The delay opens a gap of about 600 ms in which the table holds page 0's two rows and nothing
    // else.
    slowSecond.insert("delay_ms", 600);
    m_site->setRoutes({{listingPath(0), LocalSite::page(Pages::listing(Pages::cards(0, 2)))},
                       {listingPath(1), slowSecond},
                       {listingPath(2), LocalSite::page(Pages::listing(Pages::cards(20, 1)))}});
    // A leftover row, so that the count of 0 below proves the clearing; an empty table would show
    // 0 anyway.
    m_window->addItem({"old", "/old", "s", "c"});

    choose(3);
    // Nothing has returned to the event loop since the click, so the disabled button and the
    // cleared table are the work of the click itself.
    QVERIFY(!butadd()->isEnabled());
    QCOMPARE(table()->rowCount(), 0); // cleared at the start of the run
    // The first page's rows show while the second page is still on its way.
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 2, 5000);
    QVERIFY(!butadd()->isEnabled());
    QVERIFY(m_closer->boxes().isEmpty());

    waitForCompletion();
    QCOMPARE(m_closer->texts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    QCOMPARE(tableColumn(table(), 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QStringList numbers;
    // 2 + 3 + 1 cards make the six rows, in page order although the third page can be back before
    // the slow second one.
    for (const Pages::Card &card : Pages::cards(0, 2) + Pages::cards(10, 3) + Pages::cards(20, 1)) {
        numbers.append(card.number);
    }
    QCOMPARE(tableColumn(table(), 1), numbers);
    QCOMPARE(tableColumn(table(), 3).first(), QStringLiteral("Country0")); // the flag's alt
    QCOMPARE(tableColumn(table(), 2).last(), QStringLiteral("状态20"));
}

void TestCollection::emptyPagesStillComplete()
{
    const QJsonObject empty = LocalSite::page(Pages::listing({}));
    m_site->setRoutes({{listingPath(0), empty}, {listingPath(1), empty}});
    choose(2);
    waitForCompletion();
    // Pages that were read and gave no number are not "all done".
    QCOMPARE(m_closer->fullTexts(),
             QStringList{QStringLiteral("没有采集到号码\n页面里没有找到号码（网站可能已改版）")});
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(m_site->requestedPaths(), listingPaths(2));
}

void TestCollection::failingPageIsSkippedAndCounted_data()
{
    QTest::addColumn<QJsonObject>("middle");
    QTest::addColumn<QJsonObject>("last");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");

    // Page 0 adds two rows in each case and this page two more where it is the last one: 2 + 0 + 2
    // = 4 when the middle page fails, 2 when both fail, and 2 + 1 + 2 = 5 when the middle page has
    // one card.
    const QJsonObject good = LocalSite::page(Pages::listing(Pages::cards(20, 2)));
    QTest::newRow("dropped connection") << LocalSite::fault("drop", QString(3000, 'x')) << good << 4
                                        << QStringLiteral("数据采集完毕，其中 1 页获取失败!");
    // A body of blanks counts as a failed page, unlike a listing without cards.
    QTest::newRow("no document") << LocalSite::page(QStringLiteral("  ")) << good << 4
                                 << QStringLiteral("数据采集完毕，其中 1 页获取失败!");
    QTest::newRow("stalled, then refused redirect")
        << LocalSite::fault("stall-headers") << LocalSite::fault("redirect-http", "x") << 2
        << QStringLiteral("数据采集完毕，其中 2 页获取失败!");
    QTest::newRow("error status page is read like any page")
        << LocalSite::page(Pages::listing(Pages::cards(10, 1)), 500) << good << 5
        << QStringLiteral("所有数据采集完毕!");
}

void TestCollection::failingPageIsSkippedAndCounted()
{
    QFETCH(QJsonObject, middle);
    QFETCH(QJsonObject, last);
    QFETCH(int, rows);
    QFETCH(QString, message);
    m_site->setRoutes({{listingPath(0), LocalSite::page(Pages::listing(Pages::cards(0, 2)))},
                       {listingPath(1), middle},
                       {listingPath(2), last}});
    QElapsedTimer clock;
    clock.start();
    choose(3);
    waitForCompletion();
    // A stall fails after 1.5 s without data; nothing waits longer than that.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_closer->texts(), QStringList{message});
    QCOMPARE(table()->rowCount(), rows);
    QCOMPARE(table()->item(0, 1)->text(), Pages::cards(0, 1).first().number);
    // The lists have to match in length too, so a failed page was asked for once and not tried
    // again.
    QCOMPARE(sorted(m_site->requestedPaths()), sorted(listingPaths(3)));
}

void TestCollection::clearingDuringRunRestartsIds()
{
    QJsonObject slowSecond = LocalSite::page(Pages::listing(Pages::cards(10, 2)));
    slowSecond.insert("delay_ms", 500);
    m_site->setRoutes({{listingPath(0), LocalSite::page(Pages::listing(Pages::cards(0, 3)))},
                       {listingPath(1), slowSecond}});
    choose(2);
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 3, 5000);
    // Falls between the pages: page 0's three rows are in and page 1 is held back for 500 ms. Its
    // two rows then get ids 1 and 2, not 4 and 5.
    m_window->clearTable();
    waitForCompletion();
    QCOMPARE(tableColumn(table(), 0), (QStringList{"1", "2"}));
    QCOMPARE(tableColumn(table(), 1),
             (QStringList{Pages::cards(10, 2).at(0).number, Pages::cards(10, 2).at(1).number}));
}

void TestCollection::quickCollectionDuringRunComesFirst()
{
    // The three quick pages share one card, so the same number is expected in three rows: repeated
    // numbers are not merged.
    QJsonObject slowQuick = LocalSite::page(Pages::listing(Pages::cards(50, 1)));
    slowQuick.insert("delay_ms", 300);
    m_site->setRoutes({{listingPath(0), LocalSite::page(Pages::listing(Pages::cards(0, 2)))},
                       {quickPath(0), slowQuick},
                       {quickPath(1), slowQuick},
                       {quickPath(2), slowQuick}});
    choose(1);
    // The GUI thread is busy with the quick pages while the worker's rows
    // wait in the event queue; they land after the quick rows.
    m_window->get_mobile();
    // Only now does the event loop run and deliver the worker's two rows, which makes 3 + 2 = 5
    // rows with ids in order of arrival.
    waitForCompletion();
    const QString quick = Pages::cards(50, 1).first().number;
    QCOMPARE(tableColumn(table(), 1),
             (QStringList{quick, quick, quick, Pages::cards(0, 2).at(0).number,
                          Pages::cards(0, 2).at(1).number}));
    QCOMPARE(tableColumn(table(), 0), (QStringList{"1", "2", "3", "4", "5"}));
}

void TestCollection::closingMidRunEndsPromptly()
{
    // A site that has stopped answering, and limits far beyond the test's.
    m_site->setRoutes({{listingPath(1), LocalSite::fault("stall-headers")}});
    SiteSettings patient = m_site->settings();
    patient.stallTimeoutMs = 120000;
    patient.totalTimeoutMs = 120000;
    // This overload keeps the routes, so the stalled page set above stays in force; open() without
    // settings would clear them.
    QVERIFY(m_fixture.open(patient));
    // The window from init() is gone after the second open(). Queue and closer are kept by the
    // fixture, so their pointers still hold.
    m_window = m_fixture.window();

    choose(5);
    // Side by side, every page is asked for; the rows of pages 2 to 4 wait
    // behind page 1's.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->requestedPaths().size(), 5, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 5, 5000);
    // Becomes null if the worker is deleted, where a plain pointer would dangle.
    QPointer<thread_html> worker = m_window->worker();
    QVERIFY(worker->isRunning());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_window->close());
    // close() has to stop the worker and wait for it: the thread is finished when the call
    // returns, far sooner than the 120 seconds its request could still wait.
    QVERIFY(worker->isFinished());
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(m_queue->isEmpty());

    // Gives late events time to arrive. After the close none of them may bring a box, more rows or
    // another request.
    QTest::qWait(300);
    QVERIFY(m_closer->boxes().isEmpty());
    QCOMPARE(table()->rowCount(), 5);
    QCOMPARE(m_site->requestedPaths().size(), 5);
}

void TestCollection::nextRunFetchesOnlyItsOwnPages()
{
    m_site->setRoutes({{listingPath(0), LocalSite::fault("drop", QString(2000, 'x'))}});
    choose(3);
    waitForCompletion();
    QCOMPARE(m_closer->texts(), QStringList{QStringLiteral("数据采集完毕，其中 1 页获取失败!")});
    // A failed page must not leave its address behind, or the next run would fetch it as well.
    QVERIFY(m_queue->isEmpty());

    m_site->clearRoutes();
    // All three resets belong before the second run: page 0 answers normally again,
    // requestedPaths() counts from here, and waitForCompletion() does not take the first box for
    // the new one.
    m_site->markRequests();
    m_closer->clear();
    choose(2);
    waitForCompletion();
    QCOMPARE(m_closer->texts(), QStringList{QStringLiteral("所有数据采集完毕!")});
    QCOMPARE(m_site->requestedPaths(), listingPaths(2));
    QCOMPARE(table()->rowCount(), 10);
}

void TestCollection::progressBarCountsPagesDuringRun()
{
    auto *progress = m_window->findChild<QProgressBar *>("progress");
    auto *gbox = m_window->findChild<QGridLayout *>("gbox");
    QVERIFY(progress);
    QVERIFY(!progress->isVisible());
    QCOMPARE(gbox->indexOf(progress), -1); // the idle grid is as it always was
    const QStringList names{"tableWidget", "butup", "butadd", "combox", "lable_page", "lable"};
    const auto geometries = [&] {
        QList<QRect> rects;
        for (const QString &name : names) {
            rects.append(m_window->findChild<QWidget *>(name)->geometry());
        }
        return rects;
    };
    // Taken before the run, as the reference for the comparison at the end.
    const QList<QRect> idle = geometries();

    // Page 0 waits long enough for the test to connect to the new worker;
    // page 1 fails, which counts as done.
    QJsonObject slowFirst = LocalSite::page(Pages::listing(Pages::cards(0, 2)));
    slowFirst.insert("delay_ms", 300);
    m_site->setRoutes({{listingPath(0), slowFirst},
                       {listingPath(1), LocalSite::fault("redirect-http", "x")},
                       {listingPath(2), LocalSite::page(Pages::listing(Pages::cards(20, 2)))}});
    choose(3);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), 3);
    QCOMPARE(progress->value(), 0);
    int row = 0, col = 0, rowSpan = 0, colSpan = 0;
    gbox->getItemPosition(gbox->indexOf(progress), &row, &col, &rowSpan, &colSpan);
    // A QRect serves to compare four numbers at once, column first: column 2, row 1, spanning one
    // column and one row.
    QCOMPARE(QRect(col, row, colSpan, rowSpan), QRect(2, 1, 1, 1));

    struct Seen
    {
        bool visible;
        int value;
        int maximum;
    };
    QList<Seen> seen;
    // The window connected its own slot when it started the worker, before this one, so the bar is
    // seen as it stands once the window has dealt with the row. `this` as context makes the lambda
    // run in the GUI thread, where widgets may be read.
    connect(m_window->worker(), &thread_html::signal, this, [&] {
        seen.append({progress->isVisible(), progress->value(), progress->maximum()});
    });
    waitForCompletion();
    QCOMPARE(m_closer->texts(), QStringList{QStringLiteral("数据采集完毕，其中 1 页获取失败!")});
    // Two rows of page 0 (no page done yet), two of page 2 (pages 0 and 1 done).
    QCOMPARE(seen.size(), 4);
    const int values[] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(seen.at(i).visible);
        QCOMPARE(seen.at(i).value, values[i]);
        QCOMPARE(seen.at(i).maximum, 3);
    }
    // Hidden again, out of the grid, and the window as it was.
    QVERIFY(!progress->isVisible());
    QCOMPARE(gbox->indexOf(progress), -1);
    // The layout settles only when the event loop runs, hence the repeated comparison.
    QTRY_COMPARE(geometries(), idle);
}

void TestCollection::controlRowStaysPutDuringRun_data()
{
    QTest::addColumn<int>("width"); // 0: the window's own width
    QTest::newRow("as it opens") << 0;
    QTest::newRow("narrower") << 800;
    // A width of 1 is less than the window allows, so it ends up at its minimum.
    QTest::newRow("at its minimum") << 1;
}

void TestCollection::controlRowStaysPutDuringRun()
{
    QFETCH(int, width);
    if (width > 0) {
        m_window->resize(width, m_window->height());
        // The window takes the larger of the two widths: asked for 1, it has to report
        // minimumWidth().
        QCOMPARE(m_window->width(), qMax(width, m_window->minimumWidth()));
    }
    auto *gbox = m_window->findChild<QGridLayout *>("gbox");
    auto *progress = m_window->findChild<QProgressBar *>("progress");
    // Lets the resize reach the layout before the positions are taken.
    QCoreApplication::processEvents();
    const auto geometries = [&] {
        QList<QRect> rects;
        for (const char *name : ControlNames) {
            rects.append(m_window->findChild<QWidget *>(name)->geometry());
        }
        return rects;
    };
    const QList<QRect> idle = geometries();
    // cellRect() takes row, then column: this is row 1, column 2, the cell the bar will use. It
    // has to be measured idle, while the column is still empty.
    const QRect idleColumn = gbox->cellRect(1, 2);
    QVERIFY(idleColumn.width() > 0);

    // The run waits on its only page while the row is measured.
    QJsonObject slow = LocalSite::page(Pages::listing(Pages::cards(0, 2)));
    // The page is held for 1500 ms and the row is measured after 200 ms, which leaves over a
    // second before the run can end.
    slow.insert("delay_ms", 1500);
    m_site->setRoutes({{listingPath(0), slow}});
    choose(1);
    QTest::qWait(200);
    QVERIFY(!butadd()->isEnabled()); // mid-run
    QVERIFY(progress->isVisible());
    QCOMPARE(geometries(), idle);
    // The bar takes the empty column, at the width it had idle.
    QCOMPARE(progress->x(), idleColumn.x());
    QCOMPARE(progress->width(), idleColumn.width());
    // In height the bar need not fill the cell, only stay within it.
    QVERIFY(progress->y() >= idleColumn.top()
            && progress->geometry().bottom() <= idleColumn.bottom());

    waitForCompletion();
    QCOMPARE(geometries(), idle);
}

void TestCollection::rowButtonsDrawOnlyInTheirCells()
{
    // Rows arrive in bursts, a page at a time, while the window paints.
    QJsonObject slow = LocalSite::page(Pages::listing(Pages::cards(0, 5)));
    slow.insert("delay_ms", 200);
    // Pages 0 and 2 are slow, 1 and 3 are not. Rows of page 1 wait for page 0, and those of page 3
    // for page 2, so two pages can land close together.
    m_site->setRoutes({{listingPath(0), slow}, {listingPath(2), slow}});
    // Made before the first run, so that the first row inserted is already watched.
    ButtonPaintWatch watch(table());
    // Later runs clear a full table first, so old buttons go away while new ones are made.
    for (int run = 0; run < 3; ++run) {
        m_closer->clear();
        choose(4);
        waitForCompletion();
        // Gives paints still waiting after the box a chance to be seen before the next run clears
        // the table.
        QTest::qWait(50);
    }
    // Without a single paint the check for strays would pass and prove nothing.
    QVERIFY(watch.painted > 0);
    QVERIFY2(watch.strays.isEmpty(), qPrintable(watch.strays.join(QLatin1Char('\n'))));
}

TAVRIMO_TEST_MAIN(TestCollection)
#include "test_collection.moc"
