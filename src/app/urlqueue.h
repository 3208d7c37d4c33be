#ifndef TAVRIMO_URLQUEUE_H
#define TAVRIMO_URLQUEUE_H

#include <QMutex>
#include <QQueue>
#include <QString>
#include <QWaitCondition>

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
    mutable QMutex m_mutex;
    QWaitCondition m_notFull;
    QWaitCondition m_notEmpty;
    QQueue<QString> m_items;
};

#endif // TAVRIMO_URLQUEUE_H
