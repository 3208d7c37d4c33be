#ifndef TAVRIMO_WATCHSCHEDULE_H
#define TAVRIMO_WATCHSCHEDULE_H

#include "watchtiming.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

// When a watched number's page is read again. The next poll is due one
// interval (and its jitter) after the end of the last, never while it runs;
// after a failed poll the wait doubles, up to the longest wait, or is the
// longer wait the site asked for, up to the longest asked wait; after a good
// one it is the interval again. Watching ends on its own when its time
// is up.
class WatchSchedule : public QObject
{
    Q_OBJECT

public:
    explicit WatchSchedule(const WatchTiming &timing, QObject *parent = nullptr);

    // Starts watching: the first poll one interval from now.
    void start();
    void stop();
    bool isWatching() const { return m_watching; }
    // A poll begins now, whatever was planned.
    void holdNext() { m_next.stop(); }
    // A poll ended, well or not (the site asking, or not, for a wait of
    // `askedMs`): the next is planned from now.
    void pollEnded(bool ok, std::optional<int> askedMs = std::nullopt);
    // The poll that is due cannot begin yet: it is due again in a moment.
    void retrySoon();

    int failuresInRow() const { return m_failures; }
    // What the wait before the next poll is, before its jitter.
    int nextWaitMs() const;
    // When the next poll is due, its jitter included; not valid while none
    // is planned.
    QDateTime nextPollAt() const;
    const WatchTiming &timing() const { return m_timing; }

signals:
    void due();
    // Watching stopped on its own: its time is up.
    void timeUp();

private:
    void planIn(int waitMs);

    const WatchTiming m_timing;
    QTimer m_next;
    QDateTime m_nextAt; // when m_next fires
    QTimer m_timeUp;
    bool m_watching = false;
    int m_failures = 0;
    std::optional<int> m_askedMs; // by the last failed poll's site
};

#endif // TAVRIMO_WATCHSCHEDULE_H
