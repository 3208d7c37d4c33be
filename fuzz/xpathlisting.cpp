/*
 * Parses the page once, runs four independent queries over the whole document and joins their
 * results by position into records.
 */
#include "xpathlisting.h"

#include "html/htmldocument.h"

#include <algorithm>

QList<NumberRecord> listingByXPath(const QString &pageText, CountryAttribute countryAttribute,
                                   std::chrono::milliseconds parseLimit)
{
    const HtmlDocument document(pageText, parseLimit);
    const QStringList statuses =
        document.strings("//div[@class=\"layui-card-header\"]/span/text()");
    const QStringList numbers =
        document.strings("//div[@class=\"layui-card-body layuiadmin-card-list\"]/p/@id");
    const QStringList links =
        document.strings("//div[@class=\"layui-card-body layuiadmin-card-list\"]/p/a/@href");
    // An image without the chosen attribute selects nothing, so the countries after it move up one
    // place.
    const QStringList countries = countryAttribute == CountryAttribute::Alt
        ? document.strings("//img[@class=\"guoqi\"]/@alt")
        : document.strings("//img[@class=\"guoqi\"]/@title");

    // Keeps every at(i) below in range: 3 numbers, 3 links, 2 statuses and 3 countries give 2
    // records.
    const int count = std::min({numbers.size(), links.size(), statuses.size(), countries.size()});
    QList<NumberRecord> records;
    for (int i = 0; i < count; ++i) {
        records.append({numbers.at(i), links.at(i), statuses.at(i), countries.at(i)});
    }
    return records;
}
