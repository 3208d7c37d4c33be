#include "requestslots.h"

#include <QThread>

#include <chrono>

namespace {

// How often a waiting thread looks whether it has been asked to stop: nothing
// wakes it for that.
constexpr std::chrono::milliseconds StopCheck(20);

} // namespace

RequestSlots::RequestSlots(int capacity)
    : m_capacity(capacity)
{
}

RequestSlots &RequestSlots::program()
{
    static RequestSlots shared(ProgramLimit);
    return shared;
}

int RequestSlots::inUse() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

int RequestSlots::waiting() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_queue.size());
}

bool RequestSlots::acquire(QDeadlineTimer deadline)
{
    const QThread *thread = QThread::currentThread();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (thread->isInterruptionRequested()) {
        return false;
    }
    if (m_inUse < m_capacity && m_queue.empty()) {
        ++m_inUse;
        return true;
    }
    const unsigned long ticket = m_nextTicket++;
    m_queue.push_back(ticket);
    while (m_queue.front() != ticket || m_inUse == m_capacity) {
        if (thread->isInterruptionRequested() || deadline.hasExpired()) {
            m_queue.remove(ticket);
            // The thread behind may be first in line now.
            m_changed.notify_all();
            return false;
        }
        m_changed.wait_for(lock, StopCheck);
    }
    m_queue.pop_front();
    ++m_inUse;
    // Another slot may be free for the next in line.
    m_changed.notify_all();
    return true;
}

bool RequestSlots::tryAcquire()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_inUse < m_capacity && m_queue.empty()) {
        ++m_inUse;
        return true;
    }
    return false;
}

void RequestSlots::release()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    Q_ASSERT(m_inUse > 0);
    --m_inUse;
    m_changed.notify_all();
    // Under the lock, so that no waker runs once removeWaker() has returned.
    for (const auto &waker : m_wakers) {
        waker.second();
    }
}

int RequestSlots::addWaker(std::function<void()> wake)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const int key = m_nextWaker++;
    m_wakers.emplace(key, std::move(wake));
    return key;
}

void RequestSlots::removeWaker(int key)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_wakers.erase(key);
}

RequestSlots::Slot::Slot(RequestSlots &pool, QDeadlineTimer deadline)
    : m_pool(pool)
    , m_held(pool.acquire(deadline))
{
}

RequestSlots::Slot::~Slot()
{
    if (m_held) {
        m_pool.release();
    }
}
