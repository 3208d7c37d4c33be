#include "thread_html.h"

#include "app/pageread.h"
#include "app/parallelfetch.h"
#include "app/urlqueue.h"
#include "hopelessrun.h"
#include "html/largeparseturn.h"
#include "listingparser.h"
#include "net/requestslots.h"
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
    // Up to four pages on their way at once; they come back in page order,
    // and are parsed away from the transfers, which go on meanwhile.
    ParallelFetch pages(m_site);
    const std::chrono::milliseconds parseLimit(m_site.parseLimitMs);
    HopelessRun hopeless(RequestSlots::ProgramLimit);
    int taken = 0;
    int reported = 0;
    pages.fetchAndRead(
        [this, &taken]() -> std::optional<QString> {
            // The emptiness test comes first and this is the only consumer,
            // so the take never waits.
            if (qurl.isEmpty()) {
                return std::nullopt;
            }
            url = qurl.take();
            ++taken;
            return url;
        },
        [this, parseLimit, &hopeless, &reported](const FetchedPage &fetched) {
            // One bad page, whatever went wrong with it, does not cost the
            // user the others.
            const auto page = readPage(
                fetched,
                [parseLimit](const QString &text) {
                    return parseListingPage(text, CountryAttribute::Alt, parseLimit);
                },
                QStringLiteral("页面获取失败"));
            return [this, page, &hopeless, &reported] {
                ++reported;
                hopeless.pageDone(page.failure);
                handOn(page);
                return !hopeless.givenUp();
            };
        });
    if (isInterruptionRequested()) {
        // Addresses left behind would be fetched first by the next run.
        while (!qurl.isEmpty()) {
            qurl.take();
        }
    } else if (hopeless.givenUp()) {
        // The pages in flight and those not begun fail as the first did.
        for (; reported < taken; ++reported) {
            emit pageDone(hopeless.reason(), 0, 0, false);
        }
        while (!qurl.isEmpty()) {
            qurl.take();
            emit pageDone(hopeless.reason(), 0, 0, false);
        }
    }
    LargeParseTurn::handBackHeap();
    m_done = true;
    emit bools(m_done);
}

void thread_html::handOn(const PageRead<QList<NumberRecord>> &page)
{
    if (!page.ok()) {
        emit pageDone(page.failure, 0, page.status, false);
        return;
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
}
