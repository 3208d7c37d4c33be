#ifndef TAVRIMO_SITEPATHS_H
#define TAVRIMO_SITEPATHS_H

#include <QString>

// Addresses of the site's three kinds of page.
namespace SitePaths {

// Listing page read by background collection; pages count from 0.
QString listingPage(const QString &siteBase, int page);
// Listing page read by quick collection (pages 0, 1 and 2).
QString quickListingPage(const QString &siteBase, int page);
// Message page of one number. The number comes from the table, which the user
// can edit, so it is percent-encoded as a single path segment: a "/", "?" or
// "#" in it cannot reach another path or turn into a query.
QString messagePage(const QString &siteBase, const QString &number);

} // namespace SitePaths

#endif // TAVRIMO_SITEPATHS_H
