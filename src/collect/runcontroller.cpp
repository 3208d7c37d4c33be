#include "runcontroller.h"

#include "app/sitepaths.h"
#include "app/urlqueue.h"
#include "thread_html.h"

#include <QCoreApplication>

RunController::RunController(UrlQueue &qurl, const SiteSettings &site, QObject *parent)
    : QObject(parent)
    , m_qurl(qurl)
    , m_site(site)
{
    // Queued signals can carry a record between threads only if its type is registered.
    qRegisterMetaType<NumberRecord>();
}

RunController::~RunController()
{
    stop();
}

void RunController::start(int pages)
{
    for (int page = 0; page < pages; ++page) {
        m_qurl.put(SitePaths::listingPage(m_site.siteBase, page));
    }
    // The previous run has already said it is done; let its thread end before
    // its object goes.
    if (m_worker) {
        m_worker->wait();
    }
    m_worker = std::make_unique<thread_html>(m_qurl, m_site);
    connect(m_worker.get(), &thread_html::signal, this, &RunController::record);
    connect(m_worker.get(), &thread_html::bools, this, &RunController::workerDone);
    connect(m_worker.get(), &thread_html::pageDone, this, &RunController::pageDone);
    connect(m_worker.get(), &thread_html::recordsLeftOut, this, [this] { ++m_pagesCut; });
    m_tally.start(pages);
    // Cleared before the worker starts, so its first page already counts towards the new run.
    m_pagesCut = 0;
    m_worker->start();
}

void RunController::stop()
{
    if (!m_worker) {
        return;
    }
    m_worker->requestInterruption();
    m_worker->wait();
    // After wait() the worker posts nothing more, but signals it queued earlier would still be
    // delivered here; this discards them.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

void RunController::pageDone(const QString &failure, int records, int status, bool humanCheck)
{
    if (failure.isEmpty()) {
        m_tally.pageRead(records, status, humanCheck);
    } else {
        m_tally.pageDone(failure);
    }
    emit progressed(m_tally.done(), m_tally.pages());
}

void RunController::workerDone(bool done)
{
    emit bools(done);
    if (done) {
        // Every page has reported by now: its pageDone came before bools(true).
        emit finished(m_tally.closingText(), m_tally.boxReasons());
    }
}
