#ifndef TAVRIMO_RUNCONTROLLER_H
#define TAVRIMO_RUNCONTROLLER_H

#include "app/sitesettings.h"
#include "numberrecord.h"
#include "runtally.h"

#include <QObject>
#include <QStringList>

#include <memory>

class UrlQueue;
class thread_html;

// Drives background collection: puts a run's page addresses on the queue,
// starts a worker to drain it, keeps the tally, and passes on what the worker
// finds. One run at a time; the worker of the latest run is kept until the
// next run or the end.
class RunController : public QObject
{
    Q_OBJECT

public:
    RunController(UrlQueue &qurl, const SiteSettings &site, QObject *parent = nullptr);
    ~RunController() override;

    // Queues listing pages 0 .. pages - 1 and starts a worker on them.
    void start(int pages);
    // Interrupts the worker and waits for it; what it had sent but not yet
    // delivered is dropped: no late rows, no closing text.
    void stop();

    thread_html *worker() const { return m_worker.get(); }
    // Pages of the latest run that held more numbers than a page may add.
    int pagesCut() const { return m_pagesCut; }

signals:
    // The worker's record and done flag, as it sent them.
    void record(const NumberRecord &record);
    void bools(bool done);
    // Pages done so far (failed ones included) of the run's pages.
    void progressed(int done, int pages);
    // After bools(true): the first line of the closing box and the reasons
    // under it (RunTally::boxReasons()). A run whose pages gave no number says so.
    void finished(const QString &closingText, const QStringList &reasons);

private:
    void pageDone(const QString &failure, int records, int status, bool humanCheck);
    void workerDone(bool done);

    UrlQueue &m_qurl;
    const SiteSettings m_site;
    std::unique_ptr<thread_html> m_worker;
    RunTally m_tally;
    int m_pagesCut = 0;
};

#endif // TAVRIMO_RUNCONTROLLER_H
