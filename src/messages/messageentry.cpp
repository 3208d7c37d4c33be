/*
 * Reads a message's fields by key, with keys() as the order that lookup and text form share.
 */
#include "messageentry.h"

#include "trace/recordtext.h"

const QStringList &MessageEntry::keys()
{
    static const QStringList names{QStringLiteral("内容"), QStringLiteral("时间")};
    return names;
}

QString MessageEntry::value(const QString &key) const
{
    // Case numbers are positions in keys(); an unknown key gives -1 and reaches default.
    switch (keys().indexOf(key)) {
    case 0:
        return content;
    case 1:
        return time;
    default:
        return {};
    }
}

QString MessageEntry::toString() const
{
    return recordText(keys(), {content, time});
}

bool MessageEntry::operator==(const MessageEntry &other) const
{
    return content == other.content && time == other.time;
}
