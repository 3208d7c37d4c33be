#ifndef TAVRIMO_XPATHLISTING_H
#define TAVRIMO_XPATHLISTING_H

#include "collect/listingparser.h"

#include <chrono>

// Listing extraction as its four XPath expressions state it, paired by
// position and cut to the shortest list: the reference that
// parseListingPage() must agree with on any input. Throws SiteError when the
// text holds no element at all or takes the parser longer than `parseLimit`.
QList<NumberRecord> listingByXPath(const QString &pageText, CountryAttribute countryAttribute,
                                   std::chrono::milliseconds parseLimit = DefaultParseLimit);

#endif // TAVRIMO_XPATHLISTING_H
