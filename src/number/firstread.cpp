#include "firstread.h"

#include "messages/messagepage.h"

#include <QThreadPool>

#include <memory>

FirstRead::FirstRead(SiteClient &client, const QString &address)
{
    // A pool thread rather than a new one: a thread's first transfer and
    // parse set up what the next ones reuse, which cost a new thread for
    // each read more than building the reader saves.
    auto promise = std::make_shared<std::promise<MessagePageRead>>();
    m_read = promise->get_future();
    QThreadPool::globalInstance()->start(
        [promise, &client, address] { promise->set_value(readMessagePage(client, address)); });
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
