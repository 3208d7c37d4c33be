#include "siteclient.h"

#include "headers.h"
#include "net/bodytext.h"
#include "net/curllibrary.h"
#include "net/failurekind.h"
#include "net/requestslots.h"
#include "net/retryafter.h"
#include "siteredirect.h"
#include "sitetransfer.h"

#include <QDateTime>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <utility>

SiteClient::SiteClient(const SiteSettings &settings)
    : m_settings(settings)
    , m_transfer(std::make_unique<Transfer>())
{
}

SiteClient::~SiteClient()
{
    if (m_curl) {
        m_curlLibrary->easy_cleanup(m_curl);
    }
    if (m_headerList) {
        m_curlLibrary->slist_free_all(m_headerList);
    }
}

bool SiteClient::prepare()
{
    if (m_curl) {
        return true;
    }
    m_curlLibrary = CurlLibrary::instance();
    if (!m_curlLibrary) {
        return false;
    }
    const CurlLibrary &curl = *m_curlLibrary;
    m_curl = curl.easy_init();
    if (!m_curl) {
        return false;
    }
    if (!m_headerList) { // or made by an earlier try
        for (const RequestHeader &header : headers) {
            const QByteArray line = QByteArray(header.first) + ": " + header.second;
            m_headerList = curl.slist_append(m_headerList, line.constData());
        }
    }
    curl.easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headerList);
    // Redirects are ours to follow (nextHop), so that none leaves the site.
    curl.easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl decodes
    // No proxy is set here: libcurl takes it from the standard variables
    // (https_proxy, all_proxy, no_proxy, ...) at each transfer. TLS still runs
    // end to end with the site, checked against the compiled-in list below.
    curl.easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, SiteTransfer::onProgress);
    curl.easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, SiteTransfer::onBody);
    curl.easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, SiteTransfer::onHeader);
    curl.easy_setopt(m_curl, CURLOPT_PREREQFUNCTION, SiteTransfer::onConnected);
    // Only libcurl's trace tells whether the site said anything in a failed
    // handshake; its text goes nowhere.
    curl.easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, SiteTransfer::onDebug);
    curl.easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    // Side by side, a transfer first waits to share a multiplexed (HTTP/2) connection.
    curl.easy_setopt(m_curl, CURLOPT_PIPEWAIT, 1L);

    // The compiled-in list is the only source of trust: without clearing them,
    // libcurl would also load its built-in CA file and directory.
    curl.easy_setopt(m_curl, CURLOPT_CAINFO, nullptr);
    curl.easy_setopt(m_curl, CURLOPT_CAPATH, nullptr);
    curl_blob blob{const_cast<char *>(m_settings.caBundle.constData()),
                   size_t(m_settings.caBundle.size()), CURL_BLOB_COPY};
    // What keeps the pages private and genuine. A libcurl too old to know an
    // option would go on without it, so no transfer starts then.
    const bool safe = curl.easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK
        && curl.easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK
        && curl.easy_setopt(m_curl, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK
        && curl.easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
        && curl.easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
        // TLS 1.2 at least, whatever the system's defaults would allow.
        && curl.easy_setopt(m_curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
    if (!safe) {
        curl.easy_cleanup(m_curl);
        m_curl = nullptr;
        return false;
    }
    return true;
}

FetchResult SiteClient::fetchPage(const QString &address)
{
    const RequestSlots::Slot slot(RequestSlots::program(), m_deadline);
    if (!slot.held()) {
        if (m_deadline.hasExpired()) {
            return FetchResult::failed(PageFailure::Kind::NoAnswer,
                                       QStringLiteral("no request slot came free in time"));
        }
        return FetchResult::failed(PageFailure::Kind::Interrupted, QStringLiteral("interrupted"));
    }
    if (std::optional<PageFailure> failure = beginTransfer(address)) {
        return FetchResult::failed(std::move(*failure));
    }
    int result = CURLE_OK;
    do {
        result = m_curlLibrary->easy_perform(m_curl);
    } while (nextHop(result));
    return endTransfer(result);
}

std::optional<PageFailure> SiteClient::beginTransfer(const QString &address)
{
    using Kind = PageFailure::Kind;
    if (!prepare()) {
        if (!m_curlLibrary) {
            return PageFailure{
                Kind::Other,
                QStringLiteral("cannot open libcurl: %1").arg(CurlLibrary::loadError())};
        }
        return PageFailure{Kind::Other, QStringLiteral("cannot start an HTTPS transfer")};
    }
    if (QThread::currentThread()->isInterruptionRequested()) {
        return PageFailure{Kind::Interrupted, QStringLiteral("interrupted")};
    }
    // Whatever the caller built, libcurl gets a fully percent-encoded address.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        return PageFailure{Kind::Other, QStringLiteral("not an https address: %1").arg(address)};
    }

    Transfer &transfer = *m_transfer;
    transfer = Transfer();
    transfer.maxBodyBytes = m_settings.maxBodyBytes;
    transfer.stallTimeoutMs = m_settings.stallTimeoutMs;
    transfer.sinceData.start();
    transfer.connectBy = QDeadlineTimer(m_settings.connectTimeoutMs);
    transfer.end = std::min(QDeadlineTimer(m_settings.totalTimeoutMs), m_deadline);

    // The encoded bytes whole: a number sign or a NUL in them stays escaped.
    const QByteArray encoded = url.toEncoded();
    if (encoded.size() > MaxAddressBytes) {
        return PageFailure{Kind::AddressTooLong,
                           QStringLiteral("address of %1 bytes not sent").arg(encoded.size())};
    }
    const CurlLibrary &curl = *m_curlLibrary;
    transfer.address = QString::fromLatin1(encoded);
    curl.easy_setopt(m_curl, CURLOPT_URL, encoded.constData()); // copied
    limitHop();
    curl.easy_setopt(m_curl, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(m_curl, CURLOPT_HEADERDATA, &transfer);
    curl.easy_setopt(m_curl, CURLOPT_XFERINFODATA, &transfer);
    curl.easy_setopt(m_curl, CURLOPT_PREREQDATA, &transfer);
    curl.easy_setopt(m_curl, CURLOPT_DEBUGDATA, &transfer);
    curl.easy_setopt(m_curl, CURLOPT_ERRORBUFFER, transfer.errorText);
    return std::nullopt;
}

void SiteClient::limitHop()
{
    const Transfer &transfer = *m_transfer;
    // Never 0, which libcurl reads as no limit at all.
    const long left = long(std::max<qint64>(1, transfer.end.remainingTime()));
    m_curlLibrary->easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, left);
    m_curlLibrary->easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS,
                               std::min(left, long(m_settings.connectTimeoutMs)));
}

