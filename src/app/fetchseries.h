#ifndef TAVRIMO_FETCHSERIES_H
#define TAVRIMO_FETCHSERIES_H

#include "net/fetchedpage.h"
#include "pagereader.h"
#include "parallelfetch.h"
#include "siteclient.h"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CurlLibrary;

// A handle of our own, set up as fetchPage's, and the page it is on.
struct FetchLane
{
    explicit FetchLane(const SiteSettings &settings)
        : client(settings)
    {
    }

    SiteClient client;
    CURL *handle = nullptr; // in the multi handle while its transfer is in flight
    int index = -1;
    QString address;
    // Past it, a transfer still connecting no longer holds back the next.
    QDeadlineTimer gate;
};

// One call of ParallelFetch::fetch() on its multi handle and lanes: what is
// in flight, and what is done but waits for a page before it to be handed
// on. Whatever is still in flight when it goes is dropped, its slots given
// back.
class FetchSeries
{
public:
    FetchSeries(const CurlLibrary &curl, CURLM *multi,
                std::vector<std::unique_ptr<FetchLane>> &lanes, const SiteSettings &settings,
                int width, QDeadlineTimer deadline, const ParallelFetch::NextAddress &next,
                const ParallelFetch::PageFetched &fetched, const ParallelFetch::ReadPage *read);
    ~FetchSeries();
    FetchSeries(const FetchSeries &) = delete;
    FetchSeries &operator=(const FetchSeries &) = delete;

    // Runs the series to its end; false when the thread was asked to stop.
    bool run();

private:
    // The transfer started last has sent its request (or ended, or has tried
    // to connect past its gate): the next may start, and requests go out in
    // the series' order.
    bool gateOpen() const;
    bool canStart() const;
    bool startTransfers();
    FetchLane &freeLane();
    void collectFinished();
    void finish(FetchLane &lane, CURLcode result);
    // The page at `index` is done, whatever it came to.
    void done(int index, const QString &address, FetchResult result);
    FetchResult multiFailure(CURLMcode code) const;
    void failInFlight(CURLMcode code);
    void release(FetchLane &lane);
    bool handOn();
    bool handOnRead();

    const CurlLibrary &m_curl;
    CURLM *const m_multi;
    std::vector<std::unique_ptr<FetchLane>> &m_lanes;
    const SiteSettings &m_settings;
    const int m_width;
    const QDeadlineTimer m_deadline; // for every page of the series
    const ParallelFetch::NextAddress &m_next;
    const ParallelFetch::PageFetched &m_fetched;
    const ParallelFetch::ReadPage *const m_read; // null: pages go to m_fetched
    RequestSlots &m_slots;
    int m_waker = -1;

    std::optional<QString> m_address; // taken from `next`, not yet started
    bool m_exhausted = false;
    int m_started = 0;
    int m_handedOn = 0;
    int m_inFlight = 0;
    const FetchLane *m_latest = nullptr; // the last transfer started
    std::map<int, FetchedPage> m_finished;
    PageReader m_reader; // goes first: its read may use what the caller owns
};

#endif // TAVRIMO_FETCHSERIES_H
