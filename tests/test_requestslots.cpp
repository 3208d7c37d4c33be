#include "net/requestslots.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A thread that takes one slot, holds it until told, and gives it back.
class Holder : public QThread
{
public:
    explicit Holder(RequestSlots &pool)
        : m_pool(pool)
    {
    }

    std::atomic<bool> took{false};
    std::atomic<bool> gaveUp{false};
    std::atomic<bool> letGo{false};

protected:
    void run() override
    {
        if (!m_pool.acquire()) {
            gaveUp = true;
            return;
        }
        took = true;
        while (!letGo) {
            QThread::msleep(1);
        }
        m_pool.release();
    }

private:
    RequestSlots &m_pool;
};

} // namespace

class TestRequestSlots : public QObject
{
    Q_OBJECT

private slots:
    void neverMoreInUseThanCapacity_data();
    void neverMoreInUseThanCapacity();
    void waitersAreServedInTurn();
    void tryingNeverJumpsTheQueue();
    void stoppedWaiterGivesUpPromptly();
    void freedSlotWakesPollers();
};

void TestRequestSlots::neverMoreInUseThanCapacity_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("threads");
    QTest::newRow("four slots, eight threads") << 4 << 8;
    QTest::newRow("one slot, four threads") << 1 << 4;
}

void TestRequestSlots::neverMoreInUseThanCapacity()
{
    QFETCH(int, capacity);
    QFETCH(int, threads);
    RequestSlots pool(capacity);
    std::atomic<int> holding{0};
    std::atomic<int> most{0};
    std::atomic<int> taken{0};
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(QThread::create([&, t] {
            for (int round = 0; round < 200; ++round) {
                // Half of them only try, as a thread with transfers in flight does.
                const bool took = t % 2 ? pool.tryAcquire() : pool.acquire();
                if (!took) {
                    QThread::yieldCurrentThread();
                    continue;
                }
                const int now = ++holding;
                int seen = most;
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                ++taken;
                QThread::yieldCurrentThread();
                --holding;
                pool.release();
            }
        }));
        workers.back()->start();
    }
    for (const auto &worker : workers) {
        QVERIFY(worker->wait(30000));
    }
    QVERIFY(taken >= threads / 2 * 200); // every waiting thread got all its rounds
    QVERIFY2(most <= capacity, qPrintable(QString::number(most)));
    QCOMPARE(pool.inUse(), 0);
    QCOMPARE(pool.waiting(), 0);
}

void TestRequestSlots::waitersAreServedInTurn()
{
    RequestSlots pool(1);
    QVERIFY(pool.acquire());
    std::mutex order;
    QStringList served;
    std::vector<std::unique_ptr<QThread>> waiters;
    for (const QString name : {"a", "b", "c"}) {
        waiters.emplace_back(QThread::create([&, name] {
            if (!pool.acquire()) {
                return; // missing from `served`
            }
            {
                const std::lock_guard<std::mutex> lock(order);
                served.append(name);
            }
            pool.release();
        }));
        const int before = pool.waiting();
        waiters.back()->start();
        // Each is in line before the next comes.
        QTRY_COMPARE(pool.waiting(), before + 1);
    }
    pool.release();
    for (const auto &waiter : waiters) {
        QVERIFY(waiter->wait(5000));
    }
    QCOMPARE(served, (QStringList{"a", "b", "c"}));
    QCOMPARE(pool.inUse(), 0);
}

void TestRequestSlots::tryingNeverJumpsTheQueue()
{
    RequestSlots pool(2);
    Holder first(pool);
    first.start();
    QTRY_VERIFY(first.took);
    QVERIFY(pool.tryAcquire()); // the last free one
    QVERIFY(!pool.tryAcquire());

    Holder waiter(pool);
    waiter.start();
    QTRY_COMPARE(pool.waiting(), 1);
    // A slot frees while one waits: it is the waiter's, not a trier's.
    pool.release();
    QTRY_VERIFY(waiter.took);
    QVERIFY(!pool.tryAcquire());
    QCOMPARE(pool.inUse(), 2);

    first.letGo = true;
    waiter.letGo = true;
    QVERIFY(first.wait(5000));
    QVERIFY(waiter.wait(5000));
    QCOMPARE(pool.inUse(), 0);
    QVERIFY(pool.tryAcquire());
    pool.release();
}

void TestRequestSlots::stoppedWaiterGivesUpPromptly()
{
    RequestSlots pool(1);
    QVERIFY(pool.acquire());
    Holder stopped(pool);
    Holder behind(pool);
    stopped.start();
    QTRY_COMPARE(pool.waiting(), 1);
    behind.start();
    QTRY_COMPARE(pool.waiting(), 2);

    QElapsedTimer clock;
    clock.start();
    stopped.requestInterruption();
    QVERIFY(stopped.wait(1000));
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(stopped.gaveUp);
    QVERIFY(!stopped.took);
    QCOMPARE(pool.waiting(), 1);

    // The one behind it is next, and nothing was taken on the stopped one's behalf.
    pool.release();
    QTRY_VERIFY(behind.took);
    QCOMPARE(pool.inUse(), 1);
    behind.letGo = true;
    QVERIFY(behind.wait(5000));
    QCOMPARE(pool.inUse(), 0);

    // A thread already asked to stop does not even take a free slot.
    std::atomic<bool> took{true};
    std::unique_ptr<QThread> late(QThread::create([&] {
        QThread::currentThread()->requestInterruption();
        took = pool.acquire();
    }));
    late->start();
    QVERIFY(late->wait(5000));
    QVERIFY(!took);
    QCOMPARE(pool.inUse(), 0);
}

void TestRequestSlots::freedSlotWakesPollers()
{
    RequestSlots pool(2);
    std::atomic<int> woken{0};
    const int key = pool.addWaker([&woken] { ++woken; });
    QVERIFY(pool.acquire());
    QVERIFY(pool.acquire());
    QCOMPARE(woken.load(), 0);
    pool.release();
    QCOMPARE(woken.load(), 1);
    pool.removeWaker(key);
    pool.release();
    QCOMPARE(woken.load(), 1);
}

TAVRIMO_TEST_MAIN(TestRequestSlots)
#include "test_requestslots.moc"
