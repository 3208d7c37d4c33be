#ifndef TAVRIMO_DESKTOPNOTIFIER_H
#define TAVRIMO_DESKTOPNOTIFIER_H

#include <QDBusConnection>
#include <QObject>

#include <optional>

struct NewMessageNotice;

// Tells the desktop of new messages through its notification service
// (org.freedesktop.Notifications on the session bus). It never waits: the
// call goes out and its answer is not awaited, and where there is no bus or
// no service, nothing happens.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // The user's session bus, connected on the first notice.
    explicit DesktopNotifier(QObject *parent = nullptr);
    // Another bus, such as a test's own.
    explicit DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    void notify(const NewMessageNotice &notice);

private:
    std::optional<QDBusConnection> m_bus;
};

#endif // TAVRIMO_DESKTOPNOTIFIER_H
