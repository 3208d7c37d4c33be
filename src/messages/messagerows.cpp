#include "messagerows.h"

#include <algorithm>

namespace {

// The row of the `nth` entry (from 0) of `entries` equal to `entry`, or -1.
int nthRowOf(const QList<MessageEntry> &entries, const MessageEntry &entry, int nth)
{
    for (int row = 0; row < entries.size(); ++row) {
        if (entries.at(row) == entry && nth-- == 0) {
            return row;
        }
    }
    return -1;
}

} // namespace

QList<int> rowsNow(const QList<MessageEntry> &before, const QList<int> &rows,
                   const QList<MessageEntry> &after)
{
    QList<int> now;
    now.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= before.size()) {
            now.append(-1);
            continue;
        }
        const MessageEntry &entry = before.at(row);
        // Which of the messages alike this one is.
        const int nth = int(std::count(before.begin(), before.begin() + row, entry));
        now.append(nthRowOf(after, entry, nth));
    }
    return now;
}
