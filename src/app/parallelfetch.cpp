#include "parallelfetch.h"

#include "curllibrary.h"
#include "siteclient.h"

#include <QThread>

#include <map>
#include <utility>

namespace {

// The longest wait for the transfers in one go: a thread asked to stop
// notices it within this, and the callbacks' time limits are looked at.
constexpr int PollMs = 50;

bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

// A handle of our own, set up as fetchPage's, and the page it is on.
struct ParallelFetch::Lane
{
    explicit Lane(const SiteSettings &settings)
        : client(settings)
    {
    }

    SiteClient client;
    CURL *handle = nullptr; // in the multi handle while its transfer is in flight
    int index = -1;
    QString address;
};

// One call of fetch(): what is in flight, what waits to be handed on.
class ParallelFetch::Series
{
public:
    Series(ParallelFetch &owner, const NextAddress &next, const PageFetched &fetched)
        : m_owner(owner)
        , m_curl(*owner.m_curl)
        , m_multi(owner.m_multi)
        , m_next(next)
        , m_fetched(fetched)
        , m_slots(RequestSlots::program())
    {
        // A slot freed by another thread ends our wait, so we can try for it.
        const CurlLibrary *curl = owner.m_curl;
        CURLM *multi = owner.m_multi;
        m_waker = m_slots.addWaker([curl, multi] { curl->multi_wakeup(multi); });
    }

    ~Series()
    {
        m_slots.removeWaker(m_waker);
        for (const auto &lane : m_owner.m_lanes) {
            if (lane->handle) {
                release(*lane);
            }
        }
    }

    Series(const Series &) = delete;
    Series &operator=(const Series &) = delete;

    bool run()
    {
        for (;;) {
            if (stopRequested()) {
                return false;
            }
            if (!handOn()) {
                return true;
            }
            if (m_exhausted && m_inFlight == 0) {
                return true;
            }
            const bool starved = startTransfers();
            if (m_inFlight == 0) {
                continue;
            }
            int running = 0;
            const CURLMcode performed = m_curl.multi_perform(m_multi, &running);
            if (performed != CURLM_OK) {
                failInFlight(performed);
                continue;
            }
            collectFinished();
            // The request before has gone out: the next may start at once.
            if (!starved && canStart()) {
                continue;
            }
            const CURLMcode polled = m_curl.multi_poll(m_multi, nullptr, 0, PollMs, nullptr);
            if (polled != CURLM_OK) {
                failInFlight(polled);
            }
        }
    }

private:
    bool gateOpen() const
    {
        return !m_latest || !m_latest->handle || m_latest->client.requestSent();
    }

    bool canStart() const { return !m_exhausted && m_inFlight < m_owner.m_width && gateOpen(); }

    // Starts transfers in order while there is room and a slot; true when it
    // stopped for want of a slot. Only a series with nothing in flight waits
    // for one: a thread that holds slots never waits for another.
    bool startTransfers()
    {
        while (canStart()) {
            if (!m_address) {
                m_address = m_next();
                if (!m_address) {
                    m_exhausted = true;
                    break;
                }
            }
            if (!(m_inFlight == 0 ? m_slots.acquire() : m_slots.tryAcquire())) {
                return true;
            }
            const int index = m_started++;
            const QString address = *std::exchange(m_address, std::nullopt);
            Lane &lane = freeLane();
            try {
                lane.handle = lane.client.beginTransfer(address);
            } catch (const SiteError &error) {
                m_slots.release();
                m_finished.emplace(index, FetchedPage::failed(index, address, error));
                continue;
            }
            lane.index = index;
            lane.address = address;
            m_curl.multi_add_handle(m_multi, lane.handle);
            ++m_inFlight;
            m_latest = &lane;
        }
        return false;
    }

    Lane &freeLane()
    {
        for (const auto &lane : m_owner.m_lanes) {
            if (!lane->handle) {
                return *lane;
            }
        }
        m_owner.m_lanes.push_back(std::make_unique<Lane>(m_owner.m_settings));
        return *m_owner.m_lanes.back();
    }

    void collectFinished()
    {
        int left = 0;
        while (const CURLMsg *message = m_curl.multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            for (const auto &lane : m_owner.m_lanes) {
                if (lane->handle == message->easy_handle) {
                    finish(*lane, message->data.result);
                    break;
                }
            }
        }
    }

    void finish(Lane &lane, CURLcode result)
    {
        try {
            const QString text = lane.client.endTransfer(result);
            m_finished.emplace(lane.index, FetchedPage::succeeded(lane.index, lane.address, text));
        } catch (const SiteError &error) {
            m_finished.emplace(lane.index, FetchedPage::failed(lane.index, lane.address, error));
        }
        release(lane);
    }

    // The multi interface itself failed: no transfer in flight will end.
    void failInFlight(CURLMcode code)
    {
        const SiteError error(
            QStringLiteral("libcurl: %1").arg(QString::fromUtf8(m_curl.multi_strerror(code))));
        for (const auto &lane : m_owner.m_lanes) {
            if (lane->handle) {
                m_finished.emplace(lane->index,
                                   FetchedPage::failed(lane->index, lane->address, error));
                release(*lane);
            }
        }
    }

    // Takes the lane's transfer out, finished or not, and gives back its slot.
    void release(Lane &lane)
    {
        m_curl.multi_remove_handle(m_multi, lane.handle);
        lane.handle = nullptr;
        --m_inFlight;
        m_slots.release();
    }

    // Hands on the pages that are done and have no page before them still to
    // come; false when the receiver wants no more.
    bool handOn()
    {
        for (auto page = m_finished.find(m_handedOn); page != m_finished.end();
             page = m_finished.find(m_handedOn)) {
            const FetchedPage done = std::move(page->second);
            m_finished.erase(page);
            ++m_handedOn;
            if (!m_fetched(done)) {
                return false;
            }
        }
        return true;
    }

    ParallelFetch &m_owner;
    const CurlLibrary &m_curl;
    CURLM *const m_multi;
    const NextAddress &m_next;
    const PageFetched &m_fetched;
    RequestSlots &m_slots;
    int m_waker = -1;

    std::optional<QString> m_address; // taken from `next`, not yet started
    bool m_exhausted = false;
    int m_started = 0;
    int m_handedOn = 0;
    int m_inFlight = 0;
    const Lane *m_latest = nullptr; // the last transfer started
    std::map<int, FetchedPage> m_finished;
};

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
    m_curl->multi_setopt(m_multi, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    // Never more connections than transfers: one each over HTTP/1.1.
    m_curl->multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(m_width));
    m_curl->multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, long(m_width));
    return true;
}

bool ParallelFetch::fetch(const NextAddress &next, const PageFetched &fetched)
{
    if (!prepare()) {
        // No page can be had; each fails as fetchPage would have.
        const SiteError error(
            m_curl ? QStringLiteral("cannot start an HTTPS transfer")
                   : QStringLiteral("cannot open libcurl: %1").arg(CurlLibrary::loadError()));
        for (int index = 0; !stopRequested(); ++index) {
            const std::optional<QString> address = next();
            if (!address || !fetched(FetchedPage::failed(index, *address, error))) {
                return true;
            }
        }
        return false;
    }
    Series series(*this, next, fetched);
    return series.run();
}
