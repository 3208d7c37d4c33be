#include "sitetransfer.h"

#include "net/curllibrary.h"
#include "net/proxyenv.h"

#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>

namespace SiteTransfer {

size_t onBody(char *data, size_t size, size_t count, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    const size_t bytes = size * count;
    // Counted here: libcurl's own size limit does not catch a chunked body.
    if (transfer->body.size() + qint64(bytes) > transfer->maxBodyBytes) {
        transfer->abortReason =
            QStringLiteral("response body larger than %1 bytes").arg(transfer->maxBodyBytes);
        transfer->abortKind = PageFailure::Kind::TooLarge;
        return 0;
    }
    transfer->body.append(data, int(bytes));
    transfer->sinceData.restart();
    return bytes;
}

size_t onHeader(char *data, size_t size, size_t count, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    transfer->sinceData.restart();
    const size_t bytes = size * count;
    // A proxy's answer to CONNECT comes here too, before the connection is ready.
    if (transfer->connected) {
        transfer->answered = true;
    }
    const QByteArray line = QByteArray::fromRawData(data, int(bytes));
    // A status line begins a response: an interim one's headers are not the page's.
    if (line.startsWith("HTTP/")) {
        transfer->retryAfter.clear();
    } else if (line.size() > 12 && line.left(12).toLower() == "retry-after:") {
        transfer->retryAfter = line.mid(12).trimmed(); // a copy
    }
    return bytes;
}

// libcurl calls this at least once a second, also while nothing arrives.
int onProgress(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *transfer = static_cast<Transfer *>(userData);
    if (QThread::currentThread()->isInterruptionRequested()) {
        transfer->abortReason = QStringLiteral("interrupted");
        transfer->abortKind = PageFailure::Kind::Interrupted;
        return 1;
    }
    if (!transfer->connected && transfer->connectBy.hasExpired()) {
        transfer->abortReason = QStringLiteral("no connection within the connect limit");
        transfer->abortKind = PageFailure::Kind::ConnectTimeout;
        return 1;
    }
    if (transfer->sinceData.hasExpired(transfer->stallTimeoutMs)) {
        transfer->abortReason =
            QStringLiteral("nothing received for %1 ms").arg(transfer->stallTimeoutMs);
        transfer->abortKind = PageFailure::Kind::Stalled;
        return 1;
    }
    return 0;
}

// Called once the connection is ready, new or reused, before the request goes.
int onConnected(void *userData, char *, char *, int, int)
{
    static_cast<Transfer *>(userData)->connected = true;
    return CURL_PREREQFUNC_OK;
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *userData)
{
    auto *transfer = static_cast<Transfer *>(userData);
    // A handshake the site answered, if only with an alert, is not one it cut.
    if (type == CURLINFO_SSL_DATA_IN && !transfer->connected) {
        transfer->heardTls = true;
    }
    // Windows' TLS (Schannel) shows libcurl no handshake bytes; it names the
    // step that turned down what the site sent instead, a step that a
    // handshake cut short never reaches.
    static const QByteArray rejected = QByteArrayLiteral("schannel: next InitializeSecurityContext failed");
    if (type == CURLINFO_TEXT && !transfer->connected
        && QByteArray::fromRawData(data, int(std::min<size_t>(size, 256))).startsWith(rejected)) {
        transfer->heardTls = true;
    }
    return 0;
}

// What libcurl reports of a transfer that ended in `result`, for the reason
// the user is given.
TransferFacts transferFacts(const CurlLibrary &curl, CURL *handle, CURLcode result,
                            const Transfer &transfer)
{
    TransferFacts facts;
    facts.result = result;
    if (!transfer.abortReason.isEmpty()) {
        facts.ownReason = transfer.abortKind;
    }
    const char *lastAddress = nullptr;
    curl.easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &lastAddress);
    const QUrl last = lastAddress ? QUrl(QString::fromUtf8(lastAddress)) : QUrl();
    facts.leftHttps = last.isValid() && last.scheme() != QLatin1String("https");
    // As libcurl chose from the environment; only the wording depends on it.
    const QString proxy = last.isValid() ? environmentProxy(last) : QString();
    if (!proxy.isEmpty()) {
        facts.proxy =
            isSocksProxy(proxy) ? TransferFacts::Proxy::Socks : TransferFacts::Proxy::Http;
    }
    curl.easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &facts.connectCode);
    // Counted once the TCP connection stands, before any proxy or TLS
    // handshake; libcurl's connect time waits for all of them.
    long connects = 0;
    curl.easy_getinfo(handle, CURLINFO_NUM_CONNECTS, &connects);
    facts.reachedFirstHop = connects > 0 || transfer.connected;
    facts.connected = transfer.connected;
    facts.answered = transfer.answered;
    facts.heardTls = transfer.heardTls;
    long systemError = 0;
    curl.easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
    facts.resetByPeer =
        systemError == ECONNRESET || systemError == EPIPE || systemError == ECONNABORTED;
    return facts;
}

} // namespace SiteTransfer
