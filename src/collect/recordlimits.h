#ifndef TAVRIMO_RECORDLIMITS_H
#define TAVRIMO_RECORDLIMITS_H

#include "numberrecord.h"

#include <QList>
#include <QStringList>

// How many numbers one listing page may add: a page of the site lists forty,
// and more than this is a page built to flood the table.
inline constexpr int MaxRecordsPerPage = 10000;
// How many rows the number table holds at most.
inline constexpr int MaxTableRows = 100000;

// The page's records, the first MaxRecordsPerPage of them; `leftOut` gets
// how many were dropped.
QList<NumberRecord> pageRecordsWithinLimit(QList<NumberRecord> records, int &leftOut);

// What the closing box adds when numbers were left out: `pagesCut` pages had
// more than a page may add, and `rowsRefused` numbers found the table full.
QStringList recordLimitNotes(int pagesCut, int rowsRefused);

#endif // TAVRIMO_RECORDLIMITS_H
