#include "parsebudget.h"

#include <libxml/xmlmemory.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// MinGW keeps thread_local variables in storage of its own that it frees as a
// thread ends, before the thread's last blocks are freed (its cached XPath
// expressions go last): the system's own slot lives as long as the thread.
DWORD budgetSlot()
{
    static const DWORD slot = TlsAlloc();
    return slot;
}
ParseBudget *activeBudget()
{
    return static_cast<ParseBudget *>(TlsGetValue(budgetSlot()));
}
void setActiveBudget(ParseBudget *budget)
{
    TlsSetValue(budgetSlot(), budget);
}
#else
thread_local ParseBudget *active = nullptr;
ParseBudget *activeBudget()
{
    return active;
}
void setActiveBudget(ParseBudget *budget)
{
    active = budget;
}
#endif

} // namespace

// libxml2's allocator: the C library's, with every block counted against the
// budget of the thread that allocates or frees it.
//
// Each block carries the size it was asked for in a word in front of it, so a
// free knows what it gives back without asking the C library: asking
// (malloc_usable_size) on every allocation took 7 % of a parse. One word keeps
// the blocks at the alignment of a double, all libxml2 needs: its own
// debugging allocator hands them out at that alignment too.
struct ParseBudgetHooks
{
    using Header = std::size_t;
    static_assert(sizeof(Header) % alignof(double) == 0 && sizeof(Header) % alignof(void *) == 0,
                  "the header keeps blocks aligned");

    // What a block of `size` bytes takes from the heap: the header, one word
    // of the C library's own, rounded up to 16 bytes, at least 32, as glibc
    // lays a block out.
    static qint64 taken(std::size_t size)
    {
        const std::size_t bytes = (size + sizeof(Header) + sizeof(std::size_t) + 15) & ~std::size_t(15);
        return qint64(bytes < 32 ? 32 : bytes);
    }

    static void count(qint64 bytes)
    {
        if (ParseBudget *budget = activeBudget()) {
            budget->m_used += bytes;
        }
    }

    static Header *headerOf(void *block) { return static_cast<Header *>(block) - 1; }

    static void *allocate(std::size_t size)
    {
        if (size > SIZE_MAX - 64) {
            return nullptr;
        }
        auto *header = static_cast<Header *>(std::malloc(size + sizeof(Header)));
        if (!header) {
            return nullptr;
        }
        *header = size;
        count(taken(size));
        return header + 1;
    }

    static void release(void *block)
    {
        if (!block) {
            return;
        }
        Header *header = headerOf(block);
        count(-taken(*header));
        std::free(header);
    }

    static void *reallocate(void *block, std::size_t size)
    {
        if (!block) {
            return allocate(size);
        }
        if (size > SIZE_MAX - 64) {
            return nullptr;
        }
        const std::size_t before = *headerOf(block);
        auto *header = static_cast<Header *>(std::realloc(headerOf(block), size + sizeof(Header)));
        if (!header) {
            return nullptr; // the block stays as it was
        }
        *header = size;
        count(taken(size) - taken(before));
        return header + 1;
    }

    static char *duplicate(const char *text)
    {
        const std::size_t size = std::strlen(text) + 1;
        auto *copy = static_cast<char *>(allocate(size));
        if (copy) {
            std::memcpy(copy, text, size);
        }
        return copy;
    }

    // Before main(), so before any thread or libxml2 allocates: a block made
    // before would have no header to free it by.
    static bool install()
    {
        return xmlMemSetup(&release, &allocate, &reallocate, &duplicate) == 0;
    }
};

namespace {

[[maybe_unused]] const bool hooksInstalled = ParseBudgetHooks::install();

} // namespace

ParseBudget::ParseBudget(qint64 bytes)
    : m_bytes(bytes)
    , m_outer(activeBudget())
{
    setActiveBudget(this);
}

ParseBudget::~ParseBudget()
{
    setActiveBudget(m_outer);
}
