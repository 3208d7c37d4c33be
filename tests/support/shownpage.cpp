#include "shownpage.h"

NumberPage shownPage(const QString &number, const QList<MessageEntry> &entries, int status,
                     bool hasTable)
{
    NumberPage page;
    page.number = number;
    page.entries = entries;
    page.status = status;
    page.hasTable = hasTable;
    return page;
}
