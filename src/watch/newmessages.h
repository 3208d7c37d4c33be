#ifndef TAVRIMO_NEWMESSAGES_H
#define TAVRIMO_NEWMESSAGES_H

#include "messages/messageentry.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// A message as the reader tells it apart from the others: its text and its
// time. Two messages with the same of both are the same message.
using MessageKey = QPair<QString, QString>;

MessageKey messageKey(const MessageEntry &entry);
QSet<MessageKey> messageKeys(const QList<MessageEntry> &entries);

// The entries of `after`, in its order, whose key is not among `before`'s.
QList<MessageEntry> newMessages(const QList<MessageEntry> &before,
                                const QList<MessageEntry> &after);
// The same against the keys of every message known before.
QList<MessageEntry> newMessages(const QSet<MessageKey> &known, const QList<MessageEntry> &after);

// The rows of `shown` (from the top) whose message is among `keys`.
QList<int> rowsAmong(const QList<MessageEntry> &shown, const QSet<MessageKey> &keys);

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

#endif // TAVRIMO_NEWMESSAGES_H
