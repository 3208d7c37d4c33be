/*
 * Hides a table view's rows by a predicate and walks over those left visible. The view's own
 * hidden flags are the only state shared, so a walk sees whatever was hidden last.
 */
#include "hiddenrows.h"

#include <QHeaderView>
#include <QTableView>

void setRowsHidden(QTableView *view, int first, int last, const std::function<bool(int)> &hidden)
{
    QHeaderView *header = view->verticalHeader();
    // The earlier setting is put back afterwards, so updates a caller had already held back stay
    // held.
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (int row = first; row <= last; ++row) {
        view->setRowHidden(row, hidden(row));
    }
    header->setUpdatesEnabled(updates);
}

int shownRowFrom(const QTableView *view, int row, int step)
{
    const int rows = view->model()->rowCount();
    for (; row >= 0 && row < rows; row += step) {
        if (!view->isRowHidden(row)) {
            return row;
        }
    }
    return -1;
}

int rowPastShown(const QTableView *view, int row, int step, int count)
{
    const int lastRow = view->model()->rowCount() - 1;
    // With nothing hidden, arithmetic replaces the walk: row 3, step -1, count 5 gives -2, bounded
    // to 0.
    if (view->verticalHeader()->hiddenSectionCount() == 0) {
        return qBound(0, row + step * count, lastRow);
    }
    int passed = 0;
    while (passed < count && row + step >= 0 && row + step <= lastRow) {
        row += step;
        if (!view->isRowHidden(row)) {
            ++passed;
        }
    }
    return row;
}
