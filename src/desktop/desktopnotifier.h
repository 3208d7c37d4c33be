#ifndef TAVRIMO_DESKTOPNOTIFIER_H
#define TAVRIMO_DESKTOPNOTIFIER_H

#include "messages/messageentry.h"
#include "newmessagenotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// Tells the desktop of new messages through its notification service
// (org.freedesktop.Notifications on the session bus). Nothing waits for the
// bus: the first notice connects on a thread of its own, where it also asks
// the service whether it reads markup and offers actions, and notices wait
// for that; a notice goes out without awaiting its answer, and one with
// actions has its answer (its id) taken when it comes. Where there is no bus,
// nothing is sent and nothing fails.
class QWidget;

class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // The user's session bus.
    explicit DesktopNotifier(QObject *parent = nullptr);
    // Another bus, such as a test's own.
    explicit DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    // New messages to `number`, the newest of them `newest`, that `reader`
    // shows (none: no reader shows them). Where the service offers
    // actions, a click on the notice brings the reader up and, when the
    // newest holds a code, the notice's "复制验证码" puts that code on the
    // clipboard; once the reader is closed, neither does anything.
    void notify(const QString &number, const MessageEntry &newest, QWidget *reader);

private slots:
    // The service's signals, heeded only from the service that took the notice.
    void takeAction(uint id, const QString &key, const QDBusMessage &signal);
    void forgetNotice(uint id, uint reason, const QDBusMessage &signal);

private:
    struct Waiting
    {
        QString number;
        MessageEntry newest;
        QPointer<QWidget> reader;
    };
    // A notice sent with actions, under the id the service gave it.
    struct Acting
    {
        QString service; // the unique name of the service that took it
        QString code;
        QPointer<QWidget> reader;
    };

    void connectToBus();
    void send(const Waiting &notice);
    void listenForActions();

    std::function<QDBusConnection()> m_busMaker;
    std::optional<QDBusConnection> m_bus; // once connected, or known to be absent
    NoticeMarkup m_markup = NoticeMarkup::Escaped;
    bool m_actions = false; // the service says it offers actions
    bool m_connecting = false;
    QList<Waiting> m_waiting;
    QHash<uint, Acting> m_acting;
};

#endif // TAVRIMO_DESKTOPNOTIFIER_H
