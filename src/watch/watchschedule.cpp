#include "watchschedule.h"

#include <QRandomGenerator>

namespace {

const int RetryMs = 50;

} // namespace

WatchSchedule::WatchSchedule(const WatchTiming &timing, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
{
    m_next.setSingleShot(true);
    m_timeUp.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &WatchSchedule::due);
    connect(&m_timeUp, &QTimer::timeout, this, [this] {
        stop();
        emit timeUp();
    });
}

void WatchSchedule::start()
{
    if (m_watching) {
        return;
    }
    m_watching = true;
    m_failures = 0;
    m_askedMs.reset();
    m_timeUp.start(m_timing.limitMs);
    pollEnded(true);
}

void WatchSchedule::stop()
{
    m_watching = false;
    m_next.stop();
    m_timeUp.stop();
}

void WatchSchedule::pollEnded(bool ok, std::optional<int> askedMs)
{
    m_failures = ok ? 0 : m_failures + 1;
    m_askedMs = ok ? std::nullopt : askedMs;
    const int jitter = int(QRandomGenerator::global()->bounded(quint32(m_timing.jitterMs) + 1));
    planIn(nextWaitMs() + jitter);
}

void WatchSchedule::retrySoon()
{
    planIn(RetryMs);
}

void WatchSchedule::planIn(int waitMs)
{
    if (m_watching) {
        m_nextAt = QDateTime::currentDateTime().addMSecs(waitMs);
        m_next.start(waitMs);
    }
}

int WatchSchedule::nextWaitMs() const
{
    return waitAfterFailures(m_failures, m_timing, m_askedMs);
}

QDateTime WatchSchedule::nextPollAt() const
{
    return m_next.isActive() ? m_nextAt : QDateTime();
}
