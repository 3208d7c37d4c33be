#ifndef TAVRIMO_LARGEPARSETURN_H
#define TAVRIMO_LARGEPARSETURN_H

#include <QtGlobal>

#include <chrono>

// The turn of one large page at a time, in the whole program: trees of large
// pages that different threads build at once would add up. Pages under
// LargeText bytes need no turn. Held while the page's tree lives; once it is
// given back after a large tree, the heap is handed back to the system.
class LargeParseTurn
{
public:
    static constexpr qsizetype LargeText = 256 * 1024;

    // Waits for the turn when `textBytes` is large, at most `patience`.
    LargeParseTurn(qsizetype textBytes, std::chrono::milliseconds patience);
    ~LargeParseTurn();
    LargeParseTurn(const LargeParseTurn &) = delete;
    LargeParseTurn &operator=(const LargeParseTurn &) = delete;

    // False when the page was large and the turn did not come in time.
    bool held() const { return !m_large || m_held; }

private:
    bool m_large;
    bool m_held = false;
};

#endif // TAVRIMO_LARGEPARSETURN_H
