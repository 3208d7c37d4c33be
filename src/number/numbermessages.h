#ifndef TAVRIMO_NUMBERMESSAGES_H
#define TAVRIMO_NUMBERMESSAGES_H

#include "app/sitesettings.h"
#include "jobs/jobslot.h"
#include "numberpage.h"
#include "watch/newmessages.h"
#include "watch/watchschedule.h"

#include <QObject>
#include <QSet>

#include <memory>

class SiteClient;

// Everything about one open number's message page: the page shown, the
// messages known and those not yet seen, and every read of it, which all end
// in one place: the first read (on the caller's thread, through the caller's
// client, within the caller's limits), F5 and a watch's polls (in the
// background, one at a time, through one client of its own that keeps its
// connection between reads). Each change goes out as one NumberPage.
//
// F5 reads the page again; while watching it is a poll at once, and the
// interval starts again from its end. A poll's messages are new when they
// are among the first `shown` of the page and not among any message ever
// known (every page read, by any of the reads), so that no text is new
// twice, whatever pages came between. A page with an error status, or one
// without a message table, is a failed poll; watching stops when asked, when
// its time is up and when the site says the page is gone. A poll still
// running when watching stops, or this goes, is abandoned: asked to stop,
// its result dropped, and the next read waits for it to end.
class NumberMessages : public QObject
{
    Q_OBJECT

public:
    NumberMessages(const SiteSettings &settings, const QString &address, const QString &number,
                   const WatchTiming &timing, int shown, QObject *parent = nullptr);

    // The first read. Returns why it failed; empty when it did not.
    QString readFirst(SiteClient &client);
    // F5.
    void refresh();
    void setWatching(bool on);
    // The user has looked: the new messages are seen.
    void acknowledge();

    bool isReading() const { return m_reading == Read::Refresh; }
    bool isWatching() const { return m_schedule.isWatching(); }
    bool isPolling() const { return m_reading == Read::Poll; }
    int failuresInRow() const { return m_schedule.failuresInRow(); }
    int nextWaitMs() const { return m_schedule.nextWaitMs(); }
    QDateTime nextPollAt() const { return m_schedule.nextPollAt(); }

signals:
    void changed(const NumberPage &page);

private:
    enum class Read
    {
        None,
        Refresh,
        Poll,
    };

    void poll();
    void startRead(Read read);
    void take(const MessagePageRead &read, NumberPage::Change change);
    void takePoll(const MessagePageRead &read);
    void stopWatching();
    void say(NumberPage::Change change, const QString &failure = QString());

    const QString m_address;
    const int m_shown;
    WatchSchedule m_schedule;
    JobSlot m_slot;
    std::shared_ptr<SiteClient> m_client; // the background reads', one at a time
    Read m_reading = Read::None;
    NumberPage m_page;
    QSet<MessageKey> m_known;  // every message of every page read
    QSet<MessageKey> m_unseen; // new messages not yet looked at
};

#endif // TAVRIMO_NUMBERMESSAGES_H
