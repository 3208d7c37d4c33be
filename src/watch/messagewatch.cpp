#include "messagewatch.h"

#include "jobs/jobthread.h"
#include "messages/readertexts.h"
#include "newmessages.h"
#include "offthreadread.h"
#include "reasons/failurereason.h"
#include "trace/trace.h"

#include <QRandomGenerator>

namespace {

const int AbandonedCheckMs = 50;

bool pageGone(int status)
{
    return status == 404 || status == 410;
}

} // namespace

MessageWatch::MessageWatch(const SiteSettings &settings, const QString &address,
                           const WatchTiming &timing, int shown, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_address(address)
    , m_timing(timing)
    , m_shown(shown)
{
    m_next.setSingleShot(true);
    m_timeUp.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &MessageWatch::poll);
    connect(&m_timeUp, &QTimer::timeout, this, [this] { end(Stop::TimeUp); });
}

MessageWatch::~MessageWatch()
{
    abandonPoll();
}

void MessageWatch::start()
{
    if (m_watching) {
        return;
    }
    m_watching = true;
    m_failures = 0;
    m_timeUp.start(m_timing.limitMs);
    schedule();
}

void MessageWatch::stop()
{
    m_watching = false;
    m_next.stop();
    m_timeUp.stop();
    abandonPoll();
}

void MessageWatch::pollNow()
{
    if (m_watching && !isPolling()) {
        m_next.stop();
        poll();
    }
}

void MessageWatch::know(const QList<MessageEntry> &entries)
{
    m_known.unite(messageKeys(entries));
}

int MessageWatch::nextWaitMs() const
{
    return waitAfterFailures(m_failures, m_timing);
}

QDateTime MessageWatch::nextPollAt() const
{
    return m_next.isActive() ? m_nextAt : QDateTime();
}

void MessageWatch::schedule()
{
    const int jitter = int(QRandomGenerator::global()->bounded(quint32(m_timing.jitterMs) + 1));
    const int wait = nextWaitMs() + jitter;
    m_nextAt = QDateTime::currentDateTime().addMSecs(wait);
    m_next.start(wait);
}

void MessageWatch::poll()
{
    // A poll walked away from ends within about a second; until it has, this
    // watch sends no other request.
    if (m_abandoned && m_abandoned->isRunning()) {
        m_nextAt = QDateTime::currentDateTime().addMSecs(AbandonedCheckMs);
        m_next.start(AbandonedCheckMs);
        return;
    }
    // A result already on its way when its poll was abandoned is not taken.
    const quint64 poll = ++m_polls;
    m_inFlight = readMessagePageOffThread(m_settings, m_address, this,
                                          [this, poll](const MessagePageRead &read) {
                                              if (poll == m_polls) {
                                                  takeResult(read);
                                              }
                                          });
}

void MessageWatch::takeResult(const MessagePageRead &page)
{
    m_inFlight.clear();
    if (pageGone(page.status)) {
        end(Stop::Gone);
        return;
    }
    // An error page is not an empty one: its "no messages" must neither
    // wipe the rows nor make every message new once the site is back.
    MessagePageRead result = page;
    if (page.ok() && isErrorStatus(page.status)) {
        trace(QStringLiteral("阅读短信失败 %1: HTTP %2").arg(m_address).arg(page.status));
        result.value.clear();
        result.failure = statusReason(page.status);
    } else if (page.ok() && !page.recognised) {
        // Nor is a maintenance page, or one in another layout.
        trace(QStringLiteral("阅读短信失败 %1: no message table").arg(m_address));
        result.failure = noMessageTableText();
    }
    m_failures = result.ok() ? 0 : m_failures + 1;
    schedule();
    if (result.ok()) {
        const QList<MessageEntry> fresh = newMessages(m_known, result.value.mid(0, m_shown));
        know(result.value);
        emit pageRead(result.value, result.status, fresh);
    }
    emit polled(result);
}

void MessageWatch::abandonPoll()
{
    if (m_inFlight) {
        // Its result is not wanted: nothing of it reaches this watch again.
        disconnect(m_inFlight, nullptr, this, nullptr);
        m_inFlight->requestInterruption();
        m_abandoned = m_inFlight;
        m_inFlight.clear();
        ++m_polls;
    }
}

void MessageWatch::end(Stop why)
{
    stop();
    emit stopped(why);
}
