/*
 * Runs one search at a time, answering from remembered pages where they are fresh and from a
 * background job for the rest. Outcomes wait in m_outcomes until advance() tells them in the order
 * of m_order, where m_said marks how many have been told. m_generation changes whenever a search
 * starts or ends, which lets late results and calls still on the stack notice that their search is
 * over. The matches stay available after the end, until the next start().
 */
#include "textsearch.h"

#include "jobs/jobthread.h"
#include "searchreads.h"
#include "searchtext.h"

#include <QCoreApplication>
#include <QSet>

TextSearch::TextSearch(const SiteSettings &site, QObject *parent)
    : QObject(parent)
    , m_site(site)
{
    m_clock.start();
}

TextSearch::~TextSearch()
{
    // Does not go through end(), so no finished signal leaves an object being destroyed.
    walkAway();
}

void TextSearch::start(const QStringList &numbers, const QString &word)
{
    // A search still running emits finished(true) here, before any of its state is replaced.
    stop();
    ++m_generation;
    m_word = word;
    m_order.clear();
    m_outcomes.clear();
    m_matches.clear();
    m_said = 0;
    QSet<QString> seen;
    QStringList toRead;
    for (const QString &number : numbers) {
        // Repeats are searched and counted once: A, B, A makes a total of 2.
        if (seen.contains(number)) {
            continue;
        }
        seen.insert(number);
        m_order.append(number);
        if (const ReadPage *page = m_pages.fresh(number, now())) {
            m_outcomes.insert(number, Outcome{true, firstMatching(page->entries, word), {}, 0});
        } else {
            toRead.append(number);
        }
    }
    m_tally.start(m_order.size());
    // Has to be set before advance() below, which ends active searches only. With no numbers, or
    // all of them remembered, that call finishes the search before start() returns.
    m_active = true;
    if (!toRead.isEmpty()) {
        auto *reads = new SearchReads(m_site, toRead);
        // The thread belongs to the application and takes its reads with it
        // once its job has ended: walked away from, it ends on its own.
        auto *thread = new JobThread([reads] { reads->run(); }, QCoreApplication::instance());
        reads->setParent(thread);
        connect(thread, &JobThread::jobDone, thread, &QObject::deleteLater);
        const int generation = m_generation;
        connect(reads, &SearchReads::pageRead, this,
                [this, generation](const QString &number, const ReadPage &page) {
                    // A call queued before walkAway() disconnected can still be delivered; the
                    // generation captured at the start tells it from one of the current search.
                    if (generation != m_generation) {
                        return;
                    }
                    m_pages.keep(number, page, now());
                    settle(number, Outcome{true, firstMatching(page.entries, m_word), {}, 0});
                });
        connect(reads, &SearchReads::pageFailed, this,
                [this, generation](const QString &number, const QString &reason, int status) {
                    if (generation == m_generation) {
                        settle(number, Outcome{false, -1, reason, status});
                    }
                });
        m_reads = reads;
        m_thread = thread;
        thread->start();
    }
    advance();
}

void TextSearch::stop()
{
    end(true);
}

void TextSearch::end(bool stopped)
{
    ++m_generation;
    walkAway();
    if (m_active) {
        // Cleared before the signal, so a receiver may call stop() without a second finished, or
        // start a new search at once.
        m_active = false;
        emit finished(stopped);
    }
}

void TextSearch::drop(const QString &number)
{
    // Looks from m_said on: a number already told keeps its place and its count, and removing it
    // would shift the boundary.
    const int at = m_order.indexOf(number, m_said);
    if (!m_active || at < 0) {
        return;
    }
    m_order.removeAt(at);
    m_outcomes.remove(number);
    m_tally.forget();
    if (m_reads) {
        m_reads->drop(number);
    }
    // The dropped number may have been holding back others: with B still unread and C's outcome
    // waiting behind it, dropping B lets C be told.
    advance();
}

const ReadPage *TextSearch::known(const QString &number) const
{
    return m_pages.fresh(number, now());
}

int TextSearch::matchIn(const QString &number) const
{
    return m_matches.value(number, -1);
}

void TextSearch::settle(const QString &number, const Outcome &outcome)
{
    if (m_order.indexOf(number, m_said) < 0) {
        return; // dropped, or said already
    }
    m_outcomes.insert(number, outcome);
    advance();
}

void TextSearch::advance()
{
    // What is told may start or stop a search: this one then says no more.
    const int generation = m_generation;
    const int before = m_said;
    while (m_said < m_order.size() && !m_tally.refused()) {
        const auto outcome = m_outcomes.constFind(m_order.at(m_said));
        // The first number without an outcome stops the telling, even if later ones have theirs,
        // which keeps the signals in list order.
        if (outcome == m_outcomes.constEnd()) {
            break;
        }
        // Copied and counted before any signal, because a receiver may call drop() or start() and
        // so change m_order. The match is copied below for the same reason, as `outcome` points
        // into m_outcomes.
        const QString number = m_order.at(m_said++);
        if (!outcome->read) {
            m_tally.pageFailed(outcome->reason, outcome->status);
            continue;
        }
        const int match = outcome->match;
        m_tally.pageRead(match >= 0);
        if (match >= 0) {
            m_matches.insert(number, match);
        }
        emit numberRead(number, match);
        if (generation == m_generation && match >= 0) {
            emit found(number, match);
        }
        if (generation != m_generation) {
            return;
        }
    }
    // One signal covers all numbers told in this call, failed ones included, which have no signal
    // of their own.
    if (m_said != before) {
        emit progressed();
    }
    // The generation is compared again because the receiver of progressed() may have started or
    // stopped a search too.
    if (generation == m_generation && m_active
        && (m_tally.refused() || m_said == m_order.size())) {
        end(false);
    }
}

void TextSearch::walkAway()
{
    if (m_reads) {
        disconnect(m_reads, nullptr, this, nullptr);
    }
    if (m_thread) {
        // Only asks the thread to stop and does not wait for it, so the caller is not held up by a
        // transfer.
        m_thread->requestInterruption();
    }
    m_reads = nullptr;
    m_thread = nullptr;
}
