#ifndef TAVRIMO_LOCALPROXY_H
#define TAVRIMO_LOCALPROXY_H

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class LocalSite;

// A CONNECT proxy on loopback for one test program (support/connect_proxy.py),
// with four listeners: one that tunnels to 127.0.0.1, a man in the middle that
// ends TLS itself with the site's untrusted certificate, one that answers
// CONNECT with 403, and one that answers CONNECT with 200 and then never says
// a word, as a tunnel to a site that hangs in its TLS handshake. Each logs the
// targets it is asked for.
class LocalProxy
{
public:
    enum Mode
    {
        Tunnel,
        ManInTheMiddle,
        Refusing,
        SilentTunnel,
    };

    // The man in the middle presents the site's other (untrusted) certificate.
    explicit LocalProxy(const LocalSite &site);
    ~LocalProxy();
    LocalProxy(const LocalProxy &) = delete;
    LocalProxy &operator=(const LocalProxy &) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }

    // http://127.0.0.1:port of a listener, as a proxy variable names it.
    QString url(Mode mode) const;
    // A proxy address where nothing listens.
    static QString deadUrl() { return QStringLiteral("http://127.0.0.1:1"); }

    // CONNECT targets ("localhost:443") asked of a listener since the last
    // markConnects(), oldest first.
    void markConnects();
    QStringList connects(Mode mode) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
    QString m_error;
    int m_ports[4] = {0, 0, 0, 0};
    qint64 m_logOffset = 0;
};

#endif // TAVRIMO_LOCALPROXY_H
