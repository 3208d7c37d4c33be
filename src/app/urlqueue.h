#ifndef TAVRIMO_URLQUEUE_H
#define TAVRIMO_URLQUEUE_H

#include <QQueue>
#include <QString>

#include <condition_variable>
#include <mutex>

// Bounded first-in, first-out queue of page addresses, shared by the GUI thread
// (which puts) and the collection worker (which takes).
class UrlQueue
{
public:
    explicit UrlQueue(int capacity = 1000);
    UrlQueue(const UrlQueue &) = delete;
    UrlQueue &operator=(const UrlQueue &) = delete;

    // Waits while the queue is full.
    void put(const QString &address);
    // Waits while the queue is empty.
    QString take();
    bool isEmpty() const;
    int size() const;
    int capacity() const { return m_capacity; }

private:
    const int m_capacity;
    // Standard locks rather than Qt's: ThreadSanitizer sees through them, and
    // it cannot see into an uninstrumented QtCore.
    mutable std::mutex m_mutex;
    std::condition_variable m_notFull;
    std::condition_variable m_notEmpty;
    QQueue<QString> m_items;
};

#endif // TAVRIMO_URLQUEUE_H
