/*
 * Runs a private dbus-daemon for as long as the object lives. The constructor writes a
 * configuration into a temporary folder, starts the daemon on it and reads back the address that
 * connect() then uses. A failure at any of these steps leaves the address empty, which is what
 * isReady() tests, and the reason in error().
 */
#include "testbus.h"

#include <QFile>

#include <utility>

namespace {

// A session bus that owns and routes names and starts nothing: no service
// folders, so no real notification daemon is ever activated.
const char BusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

TestBus::TestBus()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the bus");
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write %1").arg(config);
        return;
    }
    // The socket folder is filled in here. The file is closed before the daemon starts, so the
    // whole text is on disk when it is read.
    file.write(QString::fromLatin1(BusConfig).arg(m_dir.path()).toUtf8());
    file.close();

    // Keeps the daemon's warnings out of the output that the address is read from.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // With --nofork the daemon stays this process's child, so the destructor can stop it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    QByteArray line;
    // The address may arrive in pieces, so reading goes on to the line's end, or until 10 s pass
    // without output or the daemon exits.
    while (!line.contains('\n') && m_daemon.waitForReadyRead(10000)) {
        line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address: ")
            + QString::fromUtf8(m_daemon.readAllStandardError());
    }
}

TestBus::~TestBus()
{
    // QtDBus keeps a named connection open until it is disconnected by name.
    for (const QString &name : std::as_const(m_connections)) {
        QDBusConnection::disconnectFromBus(name);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        // Asks first and kills only after 5 s without an exit.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

QDBusConnection TestBus::connect(const QString &name)
{
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
