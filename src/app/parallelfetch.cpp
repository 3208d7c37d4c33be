#include "parallelfetch.h"

#include "fetchseries.h"
#include "net/curllibrary.h"

#include <QThread>

#include <algorithm>

namespace {

bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

ParallelFetch::ParallelFetch(const SiteSettings &settings, int width)
    : m_settings(settings)
    , m_width(width)
{
}

ParallelFetch::~ParallelFetch()
{
    // No handle is in the multi handle between series.
    m_lanes.clear();
    if (m_multi) {
        m_curl->multi_cleanup(m_multi);
    }
}

bool ParallelFetch::prepare()
{
    // Set only once everything before it has worked, so a failed attempt is tried again by the
    // next fetch().
    if (m_multi) {
        return true;
    }
    m_curl = CurlLibrary::instance();
    if (!m_curl) {
        return false;
    }
    m_multi = m_curl->multi_init();
    if (!m_multi) {
        return false;
    }
    // Lets requests to one host share an HTTP/2 connection.
    m_curl->multi_setopt(m_multi, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    // Never more connections than transfers: one each over HTTP/1.1.
    m_curl->multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(m_width));
    m_curl->multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, long(m_width));
    return true;
}

bool ParallelFetch::fetch(const NextAddress &next, const PageFetched &fetched)
{
    return run(next, fetched, nullptr);
}

bool ParallelFetch::fetchAndRead(const NextAddress &next, const ReadPage &read)
{
    // A failure without a transfer is read here, as quick as any hand-on.
    const PageFetched readHere = [&read](const FetchedPage &page) { return read(page)(); };
    return run(next, readHere, &read);
}

bool ParallelFetch::run(const NextAddress &next, const PageFetched &fetched, const ReadPage *read)
{
    if (!prepare()) {
        // No page can be had; each fails as fetchPage would have.
        const FetchResult failure = FetchResult::failed(
            PageFailure::Kind::Other,
            m_curl ? QStringLiteral("cannot start an HTTPS transfer")
                   : QStringLiteral("cannot open libcurl: %1").arg(CurlLibrary::loadError()));
        for (int index = 0; !stopRequested(); ++index) {
            const std::optional<QString> address = next();
            if (!address || !fetched(FetchedPage(index, *address, failure))) {
                return true;
            }
        }
        return false;
    }
    FetchSeries series(*m_curl, m_multi, m_lanes, m_settings, m_width, m_deadline, next, fetched,
                       read);
    return series.run();
}
