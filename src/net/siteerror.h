#ifndef TAVRIMO_SITEERROR_H
#define TAVRIMO_SITEERROR_H

#include <QString>

#include <stdexcept>

// A page that could not be fetched, or text that holds no document: what kind
// of failure it was, for the user (failureReason()), and the technical text,
// for the trace.
class SiteError : public std::runtime_error
{
public:
    enum class Kind
    {
        ConnectFailed,    // refused, no route, name not resolved
        ConnectTimeout,   // no connection (TCP, proxy tunnel, TLS) within the limit
        Stalled,          // nothing received for the stall limit
        ConnectionLost,   // the connection broke once the transfer had started
        TotalTimeout,     // the whole transfer passed its limit
        Certificate,      // the site's certificate failed verification
        InsecureRedirect, // a redirect to anything but https
        OffSiteRedirect,  // a redirect to another host or port, or with credentials
        InsecureTls,      // a handshake refused: an old protocol version or weak ciphers
        TooManyRedirects,
        TooLarge,    // a body over the size limit
        NoDocument,  // text in which the parser finds no element
        TooComplex,  // a page the parser could not finish within its time limit
        ProxyFailed, // the proxy refused, failed or could not be reached
        Interrupted, // the thread was asked to stop
        Other,
    };

    explicit SiteError(const QString &reason)
        : SiteError(Kind::Other, reason)
    {
    }
    SiteError(Kind kind, const QString &reason)
        : std::runtime_error(reason.toStdString())
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    // The technical text.
    QString reason() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
};

#endif // TAVRIMO_SITEERROR_H
