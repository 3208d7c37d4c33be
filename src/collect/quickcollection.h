#ifndef TAVRIMO_QUICKCOLLECTION_H
#define TAVRIMO_QUICKCOLLECTION_H

#include "numberrecord.h"

#include <QString>

#include <functional>

class SiteClient;

// Reads the quick listing's three pages one after another with `client` and
// hands every record to `add`, page by page, in order. Stops at the first page
// that cannot be read and returns why (failureReason()); the records of the
// pages before it have been handed on. Empty when all three were read.
QString collectQuickListing(SiteClient &client,
                            const std::function<void(const NumberRecord &)> &add);

#endif // TAVRIMO_QUICKCOLLECTION_H
