#include "numbermessages.h"

#include "firstread.h"

#include "app/siteclient.h"
#include "html/largeparseturn.h"
#include "memory/handback.h"
#include "messages/messagepage.h"
#include "messages/pagegone.h"

#include <algorithm>

namespace {

// From this many messages on, what a page or a watch held is worth giving
// back to the system once it goes.
const int TrimAfterMessages = 10000;

// The texts of large pages, read on the jobs' threads, stay in the heap once
// freed (in those threads' arenas) for no one to reuse.
void giveBackFreed(int messages)
{
    if (messages >= TrimAfterMessages) {
        handBackFreedMemory();
    }
}

} // namespace

NumberMessages::NumberMessages(const SiteSettings &settings, const QString &address,
                               const QString &number, const WatchTiming &timing, int shown,
                               QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_shown(shown)
    , m_schedule(timing)
    , m_client(std::make_shared<SiteClient>(settings))
{
    m_page.number = number;
    m_page.limitMs = timing.limitMs;
    connect(&m_schedule, &WatchSchedule::due, this, &NumberMessages::poll);
    connect(&m_schedule, &WatchSchedule::timeUp, this, [this] {
        stopWatching();
        say(NumberPage::Change::TimeUp);
    });
}

NumberMessages::~NumberMessages()
{
    const int held = std::max(m_known.size(), int(m_page.entries.size()));
    m_known = KnownMessages();
    m_unseen.clear();
    m_page = NumberPage();
    giveBackFreed(held);
}

QString NumberMessages::readFirst(SiteClient &client)
{
    FirstRead read(client, m_address);
    return readFirst(read);
}

QString NumberMessages::readFirst(FirstRead &read)
{
    const MessagePageRead page = read.take();
    take(page, NumberPage::Change::FirstRead);
    return page.failure;
}

void NumberMessages::refresh()
{
    if (isWatching()) {
        // A press while a poll runs adds no second read.
        if (m_reading == Read::None) {
            m_schedule.holdNext();
            poll();
        }
        return;
    }
    if (m_reading == Read::None) {
        startRead(Read::Refresh);
        say(NumberPage::Change::RefreshBegan);
    }
}

void NumberMessages::setWatching(bool on)
{
    if (on == isWatching()) {
        return;
    }
    if (on) {
        m_schedule.start();
        say(NumberPage::Change::WatchOn);
    } else {
        stopWatching();
        say(NumberPage::Change::WatchOff);
    }
}

void NumberMessages::acknowledge()
{
    if (!m_unseen.isEmpty()) {
        m_unseen.clear();
        say(NumberPage::Change::Seen);
    }
}

void NumberMessages::poll()
{
    // An F5 read under way ends first: the client reads one page at a time.
    if (m_reading != Read::None) {
        m_schedule.retrySoon();
        return;
    }
    startRead(Read::Poll);
}

void NumberMessages::startRead(Read read)
{
    m_reading = read;
    m_slot.start<MessagePageRead>(
        [client = m_client, address = m_address] {
            MessagePageRead page = readMessagePage(*client, address);
            // A read in the background is an end too: a large page's tree
            // goes back to the system now, not a few pages later.
            LargeParseTurn::handBackHeap();
            return page;
        },
        [this, read](MessagePageRead page) {
            m_reading = Read::None;
            if (read == Read::Poll) {
                takePoll(page);
            } else {
                take(page, NumberPage::Change::Refreshed);
            }
        });
}

void NumberMessages::take(const MessagePageRead &read, NumberPage::Change change)
{
    if (!read.ok()) {
        say(change, read.failure);
        return;
    }
    if (showsMessages(read)) {
        m_known.see(read.value);
        forgetUnknownUnseen();
    }
    m_page.entries = read.value;
    m_page.status = read.status;
    m_page.humanCheck = read.humanCheck;
    m_page.hasTable = read.recognised;
    m_page.lastRead = QTime::currentTime();
    m_page.redraw = true;
    say(change);
}

void NumberMessages::takePoll(const MessagePageRead &read)
{
    if (pageGone(read.status)) {
        stopWatching();
        say(NumberPage::Change::Gone);
        return;
    }
    const MessagePageRead poll = asPoll(read, m_address);
    m_schedule.pollEnded(poll.ok(), askedWaitMs(read.status, read.retryAfterS));
    if (!poll.ok()) {
        say(NumberPage::Change::Polled, poll.failure);
        return;
    }
    const QList<MessageEntry> fresh = m_known.newAmong(poll.value.mid(0, m_shown));
    m_known.see(poll.value);
    forgetUnknownUnseen();
    m_unseen.unite(messageKeys(fresh));
    // Most polls bring the page as it was: the rows stay as they are drawn.
    m_page.redraw =
        !(poll.value == m_page.entries && poll.status == m_page.status && m_page.hasTable);
    m_page.entries = poll.value;
    m_page.status = poll.status;
    m_page.humanCheck = poll.humanCheck;
    m_page.hasTable = true;
    m_page.lastRead = QTime::currentTime();
    m_page.fresh = fresh;
    say(NumberPage::Change::Polled);
}

void NumberMessages::stopWatching()
{
    m_schedule.stop();
    const int remembered = m_known.size();
    m_known.keepLastPage();
    forgetUnknownUnseen();
    giveBackFreed(remembered);
    if (m_reading == Read::Poll) {
        // Its result is not wanted: nothing of it reaches this page again.
        m_slot.walkAway();
        m_reading = Read::None;
    }
}

void NumberMessages::forgetUnknownUnseen()
{
    for (auto it = m_unseen.begin(); it != m_unseen.end();) {
        if (m_known.contains(*it)) {
            ++it;
        } else {
            it = m_unseen.erase(it);
        }
    }
}

void NumberMessages::say(NumberPage::Change change, const QString &failure)
{
    m_page.change = change;
    m_page.failure = failure;
    m_page.newRows = rowsAmong(m_page.entries.mid(0, m_shown), m_unseen);
    m_page.reading = isReading();
    m_page.watching = isWatching();
    m_page.nextPollAt = m_schedule.nextPollAt();
    const NumberPage page = m_page;
    // What a change said once is not said again by the next.
    m_page.redraw = false;
    m_page.fresh.clear();
    emit changed(page);
}
