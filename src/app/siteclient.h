#ifndef TAVRIMO_SITECLIENT_H
#define TAVRIMO_SITECLIENT_H

#include "net/fetchresult.h"
#include "sitesettings.h"

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class CurlLibrary;
typedef void CURL;
struct curl_slist;

// Fetches pages of the listing site over HTTPS. Each thread owns its own
// client, so the connection to the site is reused between that thread's
// fetches; nothing else (no cookies) carries over from one fetch to the next.
// The transfer handle is made on the first fetch, when libcurl is opened.
class SiteClient
{
public:
    // The longest address sent. Common servers take a request line of some
    // 8 KiB (Apache's 8190 bytes, nginx's 8k buffer) and answer a longer one
    // 414 or not at all, while libcurl goes on sending one of up to 1 MiB
    // until a time limit and fails beyond that for want of memory: no page
    // of the site has an address near this.
    static constexpr int MaxAddressBytes = 8000;

    explicit SiteClient(const SiteSettings &settings);
    ~SiteClient();
    SiteClient(const SiteClient &) = delete;
    SiteClient &operator=(const SiteClient &) = delete;

    // One blocking GET. Gives the body, whatever the status, decoded with the
    // charset of the Content-Type header (UTF-8 when none is named), and the
    // final response's status; or why the page cannot be had: no connection,
    // a certificate we do not trust, a time limit, an oversized body, or an
    // interrupted thread. It holds one of the program's request slots
    // (RequestSlots) while the transfer runs, waiting for one while all are
    // taken.
    FetchResult fetchPage(const QString &address);

    const SiteSettings &settings() const { return m_settings; }

    // A time by which every fetch, and the parse of what it brought, must be
    // over, whatever the settings allow: for a read the window waits for.
    // Forever (the default) leaves the settings' limits alone.
    void setDeadline(QDeadlineTimer deadline) { m_deadline = deadline; }
    QDeadlineTimer deadline() const { return m_deadline; }
    // The parse time a page fetched now may take: the settings' limit, cut to
    // what is left before the deadline.
    std::chrono::milliseconds parseLimit() const
    {
        return parseLimitBefore(m_settings, m_deadline);
    }

    // What libcurl's callbacks note of the transfer in progress.
    struct Transfer;

    // fetchPage in two halves, for a caller that runs the transfer itself on
    // libcurl's multi interface (ParallelFetch) and holds its request slot.
    // beginTransfer readies the handle (handle()), with every option
    // fetchPage uses, for a GET of `address`; it gives why, as fetchPage
    // would, when no transfer can start, and nothing when one can.
    std::optional<PageFailure> beginTransfer(const QString &address);
    // The handle the begun transfer runs on.
    CURL *handle() const { return m_curl; }
    // Once the begun transfer's connection is ready and its request goes out.
    bool requestSent() const;
    // Whether the begun transfer first waits for a connection still being set
    // up, to share it if it multiplexes (the default), or opens its own.
    void waitToShare(bool wait);
    // Redirects are followed here, not by libcurl, and only within the site.
    // Given libcurl's CURLcode for the begun transfer: true when it was a
    // redirect to follow and the handle is set up for its target, to be run
    // again; false when the transfer is over, for endTransfer().
    bool nextHop(int result);
    // What the begun transfer came to, given libcurl's CURLcode for it, as
    // fetchPage gives it.
    FetchResult endTransfer(int result);

private:
    // Sets up the transfer handle if there is none yet; false when it cannot.
    bool prepare();

    const SiteSettings m_settings;
    const CurlLibrary *m_curlLibrary = nullptr;
    CURL *m_curl = nullptr;
    curl_slist *m_headerList = nullptr;
    // Sets the hop's time limits from what is left of the transfer's.
    void limitHop();

    std::unique_ptr<Transfer> m_transfer;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
};

#endif // TAVRIMO_SITECLIENT_H
