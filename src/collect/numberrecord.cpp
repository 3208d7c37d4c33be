/*
 * A single ordered list of keys serves both lookup and text output: value() turns a key into its
 * position in that list, and toString() pairs the list with the fields in the same order.
 */
#include "numberrecord.h"

#include "trace/recordtext.h"

const QStringList &NumberRecord::keys()
{
    static const QStringList names{QStringLiteral("手机号"), QStringLiteral("链接"),
                                   QStringLiteral("状态"), QStringLiteral("国家")};
    return names;
}

QString NumberRecord::value(const QString &key) const
{
    // An unknown key gives -1 and falls to default; the case numbers follow the order in keys(),
    // so change both together.
    switch (keys().indexOf(key)) {
    case 0:
        return number;
    case 1:
        return link;
    case 2:
        return status;
    case 3:
        return country;
    default:
        return {};
    }
}

QString NumberRecord::toString() const
{
    return recordText(keys(), {number, link, status, country});
}

bool NumberRecord::operator==(const NumberRecord &other) const
{
    return number == other.number && link == other.link && status == other.status
        && country == other.country;
}
