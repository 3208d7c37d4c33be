#ifndef TAVRIMO_KNOWNMESSAGES_H
#define TAVRIMO_KNOWNMESSAGES_H

#include "newmessages.h"

#include <QHash>
#include <QList>

// What a number's owner remembers of the messages it has read, so that no
// text is new twice, and no more: every message of the last page read, and
// those of the pages read before it, within the last KeptPages reads, the
// later pages first and each from its top, while all of them together stay
// within Cap. A message that stood on none of the pages remembered and comes
// back is new again; a page that showed fewer messages for a while (some
// removed, a short page) does not make the others new when they come back.
// Before any page is read nothing is new: the first page is where a watch
// starts from.
class KnownMessages
{
public:
    static constexpr int KeptPages = 30; // five minutes of polls at the interval
    static constexpr int Cap = 10000;    // unless the last page alone holds more

    // A page read: its messages are known from now on.
    void see(const QList<MessageEntry> &page);
    bool hasSeenPage() const { return m_pages > 0; }
    bool contains(const MessageKey &key) const { return m_seen.contains(key); }
    // The entries of `after`, in its order, that are not known; none before
    // any page is read.
    QList<MessageEntry> newAmong(const QList<MessageEntry> &after) const;
    // How many messages are remembered.
    int size() const { return m_seen.size(); }
    // Forgets all but the last page read (a watch ended: the page stays shown).
    void keepLastPage();

private:
    struct Seen
    {
        quint64 page = 0; // the read it was last seen in
        int row = 0;      // and where on that page
    };

    void forget();

    QHash<MessageKey, Seen> m_seen;
    quint64 m_pages = 0; // pages read
    int m_lastPage = 0;  // messages remembered of the last one
};

#endif // TAVRIMO_KNOWNMESSAGES_H
