#include "listingparser.h"

#include "html/htmldocument.h"

#include <algorithm>

QList<NumberRecord> parseListingPage(const QString &pageText, CountryAttribute countryAttribute,
                                     std::chrono::milliseconds parseLimit)
{
    HtmlDocument document(pageText, parseLimit);
    // The page is walked once for its divs and once for its images; the class
    // tests then look only at those divs. Selects what "//div[@class=...]/..."
    // does, since no predicate asks for a position.
    document.keepNodes("divs", "/descendant::div");
    document.keepNodes("headers", "$divs[@class=\"layui-card-header\"]");
    document.keepNodes("bodies", "$divs[@class=\"layui-card-body layuiadmin-card-list\"]");
    const QStringList statuses = document.strings("$headers/span/text()");
    const QStringList numbers = document.strings("$bodies/p/@id");
    const QStringList links = document.strings("$bodies/p/a/@href");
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
