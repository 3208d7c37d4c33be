#include "desktopnotifier.h"

#include "jobs/offthreadjob.h"
#include "messages/verificationcode.h"
#include "widgets/bidicontrols.h"
#include "widgets/windowplacement.h"

#include <QClipboard>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <iterator>
#include <utility>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
// How long the connecting thread waits for the service to say what it reads.
const int CapabilitiesWaitMs = 2000;
// The keys of a notice's actions: "default" is a click on the notice itself.
const QString ClickKey = QStringLiteral("default");
const QString CopyCodeKey = QStringLiteral("copy-code");

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(Service, Path, Service, method);
}

// What the connecting thread found.
struct Connected
{
    std::optional<QDBusConnection> bus;
    NoticeMarkup markup = NoticeMarkup::Escaped;
    bool actions = false;
};

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent)
    : QObject(parent)
    , m_busMaker([] { return QDBusConnection::sessionBus(); })
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_busMaker([bus] { return bus; })
{
}

void DesktopNotifier::notify(const QString &number, const MessageEntry &newest, QWidget *reader)
{
    const Waiting notice{number, newest, reader};
    if (m_bus) {
        send(notice);
        return;
    }
    m_waiting.append(notice);
    connectToBus();
}

void DesktopNotifier::connectToBus()
{
    if (m_connecting) {
        return;
    }
    m_connecting = true;
    // Connecting may wait on a bus that does not answer; the window must not.
    runOffThread<Connected>(
        [makeBus = m_busMaker] {
            Connected connected;
            connected.bus = makeBus();
            // Escaped unless the service says it shows plain text; one that
            // does not answer (not running yet) may read markup.
            if (connected.bus->isConnected()) {
                const QDBusMessage reply = connected.bus->call(
                    call(QStringLiteral("GetCapabilities")), QDBus::Block, CapabilitiesWaitMs);
                if (reply.type() == QDBusMessage::ReplyMessage) {
                    const QStringList capabilities = reply.arguments().value(0).toStringList();
                    if (!capabilities.contains(QStringLiteral("body-markup"))) {
                        connected.markup = NoticeMarkup::Plain;
                    }
                    connected.actions = capabilities.contains(QStringLiteral("actions"));
                }
            }
            return connected;
        },
        this, [this](Connected connected) {
            m_bus = connected.bus;
            m_markup = connected.markup;
            m_actions = connected.actions;
            m_connecting = false;
            if (m_actions) {
                listenForActions();
            }
            for (const Waiting &notice : std::exchange(m_waiting, {})) {
                send(notice);
            }
        });
}

void DesktopNotifier::send(const Waiting &waiting)
{
    if (!m_bus || !m_bus->isConnected()) {
        return;
    }
    // The notice shows the site's text with its bidirectional controls in
    // sight, as the reader's cells do.
    MessageEntry newest = waiting.newest;
    newest.content = bidiControlsShown(newest.content);
    const NewMessageNotice notice =
        newMessageNotice(bidiControlsShown(waiting.number), newest, m_markup);
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tavrimo")},
                            {QStringLiteral("category"), QStringLiteral("im.received")}};
    const QString code = findVerificationCode(waiting.newest.content);
    QStringList actions;
    if (m_actions && waiting.reader) {
        actions << ClickKey << QString();
        if (!code.isEmpty()) {
            actions << CopyCodeKey << QStringLiteral("复制验证码");
        }
    }
    message << QStringLiteral("Tavrimo") << uint(0) << QStringLiteral("tavrimo") << notice.summary
            << notice.body << actions << hints << int(-1);
    if (actions.isEmpty()) {
        // Sent, not awaited: a slow or missing service holds nothing up.
        m_bus->asyncCall(message);
        return;
    }
    // Its actions come back under the id the service answers with.
    auto *answer = new QDBusPendingCallWatcher(m_bus->asyncCall(message), this);
    connect(
        answer, &QDBusPendingCallWatcher::finished, this,
        [this, code, reader = waiting.reader](QDBusPendingCallWatcher *answered) {
            answered->deleteLater();
            const QDBusMessage reply = answered->reply();
            if (reply.type() != QDBusMessage::ReplyMessage) {
                return;
            }
            // Notices of closed readers do nothing; they need not be kept.
            for (auto it = m_acting.begin(); it != m_acting.end();) {
                it = it->reader ? std::next(it) : m_acting.erase(it);
            }
            m_acting.insert(reply.arguments().value(0).toUInt(), {reply.service(), code, reader});
        });
}

void DesktopNotifier::listenForActions()
{
    // Any sender matches here (naming the service would look up its owner,
    // a call that waits); the slots check who sent the signal.
    m_bus->connect(QString(), Path, Service, QStringLiteral("ActionInvoked"), this,
                   SLOT(takeAction(uint, QString, QDBusMessage)));
    m_bus->connect(QString(), Path, Service, QStringLiteral("NotificationClosed"), this,
                   SLOT(forgetNotice(uint, uint, QDBusMessage)));
}

void DesktopNotifier::takeAction(uint id, const QString &key, const QDBusMessage &signal)
{
    const auto acting = m_acting.constFind(id);
    if (acting == m_acting.constEnd() || acting->service != signal.service()) {
        return;
    }
    QWidget *reader = acting->reader;
    if (!reader || !reader->isVisible()) {
        return;
    }
    if (key == CopyCodeKey && !acting->code.isEmpty()) {
        QGuiApplication::clipboard()->setText(acting->code);
    } else if (key == ClickKey) {
        bringToFront(reader);
    }
}

void DesktopNotifier::forgetNotice(uint id, uint /*reason*/, const QDBusMessage &signal)
{
    const auto acting = m_acting.find(id);
    if (acting != m_acting.end() && acting->service == signal.service()) {
        m_acting.erase(acting);
    }
}
