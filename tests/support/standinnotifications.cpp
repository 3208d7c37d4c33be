#include "standinnotifications.h"

StandInNotifications::StandInNotifications(const QStringList &capabilities)
    : m_capabilities(capabilities)
{
}

bool StandInNotifications::serveOn(QDBusConnection bus)
{
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint StandInNotifications::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                  const QString &summary, const QString &body,
                                  const QStringList &actions, const QVariantMap &hints,
                                  int expireTimeout)
{
    m_notices.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return uint(m_notices.size());
}

QStringList StandInNotifications::GetCapabilities() const
{
    return m_capabilities;
}
