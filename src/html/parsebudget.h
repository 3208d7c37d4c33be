#ifndef TAVRIMO_PARSEBUDGET_H
#define TAVRIMO_PARSEBUDGET_H

#include <QtGlobal>

#include <chrono>
#include <memory>

// The memory one parse may take, counted where libxml2 allocates. The count
// is per thread: parses on other threads neither add to it nor see it.
// libxml2's allocator is routed through the count when the program starts.
class ParseBudget
{
public:
    // Counts this thread's allocations from now until it goes.
    explicit ParseBudget(qint64 bytes);
    ~ParseBudget();
    ParseBudget(const ParseBudget &) = delete;
    ParseBudget &operator=(const ParseBudget &) = delete;

    bool exceeded() const { return m_used > m_bytes; }
    qint64 used() const { return m_used; }
    qint64 bytes() const { return m_bytes; }

private:
    friend struct ParseBudgetHooks;
    const qint64 m_bytes;
    qint64 m_used = 0;
    ParseBudget *m_outer;
};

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

#endif // TAVRIMO_PARSEBUDGET_H
