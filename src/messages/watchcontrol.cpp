/*
 * Joins a checkable action and a status line to a MessageWatch. The user's toggles reach
 * setWatching through the action's triggered signal, and the watch's polled and stopped signals
 * come back as new text in the line. The time and size of the last read are kept here, whether or
 * not the reader watches, so that the line can show them as soon as watching starts.
 */
#include "watchcontrol.h"

#include "readertexts.h"
#include "widgets/noteline.h"

#include <QAction>
#include <QBoxLayout>
#include <QWidget>

WatchControl::WatchControl(QBoxLayout *layout, QWidget *reader)
    : QObject(reader)
    , m_action(new QAction(QStringLiteral("自动刷新"), reader))
    , m_line(new NoteLine(layout, nullptr, reader))
{
    m_line->setObjectName(QStringLiteral("watchLine"));
    m_action->setCheckable(true);
    m_action->setEnabled(false);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_action->setShortcutContext(Qt::WindowShortcut);
    m_action->setShortcutVisibleInContextMenu(true);
    // A held Ctrl+R would turn watching on and off and on.
    m_action->setAutoRepeat(false);
    // A QAction's shortcut works only once the action belongs to a widget, so the reader gets it
    // even if no menu is open.
    reader->addAction(m_action);
    // Only the user's own choice: the entry is also unchecked when watching
    // stops on its own, which must not take that line away.
    connect(m_action, &QAction::triggered, this, &WatchControl::setWatching);
}

// May be called again for another address: the new watch starts out stopped, with the entry
// unchecked and the line empty.
void WatchControl::setSource(const SiteSettings &settings, const QString &address,
                             const WatchTiming &timing, int shown,
                             const QList<MessageEntry> &entries)
{
    // Deleting the old watch also ends its connections, so none of its signals can reach the line
    // of the new source.
    delete m_watch;
    m_watch = new MessageWatch(settings, address, timing, shown, this);
    m_watch->know(entries);
    connect(m_watch, &MessageWatch::polled, this, &WatchControl::takePoll);
    connect(m_watch, &MessageWatch::stopped, this, &WatchControl::takeStop);
    m_action->setEnabled(true);
    m_action->setChecked(false);
    m_line->say(QString());
}

bool WatchControl::isWatching() const
{
    return m_watch && m_watch->isWatching();
}

// Does nothing before setSource. Works for the user's click and for calls from code alike.
void WatchControl::setWatching(bool on)
{
    if (!m_watch) {
        return;
    }
    if (on) {
        m_watch->start();
        m_line->say(watchingText(m_lastRead, m_messages));
    } else {
        m_watch->stop();
        m_line->say(QString());
    }
    // A click has already set this state; a call from code has not. setChecked does not emit
    // triggered, so this does not call setWatching again.
    m_action->setChecked(on);
}

bool WatchControl::pollNow()
{
    if (!isWatching()) {
        return false;
    }
    m_watch->pollNow();
    return true;
}

// The watch is told of these messages even while it is stopped; only the line waits until the
// reader watches.
void WatchControl::noteRead(const QList<MessageEntry> &entries)
{
    if (m_watch) {
        m_watch->know(entries);
    }
    m_lastRead = QTime::currentTime();
    m_messages = entries.size();
    if (isWatching()) {
        m_line->say(watchingText(m_lastRead, m_messages));
    }
}

void WatchControl::takePoll(const MessagePageRead &page)
{
    if (page.ok()) {
        m_lastRead = QTime::currentTime();
        m_messages = page.value.size();
        m_line->say(watchingText(m_lastRead, m_messages));
    } else {
        // What is shown stays; the line says why and when the next poll is.
        m_line->say(watchFailedText(page.failure, m_watch->nextPollAt().time()));
    }
}

// Sets the line itself rather than calling setWatching(false), which would empty it and lose the
// reason.
void WatchControl::takeStop(MessageWatch::Stop why)
{
    m_action->setChecked(false);
    m_line->say(why == MessageWatch::Stop::Gone ? watchGoneText()
                                                : watchTimeUpText(m_watch->timing().limitMs));
}
