#ifndef TAVRIMO_MESSAGEPAGE_H
#define TAVRIMO_MESSAGEPAGE_H

#include "app/pageread.h"
#include "html/htmlparse.h"
#include "messageentry.h"

#include <QList>

#include <chrono>

class FetchedPage;
class SiteClient;

// A message page as read: its messages, and whether it had a message table
// at all. A page in another layout, or a maintenance page, has none; a number
// without texts has the table and no rows.
struct MessagePage
{
    QList<MessageEntry> entries;
    bool hasTable = false;
};

// The messages on a message page's text, one per row of the message tables'
// bodies, in page order: the content is all the text of the row's second
// cell, the time all that of its third (th cells are not counted). A row
// with neither is not a message; a missing cell gives that message an empty
// value. Throws SiteError when the text holds no element at all or takes the
// parser longer than `parseLimit`.
MessagePage parseMessageTable(const QString &pageText,
                              std::chrono::milliseconds parseLimit = DefaultParseLimit);
// Its messages alone.
QList<MessageEntry> parseMessagePage(const QString &pageText,
                                     std::chrono::milliseconds parseLimit = DefaultParseLimit);

// Fetches a number's message page and reads its messages, within the
// client's parse limit: the page as read (its messages, whether it had a
// message table, and `recognised` when it had) and the status it came with,
// or the reason there is none, a failure traced as a failed read. Every read
// of a message page, the reader's and a watch's, comes here.
PageRead<MessagePage> get_content(SiteClient &client, const QString &address);
// The same for a message page fetched side by side with others
// (ParallelFetch), parsed within `parseLimit`.
PageRead<MessagePage> get_content(const FetchedPage &page, std::chrono::milliseconds parseLimit);

// A message page read as the reader and a watch take it: its messages, the
// status they came with, or the reason there are none. A page without a
// message table is read, and not `recognised`; one that failed says nothing
// of its layout and is left `recognised`.
PageRead<QList<MessageEntry>> messagesRead(PageRead<MessagePage> page);
// get_content as the reader and a watch take it (messagesRead).
PageRead<QList<MessageEntry>> readMessagePage(SiteClient &client, const QString &address);

#endif // TAVRIMO_MESSAGEPAGE_H
