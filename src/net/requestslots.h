#ifndef TAVRIMO_REQUESTSLOTS_H
#define TAVRIMO_REQUESTSLOTS_H

#include <QDeadlineTimer>

#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>

// A limit on the requests in flight at once: each request holds one slot from
// before it is sent until its transfer has ended. The program shares one
// (program()), so that the site never sees more than four requests of ours at
// a time, whichever threads send them.
//
// Nothing deadlocks as long as no thread waits for a slot while it holds one:
// a thread with transfers in flight only tries (tryAcquire), and waits in
// acquire() only once its own transfers have ended. Every slot held is then a
// transfer that runs to its end, within its time limits, and frees its slot.
class RequestSlots
{
public:
    static constexpr int ProgramLimit = 4;

    explicit RequestSlots(int capacity);
    RequestSlots(const RequestSlots &) = delete;
    RequestSlots &operator=(const RequestSlots &) = delete;

    // The whole program's slots, ProgramLimit of them.
    static RequestSlots &program();

    int capacity() const { return m_capacity; }
    int inUse() const;
    int waiting() const;

    // Takes a slot, waiting in turn behind the threads that asked before while
    // none is free. Gives up, false, once the calling thread is asked to stop
    // (QThread::requestInterruption), so a stopped worker never hangs here,
    // and once `deadline` has passed.
    bool acquire(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // Takes a slot only if one is free and no thread waits for one.
    bool tryAcquire();
    void release();

    // Calls `wake`, from whichever thread frees a slot, every time one frees
    // until the returned key is removed: for a thread that polls its own
    // transfers and only tries for slots. `wake` must not block.
    int addWaker(std::function<void()> wake);
    void removeWaker(int key);

    // One slot, taken on construction (waiting as acquire() does) and given
    // back on destruction; held() is false when the wait gave up.
    class Slot
    {
    public:
        explicit Slot(RequestSlots &pool,
                      QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
        ~Slot();
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        bool held() const { return m_held; }

    private:
        RequestSlots &m_pool;
        bool m_held;
    };

private:
    const int m_capacity;
    // Standard locks rather than Qt's: ThreadSanitizer sees through them.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_inUse = 0;
    std::list<unsigned long> m_queue; // tickets of the waiting threads, oldest first
    unsigned long m_nextTicket = 0;
    std::map<int, std::function<void()>> m_wakers;
    int m_nextWaker = 0;
};

#endif // TAVRIMO_REQUESTSLOTS_H
