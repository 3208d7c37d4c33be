/*
 * Runs nghttpd on a loopback port with a temporary folder as its document root, and learns what
 * clients asked for by parsing its verbose output. start() makes the folder, picks a port,
 * launches the server and returns once a connection is accepted. setPage() writes into the served
 * folder and requests() reads the log, so both work through files and need no channel to the
 * server. base() has a usable port only after start() has chosen one.
 */
#include "http2site.h"

#include "hostprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <map>
#include <utility>

namespace {

const char Program[] = "nghttpd";

// The host's nghttpd. (Looked for by its host path: a Windows build of the
// tests, under Wine, would look for nghttpd.exe.)
QString programPath()
{
    for (const char *dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin"}) {
        const QString path = QLatin1String(dir) + QLatin1Char('/') + QLatin1String(Program);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

} // namespace

Http2Site::Http2Site(const QString &certFile, const QString &keyFile)
    : m_certFile(certFile)
    , m_keyFile(keyFile)
{
}

Http2Site::~Http2Site()
{
    // Runs before the members are destroyed, so the server has been stopped by the time its folder
    // is removed.
    stopHostProgram(m_process);
}

bool Http2Site::isInstalled()
{
    return !programPath().isEmpty();
}

bool Http2Site::start()
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("htdocs"))) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // A port that was free a moment ago; nghttpd cannot pick one itself.
    {
        // The inner scope closes the probe before nghttpd starts; while it listened, nghttpd could
        // not bind the same port.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost)) {
            m_error = QStringLiteral("no free port");
            return false;
        }
        m_port = probe.serverPort();
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Both channels go to this file, which requests() parses. The redirection takes effect only if
    // set before the process starts.
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("frames.log")));
    startHostProgram(m_process, programPath(),
                    {QStringLiteral("--verbose"), QStringLiteral("--htdocs"),
                     m_dir.filePath(QStringLiteral("htdocs")), QStringLiteral("--address"),
                     QStringLiteral("127.0.0.1"), QString::number(m_port), m_keyFile, m_certFile});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("nghttpd did not start: ") + m_process.errorString();
        return false;
    }
    // A started process is not yet a listening one, so connect until it accepts: up to 200 ms a
    // try with 50 ms between, for about 10 s, or until the process exits. A probe sends no request
    // and so adds nothing to requests().
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(50);
    }
    m_error = QStringLiteral("nghttpd did not listen on port %1").arg(m_port);
    return false;
}

QString Http2Site::base() const
{
    return QStringLiteral("https://localhost:%1").arg(m_port);
}

void Http2Site::setPage(const QString &path, const QString &body)
{
    // `path` begins with a slash: "/china-phone-number/page/1.html" becomes
    // htdocs/china-phone-number/page/1.html, and its folders are made first.
    const QString file = m_dir.filePath(QStringLiteral("htdocs") + path);
    QDir().mkpath(QFileInfo(file).path());
    QFile page(file);
    // Opening for writing alone truncates, so a second call for the same path replaces the page.
    page.open(QIODevice::WriteOnly);
    page.write(body.toUtf8());
}

QList<Http2Site::Request> Http2Site::requests() const
{
    // [id=1] [  1.099] recv (stream_id=1) :path: /china-phone-number/page/1.html
    static const QRegularExpression header(QStringLiteral(
        R"(^\[id=(\d+)\] \[[ \d.]+\] recv \(stream_id=(\d+)\) (:path|user-agent): (.*)$)"));
    // Sorted by connection, then stream: (1, 3), (1, 13), (2, 1). HTTP/2 clients number their
    // streams upwards, so this is sending order within a connection.
    std::map<std::pair<int, int>, Request> byStream;
    QFile log(m_dir.filePath(QStringLiteral("frames.log")));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QRegularExpressionMatch match = header.match(QString::fromUtf8(line));
        if (!match.hasMatch()) {
            continue;
        }
        // Path and user agent arrive on separate lines. The first to appear creates the entry and
        // the other fills in the same one.
        Request &request = byStream[{match.captured(1).toInt(), match.captured(2).toInt()}];
        request.connection = match.captured(1).toInt();
        request.stream = match.captured(2).toInt();
        (match.captured(3) == QLatin1String(":path") ? request.path : request.userAgent) =
            match.captured(4);
    }
    QList<Request> result;
    for (const auto &entry : byStream) {
        result.append(entry.second);
    }
    return result;
}
