#include "backgroundread.h"

#include "app/siteclient.h"
#include "jobs/jobthread.h"
#include "messages/messagepage.h"

#include <QCoreApplication>

#include <memory>
#include <mutex>

namespace {

// Written on the read's thread, taken on ours, under a lock that
// ThreadSanitizer sees (it does not see Qt's event queue order them).
struct ReadResult
{
    std::mutex mutex;
    MessagePageRead read;
};

} // namespace

BackgroundRead::BackgroundRead(const SiteSettings &settings, const QString &address,
                               QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_address(address)
{
}

BackgroundRead::~BackgroundRead()
{
    if (m_inFlight) {
        disconnect(m_inFlight, nullptr, this, nullptr);
        m_inFlight->requestInterruption();
    }
}

bool BackgroundRead::start()
{
    if (isReading()) {
        return false;
    }
    auto result = std::make_shared<ReadResult>();
    // Owned by the application: a read walked away from ends on its own, and
    // the application waits for it when it quits.
    auto *thread = new JobThread(
        [settings = m_settings, address = m_address, result] {
            SiteClient client(settings);
            MessagePageRead read = readMessagePage(client, address);
            const std::lock_guard<std::mutex> lock(result->mutex);
            result->read = std::move(read);
        },
        QCoreApplication::instance());
    connect(thread, &JobThread::jobDone, thread, &QObject::deleteLater);
    connect(thread, &JobThread::jobDone, this, [this, result] {
        m_inFlight.clear();
        MessagePageRead read;
        {
            const std::lock_guard<std::mutex> lock(result->mutex);
            read = std::move(result->read);
        }
        emit done(read);
    });
    m_inFlight = thread;
    thread->start();
    return true;
}
