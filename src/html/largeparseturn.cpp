#include "largeparseturn.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::timed_mutex &largeParse()
{
    static std::timed_mutex mutex;
    return mutex;
}

} // namespace

LargeParseTurn::LargeParseTurn(qsizetype textBytes, std::chrono::milliseconds patience)
    : m_large(textBytes >= LargeText)
{
    if (m_large) {
        m_held = largeParse().try_lock_for(patience);
    }
}

LargeParseTurn::~LargeParseTurn()
{
    if (m_large && m_held) {
#if defined(__GLIBC__)
        // The freed tree stays in the heap otherwise, hundreds of megabytes
        // of it for the next large page to reuse or for no one.
        malloc_trim(0);
#endif
        largeParse().unlock();
    }
}
