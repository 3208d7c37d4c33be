#ifndef TAVRIMO_MESSAGEWATCH_H
#define TAVRIMO_MESSAGEWATCH_H

#include "app/pageread.h"
#include "app/sitesettings.h"
#include "messages/messageentry.h"
#include "newmessages.h"
#include "offthreadread.h"
#include "watchtiming.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class JobThread;

// Reads one number's message page again and again, each time on a thread of
// its own with a client of its own, so that no window waits for it, and says
// which of its messages are new: among the first `shown` of the page and not
// among any message it ever knew (the pages the reader read itself, and those
// it handed on), so that no text is new twice, whatever pages came between.
// The next
// poll is timed from the end of the last, never overlapping it; after a failed
// poll the wait doubles, up to the longest wait, and after a good one it is
// the interval again. Watching stops when asked, when its time is up and when
// the site says the page is gone (404, 410); a page with another error
// status, or one without a message table, is a failed poll. A poll still
// running when the watch stops or goes is abandoned: asked to stop, and its
// result dropped.
class MessageWatch : public QObject
{
    Q_OBJECT

public:
    enum class Stop
    {
        TimeUp,
        Gone,
    };
    Q_ENUM(Stop)

    MessageWatch(const SiteSettings &settings, const QString &address, const WatchTiming &timing,
                 int shown, QObject *parent = nullptr);
    ~MessageWatch() override;

    // Starts watching: the first poll one interval from now.
    void start();
    void stop();
    // Polls at once, unless a poll is under way; the interval then starts
    // again from its end.
    void pollNow();
    // The page was read by other means (the reader's first read, F5): what is
    // new is new against it.
    void know(const QList<MessageEntry> &entries);

    bool isWatching() const { return m_watching; }
    bool isPolling() const { return !m_inFlight.isNull(); }
    int failuresInRow() const { return m_failures; }
    // What the wait before the next poll is, before its jitter.
    int nextWaitMs() const;
    // When the next poll is due, its jitter included; not valid while none
    // is planned.
    QDateTime nextPollAt() const;
    const WatchTiming &timing() const { return m_timing; }

signals:
    // A poll read the page: its messages, the status they came with, and
    // those of them that are new, newest first as the page lists them.
    void pageRead(const QList<MessageEntry> &entries, int status, const QList<MessageEntry> &fresh);
    // A poll ended, after pageRead when it read the page: the messages and
    // their status, or why there are none.
    void polled(const MessagePageRead &page);
    // Watching stopped on its own.
    void stopped(MessageWatch::Stop why);

private:
    void poll();
    void takeResult(const MessagePageRead &page);
    void schedule();
    void abandonPoll();
    void end(Stop why);

    const SiteSettings m_settings;
    const QString m_address;
    const WatchTiming m_timing;
    const int m_shown;
    QSet<MessageKey> m_known; // every message of every page known
    QTimer m_next;
    QDateTime m_nextAt; // when m_next fires
    QTimer m_timeUp;
    QPointer<JobThread> m_inFlight;
    QPointer<JobThread> m_abandoned; // the last poll walked away from
    bool m_watching = false;
    int m_failures = 0;
    quint64 m_polls = 0; // polls begun, and abandoned
};

#endif // TAVRIMO_MESSAGEWATCH_H
