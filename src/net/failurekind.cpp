#include "failurekind.h"

namespace {

bool tunnelOpened(const TransferFacts &facts)
{
    return facts.connectCode >= 200 && facts.connectCode <= 299;
}

// An HTTP proxy that we reached, or tried to, and that never answered CONNECT.
bool httpProxySilent(const TransferFacts &facts)
{
    return facts.proxy == TransferFacts::Proxy::Http && facts.connectCode == 0 && !facts.connected;
}

} // namespace

PageFailure::Kind failureKind(const TransferFacts &facts)
{
    using Kind = PageFailure::Kind;

    // Our own reasons for ending the transfer.
    if ((facts.result == CURLE_ABORTED_BY_CALLBACK || facts.result == CURLE_WRITE_ERROR)
        && facts.ownReason) {
        if (*facts.ownReason == Kind::Stalled && httpProxySilent(facts)) {
            return Kind::ProxyFailed;
        }
        return *facts.ownReason;
    }
    // An HTTP proxy that answered CONNECT with anything but success.
    if (facts.connectCode != 0 && !tunnelOpened(facts)) {
        return Kind::ProxyFailed;
    }
    switch (facts.result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY: // a SOCKS proxy's handshake or answer
        return Kind::ProxyFailed;
    case CURLE_COULDNT_CONNECT:
        // Behind a proxy, the connection that failed is the one to the proxy:
        // the proxy itself reports a site it cannot reach.
        return facts.proxy == TransferFacts::Proxy::None ? Kind::ConnectFailed : Kind::ProxyFailed;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Kind::ConnectFailed;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        // A proxy that hung up before answering CONNECT.
        if (httpProxySilent(facts)) {
            return Kind::ProxyFailed;
        }
        return Kind::ConnectionLost;
    case CURLE_SSL_CONNECT_ERROR:
        // A handshake that the other end cut off, reset or closed without a
        // word of TLS, or one it refused (an alert): no protocol version and
        // cipher both sides accept. The library's own text goes to the trace
        // only.
        return facts.resetByPeer || !facts.heardTls ? Kind::ConnectionLost : Kind::InsecureTls;
    case CURLE_SSL_CIPHER:
        return Kind::InsecureTls;
    case CURLE_OPERATION_TIMEDOUT:
        // Only a body that stopped coming is a download that ran out of
        // time; a request the site never answered downloaded nothing.
        if (facts.connected) {
            return facts.answered ? Kind::TotalTimeout : Kind::NoAnswer;
        }
        if (httpProxySilent(facts)) {
            return Kind::ProxyFailed;
        }
        // A SOCKS proxy says nothing we could tell its part by, short of
        // the TCP connection to it.
        if (facts.proxy == TransferFacts::Proxy::Socks && !facts.reachedFirstHop) {
            return Kind::ProxyFailed;
        }
        return Kind::ConnectTimeout;
    case CURLE_PEER_FAILED_VERIFICATION:
        return Kind::Certificate;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // We start from https, so an address of another scheme came from a
        // redirect; the same code also stands for a reply in an HTTP version
        // libcurl will not take.
        return facts.leftHttps ? Kind::InsecureRedirect : Kind::BadReply;
    case CURLE_WEIRD_SERVER_REPLY:
        return Kind::BadReply;
    case CURLE_BAD_CONTENT_ENCODING:
        // An encoding libcurl does not know, more than it stacks, or data
        // that does not decode.
        return Kind::BadEncoding;
    case CURLE_OUT_OF_MEMORY:
        return Kind::OutOfMemory;
    case CURLE_TOO_MANY_REDIRECTS:
        return Kind::TooManyRedirects;
    case CURLE_FILESIZE_EXCEEDED:
        return Kind::TooLarge;
    default:
        return Kind::Other;
    }
}
