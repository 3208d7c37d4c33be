#include "loopgaps.h"

#include <algorithm>

LoopGaps::LoopGaps()
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    m_sinceTick.start();
    m_timer.start();
}

qint64 LoopGaps::longestMs() const
{
    return std::max(m_longest, m_sinceTick.elapsed());
}
