#ifndef TAVRIMO_THREAD_HTML_H
#define TAVRIMO_THREAD_HTML_H

#include "app/pageread.h"
#include "app/sitesettings.h"
#include "numberrecord.h"

#include <QThread>

class UrlQueue;

// The collection worker: drains the address queue, fetching up to four
// listing pages side by side and reading them in page order, and hands every
// record to the GUI thread. A run whose first four pages all failed one way
// the rest would share (HopelessRun) reports the rest as failed that way,
// without fetching them.
class thread_html : public QThread
{
    Q_OBJECT

public:
    thread_html(UrlQueue &qurl, const SiteSettings &site, QObject *parent = nullptr);

signals:
    void signal(const NumberRecord &record);
    void bools(bool done);
    // Once per page taken from the queue, after that page's records: empty
    // when the page was read, else why it failed (failureReason()); the
    // number of records it gave and the HTTP status it came with (0: none),
    // and whether that page asked for a check in a browser.
    void pageDone(const QString &failure, int records, int status, bool humanCheck);
    // Before pageDone: the page held more numbers than a page may add, and
    // this many of them were not sent.
    void recordsLeftOut(int count);

protected:
    void run() override;

private:
    // A page read: its records and pageDone, on this thread.
    void handOn(const PageRead<QList<NumberRecord>> &page);

    UrlQueue &qurl;
    const SiteSettings m_site;
    bool m_done = false;
    QString url; // the address taken last
};

#endif // TAVRIMO_THREAD_HTML_H
