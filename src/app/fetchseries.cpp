#include "fetchseries.h"

#include "net/curllibrary.h"
#include "net/requestslots.h"

#include <QThread>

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

FetchSeries::FetchSeries(const CurlLibrary &curl, CURLM *multi,
                         std::vector<std::unique_ptr<FetchLane>> &lanes,
                         const SiteSettings &settings, int width, QDeadlineTimer deadline,
                         const ParallelFetch::NextAddress &next,
                         const ParallelFetch::PageFetched &fetched,
                         const ParallelFetch::ReadPage *read)
    : m_curl(curl)
    , m_multi(multi)
    , m_lanes(lanes)
    , m_settings(settings)
    , m_width(width)
    , m_deadline(deadline)
    , m_next(next)
    , m_fetched(fetched)
    , m_read(read)
    , m_slots(RequestSlots::program())
    , m_reader([&curl, multi] { curl.multi_wakeup(multi); })
{
    // A slot freed by another thread ends our wait, so we can try for it.
    const CurlLibrary *library = &curl;
    m_waker = m_slots.addWaker([library, multi] { library->multi_wakeup(multi); });
}

FetchSeries::~FetchSeries()
{
    m_slots.removeWaker(m_waker);
    for (const auto &lane : m_lanes) {
        if (lane->handle) {
            release(*lane);
        }
    }
}

bool FetchSeries::run()
{
    for (;;) {
        if (stopRequested()) {
            return false;
        }
        if (!handOn()) {
            return true;
        }
        const bool reading = !m_reader.idle() || !m_finished.empty();
        if (m_exhausted && m_inFlight == 0 && !reading) {
            return true;
        }
        const bool starved = startTransfers();
        if (m_inFlight == 0) {
            if (reading) {
                m_reader.wait(PollMs);
            }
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

bool FetchSeries::gateOpen() const
{
    return !m_latest || !m_latest->handle || m_latest->client.requestSent()
        || m_latest->gate.hasExpired();
}

bool FetchSeries::canStart() const
{
    return !m_exhausted && m_inFlight < m_width && gateOpen();
}

// Starts transfers in order while there is room and a slot; true when it
// stopped for want of a slot. Only a series with nothing in flight waits for
// one: a thread that holds slots never waits for another.
bool FetchSeries::startTransfers()
{
    while (canStart()) {
        if (!m_address) {
            m_address = m_next();
            if (!m_address) {
                m_exhausted = true;
                break;
            }
        }
        const QDeadlineTimer deadline = m_deadline;
        // A read under way has a step to take once it ends: no wait then.
        const bool mayWait = m_inFlight == 0 && m_reader.idle();
        if (!(mayWait ? m_slots.acquire(deadline) : m_slots.tryAcquire())) {
            if (mayWait && deadline.hasExpired()) {
                // Past the deadline, no page left to start can be had.
                const int index = m_started++;
                done(index, *std::exchange(m_address, std::nullopt),
                     FetchResult::failed(PageFailure::Kind::NoAnswer,
                                         QStringLiteral("no request slot came free in time")));
                continue;
            }
            return true;
        }
        const int index = m_started++;
        const QString address = *std::exchange(m_address, std::nullopt);
        // Let in by its gate while the one before still connects: a
        // connection of its own, tried beside that one, not a wait for it.
        const bool share = !m_latest || !m_latest->handle || m_latest->client.requestSent();
        FetchLane &lane = freeLane();
        lane.client.setDeadline(deadline);
        if (std::optional<PageFailure> failure = lane.client.beginTransfer(address)) {
            m_slots.release();
            done(index, address, FetchResult::failed(std::move(*failure)));
            continue;
        }
        lane.client.waitToShare(share);
        const CURLMcode added = m_curl.multi_add_handle(m_multi, lane.client.handle());
        if (added != CURLM_OK) {
            m_slots.release();
            done(index, address, multiFailure(added));
            continue;
        }
        lane.handle = lane.client.handle();
        lane.index = index;
        lane.address = address;
        lane.gate = QDeadlineTimer(ParallelFetch::ConnectingGateMs);
        ++m_inFlight;
        m_latest = &lane;
    }
    return false;
}

FetchLane &FetchSeries::freeLane()
{
    for (const auto &lane : m_lanes) {
        if (!lane->handle) {
            return *lane;
        }
    }
    m_lanes.push_back(std::make_unique<FetchLane>(m_settings));
    return *m_lanes.back();
}

void FetchSeries::collectFinished()
{
    int left = 0;
    while (const CURLMsg *message = m_curl.multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        for (const auto &lane : m_lanes) {
            if (lane->handle == message->easy_handle) {
                finish(*lane, message->data.result);
                break;
            }
        }
    }
}

void FetchSeries::finish(FetchLane &lane, CURLcode result)
{
    // A redirect within the site: the same handle goes on to its target.
    if (lane.client.nextHop(result)) {
        m_curl.multi_remove_handle(m_multi, lane.handle);
        const CURLMcode added = m_curl.multi_add_handle(m_multi, lane.handle);
        if (added == CURLM_OK) {
            return;
        }
        done(lane.index, lane.address, multiFailure(added));
        release(lane);
        return;
    }
    done(lane.index, lane.address, lane.client.endTransfer(result));
    release(lane);
}

void FetchSeries::done(int index, const QString &address, FetchResult result)
{
    m_finished.emplace(index, FetchedPage(index, address, std::move(result)));
}

FetchResult FetchSeries::multiFailure(CURLMcode code) const
{
    return FetchResult::failed(
        PageFailure::Kind::Other,
        QStringLiteral("libcurl: %1").arg(QString::fromUtf8(m_curl.multi_strerror(code))));
}

// The multi interface itself failed: no transfer in flight will end.
void FetchSeries::failInFlight(CURLMcode code)
{
    const FetchResult failure = multiFailure(code);
    for (const auto &lane : m_lanes) {
        if (lane->handle) {
            done(lane->index, lane->address, failure);
            release(*lane);
        }
    }
}

// Takes the lane's transfer out, finished or not, and gives back its slot.
void FetchSeries::release(FetchLane &lane)
{
    m_curl.multi_remove_handle(m_multi, lane.handle);
    lane.handle = nullptr;
    --m_inFlight;
    m_slots.release();
}

// Hands on the pages that are done and have no page before them still to
// come; false when the receiver wants no more.
bool FetchSeries::handOn()
{
    if (m_read) {
        return handOnRead();
    }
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

// The same, with each page read by the reader: the next page goes to it once
// the step of the one before has been taken and wants more.
bool FetchSeries::handOnRead()
{
    for (;;) {
        if (std::optional<PageReader::Step> step = m_reader.take()) {
            if (!(*step)()) {
                return false;
            }
        }
        if (!m_reader.idle()) {
            return true;
        }
        const auto page = m_finished.find(m_handedOn);
        if (page == m_finished.end()) {
            return true;
        }
        FetchedPage done = std::move(page->second);
        m_finished.erase(page);
        ++m_handedOn;
        const ParallelFetch::ReadPage &read = *m_read;
        m_reader.start([&read, done = std::move(done)] { return read(done); });
    }
}
