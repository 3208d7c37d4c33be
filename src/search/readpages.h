#ifndef TAVRIMO_READPAGES_H
#define TAVRIMO_READPAGES_H

#include "messages/messageentry.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <list>

// What a number's message page held when it was read: every message on it,
// and the status the site answered with.
struct ReadPage
{
    QList<MessageEntry> entries;
    int status = 0;
    bool hasTable = false;
};

Q_DECLARE_METATYPE(ReadPage)

// Message pages read by searches, kept in memory so that a second search, or
// a search for another word, reads no page again within five minutes. Bounded
// by numbers and by messages: past either bound the pages read longest ago
// go first. Times are a monotonic clock's milliseconds, handed in by the
// caller, so the age of a page is a plain value.
class ReadPages
{
public:
    static constexpr int MaxNumbers = 2000;
    static constexpr int MaxTexts = 100000;
    static constexpr qint64 MaxAgeMs = 5 * 60 * 1000;

    explicit ReadPages(int maxNumbers = MaxNumbers, int maxTexts = MaxTexts,
                       qint64 maxAgeMs = MaxAgeMs);

    // The page of `number` if it was read less than the maximal age before
    // `nowMs`; null otherwise.
    const ReadPage *fresh(const QString &number, qint64 nowMs) const;
    // Keeps `page` as read at `nowMs`, in place of an earlier read. A page
    // with more messages than the whole bound is not kept.
    void keep(const QString &number, ReadPage page, qint64 nowMs);
    void clear();

    int numbers() const { return int(m_order.size()); }
    int texts() const { return m_texts; }

private:
    struct Kept
    {
        QString number;
        ReadPage page;
        qint64 readAtMs = 0;
    };
    using Order = std::list<Kept>;

    void drop(Order::iterator at);

    int m_maxNumbers;
    int m_maxTexts;
    qint64 m_maxAgeMs;
    Order m_order; // read longest ago first
    QHash<QString, Order::iterator> m_byNumber;
    int m_texts = 0;
};

#endif // TAVRIMO_READPAGES_H
