/*
 * Drives the real window through one collection at a time and times it. run() starts the worker
 * and blocks in a local event loop; the expose watch calls boxShown(), which fills the shared
 * result and has the box closed, and that ends the loop.
 */
#include "collectionrun.h"

#include "collect/thread_html.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The watch is the last member, so all that boxShown() touches is built before it and destroyed
// after it.
CollectionRun::CollectionRun(const SiteSettings &site, int pages)
    : m_queue(1000)
    , m_window(site, m_queue)
    , m_watch([](QWidget *widget) { return qobject_cast<QMessageBox *>(widget); },
              [this](QWidget *widget) { boxShown(widget); })
{
    m_window.findChild<QComboBox *>(QStringLiteral("combox"))
        ->setCurrentText(QString::number(pages));
}

bool CollectionRun::open()
{
    m_window.show();
    return QTest::qWaitForWindowExposed(&m_window);
}

QTableWidget *CollectionRun::table() const
{
    return m_window.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

CollectionRun::Result CollectionRun::run(int limitMs)
{
    m_current = Result();
    QTimer limit;
    limit.setSingleShot(true);
    // The time limit ends the same loop as the closing box; if no box has shown by then, ms keeps
    // its -1.
    QObject::connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    limit.start(limitMs);
    m_probe.start();
    m_clock.start();
    m_window.startThread();
    m_loop.exec();
    // Waits for the thread to end, then delivers the events still queued, before the rows are
    // counted.
    if (m_window.worker()) {
        m_window.worker()->wait();
    }
    QCoreApplication::processEvents();
    m_current.worstLagMs = m_probe.worstMs();
    m_current.rows = table()->rowCount();
    return m_current;
}

void CollectionRun::boxShown(QWidget *widget)
{
    m_current.ms = m_clock.nsecsElapsed() / 1e6;
    // The watch's match lets only message boxes through, so the cast holds.
    auto *box = static_cast<QMessageBox *>(widget);
    m_current.boxText = box->text();
    QObject::connect(box, &QDialog::finished, &m_loop, [this] {
        // A box shown at 840 ms and finished at 852 ms gives an okMs of 12.
        m_current.okMs = m_clock.nsecsElapsed() / 1e6 - m_current.ms;
        m_probe.stop();
        m_loop.quit();
    });
    // As a user pressing OK the moment it shows.
    QTimer::singleShot(0, box, &QMessageBox::accept);
}
