#include "desktopnotifier.h"

#include "jobs/jobthread.h"
#include "widgets/bidicontrols.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <utility>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
// How long the connecting thread waits for the service to say what it reads.
const int CapabilitiesWaitMs = 2000;

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(Service, Path, Service, method);
}

// Handed from the connecting thread under a lock that ThreadSanitizer sees.
struct Connected
{
    std::mutex mutex;
    std::optional<QDBusConnection> bus;
    NoticeMarkup markup = NoticeMarkup::Escaped;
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

void DesktopNotifier::notify(const QString &number, const MessageEntry &newest)
{
    const Waiting notice{number, newest};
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
    auto connected = std::make_shared<Connected>();
    // Connecting may wait on a bus that does not answer; the window must not.
    auto *thread = new JobThread(
        [makeBus = m_busMaker, connected] {
            const QDBusConnection bus = makeBus();
            // Escaped unless the service says it shows plain text; one that
            // does not answer (not running yet) may read markup.
            NoticeMarkup markup = NoticeMarkup::Escaped;
            if (bus.isConnected()) {
                const QDBusMessage reply = bus.call(call(QStringLiteral("GetCapabilities")),
                                                    QDBus::Block, CapabilitiesWaitMs);
                if (reply.type() == QDBusMessage::ReplyMessage
                    && !reply.arguments().value(0).toStringList().contains(
                        QStringLiteral("body-markup"))) {
                    markup = NoticeMarkup::Plain;
                }
            }
            const std::lock_guard<std::mutex> lock(connected->mutex);
            connected->bus = bus;
            connected->markup = markup;
        },
        QCoreApplication::instance());
    connect(thread, &JobThread::jobDone, thread, &QObject::deleteLater);
    connect(thread, &JobThread::jobDone, this, [this, connected] {
        {
            const std::lock_guard<std::mutex> lock(connected->mutex);
            m_bus = connected->bus;
            m_markup = connected->markup;
        }
        m_connecting = false;
        for (const Waiting &notice : std::exchange(m_waiting, {})) {
            send(notice);
        }
    });
    thread->start();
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
    message << QStringLiteral("Tavrimo") << uint(0) << QStringLiteral("tavrimo") << notice.summary
            << notice.body << QStringList() << hints << int(-1);
    // Sent, not awaited: a slow or missing service holds nothing up.
    m_bus->asyncCall(message);
}
