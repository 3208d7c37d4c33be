#include "thread_html.h"

#include "app/pageread.h"
#include "app/siteclient.h"
#include "app/urlqueue.h"
#include "listingparser.h"

thread_html::thread_html(UrlQueue &qurl, const SiteSettings &site, QObject *parent)
    : QThread(parent)
    , qurl(qurl)
    , m_site(site)
{
    qRegisterMetaType<NumberRecord>();
}

void thread_html::run()
{
    SiteClient client(m_site);
    for (;;) {
        if (isInterruptionRequested()) {
            // Addresses left behind would be fetched first by the next run.
            while (!qurl.isEmpty()) {
                qurl.take();
            }
        }
        if (qurl.isEmpty()) {
            m_done = true;
            emit bools(m_done);
            return;
        }
        url = qurl.take();
        // One bad page, whatever went wrong with it, does not cost the user the
        // others.
        const std::chrono::milliseconds parseLimit(m_site.parseLimitMs);
        const auto page = readPage(
            client, url,
            [parseLimit](const QString &text) {
                return parseListingPage(text, CountryAttribute::Alt, parseLimit);
            },
            QStringLiteral("页面获取失败"));
        if (!page.ok()) {
            emit pageDone(page.failure);
            continue;
        }
        for (const NumberRecord &record : page.value) {
            emit signal(record);
            emit bools(m_done);
        }
        emit pageDone(QString());
    }
}
