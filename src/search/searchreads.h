#ifndef TAVRIMO_SEARCHREADS_H
#define TAVRIMO_SEARCHREADS_H

#include "app/sitesettings.h"
#include "readpages.h"

#include <QSet>
#include <QStringList>
#include <QObject>

#include <mutex>
#include <optional>

// The reads of one search: the message pages of its numbers, fetched side by
// side through the program's request slots (over one connection where the
// site speaks HTTP/2) and handed to the GUI thread in the numbers' order.
// run() is the job of a JobThread, which owns this object, so that it goes
// only once the job has ended; asked to stop, the job drops its transfers
// within about 50 ms.
class SearchReads : public QObject
{
    Q_OBJECT

public:
    SearchReads(const SiteSettings &site, const QStringList &numbers);

    // On the job's thread: reads until every number is read or the thread is
    // asked to stop.
    void run();

    // A number whose row went: its page is not asked for any more. From any
    // thread; a page already on its way still comes.
    void drop(const QString &number);

signals:
    // The page was read: every message on it, and its status.
    void pageRead(const QString &number, const ReadPage &page);
    // It could not be: why not, as the run's closing box says it, and the
    // status it came with (0: none).
    void pageFailed(const QString &number, const QString &reason, int status);

private:
    // The next number to read, or none; it joins those asked for.
    std::optional<QString> next();
    // The number whose page went out `index`-th, from the reading thread.
    QString askedAt(int index);

    const SiteSettings m_site;
    std::mutex m_mutex; // m_next, m_dropped, m_asked
    const QStringList m_numbers;
    int m_next = 0;
    QSet<QString> m_dropped;
    QStringList m_asked; // in the order their pages went out
};

#endif // TAVRIMO_SEARCHREADS_H
