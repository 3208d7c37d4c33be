#include "pages.h"
#include "testmain.h"
#include "widgets/linklabel.h"
#include "window/aboutbox.h"
#include "window/sponsordialog.h"
#include "windowfixture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

// One box at a time, and the sponsor link's focus frame.
class TestWindowDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closingBoxWaitsItsTurn_data();
    void closingBoxWaitsItsTurn();
    void linkFocusFrameAroundItsText();

private:
    WindowFixture m_fixture;
    NumberWindow *m_window = nullptr;
};

void TestWindowDetails::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestWindowDetails::init()
{
    QVERIFY(m_fixture.open());
    m_window = m_fixture.window();
}

void TestWindowDetails::cleanup()
{
    m_fixture.close();
}

void TestWindowDetails::closingBoxWaitsItsTurn_data()
{
    QTest::addColumn<bool>("sponsor"); // the sponsor picture, else the about box
    QTest::newRow("about box") << false;
    QTest::newRow("sponsor picture") << true;
}

void TestWindowDetails::closingBoxWaitsItsTurn()
{
    QFETCH(bool, sponsor);
    // The run ends while the about box or the picture is open.
    Pages::Card card;
    card.number = QStringLiteral("8613900000001");
    card.status = QStringLiteral("在线");
    card.alt = QStringLiteral("中国");
    QJsonObject slow = LocalSite::page(Pages::listing({card}));
    slow.insert("delay_ms", 300);
    m_fixture.site().setRoutes({{Pages::listingPath(0), slow}});

    QStringList seen; // what showed, in order
    int mostAtOnce = 0;
    bool openerClosed = false;
    QElapsedTimer sinceRunEnded;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        QList<QDialog *> open;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(window);
            if (dialog && dialog->isVisible()) {
                open.append(dialog);
            }
        }
        mostAtOnce = qMax(mostAtOnce, int(open.size()));
        if (m_fixture.butadd()->isEnabled() && !sinceRunEnded.isValid()) {
            sinceRunEnded.start();
        }
        for (QDialog *dialog : open) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            const QString what = box ? box->text() : QStringLiteral("sponsor");
            if (seen.isEmpty() || seen.last() != what) {
                seen.append(what);
            }
            const bool opener = box ? box->windowTitle() == QStringLiteral("关于软件")
                                    : qobject_cast<SponsorDialog *>(dialog) != nullptr;
            // The opener stays well past the run's end, then goes.
            if (!opener || (sinceRunEnded.isValid() && sinceRunEnded.elapsed() > 300)) {
                openerClosed = openerClosed || opener;
                dialog->reject();
            }
        }
    });
    watcher.start(10);

    m_fixture.startRun(1);
    if (sponsor) {
        m_window->wxbox_click();
    } else {
        m_window->about();
    }
    QVERIFY(openerClosed);
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen.first(), sponsor ? QStringLiteral("sponsor") : aboutBoxText());
    QCOMPARE(seen.last(), QStringLiteral("所有数据采集完毕!"));
    QCOMPARE(mostAtOnce, 1);
}

void TestWindowDetails::linkFocusFrameAroundItsText()
{
    // The window lays the link out far wider than its text.
    auto *link = m_window->findChild<LinkLabel *>(QStringLiteral("lable"));
    QVERIFY(link);
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_VERIFY(link->width() > 2 * link->sizeHint().width());

    const QImage plain = link->grab().toImage();
    // Reached from the keyboard, as Tab does it: styles draw a focus frame
    // only once the keyboard has moved the focus in the window.
    m_window->setAttribute(Qt::WA_KeyboardFocusChange);
    link->setFocus(Qt::TabFocusReason);
    QVERIFY(link->hasFocus());
    const QImage focused = link->grab().toImage();
    QCOMPARE(focused.size(), plain.size());
    QRect drawn; // what the focus frame changed
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) != focused.pixel(x, y)) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    const qreal ratio = focused.devicePixelRatio();
    const QRect frame = link->focusFrameRect();
    QVERIFY2(!drawn.isEmpty(), "no focus frame drawn");
    QVERIFY(frame.width() < link->width() / 2);
    // Around the text: within the frame's rectangle, and about as wide.
    const QRect drawnLogical(drawn.topLeft() / ratio, drawn.size() / ratio);
    QVERIFY2(frame.adjusted(-1, -1, 1, 1).contains(drawnLogical),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawnLogical.x()).arg(drawnLogical.y())
                            .arg(drawnLogical.width()).arg(drawnLogical.height())));
    QVERIFY(drawnLogical.width() >= frame.width() - 2);
    QVERIFY(frame.width() >= link->sizeHint().width() - 2 * link->frameWidth());
}

TAVRIMO_TEST_MAIN(TestWindowDetails)
#include "test_windowdetails.moc"
