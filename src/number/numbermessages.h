#ifndef TAVRIMO_NUMBERMESSAGES_H
#define TAVRIMO_NUMBERMESSAGES_H

#include "app/sitesettings.h"
#include "jobs/jobslot.h"
#include "numberpage.h"
#include "watch/knownmessages.h"
#include "watch/newmessages.h"
#include "watch/watchschedule.h"

#include <QObject>
#include <QSet>

#include <memory>

class FirstRead;
class SiteClient;

// Everything about one open number's message page: the page shown, the
// messages known and those not yet seen, and every read of it, which all end
// in one place: the first read (through the caller's client, within the
// caller's limits, while the caller waits), F5 and a watch's polls (in the
// background, one at a time, through one client of its own that keeps its
// connection between reads). Each change goes out as one NumberPage.
//
// F5 reads the page again; while watching it is a poll at once, and the
// interval starts again from its end. A poll's messages are new when they
// are among the first `shown` of the page and not among the messages known
// (KnownMessages: those of the pages read lately, by any of the reads), so
// that no text is new twice, whatever pages came between; until a page with
// its messages has been read, none is new: the first such page, after a
// first read that failed, is where the watch starts from. A page with an
// error status, or one without a message table, is a failed poll, after
// which the next waits longer, as long as the site asks (429 or 503 with
// Retry-After) if that is longer; watching stops when asked, when its time is
// up and when the site says the page is gone, and then only the messages of
// the page shown stay known. A poll still
// running when watching stops, or this goes, is abandoned: asked to stop,
// its result dropped, and the next read waits for it to end.
class NumberMessages : public QObject
{
    Q_OBJECT

public:
    NumberMessages(const SiteSettings &settings, const QString &address, const QString &number,
                   const WatchTiming &timing, int shown, QObject *parent = nullptr);
    ~NumberMessages() override;

    // The first read, of this page's address. Returns why it failed; empty
    // when it did not.
    QString readFirst(SiteClient &client);
    // The same, begun before this was made (FirstRead), of the same address.
    QString readFirst(FirstRead &read);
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
    // How many messages are remembered so that none is new twice.
    int rememberedMessages() const { return m_known.size(); }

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
    // Unseen messages no longer known are no longer drawn as new either.
    void forgetUnknownUnseen();
    void say(NumberPage::Change change, const QString &failure = QString());

    const QString m_address;
    const int m_shown;
    WatchSchedule m_schedule;
    JobSlot m_slot;
    std::shared_ptr<SiteClient> m_client; // the background reads', one at a time
    Read m_reading = Read::None;
    NumberPage m_page;
    KnownMessages m_known;
    QSet<MessageKey> m_unseen; // new messages not yet looked at, all known
};

#endif // TAVRIMO_NUMBERMESSAGES_H
