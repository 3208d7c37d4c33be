#ifndef TAVRIMO_LARGEPARSETURN_H
#define TAVRIMO_LARGEPARSETURN_H

#include <QtGlobal>

#include <chrono>

// The turn of one large page at a time, in the whole program: trees of large
// pages that different threads build at once would add up. Pages under
// LargeText bytes need no turn. Held while the page's tree lives.
//
// The C library keeps a freed tree's memory for the next one. Handing it back
// after every large page made the next page fault all of it in again (16 % of
// a 2,000-card page's extraction, half of a 600-card one's), so the heap is
// handed back once the trees freed since the last time add up to
// HandBackAfter bytes (at once after a page that took that much on its own),
// and when a run or a read has ended (handBackHeap()).
class LargeParseTurn
{
public:
    static constexpr qsizetype LargeText = 256 * 1024;
    static constexpr qint64 HandBackAfter = qint64(64) * 1024 * 1024;

    // Waits for the turn when `textBytes` is large, at most `patience`.
    LargeParseTurn(qsizetype textBytes, std::chrono::milliseconds patience);
    ~LargeParseTurn();
    LargeParseTurn(const LargeParseTurn &) = delete;
    LargeParseTurn &operator=(const LargeParseTurn &) = delete;

    // False when the page was large and the turn did not come in time.
    bool held() const { return !m_large || m_held; }
    // Whether the page was large enough to need the turn.
    bool large() const { return m_large; }

    // Notes the bytes the page's tree gave back to the heap when it was freed.
    void treeFreed(qint64 bytes) { m_freed += bytes; }

    // Hands the heap back to the system if a large tree was freed since the
    // last time. For the end of a run or a read, on any thread.
    static void handBackHeap();

private:
    bool m_large;
    bool m_held = false;
    qint64 m_freed = 0;
};

#endif // TAVRIMO_LARGEPARSETURN_H
