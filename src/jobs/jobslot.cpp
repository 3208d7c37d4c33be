#include "jobslot.h"

#include <utility>

JobSlot::JobSlot(QObject *parent)
    : QObject(parent)
{
}

JobSlot::~JobSlot()
{
    walkAway();
}

void JobSlot::walkAway()
{
    ++m_turns;
    m_waiting = nullptr;
    if (m_current) {
        // Its value still comes here, as the sign that it has ended.
        m_current->requestInterruption();
        m_current.clear();
        m_draining = true;
    }
}

void JobSlot::lastEnded()
{
    m_draining = false;
    startWaiting();
}

void JobSlot::startWaiting()
{
    // A job walked away from ends within about a second; until it has, the
    // next does not begin.
    if (!m_draining && m_waiting) {
        m_current = std::exchange(m_waiting, nullptr)();
    }
}
