#include "firstread.h"

#include "messages/messagepage.h"

#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>

namespace {

// Qt's pool hands a task to its thread under a lock of its own, one that
// ThreadSanitizer cannot follow; taking this one on both sides as well makes
// what the caller wrote before the read (its client, the task) visibly
// written before the read begins.
std::mutex &handOver()
{
    static std::mutex lock;
    return lock;
}

} // namespace

FirstRead::FirstRead(SiteClient &client, const QString &address)
{
    // A pool thread rather than a new one: a thread's first transfer and
    // parse set up what the next ones reuse, which cost a new thread for
    // each read more than building the reader saves.
    auto promise = std::make_shared<std::promise<MessagePageRead>>();
    m_read = promise->get_future();
    std::function<void()> read = [promise, &client, address] {
        { const std::lock_guard<std::mutex> taken(handOver()); }
        promise->set_value(readMessagePage(client, address));
    };
    { const std::lock_guard<std::mutex> given(handOver()); }
    QThreadPool::globalInstance()->start(std::move(read));
}

FirstRead::~FirstRead()
{
    if (m_read.valid()) {
        m_read.wait();
    }
}

MessagePageRead FirstRead::take()
{
    return m_read.get();
}
