#ifndef TAVRIMO_HTTP2SITE_H
#define TAVRIMO_HTTP2SITE_H

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A site that speaks HTTP/2: nghttpd (Debian's nghttp2-server) serving pages
// from a folder on loopback, with a certificate the test names, and logging
// every frame it receives.
class Http2Site
{
public:
    Http2Site(const QString &certFile, const QString &keyFile);
    ~Http2Site();
    Http2Site(const Http2Site &) = delete;
    Http2Site &operator=(const Http2Site &) = delete;

    static bool isInstalled();
    // False (with error()) when it does not come up.
    bool start();
    QString error() const { return m_error; }
    QString base() const; // https://localhost:port

    // Serves `body` at `path` from then on.
    void setPage(const QString &path, const QString &body);

    // A request as the server received it: on which connection, on which
    // stream of it, for what, and from whom.
    struct Request
    {
        int connection = 0;
        int stream = 0;
        QString path;
        QString userAgent;
    };
    // Every request so far, by connection and stream: the order in which
    // each connection's requests were sent.
    QList<Request> requests() const;

private:
    QString m_certFile;
    QString m_keyFile;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

#endif // TAVRIMO_HTTP2SITE_H
