#ifndef TAVRIMO_READERSELECTION_H
#define TAVRIMO_READERSELECTION_H

#include "messageentry.h"

#include <QList>

#include <optional>

class QAbstractItemView;

// What the user selected in a reader's table, held by message rather than by
// row: taken before the rows are drawn again and put back after, wherever
// those messages then stand, so that a copy never takes whatever message has
// moved into a selected row. Cells of rows without a message are not kept.
class ReaderSelection
{
public:
    // The selected cells and the current one of `table`, whose rows show
    // `shown` from the top.
    static ReaderSelection take(const QAbstractItemView &table, const QList<MessageEntry> &shown);

    // Selects again the cells of the messages still among `shown`, the rows
    // of `table` now; the current cell follows its message too, and is
    // scrolled into view if it was in view. When none is left, nothing is
    // selected or current.
    void restore(QAbstractItemView &table, const QList<MessageEntry> &shown) const;

    // Selects the cell in `column` of the first row, and makes it current,
    // when `shown` holds a message; otherwise selects nothing.
    static void selectFirst(QAbstractItemView &table, const QList<MessageEntry> &shown, int column);

    // The row the user chose in `table`: the current cell's when it is
    // selected, else the last selected cell's; none when nothing is selected.
    static std::optional<int> chosenRow(const QAbstractItemView &table);

private:
    QList<MessageEntry> m_shown;
    // The selected cells, then, when there is one, the lead: the current cell,
    // or else the last selected one.
    QList<int> m_rows;
    QList<int> m_columns;
    bool m_hasLead = false;
    bool m_leadInView = false;
};

#endif // TAVRIMO_READERSELECTION_H
