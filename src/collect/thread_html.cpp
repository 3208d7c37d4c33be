#include "thread_html.h"

#include "app/failurereason.h"
#include "app/siteclient.h"
#include "app/siteerror.h"
#include "app/trace.h"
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
        QList<NumberRecord> records;
        try {
            records = parseListingPage(client.fetchPage(url), CountryAttribute::Alt);
        } catch (const std::exception &error) {
            // One bad page, whatever went wrong with it, does not cost the user
            // the others; an exception left to escape would end the program.
            trace(QStringLiteral("页面获取失败 %1: %2").arg(url, QString::fromUtf8(error.what())));
            emit pageDone(failureReason(error));
            continue;
        }
        for (const NumberRecord &record : qAsConst(records)) {
            emit signal(record);
            emit bools(m_done);
        }
        emit pageDone(QString());
    }
}
