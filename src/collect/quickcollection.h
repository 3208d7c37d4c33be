#ifndef TAVRIMO_QUICKCOLLECTION_H
#define TAVRIMO_QUICKCOLLECTION_H

#include "numberrecord.h"

#include <QString>

#include <functional>

class ParallelFetch;

// Fetches the quick listing's three pages at once with `pages` and hands
// every record to `add`, page by page, in page order. Stops at the first page,
// in that order, that cannot be read and returns why (failureReason()); the
// records of the pages before it have been handed on, those after it are
// not. Empty when all three were read.
QString collectQuickListing(ParallelFetch &pages,
                            const std::function<void(const NumberRecord &)> &add);

#endif // TAVRIMO_QUICKCOLLECTION_H
