#ifndef TAVRIMO_DESKTOPNOTIFIER_H
#define TAVRIMO_DESKTOPNOTIFIER_H

#include "messages/messageentry.h"
#include "watch/newmessages.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// Tells the desktop of new messages through its notification service
// (org.freedesktop.Notifications on the session bus). Nothing waits for the
// bus: the first notice connects on a thread of its own, where it also asks
// the service whether it reads markup, and notices wait for that; a notice
// goes out without awaiting its answer. Where there is no bus, nothing is
// sent and nothing fails.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // The user's session bus.
    explicit DesktopNotifier(QObject *parent = nullptr);
    // Another bus, such as a test's own.
    explicit DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    // New messages to `number`, the newest of them `newest`.
    void notify(const QString &number, const MessageEntry &newest);

private:
    struct Waiting
    {
        QString number;
        MessageEntry newest;
    };

    void connectToBus();
    void send(const Waiting &notice);

    std::function<QDBusConnection()> m_busMaker;
    std::optional<QDBusConnection> m_bus; // once connected, or known to be absent
    NoticeMarkup m_markup = NoticeMarkup::Escaped;
    bool m_connecting = false;
    QList<Waiting> m_waiting;
};

#endif // TAVRIMO_DESKTOPNOTIFIER_H
