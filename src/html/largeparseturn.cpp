#include "largeparseturn.h"

#include "memory/handback.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>

namespace {

// Whether a large page has the turn. A flag under a plain mutex rather than a
// timed mutex: the turn may be waited for with a limit, and a timed mutex's
// timed lock (pthread_mutex_clocklock) is one ThreadSanitizer does not follow.
struct Turn
{
    std::mutex mutex;
    std::condition_variable free;
    bool taken = false;
    // Bytes of large trees freed since the heap was last handed back.
    qint64 keptFree = 0;
};

// Never destroyed: a thread that gives the turn back while the program ends
// (whose join ThreadSanitizer may not see, through Qt) must not find it gone.
Turn &largeParse()
{
    alignas(Turn) static unsigned char storage[sizeof(Turn)];
    static Turn *const turn = new (storage) Turn;
    return *turn;
}

bool takeTurn(std::chrono::milliseconds patience)
{
    using namespace std::chrono;
    const steady_clock::time_point deadline = steady_clock::now() + patience;
    Turn &turn = largeParse();
    std::unique_lock<std::mutex> lock(turn.mutex);
    while (turn.taken) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds::zero()) {
            return false;
        }
        // In slices on the system clock, whose waits ThreadSanitizer follows;
        // the deadline is the steady clock's, whatever the system clock does.
        turn.free.wait_until(lock, system_clock::now() + std::min(left, milliseconds(50)));
    }
    turn.taken = true;
    return true;
}

// With the turn's mutex held.
void handBack(Turn &turn)
{
    handBackFreedMemory();
    turn.keptFree = 0;
}

void giveTurnBack(qint64 freed)
{
    Turn &turn = largeParse();
    {
        const std::lock_guard<std::mutex> lock(turn.mutex);
        turn.keptFree += std::max<qint64>(freed, 1);
        if (turn.keptFree >= LargeParseTurn::HandBackAfter) {
            handBack(turn);
        }
        turn.taken = false;
    }
    turn.free.notify_one();
}

} // namespace

LargeParseTurn::LargeParseTurn(qsizetype textBytes, std::chrono::milliseconds patience)
    : m_large(textBytes >= LargeText)
{
    if (m_large) {
        m_held = takeTurn(patience);
    }
}

LargeParseTurn::~LargeParseTurn()
{
    if (m_large && m_held) {
        giveTurnBack(m_freed);
    }
}

void LargeParseTurn::handBackHeap()
{
    Turn &turn = largeParse();
    const std::lock_guard<std::mutex> lock(turn.mutex);
    if (turn.keptFree > 0) {
        handBack(turn);
    }
}
