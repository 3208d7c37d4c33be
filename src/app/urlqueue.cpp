#include "urlqueue.h"

#include <QMutexLocker>

UrlQueue::UrlQueue(int capacity)
    : m_capacity(qMax(1, capacity))
{
}

void UrlQueue::put(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    while (m_items.size() >= m_capacity) {
        m_notFull.wait(&m_mutex);
    }
    m_items.enqueue(address);
    m_notEmpty.wakeOne();
}

QString UrlQueue::take()
{
    QMutexLocker lock(&m_mutex);
    while (m_items.isEmpty()) {
        m_notEmpty.wait(&m_mutex);
    }
    QString address = m_items.dequeue();
    m_notFull.wakeOne();
    return address;
}

bool UrlQueue::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_items.isEmpty();
}

int UrlQueue::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_items.size();
}
