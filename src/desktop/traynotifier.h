#ifndef TAVRIMO_TRAYNOTIFIER_H
#define TAVRIMO_TRAYNOTIFIER_H

#include "messages/messageentry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QSystemTrayIcon;
class QWidget;

// Tells the user of new messages where there is no notification service on
// a session bus (Windows): the program's icon in the system tray, shown for
// the notice, with the notice as its message. The tray shows plain text, so
// the site's text goes out as it is. A click on the message brings up the
// reader of the newest notice, while it is open. Where the system has no
// tray, nothing is shown and nothing fails.
class TrayNotifier : public QObject
{
    Q_OBJECT

public:
    explicit TrayNotifier(QObject *parent = nullptr);

    // New messages to `number`, the newest of them `newest`, that `reader`
    // shows (none: no reader shows them).
    void notify(const QString &number, const MessageEntry &newest, QWidget *reader);

private:
    QSystemTrayIcon *m_tray = nullptr; // made for the first notice
    QPointer<QWidget> m_reader;        // of the notice shown last
    QTimer m_hide;                     // the icon goes with the last notice
};

#endif // TAVRIMO_TRAYNOTIFIER_H