bool SiteClient::nextHop(int result)
{
    Transfer &transfer = *m_transfer;
    if (result != CURLE_OK || transfer.refusal) {
        return false;
    }
    const CurlLibrary &curl = *m_curlLibrary;
    long status = 0;
    curl.easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    const char *location = nullptr;
    curl.easy_getinfo(m_curl, CURLINFO_REDIRECT_URL, &location);
    if (status < 300 || status > 399 || !location) {
        return false;
    }
    const QString target = QString::fromUtf8(location);
    if (const auto refusal = redirectRefusal(m_settings.siteBase, target)) {
        transfer.refusal = PageFailure{
            *refusal,
            QStringLiteral("redirect from %1 to %2 not followed").arg(transfer.address, target)};
        return false;
    }
    if (transfer.hops >= m_settings.maxRedirects) {
        transfer.refusal = PageFailure{PageFailure::Kind::TooManyRedirects,
                                       QStringLiteral("more than %1 redirects from %2")
                                           .arg(m_settings.maxRedirects)
                                           .arg(transfer.address)};
        return false;
    }
    ++transfer.hops;
    transfer.address = target;
    transfer.answered = false;
    transfer.body.clear();
    transfer.sinceData.restart();
    curl.easy_setopt(m_curl, CURLOPT_URL, location); // copied
    limitHop();
    return true;
}

bool SiteClient::requestSent() const
{
    return m_transfer && m_transfer->connected;
}

void SiteClient::waitToShare(bool wait)
{
    m_curlLibrary->easy_setopt(m_curl, CURLOPT_PIPEWAIT, wait ? 1L : 0L);
}

FetchResult SiteClient::endTransfer(int result)
{
    const CurlLibrary &curl = *m_curlLibrary;
    const Transfer &transfer = *m_transfer;
    // The bytes go with the transfer: a client kept for later holds none.
    const QByteArray body = std::exchange(m_transfer->body, QByteArray());
    if (transfer.refusal) {
        return FetchResult::failed(*transfer.refusal);
    }
    if (result != CURLE_OK) {
        QString reason = transfer.abortReason;
        if (reason.isEmpty()) {
            reason = QString::fromUtf8(
                transfer.errorText[0] ? transfer.errorText : curl.easy_strerror(CURLcode(result)));
        }
        return FetchResult::failed(
            failureKind(SiteTransfer::transferFacts(curl, m_curl, CURLcode(result), transfer)),
            reason);
    }

    long status = 0;
    curl.easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    const char *contentType = nullptr;
    curl.easy_getinfo(m_curl, CURLINFO_CONTENT_TYPE, &contentType);
    FetchResult page = FetchResult::page(decodeBody(body, QByteArray(contentType)), int(status));
    if (!transfer.retryAfter.isEmpty()) {
        page.retryAfterS = retryAfterSeconds(transfer.retryAfter, QDateTime::currentDateTimeUtc());
    }
    return page;
}
