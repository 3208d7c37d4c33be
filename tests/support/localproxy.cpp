/*
 * Starts the proxy script with the site's untrusted certificate and takes the port of each
 * listener from the JSON object the server start returns. Afterwards the only link to the script
 * is its connects.log: markConnects() remembers the log's size, and connects() reads from there on
 * and keeps one listener's lines.
 */
#include "localproxy.h"

#include "hostprocess.h"
#include "localsite.h"
#include "serverprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

// Indexed by Mode, so the order must match the enum. Each name also forms a port's key
// ("mitm_port") and opens that listener's log lines.
const char *const ModeNames[] = {"tunnel", "mitm", "refuse", "silent"};

} // namespace

LocalProxy::LocalProxy(const LocalSite &site)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QJsonObject info =
        startServer(m_process,
                    {QStringLiteral(TAVRIMO_CONNECT_PROXY), QStringLiteral("--state-dir"),
                     m_dir.path(), QStringLiteral("--mitm-cert"), site.otherCertFile(),
                     QStringLiteral("--mitm-key"), site.otherKeyFile()},
                    m_dir.path(), QStringLiteral("local proxy"), m_error);
    if (!m_error.isEmpty()) {
        return;
    }
    m_ready = true;
    for (int mode = Tunnel; mode <= SilentTunnel; ++mode) {
        m_ports[mode] = info.value(QLatin1String(ModeNames[mode]) + "_port").toInt();
        // A missing key reads as 0, so one absent port leaves the whole proxy not ready.
        m_ready = m_ready && m_ports[mode] > 0;
    }
    if (!m_ready) {
        m_error = QStringLiteral("the local proxy wrote an incomplete ready.json");
    }
}

LocalProxy::~LocalProxy()
{
    stopHostProgram(m_process);
}

QString LocalProxy::url(Mode mode) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_ports[mode]);
}

void LocalProxy::markConnects()
{
    QFile log(m_dir.filePath(QStringLiteral("connects.log")));
    // With no log yet, reading starts at its beginning.
    m_logOffset = log.exists() ? log.size() : 0;
}

QStringList LocalProxy::connects(Mode mode) const
{
    QStringList targets;
    QFile log(m_dir.filePath(QStringLiteral("connects.log")));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(m_logOffset)) {
        return targets;
    }
    const QString prefix = QLatin1String(ModeNames[mode]) + QLatin1Char(' ');
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(prefix)) {
            // For Tunnel, "tunnel localhost:443" yields "localhost:443".
            targets.append(line.mid(prefix.size()));
        }
    }
    return targets;
}
