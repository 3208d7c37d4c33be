#ifndef TAVRIMO_LOCALSITE_H
#define TAVRIMO_LOCALSITE_H

#include "app/sitesettings.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The local stand-in for the listing site, started for one test program: an
// HTTPS server on loopback whose certificate comes from a CA made for the run.
class LocalSite
{
public:
    LocalSite();
    // Started with further options of the server's own (--blocked and the like).
    explicit LocalSite(const QStringList &options);
    ~LocalSite();
    LocalSite(const LocalSite &) = delete;
    LocalSite &operator=(const LocalSite &) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }

    QString base() const;      // https://localhost:port
    QString otherBase() const; // same content, certificate from a CA we do not trust
    // Same content, certificate from our CA but for another host name.
    QString wrongNameBase() const;
    // Another host with the site's own certificate and CA, for redirects away
    // from the site: https://127.0.0.1:port. Its requests are logged under
    // the listener "second".
    QString secondBase() const;
    int secondPort() const { return m_secondPort; }
    // The site's certificate on a server that speaks TLS 1.1 at most.
    QString oldTlsBase() const;
    // The untrusted CA's server certificate and key (PEM files).
    QString otherCertFile() const { return m_otherCert; }
    QString otherKeyFile() const { return m_otherKey; }
    int httpPort() const { return m_httpPort; }
    QByteArray caBundle() const { return m_ca; }
    // Base, CA and time limits short enough for tests.
    SiteSettings settings() const;

    // Answers for exact request paths (as sent on the wire); see the server's
    // README for the fields. Paths without a route get the generated demo site.
    void setRoutes(const QJsonObject &routes);
    void clearRoutes() { setRoutes({}); }
    static QJsonObject page(
        const QString &body, int status = 200,
        const QString &contentType = QStringLiteral("text/html; charset=utf-8"));
    static QJsonObject fault(const QString &kind, const QString &body = QString());

    // Requests received since the last markRequests(), oldest first.
    void markRequests();
    QList<QJsonObject> requests(const QString &listener = QStringLiteral("main")) const;
    QStringList requestedPaths(const QString &listener = QStringLiteral("main")) const;

    // One request received since the last markRequests() that has been
    // answered (or given up on), with the server's times in seconds: when it
    // had been read, and just before its answer began.
    struct Access
    {
        QString path;
        double received = 0;
        double answered = 0;
    };
    QList<Access> accesses(const QString &listener = QStringLiteral("main")) const;
    // The most requests received and not yet answered at one moment.
    static int mostOpenAtOnce(const QList<Access> &accesses);
    QString caFile() const { return m_caFile; }
    // The site's own certificate for localhost, from that CA, and its key.
    QString serverCertFile() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString serverKeyFile() const { return m_dir.filePath(QStringLiteral("server.key")); }

    // Stops the server; connections are refused from then on.
    void kill();
    // Stops the server and starts it again on the same ports with the same CAs
    // and routes. With mainCert "other", the main port presents a certificate
    // from the CA we do not trust. False (with error()) when it does not come up.
    bool restart(const QString &mainCert = QStringLiteral("own"));

private:
    void start(const QStringList &options);

    QStringList m_options; // the server's own, kept for a restart
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
    QString m_error;
    int m_port = 0;
    int m_otherPort = 0;
    int m_httpPort = 0;
    int m_wrongNamePort = 0;
    int m_secondPort = 0;
    int m_oldTlsPort = 0;
    QByteArray m_ca;
    QString m_caFile;
    QString m_otherCert;
    QString m_otherKey;
    qint64 m_logOffset = 0;
    qint64 m_accessOffset = 0;
};

#endif // TAVRIMO_LOCALSITE_H
