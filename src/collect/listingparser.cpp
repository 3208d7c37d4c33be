#include "listingparser.h"

#include "app/htmldocument.h"

#include <algorithm>

QList<NumberRecord> parseListingPage(const QString &pageText, CountryAttribute countryAttribute)
{
    const HtmlDocument document(pageText);
    // "/descendant::div[...]" selects what "//div[...]" does when the predicate
    // does not ask for a position, in one pass over the page instead of a
    // child step from every node of it.
    const QStringList statuses =
        document.strings("/descendant::div[@class=\"layui-card-header\"]/span/text()");
    const QStringList numbers =
        document.strings("/descendant::div[@class=\"layui-card-body layuiadmin-card-list\"]/p/@id");
    const QStringList links = document.strings(
        "/descendant::div[@class=\"layui-card-body layuiadmin-card-list\"]/p/a/@href");
    const QStringList countries = countryAttribute == CountryAttribute::Alt
        ? document.strings("/descendant::img[@class=\"guoqi\"]/@alt")
        : document.strings("/descendant::img[@class=\"guoqi\"]/@title");

    const int count = std::min({numbers.size(), links.size(), statuses.size(), countries.size()});
    QList<NumberRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        records.append({numbers.at(i), links.at(i), statuses.at(i), countries.at(i)});
    }
    return records;
}
