#ifndef TAVRIMO_FAILUREKIND_H
#define TAVRIMO_FAILUREKIND_H

#include "pagefailure.h"

#include <curl/curl.h>

#include <optional>

// What libcurl told of a transfer that failed, as far as the user's reason
// depends on it. Only codes and facts decide, never libcurl's wording.
struct TransferFacts
{
    enum class Proxy
    {
        None,
        Http,
        Socks,
    };

    CURLcode result = CURLE_OK;
    // Set when one of our own callbacks ended the transfer, and why.
    std::optional<PageFailure::Kind> ownReason;
    Proxy proxy = Proxy::None;
    long connectCode = 0;         // an HTTP proxy's answer to CONNECT; 0 when none came
    bool reachedFirstHop = false; // a TCP connection to the proxy, or to the site, came about
    bool connected = false;       // the connection to the site was ready: tunnel and TLS too
    bool answered = false;        // some of the site's answer (a header line) came on this hop
    bool resetByPeer = false; // the system reported the connection reset or cut by the other end
    bool heardTls = false;    // the other end sent TLS data (a reply, an alert) in the handshake
    bool leftHttps = false;   // the last address libcurl went to is not https
};

// The kind of failure a transfer with these facts was. The proxy is blamed
// only for what is its own: no connection to it, its name unresolved, a
// CONNECT refused, answered other than 2xx or never answered. Once it has
// answered CONNECT with success, what follows is the site's, worded as on a
// direct connection.
PageFailure::Kind failureKind(const TransferFacts &facts);

#endif // TAVRIMO_FAILUREKIND_H
