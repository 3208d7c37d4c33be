#include "traynotifier.h"

#include "newmessagenotice.h"
#include "widgets/bidicontrols.h"
#include "widgets/windowplacement.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

// How long the tray shows a notice; the icon goes with it.
const int NoticeMs = 10000;

} // namespace

TrayNotifier::TrayNotifier(QObject *parent)
    : QObject(parent)
{
    m_hide.setSingleShot(true);
    m_hide.setInterval(NoticeMs);
    connect(&m_hide, &QTimer::timeout, this, [this] { m_tray->hide(); });
}

void TrayNotifier::notify(const QString &number, const MessageEntry &newest, QWidget *reader)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
        m_tray->setToolTip(QStringLiteral("Tavrimo"));
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
            m_hide.stop();
            m_tray->hide();
            if (m_reader && m_reader->isVisible()) {
                bringToFront(m_reader);
            }
        });
    }
    m_reader = reader;
    // Bidirectional controls in sight, as the reader's cells show them.
    MessageEntry shown = newest;
    shown.content = bidiControlsShown(newest.content);
    const NewMessageNotice notice =
        newMessageNotice(bidiControlsShown(number), shown, NoticeMarkup::Plain);
    m_tray->show();
    m_tray->showMessage(notice.summary, notice.body, QSystemTrayIcon::Information, NoticeMs);
    m_hide.start();
}
