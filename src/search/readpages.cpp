/*
 * Keeps pages in a list with the oldest at the front, and a hash from number to list position for
 * direct lookup. The list, the hash and the message count describe the same entries, so keep(),
 * drop() and clear() change them together.
 */
#include "readpages.h"

#include <utility>

ReadPages::ReadPages(int maxNumbers, int maxTexts, qint64 maxAgeMs)
    : m_maxNumbers(maxNumbers), m_maxTexts(maxTexts), m_maxAgeMs(maxAgeMs)
{
}

// The pointer leads into the list and holds until that entry is replaced, pushed out or cleared.
const ReadPage *ReadPages::fresh(const QString &number, qint64 nowMs) const
{
    const auto found = m_byNumber.constFind(number);
    if (found == m_byNumber.constEnd()) {
        return nullptr;
    }
    const Kept &kept = *found.value();
    // With the default limit an age of 299999 ms is fresh and 300000 is not; a time before the
    // read counts as stale.
    if (nowMs - kept.readAtMs >= m_maxAgeMs || nowMs < kept.readAtMs) {
        return nullptr;
    }
    return &kept.page;
}

void ReadPages::keep(const QString &number, ReadPage page, qint64 nowMs)
{
    // The earlier page goes even when the new one turns out too large to keep, so an outdated page
    // is never left in its place.
    const auto found = m_byNumber.find(number);
    if (found != m_byNumber.end()) {
        drop(found.value());
    }
    const int texts = page.entries.size();
    if (texts > m_maxTexts || m_maxNumbers <= 0) {
        return;
    }
    while (!m_order.empty()
           && (numbers() >= m_maxNumbers || m_texts + texts > m_maxTexts)) {
        drop(m_order.begin());
    }
    m_order.push_back(Kept{number, std::move(page), nowMs});
    // List iterators stay valid while other entries come and go, which lets the hash hold them.
    m_byNumber.insert(number, std::prev(m_order.end()));
    m_texts += texts;
}

void ReadPages::clear()
{
    m_byNumber.clear();
    m_order.clear();
    m_texts = 0;
}

void ReadPages::drop(Order::iterator at)
{
    m_texts -= at->page.entries.size();
    m_byNumber.remove(at->number);
    // Erased last, since the two lines above still read from the entry.
    m_order.erase(at);
}
