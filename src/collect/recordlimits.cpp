/*
 * Cuts one page's records to the limit and words the notes about numbers left out.
 */
#include "recordlimits.h"

QList<NumberRecord> pageRecordsWithinLimit(QList<NumberRecord> records, int &leftOut)
{
    // With 10003 records leftOut is 3 and the last three go; below the limit the negative
    // difference becomes 0.
    leftOut = std::max(0, int(records.size()) - MaxRecordsPerPage);
    if (leftOut > 0) {
        records.erase(records.begin() + MaxRecordsPerPage, records.end());
    }
    return records;
}

QStringList recordLimitNotes(int pagesCut, int rowsRefused)
{
    QStringList notes;
    if (pagesCut > 0) {
        // The second arg() fills both places marked %2.
        notes.append(QStringLiteral("%1 页的号码超过 %2 个，每页只取前 %2 个")
                         .arg(pagesCut)
                         .arg(MaxRecordsPerPage));
    }
    if (rowsRefused > 0) {
        notes.append(QStringLiteral("表格已满 %1 行，其余 %2 个号码未加入")
                         .arg(MaxTableRows)
                         .arg(rowsRefused));
    }
    return notes;
}
