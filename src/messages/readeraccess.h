#ifndef TAVRIMO_READERACCESS_H
#define TAVRIMO_READERACCESS_H

class QString;
class QTableWidget;
class QWidget;

// A reader as the keyboard and screen readers reach it. Tab leaves its table
// instead of walking its cells; Shift+F10 and the Menu key open the table's
// menu at the current cell.
void arrangeReaderAccess(QTableWidget *table);

// Names the reader for the number it shows ("阅读短信 <number>"), its window
// title staying as it is, and its table for the number.
void nameReader(QWidget *reader, QTableWidget *table, const QString &number);

#endif // TAVRIMO_READERACCESS_H
