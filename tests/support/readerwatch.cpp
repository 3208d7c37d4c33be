/*
 * Two timers share the work: a repeating one looks for newly visible readers and passes them to
 * the callback, and a single-shot one closes those still open at the limit. Both also fire inside
 * a dialog's own event loop, while its opener waits.
 */
#include "readerwatch.h"

#include "messages/messagereader.h"

#include <QApplication>

namespace {

void closeAllReaders()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *reader = qobject_cast<MessageReader *>(window)) {
            reader->close();
        }
    }
}

} // namespace

ReaderWatch::ReaderWatch(std::function<void(MessageReader *)> onShown, int limitMs)
    : m_onShown(std::move(onShown))
{
    connect(&m_timer, &QTimer::timeout, this, &ReaderWatch::scan);
    m_timer.start(10);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, closeAllReaders);
    // Counts from construction, not from a reader's appearance.
    m_limit.start(limitMs);
}

ReaderWatch::~ReaderWatch()
{
    closeAllReaders();
}

void ReaderWatch::scan()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *reader = qobject_cast<MessageReader *>(window);
        if (reader && reader->isVisible() && !m_seen.contains(reader)) {
            // Marked before the callback runs, because an event loop started there could call
            // scan() again for the same reader.
            m_seen.insert(reader);
            ++m_count;
            // A later reader may be made where a released one was.
            connect(reader, &QObject::destroyed, this, [this, reader] { m_seen.remove(reader); });
            m_onShown(reader);
        }
    }
}
