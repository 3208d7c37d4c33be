#ifndef TAVRIMO_STANDINNOTIFICATIONS_H
#define TAVRIMO_STANDINNOTIFICATIONS_H

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stands in for the desktop's notification service on a test's own bus: it
// takes the service's name and notes every notification it is sent. It can
// say that the user pressed one of a notice's actions, or that a notice
// closed, as a service does, by its signals.
class StandInNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    // What it says it can show; markup in a body unless told otherwise (and
    // "actions" when it offers them).
    explicit StandInNotifications(const QStringList &capabilities = {
                                      QStringLiteral("body"), QStringLiteral("body-markup")});

    // Registers on `bus` under the service's name; false when it cannot.
    bool serveOn(QDBusConnection bus);

    const QList<Notice> &notices() const { return m_notices; }
    void forget() { m_notices.clear(); }
    // The id Notify gave the last notice it took.
    uint lastId() const { return m_lastId; }

    // The user pressed the action `key` of notice `id` (ActionInvoked); a
    // click on the notice itself is the key "default".
    bool invokeAction(uint id, const QString &key);
    // Notice `id` closed (NotificationClosed): 2, the user closed it.
    bool closeNotice(uint id, uint reason = 2);

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);
    QStringList GetCapabilities() const;

private:
    QStringList m_capabilities;
    QList<Notice> m_notices;
    QDBusConnection m_bus{QString()};
    uint m_lastId = 0;
};

#endif // TAVRIMO_STANDINNOTIFICATIONS_H
