#include "localproxy.h"

#include "localsite.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

const char *const ModeNames[] = {"tunnel", "mitm", "refuse"};

} // namespace

LocalProxy::LocalProxy(const LocalSite &site)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral(TAVRIMO_CONNECT_PROXY), QStringLiteral("--state-dir"),
                     m_dir.path(), QStringLiteral("--mitm-cert"), site.otherCertFile(),
                     QStringLiteral("--mitm-key"), site.otherKeyFile()});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 did not start: ") + m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(20000);
    QFile ready(m_dir.filePath(QStringLiteral("ready.json")));
    while (!ready.exists()) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("the local proxy did not come up");
            return;
        }
        QThread::msleep(20);
    }
    ready.open(QIODevice::ReadOnly);
    const QJsonObject info = QJsonDocument::fromJson(ready.readAll()).object();
    m_ready = true;
    for (int mode = Tunnel; mode <= Refusing; ++mode) {
        m_ports[mode] = info.value(QLatin1String(ModeNames[mode]) + "_port").toInt();
        m_ready = m_ready && m_ports[mode] > 0;
    }
    if (!m_ready) {
        m_error = QStringLiteral("the local proxy wrote an incomplete ready.json");
    }
}

LocalProxy::~LocalProxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString LocalProxy::url(Mode mode) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_ports[mode]);
}

void LocalProxy::markConnects()
{
    QFile log(m_dir.filePath(QStringLiteral("connects.log")));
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
            targets.append(line.mid(prefix.size()));
        }
    }
    return targets;
}
