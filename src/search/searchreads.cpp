/*
 * Reads the pages of one search on a job's thread. run() gives ParallelFetch two callbacks: one
 * supplies the next address, the other parses a fetched page and returns a step that emits the
 * outcome. A fetched page is matched to its number by its index in the list of numbers asked for.
 * That list, the position and the dropped numbers are shared under one mutex, because drop() may
 * come from another thread while reads go on.
 */
#include "searchreads.h"

#include "app/parallelfetch.h"
#include "app/sitepaths.h"
#include "messages/messagepage.h"
#include "messages/readertexts.h"
#include "reasons/failurereason.h"

#include <QHash>
#include <QThread>

SearchReads::SearchReads(const SiteSettings &site, const QStringList &numbers)
    : m_site(site)
    , m_numbers(numbers)
{
    // A queued signal between threads copies its arguments through Qt's meta-type system, which
    // has to know ReadPage by then.
    qRegisterMetaType<ReadPage>();
}

void SearchReads::drop(const QString &number)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_dropped.insert(number);
}

std::optional<QString> SearchReads::next()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    while (m_next < m_numbers.size()) {
        const QString &number = m_numbers.at(m_next++);
        // A dropped number is passed over without joining m_asked, so indexes there match the
        // addresses given out: of A, B, C with B dropped, C has index 1, not 2.
        if (!m_dropped.contains(number)) {
            m_asked.append(number);
            return number;
        }
    }
    return std::nullopt;
}

QString SearchReads::askedAt(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The copy returned is made while the lock is still held, as next() may be appending on
    // another thread.
    return m_asked.at(index);
}

void SearchReads::run()
{
    ParallelFetch pages(m_site);
    const std::chrono::milliseconds parseLimit(m_site.parseLimitMs);
    // The series hands pages on in the order their addresses went out. Each
    // page is parsed beside the transfers, which go on meanwhile, and said
    // from this thread.
    pages.fetchAndRead(
        [this]() -> std::optional<QString> {
            const std::optional<QString> number = next();
            if (!number) {
                return std::nullopt;
            }
            return SitePaths::messagePage(m_site.siteBase, *number);
        },
        [this, parseLimit](const FetchedPage &fetched) -> ParallelFetch::HandOn {
            // Parsed here, outside the returned step, which then carries its own copies of the
            // result and the number.
            const PageRead<MessagePage> read = get_content(fetched, parseLimit);
            const QString number = askedAt(fetched.index());
            return [this, read, number] {
                // The order decides the reason given: a failed transfer, then an error status,
                // then a missing table. What remains has a table, hence the fixed true below, and
                // a table without messages still counts as read.
                if (!read.ok()) {
                    emit pageFailed(number, read.failure, read.status);
                } else if (isErrorStatus(read.status)) {
                    emit pageFailed(number, statusReason(read.status, read.humanCheck),
                                    read.status);
                } else if (!read.value.hasTable) {
                    emit pageFailed(number, noMessageTableText(), read.status);
                } else {
                    emit pageRead(number, ReadPage{read.value.entries, read.status, true});
                }
                return !QThread::currentThread()->isInterruptionRequested();
            };
        });
}
