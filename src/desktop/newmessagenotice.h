#ifndef TAVRIMO_NEWMESSAGENOTICE_H
#define TAVRIMO_NEWMESSAGENOTICE_H

#include "messages/messageentry.h"

#include <QString>

// What the desktop is told of new messages to `number`.
struct NewMessageNotice
{
    QString summary; // "新短信 <number>"
    QString body;    // the newest message's text and, when it holds one, its code
};

// Whether the site's text in a notice's body is escaped: for a notification
// server that reads markup, or one that may (it has not said); not for one
// that has said it shows plain text. The summary is plain text to all.
enum class NoticeMarkup
{
    Escaped,
    Plain,
};

// The notice for the newest of the new messages: its text, at most
// NoticeTextLength characters of it, and "验证码 <code>" on a second line
// where the text holds a code.
NewMessageNotice newMessageNotice(const QString &number, const MessageEntry &newest,
                                  NoticeMarkup markup = NoticeMarkup::Escaped);

constexpr int NoticeTextLength = 200;

#endif // TAVRIMO_NEWMESSAGENOTICE_H
