#ifndef TAVRIMO_MESSAGEROWS_H
#define TAVRIMO_MESSAGEROWS_H

#include "messageentry.h"

#include <QList>

// Where messages shown in some rows stand once the rows show other entries:
// for each of `rows` (rows of `before`), the row of the same message in
// `after`, or -1 when it is no longer there (or the row held no message). A
// message is told by its text and its time; when the same one is listed more
// than once, the first of them before is the first of them after.
QList<int> rowsNow(const QList<MessageEntry> &before, const QList<int> &rows,
                   const QList<MessageEntry> &after);

#endif // TAVRIMO_MESSAGEROWS_H
