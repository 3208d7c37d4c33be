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

// The rows of `shown` (from the top) whose message is among `keys`.
QList<int> rowsAmong(const QList<MessageEntry> &shown, const QSet<MessageKey> &keys);

#endif // TAVRIMO_NEWMESSAGES_H
