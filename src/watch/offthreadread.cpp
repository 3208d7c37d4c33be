#include "offthreadread.h"

#include "app/siteclient.h"
#include "html/largeparseturn.h"
#include "jobs/jobthread.h"
#include "messages/messagepage.h"

#include <QCoreApplication>

#include <memory>
#include <mutex>

namespace {

// Written on the read's thread, taken on the receiver's, under a lock that
// ThreadSanitizer sees (it does not see Qt's event queue order them).
struct ReadResult
{
    std::mutex mutex;
    MessagePageRead read;
};

} // namespace

JobThread *readMessagePageOffThread(const SiteSettings &settings, const QString &address,
                                    QObject *receiver,
                                    std::function<void(const MessagePageRead &)> done)
{
    auto result = std::make_shared<ReadResult>();
    auto *thread = new JobThread(
        [settings, address, result] {
            SiteClient client(settings);
            MessagePageRead read = readMessagePage(client, address);
            LargeParseTurn::handBackHeap();
            const std::lock_guard<std::mutex> lock(result->mutex);
            result->read = std::move(read);
        },
        QCoreApplication::instance());
    QObject::connect(thread, &JobThread::jobDone, thread, &QObject::deleteLater);
    QObject::connect(thread, &JobThread::jobDone, receiver, [result, done = std::move(done)] {
        MessagePageRead read;
        {
            const std::lock_guard<std::mutex> lock(result->mutex);
            read = std::move(result->read);
        }
        done(read);
    });
    thread->start();
    return thread;
}
