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

#endif // TAVRIMO_NEWMESSAGES_H
