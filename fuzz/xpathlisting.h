#ifndef TAVRIMO_XPATHLISTING_H
#define TAVRIMO_XPATHLISTING_H

#include "collect/listingparser.h"

// Listing extraction as its four XPath expressions state it, paired by
// position and cut to the shortest list: the reference that
// parseListingPage() must agree with on any input. Throws SiteError when the
// text holds no element at all.
QList<NumberRecord> listingByXPath(const QString &pageText, CountryAttribute countryAttribute);

#endif // TAVRIMO_XPATHLISTING_H
