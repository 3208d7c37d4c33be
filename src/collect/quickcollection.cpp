#include "quickcollection.h"

#include "app/pageread.h"
#include "app/sitepaths.h"
#include "listingparser.h"

QString collectQuickListing(SiteClient &client,
                            const std::function<void(const NumberRecord &)> &add)
{
    const std::chrono::milliseconds parseLimit(client.settings().parseLimitMs);
    for (int page = 0; page < 3; ++page) {
        const auto read = readPage(
            client, SitePaths::quickListingPage(client.settings().siteBase, page),
            [parseLimit](const QString &text) {
                return parseListingPage(text, CountryAttribute::Title, parseLimit);
            },
            QStringLiteral("获取手机号码失败"));
        if (!read.ok()) {
            return read.failure;
        }
        for (const NumberRecord &record : read.value) {
            add(record);
        }
    }
    return QString();
}
