/*
 * Passes one read at a time to a worker thread and its step back to the caller, through two
 * optional slots under one mutex. The caller runs the step itself, and m_busy stays set from
 * start() until take().
 */
#include "pagereader.h"

#include <chrono>
#include <utility>

PageReader::PageReader(std::function<void()> wake)
    : m_wake(std::move(wake))
{
}

PageReader::~PageReader()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void PageReader::start(Read read)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_read = std::move(read);
        m_busy = true;
    }
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { loop(); });
    }
    m_changed.notify_all();
}

bool PageReader::idle() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_busy;
}

std::optional<PageReader::Step> PageReader::take()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_step) {
        return std::nullopt;
    }
    m_busy = false;
    return std::exchange(m_step, std::nullopt);
}

void PageReader::wait(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Also true when nothing is under way, so wait() then returns at once.
    m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                       [this] { return !m_busy || m_step.has_value(); });
}

void PageReader::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_ending || m_read.has_value(); });
        // Looks at m_read, not m_ending: a read given just before destruction still runs, and its
        // step is dropped untaken.
        if (!m_read) {
            return; // ending, with no read left to do
        }
        Read read = std::exchange(m_read, std::nullopt).value();
        lock.unlock();
        Step step = read();
        read = nullptr; // what it holds goes on this thread, before the step is seen
        lock.lock();
        m_step = std::move(step);
        m_changed.notify_all();
        // Runs with m_mutex held, so the callback must not call idle(), take() or start(): that
        // would deadlock.
        m_wake();
    }
}
