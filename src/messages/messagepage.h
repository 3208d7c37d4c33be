#ifndef TAVRIMO_MESSAGEPAGE_H
#define TAVRIMO_MESSAGEPAGE_H

#include "app/pageread.h"
#include "html/htmlparse.h"
#include "messageentry.h"

#include <QList>

#include <chrono>

class SiteClient;

// The messages on a message page's text: contents and times paired by
// position, cut to the shorter list. Throws SiteError when the text holds no
// element at all or takes the parser longer than `parseLimit`.
QList<MessageEntry> parseMessagePage(const QString &pageText,
                                     std::chrono::milliseconds parseLimit = DefaultParseLimit);

// Fetches a number's message page and reads its messages, within the
// client's parse limit. Throws SiteError. Every read of a message page, the
// reader's and a watch's, comes here.
QList<MessageEntry> get_content(SiteClient &client, const QString &address);

// get_content as a page read: the messages and the status they came with, or
// the reason there are none; a failure is traced as a failed read.
PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address);

#endif // TAVRIMO_MESSAGEPAGE_H
