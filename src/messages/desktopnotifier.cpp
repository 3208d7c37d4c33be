/*
 * Turns a notice into a Notify call on a D-Bus connection, which is either handed in at
 * construction or opened by the first notice and kept for later ones.
 */
#include "desktopnotifier.h"

#include "newmessages.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(QObject *parent)
    : QObject(parent)
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

void DesktopNotifier::notify(const NewMessageNotice &notice)
{
    if (!m_bus) {
        m_bus = QDBusConnection::sessionBus();
    }
    // Without a connection the notice is dropped, not queued.
    if (!m_bus->isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tavrimo")},
                            {QStringLiteral("category"), QStringLiteral("im.received")}};
    // D-Bus marshals by C++ type, hence uint(0), which replaces no earlier notification, and
    // int(-1), which leaves the expiry to the service.
    call << QStringLiteral("Tavrimo") << uint(0) << QStringLiteral("tavrimo") << notice.summary
         << notice.body << QStringList() << hints << int(-1);
    // Sent, not awaited: a slow or missing service holds nothing up.
    m_bus->asyncCall(call);
}
