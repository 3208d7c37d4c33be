#ifndef TAVRIMO_QUICKCOLLECTION_H
#define TAVRIMO_QUICKCOLLECTION_H

#include "numberrecord.h"

#include <QString>
#include <QStringList>

#include <functional>

class ParallelFetch;

// What quick collection came to.
struct QuickListing
{
    // Why the first page that could not be read failed (failureReason());
    // empty when all three were read.
    QString failure;
    // When all three were read and none gave a number, why, one reason a line
    // as a run's closing box gives them (RunTally::boxReasons(): the site's
    // error statuses, or a layout the program does not read); else empty.
    QStringList noNumbers;
};

// Fetches the quick listing's three pages at once with `pages` and hands
// every record to `add`, page by page, in page order. Stops at the first page,
// in that order, that cannot be read and says why; the records of the pages
// before it have been handed on, those after it are not.
QuickListing collectQuickListing(ParallelFetch &pages,
                                 const std::function<void(const NumberRecord &)> &add);

#endif // TAVRIMO_QUICKCOLLECTION_H
