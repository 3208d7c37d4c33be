#ifndef TAVRIMO_HIDDENROWS_H
#define TAVRIMO_HIDDENROWS_H

#include <functional>

class QTableView;

// Hiding many rows of a table view at once, and walking over the rows it
// still shows.

// Hides every row in [first, last] for which `hidden` says so and shows the
// others. Row by row, the vertical header works out the position of every
// row again after each change (10,000 rows took 80 ms); with its updates held
// back it leaves that to the next layout, once.
void setRowsHidden(QTableView *view, int first, int last, const std::function<bool(int)> &hidden);

// The first shown row from `row` on, going by `step` (1 or -1); -1 if none.
int shownRowFrom(const QTableView *view, int row, int step);

// The row reached from `row`, going by `step` (1 or -1), once `count` shown
// rows have been passed, or the first or last row if the table ends before.
int rowPastShown(const QTableView *view, int row, int step, int count);

#endif // TAVRIMO_HIDDENROWS_H
