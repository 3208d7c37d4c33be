#ifndef TAVRIMO_PAGEFAILURE_H
#define TAVRIMO_PAGEFAILURE_H

#include <QString>

// Why a page could not be had, or held no document: what kind of failure it
// was, which decides the reason the user is given (reasons/failurereason.*),
// and the technical text, for the trace.
struct PageFailure
{
    enum class Kind
    {
        ConnectFailed,    // refused, no route, name not resolved
        ConnectTimeout,   // no connection (TCP, proxy tunnel, TLS) within the limit
        Stalled,          // nothing received for the stall limit
        ConnectionLost,   // the connection broke once the transfer had started
        TotalTimeout,     // the whole transfer passed its limit once the answer had begun
        NoAnswer,         // the limit passed before any of the site's answer came
        Certificate,      // the site's certificate failed verification
        InsecureRedirect, // a redirect to anything but https
        OffSiteRedirect,  // a redirect to another host or port, or with credentials
        InsecureTls,      // a handshake refused: an old protocol version or weak ciphers
        TooManyRedirects,
        TooLarge,    // a body over the size limit
        BadEncoding, // a content encoding libcurl does not know, too many stacked, or bad data
        BadReply,    // an answer that is no HTTP response libcurl takes
        AddressTooLong, // an address longer than a request may be: never sent
        OutOfMemory,
        NoDocument,  // text in which the parser finds no element
        TooComplex,  // a page the parser could not finish within its time limit
        ProxyFailed, // the proxy refused, failed or could not be reached
        Interrupted, // the thread was asked to stop
        Other,
    };

    Kind kind = Kind::Other;
    QString technical;
};

#endif // TAVRIMO_PAGEFAILURE_H
