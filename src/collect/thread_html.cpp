#include "thread_html.h"

#include "app/pageread.h"
#include "app/parallelfetch.h"
#include "app/urlqueue.h"
#include "html/largeparseturn.h"
#include "listingparser.h"
#include "recordlimits.h"

thread_html::thread_html(UrlQueue &qurl, const SiteSettings &site, QObject *parent)
    : QThread(parent)
    , qurl(qurl)
    , m_site(site)
{
    qRegisterMetaType<NumberRecord>();
}

void thread_html::run()
{
    // Up to four pages on their way at once; they come back in page order.
    ParallelFetch pages(m_site);
    const std::chrono::milliseconds parseLimit(m_site.parseLimitMs);
    pages.fetch(
        [this]() -> std::optional<QString> {
            // The emptiness test comes first and this is the only consumer,
            // so the take never waits.
            if (qurl.isEmpty()) {
                return std::nullopt;
            }
            url = qurl.take();
            return url;
        },
        [this, parseLimit](const FetchedPage &fetched) {
            // One bad page, whatever went wrong with it, does not cost the
            // user the others.
            const auto page = readPage(
                fetched,
                [parseLimit](const QString &text) {
                    return parseListingPage(text, CountryAttribute::Alt, parseLimit);
                },
                QStringLiteral("页面获取失败"));
            if (!page.ok()) {
                emit pageDone(page.failure, 0, page.status, false);
                return true;
            }
            int leftOut = 0;
            const QList<NumberRecord> records = pageRecordsWithinLimit(page.value, leftOut);
            if (leftOut > 0) {
                emit recordsLeftOut(leftOut);
            }
            for (const NumberRecord &record : records) {
                emit signal(record);
                emit bools(m_done);
            }
            emit pageDone(QString(), int(page.value.size()), page.status, page.humanCheck);
            return true;
        });
    if (isInterruptionRequested()) {
        // Addresses left behind would be fetched first by the next run.
        while (!qurl.isEmpty()) {
            qurl.take();
        }
    }
    LargeParseTurn::handBackHeap();
    m_done = true;
    emit bools(m_done);
}
