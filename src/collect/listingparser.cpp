#include "listingparser.h"

#include "html/htmldocument.h"

#include <algorithm>

QList<NumberRecord> parseListingPage(const QString &pageText, CountryAttribute countryAttribute,
                                     std::chrono::milliseconds parseLimit)
{
    HtmlDocument document(pageText, parseLimit);
    // The page is walked once for its divs and once for its images; the class
    // tests then look only at those divs, and the numbers and links start
    // from the same paragraphs. Selects what "//div[@class=...]/..." does,
    // since no predicate asks for a position.
    document.keepNodes("divs", "/descendant::div");
    document.keepNodes("headers", "$divs[@class=\"layui-card-header\"]");
    document.keepNodes("paragraphs",
                       "$divs[@class=\"layui-card-body layuiadmin-card-list\"]/p");
    const QStringList statuses = document.strings("$headers/span/text()");
    const QStringList numbers = document.strings("$paragraphs/@id");
    const QStringList links = document.strings("$paragraphs/a/@href");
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
