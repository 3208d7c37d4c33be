/*
 * Exports its slots on a bus connection under the notification service's name, so that a client's
 * calls arrive as ordinary slot calls. Notify() stores its arguments and returns a fresh id, which
 * a test can pass back to send a signal about that notice. serveOn() has to come first, since the
 * signals leave through the connection it stores.
 */
#include "standinnotifications.h"

#include <QDBusMessage>

namespace {

const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

StandInNotifications::StandInNotifications(const QStringList &capabilities)
    : m_capabilities(capabilities)
{
}

bool StandInNotifications::serveOn(QDBusConnection bus)
{
    m_bus = bus;
    // The object is registered before the name, so it can answer as soon as clients see the
    // service.
    return bus.registerObject(Path, this, QDBusConnection::ExportAllSlots)
        && bus.registerService(Interface);
}

uint StandInNotifications::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                  const QString &summary, const QString &body,
                                  const QStringList &actions, const QVariantMap &hints,
                                  int expireTimeout)
{
    m_notices.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    // Ids are never 0, and not the notice's place in the list, which
    // forget() empties.
    return ++m_lastId;
}

bool StandInNotifications::invokeAction(uint id, const QString &key)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(Path, Interface, QStringLiteral("ActionInvoked"));
    // The order and types of the arguments form the signal's signature: an unsigned id, then a
    // string.
    signal << id << key;
    return m_bus.send(signal);
}

bool StandInNotifications::closeNotice(uint id, uint reason)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(Path, Interface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    return m_bus.send(signal);
}

QStringList StandInNotifications::GetCapabilities() const
{
    return m_capabilities;
}
