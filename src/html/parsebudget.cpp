#include "parsebudget.h"

#include <libxml/xmlmemory.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#define TAVRIMO_BLOCK_SIZE(block) malloc_usable_size(block)
#elif defined(_WIN32)
#include <malloc.h>
#define TAVRIMO_BLOCK_SIZE(block) _msize(block)
#endif

namespace {

thread_local ParseBudget *activeBudget = nullptr;

} // namespace

// libxml2's allocator: the C library's, with every block counted against the
// budget of the thread that allocates or frees it.
struct ParseBudgetHooks
{
#ifdef TAVRIMO_BLOCK_SIZE
    static void add(void *block, qint64 sign)
    {
        if (ParseBudget *budget = activeBudget; budget && block) {
            budget->m_used += sign * qint64(TAVRIMO_BLOCK_SIZE(block));
        }
    }

    static void *allocate(size_t size)
    {
        void *block = std::malloc(size);
        add(block, 1);
        return block;
    }

    static void release(void *block)
    {
        add(block, -1);
        std::free(block);
    }

    static void *reallocate(void *block, size_t size)
    {
        const qint64 before = activeBudget && block ? qint64(TAVRIMO_BLOCK_SIZE(block)) : qint64(0);
        void *moved = std::realloc(block, size);
        if (moved && activeBudget) {
            activeBudget->m_used += qint64(TAVRIMO_BLOCK_SIZE(moved)) - before;
        }
        return moved;
    }

    static char *duplicate(const char *text)
    {
        const size_t size = std::strlen(text) + 1;
        auto *copy = static_cast<char *>(allocate(size));
        if (copy) {
            std::memcpy(copy, text, size);
        }
        return copy;
    }

    // Before main(), so before any thread or libxml2 allocates.
    static bool install()
    {
        return xmlMemSetup(&release, &allocate, &reallocate, &duplicate) == 0;
    }
#else
    static bool install()
    {
        return false;
    }
#endif
};

namespace {

// Where the C library cannot tell a block's size, nothing is counted.
[[maybe_unused]] const bool hooksInstalled = ParseBudgetHooks::install();

} // namespace

ParseBudget::ParseBudget(qint64 bytes)
    : m_bytes(bytes)
    , m_outer(activeBudget)
{
    activeBudget = this;
}

ParseBudget::~ParseBudget()
{
    activeBudget = m_outer;
}
