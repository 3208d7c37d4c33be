#ifndef TAVRIMO_MESSAGEPAGE_H
#define TAVRIMO_MESSAGEPAGE_H

#include "app/pageread.h"
#include "messageentry.h"

#include <QList>

class SiteClient;

// The messages on a message page's text: contents and times paired by
// position, cut to the shorter list. Throws SiteError when the text holds no
// element at all.
QList<MessageEntry> parseMessagePage(const QString &pageText);

// Fetches a number's message page and reads its messages. Throws SiteError.
QList<MessageEntry> get_content(SiteClient &client, const QString &address);

// The same as a page read: the messages and the status they came with, or
// the reason there are none; a failure is traced as a failed read.
PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address);

#endif // TAVRIMO_MESSAGEPAGE_H
