/*
 * Hands addresses between threads under one mutex: put wakes a waiting take, and take wakes a
 * waiting put.
 */
#include "urlqueue.h"

// A capacity below 1 is raised to 1, since put would otherwise wait forever.
UrlQueue::UrlQueue(int capacity)
    : m_capacity(qMax(1, capacity))
{
}

void UrlQueue::put(const QString &address)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notFull.wait(lock, [this] { return m_items.size() < m_capacity; });
    m_items.enqueue(address);
    m_notEmpty.notify_one();
}

QString UrlQueue::take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notEmpty.wait(lock, [this] { return !m_items.isEmpty(); });
    QString address = m_items.dequeue();
    m_notFull.notify_one();
    return address;
}

bool UrlQueue::isEmpty() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.isEmpty();
}

int UrlQueue::size() const
{
    // The count may be out of date once the lock is released.
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}
