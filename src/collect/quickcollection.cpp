#include "quickcollection.h"

#include "app/pageread.h"
#include "app/parallelfetch.h"
#include "app/sitepaths.h"
#include "listingparser.h"
#include "recordlimits.h"
#include "runtally.h"

QuickListing collectQuickListing(ParallelFetch &pages,
                                 const std::function<void(const NumberRecord &)> &add)
{
    const QString siteBase = pages.settings().siteBase;
    int next = 0;
    RunTally tally;
    tally.start(3);
    pages.fetchAndRead(
        [&]() -> std::optional<QString> {
            if (next == 3) {
                return std::nullopt;
            }
            return SitePaths::quickListingPage(siteBase, next++);
        },
        [&](const FetchedPage &fetched) -> ParallelFetch::HandOn {
            // Parsed away from the transfers; the records go on here.
            const auto read = readPage(
                fetched,
                [&pages](const QString &text) {
                    return parseListingPage(text, CountryAttribute::Title, pages.parseLimit());
                },
                QStringLiteral("获取手机号码失败"));
            return [&, read] {
                if (!read.ok()) {
                    tally.pageDone(read.failure);
                    return false;
                }
                int leftOut = 0;
                for (const NumberRecord &record : pageRecordsWithinLimit(read.value, leftOut)) {
                    add(record);
                }
                tally.pageRead(int(read.value.size()), read.status, read.humanCheck);
                return true;
            };
        });
    QuickListing result;
    if (tally.failed() > 0) {
        result.failure = tally.reasons().value(0);
    } else if (tally.withoutNumbers() == tally.pages()) {
        // As a run's box words it, one reason a line.
        result.noNumbers = tally.boxReasons();
    }
    return result;
}
