/*
 * Measures event loop stalls as the time between ticks beyond the timer's interval.
 */
#include "lagprobe.h"

LagProbe::LagProbe(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &LagProbe::tick);
}

void LagProbe::start()
{
    m_worstNs = 0;
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void LagProbe::stop()
{
    tick(); // a stall still going on when the measurement ends counts too
    m_timer.stop();
}

void LagProbe::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Ticks 47 ms apart count as 37 ms late; an early tick is negative and changes nothing.
    m_worstNs = qMax(m_worstNs, now - m_lastNs - qint64(IntervalMs) * 1000000);
    m_lastNs = now;
}
