#ifndef TAVRIMO_WATCHCONTROL_H
#define TAVRIMO_WATCHCONTROL_H

#include "watch/messagewatch.h"

#include <QList>
#include <QObject>
#include <QTime>

class NoteLine;
class QAction;
class QBoxLayout;
class QWidget;

// A reader's watch over its number as the user sees it: the checkable
// "自动刷新" entry (Ctrl+R, once a press), and a line at the end of the
// reader's layout that says how the watch goes. The line is there only while
// the reader watches, or to say why watching stopped on its own; a reader that
// does not watch looks as it always has. A failed poll shows no box.
class WatchControl : public QObject
{
    Q_OBJECT

public:
    WatchControl(QBoxLayout *layout, QWidget *reader);

    // Where the number's page is and how to read it, how many of its messages
    // the reader shows and which it shows now; until this is set the entry is
    // disabled.
    void setSource(const SiteSettings &settings, const QString &address, const WatchTiming &timing,
                   int shown, const QList<MessageEntry> &entries);

    QAction *action() const { return m_action; }
    NoteLine *line() const { return m_line; }
    MessageWatch *watch() const { return m_watch; }
    bool isWatching() const;
    void setWatching(bool on);
    // Polls at once while watching (F5); false when not watching.
    bool pollNow();
    // The reader read its page itself (not a poll), and shows these messages.
    void noteRead(const QList<MessageEntry> &entries);

private:
    void takePoll(const MessagePageRead &page);
    void takeStop(MessageWatch::Stop why);

    QAction *m_action;
    NoteLine *m_line;
    MessageWatch *m_watch = nullptr;
    QTime m_lastRead;
    int m_messages = 0;
};

#endif // TAVRIMO_WATCHCONTROL_H
