#ifndef TAVRIMO_PARSEBUDGET_H
#define TAVRIMO_PARSEBUDGET_H

#include <QtGlobal>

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

#endif // TAVRIMO_PARSEBUDGET_H
