#ifndef TAVRIMO_NUMBERPAGE_H
#define TAVRIMO_NUMBERPAGE_H

#include "app/pageread.h"
#include "messages/messageentry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

using MessagePageRead = PageRead<QList<MessageEntry>>;

// What one open number's message page is, as its owner (NumberMessages) says
// it after each change: the page shown, which of its rows show messages not
// yet seen, what the change was, and how its watch goes. A reader draws it;
// its watch line says it.
struct NumberPage
{
    enum class Change
    {
        FirstRead,    // the reader's first read ended
        Refreshed,    // an F5 read (not watching) ended
        RefreshBegan, // one began: it runs in the background
        Polled,       // a watch's poll ended (F5 while watching is one)
        Seen,         // the user has looked at the new messages
        WatchOn,      // the user turned watching on
        WatchOff,     // or off
        TimeUp,       // watching stopped on its own: its time was up
        Gone,         // or the site said the page is gone
    };

    Change change = Change::FirstRead;
    QString number;
    // The page shown: its messages, the HTTP status they came with (0: not
    // known), and whether it had a message table at all.
    QList<MessageEntry> entries;
    int status = 0;
    bool hasTable = true;
    bool humanCheck = false;      // the error page asks for a check in a browser
    bool redraw = true;           // the rows are to be drawn again from the page
    QList<int> newRows;           // rows (from the top) of messages not yet seen
    QList<MessageEntry> fresh;    // the messages this poll found new, newest first
    QString failure;              // why the read failed; what is shown stays
    bool reading = false;         // an F5 read is under way
    bool watching = false;
    QTime lastRead;               // when the page was last read
    QDateTime nextPollAt;         // while watching after a poll
    int limitMs = 0;              // how long a watch lasts

    // Whether the change ends a read that failed.
    bool readFailed() const { return !failure.isEmpty(); }
};

// Whether the read brought the number's messages: a page without error, with
// a message table, whether or not it holds any.
bool showsMessages(const MessagePageRead &read);

// A poll's read as a watch takes it: an error page is not an empty one, and
// its "no messages" must neither wipe the rows nor make every message new
// once the site is back; nor is a maintenance page, or one in another layout.
// Both are failed polls, traced with `address`.
MessagePageRead asPoll(const MessagePageRead &read, const QString &address);

#endif // TAVRIMO_NUMBERPAGE_H
