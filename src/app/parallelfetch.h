#ifndef TAVRIMO_PARALLELFETCH_H
#define TAVRIMO_PARALLELFETCH_H

#include "net/fetchedpage.h"
#include "net/requestslots.h"
#include "sitesettings.h"

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CurlLibrary;
struct FetchLane;
typedef void CURLM;

// Fetches a series of pages side by side, through libcurl's multi interface:
// up to `width` transfers in flight, on one HTTP/2 connection where the site
// offers it, else on a connection each. Requests go out in the series' order:
// a transfer starts once the one before it has sent its request, or has
// tried to connect for ConnectingGateMs: connections that never come about
// are tried side by side, not one after another. Pages are handed on in that
// order too, each as soon as it and every page before it are done.
//
// Every transfer runs on a SiteClient's handle, with all of fetchPage's
// options, checks and limits, and holds one of the program's request slots.
// For one thread at a time; connections stay open from one series to the
// next. libcurl is opened on the first fetch, not before.
class ParallelFetch
{
public:
    using NextAddress = std::function<std::optional<QString>()>;
    // Returns false to end the series there.
    using PageFetched = std::function<bool(const FetchedPage &)>;
    // What to do with a page once read, on the calling thread; false ends
    // the series there.
    using HandOn = std::function<bool()>;
    // Reads a page (parses it) on a thread of the series' own, one page at a
    // time and in order, each once the hand-on of the one before has returned
    // true, while the transfers go on.
    using ReadPage = std::function<HandOn(const FetchedPage &)>;

    // How long a transfer may try to connect before the next may start.
    static constexpr int ConnectingGateMs = 300;

    explicit ParallelFetch(const SiteSettings &settings, int width = RequestSlots::ProgramLimit);
    ~ParallelFetch();
    ParallelFetch(const ParallelFetch &) = delete;
    ParallelFetch &operator=(const ParallelFetch &) = delete;

    // Fetches the addresses that `next` gives, in its order, until it gives
    // none, and hands every page to `fetched`. When `fetched` returns false,
    // the transfers in flight are dropped and `next` is not asked again. When
    // the thread is asked to stop, they are dropped too (within about 50 ms)
    // and the result is false; otherwise true.
    // `fetched` runs between transfers: it must be quick.
    bool fetch(const NextAddress &next, const PageFetched &fetched);
    // The same, with every page read by `read` away from the transfers, and
    // its hand-on taken on the calling thread.
    bool fetchAndRead(const NextAddress &next, const ReadPage &read);

    const SiteSettings &settings() const { return m_settings; }
    // As SiteClient::setDeadline(), for every page of the series that follow.
    void setDeadline(QDeadlineTimer deadline) { m_deadline = deadline; }
    QDeadlineTimer deadline() const { return m_deadline; }
    // The parse time a page fetched now may take (SiteClient::parseLimit()).
    std::chrono::milliseconds parseLimit() const
    {
        return parseLimitBefore(m_settings, m_deadline);
    }

private:
    // Opens libcurl and sets up the multi handle once; false when it cannot.
    bool prepare();
    bool run(const NextAddress &next, const PageFetched &fetched, const ReadPage *read);

    const SiteSettings m_settings;
    const int m_width;
    const CurlLibrary *m_curl = nullptr;
    CURLM *m_multi = nullptr;
    std::vector<std::unique_ptr<FetchLane>> m_lanes; // a handle for each transfer in flight
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
};

#endif // TAVRIMO_PARALLELFETCH_H
