#ifndef TAVRIMO_SITETRANSFER_H
#define TAVRIMO_SITETRANSFER_H

#include "net/failurekind.h"
#include "net/pagefailure.h"
#include "siteclient.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>

#include <curl/curl.h>

#include <optional>

class CurlLibrary;

// State of one transfer, shared with libcurl's callbacks.
struct SiteClient::Transfer
{
    QString address;                    // the site's address the transfer is on now
    QDeadlineTimer end;                 // every hop of the transfer is over by then
    int hops = 0;                       // redirects followed
    std::optional<PageFailure> refusal; // why a redirect was not followed
    QByteArray body;
    QByteArray retryAfter; // the response's Retry-After value, if it has one
    qint64 maxBodyBytes = 0;
    int stallTimeoutMs = 0;
    QElapsedTimer sinceData;
    // No connection by then fails the transfer, whatever libcurl waits for:
    // a transfer waiting to share a connection still being set up counts too.
    QDeadlineTimer connectBy;
    QString abortReason;
    PageFailure::Kind abortKind = PageFailure::Kind::Other;
    bool connected = false; // the connection (proxy tunnel and TLS too) was ready
    bool answered = false;  // a header line of the site's answer came on this hop
    bool heardTls = false;  // TLS data came from the other end before the connection was ready
    char errorText[CURL_ERROR_SIZE] = {};
};

// libcurl's callbacks for a SiteClient's transfer, handed the Transfer, and
// what they noted of it once it has ended.
namespace SiteTransfer {

using Transfer = SiteClient::Transfer;

// The body, counted against its limit.
size_t onBody(char *data, size_t size, size_t count, void *userData);
// Notes the response's Retry-After; each response's headers start afresh.
size_t onHeader(char *data, size_t size, size_t count, void *userData);
// Stops a transfer of a thread asked to stop, or one that stalled.
int onProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
int onConnected(void *userData, char *, char *, int, int);
// libcurl's trace of the transfer, read only for what kind of data came.
int onDebug(CURL *, curl_infotype type, char *, size_t, void *userData);
// What libcurl reports of a transfer that ended in `result`, for the reason
// the user is given.
TransferFacts transferFacts(const CurlLibrary &curl, CURL *handle, CURLcode result,
                            const Transfer &transfer);

} // namespace SiteTransfer

#endif // TAVRIMO_SITETRANSFER_H
