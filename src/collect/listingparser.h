#ifndef TAVRIMO_LISTINGPARSER_H
#define TAVRIMO_LISTINGPARSER_H

#include "html/htmlparse.h"
#include "numberrecord.h"

#include <QList>

#include <chrono>

// Which attribute of the flag image names the country.
enum class CountryAttribute
{
    Alt,   // background collection
    Title, // quick collection
};

// The numbers on one listing page. The four lists (numbers, links, statuses,
// countries) are paired by position and cut to the shortest, so a card that
// lacks one item shifts every later pairing. Throws SiteError when the text
// holds no element at all or takes the parser longer than `parseLimit`.
QList<NumberRecord> parseListingPage(const QString &pageText, CountryAttribute countryAttribute,
                                     std::chrono::milliseconds parseLimit = DefaultParseLimit);

#endif // TAVRIMO_LISTINGPARSER_H
