#ifndef TAVRIMO_PAGESUMMARY_H
#define TAVRIMO_PAGESUMMARY_H

#include "messages/messageentry.h"

#include <QList>
#include <QString>

// What a number's page held when it was read, in a line: the newest text's
// time as the site writes it (the site lists the newest first) and how many
// texts the page has: "最新短信 2027-01-01 10:20:15 · 共 17 条".
QString pageSummary(const QList<MessageEntry> &entries);

#endif // TAVRIMO_PAGESUMMARY_H
