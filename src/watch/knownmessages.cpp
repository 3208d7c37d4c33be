#include "knownmessages.h"

#include <algorithm>
#include <vector>

void KnownMessages::see(const QList<MessageEntry> &page)
{
    ++m_pages;
    m_lastPage = 0;
    for (int row = 0; row < page.size(); ++row) {
        Seen &seen = m_seen[messageKey(page.at(row))];
        // The same message twice on a page stands where it first does.
        if (seen.page != m_pages) {
            seen = {m_pages, row};
            ++m_lastPage;
        }
    }
    forget();
}

QList<MessageEntry> KnownMessages::newAmong(const QList<MessageEntry> &after) const
{
    if (!hasSeenPage()) {
        return {};
    }
    QList<MessageEntry> fresh;
    for (const MessageEntry &entry : after) {
        if (!m_seen.contains(messageKey(entry))) {
            fresh.append(entry);
        }
    }
    return fresh;
}

void KnownMessages::keepLastPage()
{
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (it.value().page == m_pages) {
            ++it;
        } else {
            it = m_seen.erase(it);
        }
    }
    // What it held before goes back at once.
    m_seen.squeeze();
}

void KnownMessages::forget()
{
    // How many of each earlier page (by how many reads ago) are remembered.
    std::vector<int> perPage(KeptPages, 0);
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        const quint64 ago = m_pages - it.value().page;
        if (ago >= quint64(KeptPages)) {
            it = m_seen.erase(it);
            continue;
        }
        ++perPage[ago];
        ++it;
    }
    // The last page whole; then the pages before it, the later first, while
    // they fit, and of the page that fits only in part, its top rows.
    int room = std::max(0, Cap - m_lastPage);
    quint64 partPage = 0; // none
    int partRows = 0;
    quint64 oldestWhole = m_pages;
    for (int ago = 1; ago < KeptPages; ++ago) {
        if (perPage[ago] <= room) {
            room -= perPage[ago];
            oldestWhole = m_pages - ago;
            continue;
        }
        partPage = m_pages - ago;
        partRows = room;
        break;
    }
    if (partPage == 0) {
        return;
    }
    // The rows of that page at which to stop: the first `partRows` are kept.
    std::vector<int> rows;
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it) {
        if (it.value().page == partPage) {
            rows.push_back(it.value().row);
        }
    }
    int firstDropped = 0;
    if (partRows > 0) {
        std::nth_element(rows.begin(), rows.begin() + partRows, rows.end());
        firstDropped = rows[size_t(partRows)];
    }
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        const Seen &seen = it.value();
        if (seen.page >= oldestWhole || (seen.page == partPage && seen.row < firstDropped)) {
            ++it;
        } else {
            it = m_seen.erase(it);
        }
    }
}
