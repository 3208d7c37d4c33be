#ifndef TAVRIMO_TEXTSEARCH_H
#define TAVRIMO_TEXTSEARCH_H

#include "app/sitesettings.h"
#include "readpages.h"
#include "searchtally.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class JobThread;
class SearchReads;

// A search of the numbers' texts for a word: which numbers have a text that
// holds it. Pages read in the last five minutes come from memory; the rest
// are read side by side on a thread of their own. What it finds is said in
// the numbers' order, whatever order the pages come in.
class TextSearch : public QObject
{
    Q_OBJECT

public:
    explicit TextSearch(const SiteSettings &site, QObject *parent = nullptr);
    ~TextSearch() override;

    // Searches the pages of `numbers`, in their order, for `word`, ending any
    // search still running first. Numbers that repeat are read once.
    void start(const QStringList &numbers, const QString &word);
    // Ends the search at once: reads on their way are dropped, and nothing
    // more is said of them but finished(true).
    void stop();
    // A number whose row went: it is not read, nor said.
    void drop(const QString &number);

    bool isRunning() const { return m_active; }
    const QString &word() const { return m_word; }
    const SearchTally &tally() const { return m_tally; }
    // The page of `number` as a search last read it, within five minutes.
    const ReadPage *known(const QString &number) const;
    // The first message of the page read for `number` that holds the word;
    // -1 when none does or none was read.
    int matchIn(const QString &number) const;

signals:
    // `number`'s page was read, from the site or from memory: its first
    // message that holds the word is `match` (-1: none). Said in order.
    void numberRead(const QString &number, int match);
    // `number`'s page holds the word: its first such message is `match`.
    void found(const QString &number, int match);
    // Another number was read or failed: the tally moved.
    void progressed();
    // The search ended: by itself (every number said, or the site refused),
    // or `stopped` by stop().
    void finished(bool stopped);

private:
    struct Outcome
    {
        bool read = false;
        int match = -1;
        QString reason;
        int status = 0;
    };

    qint64 now() const { return m_clock.elapsed(); }
    void settle(const QString &number, const Outcome &outcome);
    // Says, in order, the numbers whose outcome is known.
    void advance();
    void end(bool stopped);
    void walkAway();

    const SiteSettings m_site;
    QElapsedTimer m_clock;
    ReadPages m_pages;
    SearchTally m_tally;
    QString m_word;
    QStringList m_order;
    int m_said = 0;
    QHash<QString, Outcome> m_outcomes;
    QHash<QString, int> m_matches; // of the last search, for the cells' tips
    QPointer<SearchReads> m_reads; // owned by its thread
    QPointer<JobThread> m_thread;  // owned by the application
    // Counts searches: what a search walked away from says comes too late.
    int m_generation = 0;
    bool m_active = false;
};

#endif // TAVRIMO_TEXTSEARCH_H
