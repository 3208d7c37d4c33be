#include "app/urlqueue.h"

#include <QtTest>

#include <QThread>

#include <atomic>

class TestUrlQueue : public QObject
{
    Q_OBJECT

private slots:
    void keepsOrderAcrossThreads();
    void putWaitsWhileFull();
    void takeWaitsWhileEmpty();
};

// A producer that outruns a small queue and a consumer that drains it: every
// address arrives once, in order, and the queue never holds more than it may.
void TestUrlQueue::keepsOrderAcrossThreads()
{
    UrlQueue queue(8);
    const int count = 5000;
    std::atomic<int> largest{0};
    QStringList received;
    // QThread::wait() synchronises inside QtCore, out of ThreadSanitizer's
    // sight; the received list is handed over through this flag as well.
    std::atomic<bool> consumed{false};

    QScopedPointer<QThread> consumer(QThread::create([&] {
        for (int i = 0; i < count; ++i) {
            largest = qMax(largest.load(), queue.size());
            received.append(queue.take());
        }
        consumed.store(true, std::memory_order_release);
    }));
    QScopedPointer<QThread> producer(QThread::create([&] {
        for (int i = 0; i < count; ++i) {
            queue.put(QString::number(i));
        }
    }));
    consumer->start();
    producer->start();
    QVERIFY(producer->wait(20000));
    QVERIFY(consumer->wait(20000));
    QVERIFY(consumed.load(std::memory_order_acquire));

    QCOMPARE(received.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(received.at(i), QString::number(i));
    }
    QVERIFY(largest.load() <= queue.capacity());
    QVERIFY(queue.isEmpty());
}

void TestUrlQueue::putWaitsWhileFull()
{
    UrlQueue queue(2);
    queue.put(QStringLiteral("a"));
    queue.put(QStringLiteral("b"));
    std::atomic<bool> putDone{false};
    QScopedPointer<QThread> producer(QThread::create([&] {
        queue.put(QStringLiteral("c"));
        putDone = true;
    }));
    producer->start();
    QTest::qWait(150);
    QVERIFY(!putDone);
    QCOMPARE(queue.size(), 2);

    QCOMPARE(queue.take(), QStringLiteral("a"));
    QVERIFY(producer->wait(5000));
    QVERIFY(putDone);
    QCOMPARE(queue.take(), QStringLiteral("b"));
    QCOMPARE(queue.take(), QStringLiteral("c"));
}

void TestUrlQueue::takeWaitsWhileEmpty()
{
    UrlQueue queue;
    QCOMPARE(queue.capacity(), 1000);
    QString taken;
    std::atomic<bool> consumed{false}; // handed over as in keepsOrderAcrossThreads
    QScopedPointer<QThread> consumer(QThread::create([&] {
        taken = queue.take();
        consumed.store(true, std::memory_order_release);
    }));
    consumer->start();
    QVERIFY(!consumer->wait(150));
    queue.put(QStringLiteral("https://example.invalid/x"));
    QVERIFY(consumer->wait(5000));
    QVERIFY(consumed.load(std::memory_order_acquire));
    QCOMPARE(taken, QStringLiteral("https://example.invalid/x"));
}

QTEST_GUILESS_MAIN(TestUrlQueue)
#include "test_urlqueue.moc"
