#include "newmessages.h"


MessageKey messageKey(const MessageEntry &entry)
{
    return {entry.content, entry.time};
}

QSet<MessageKey> messageKeys(const QList<MessageEntry> &entries)
{
    QSet<MessageKey> keys;
    for (const MessageEntry &entry : entries) {
        keys.insert(messageKey(entry));
    }
    return keys;
}

QList<int> rowsAmong(const QList<MessageEntry> &shown, const QSet<MessageKey> &keys)
{
    QList<int> rows;
    for (int row = 0; row < shown.size(); ++row) {
        if (keys.contains(messageKey(shown.at(row)))) {
            rows.append(row);
        }
    }
    return rows;
}
