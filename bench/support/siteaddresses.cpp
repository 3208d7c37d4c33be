/*
 * Builds the listing addresses by page index, counting from 0.
 */
#include "siteaddresses.h"

#include "app/sitepaths.h"

QStringList listingAddresses(const QString &siteBase, int pages)
{
    QStringList addresses;
    for (int page = 0; page < pages; ++page) {
        addresses.append(SitePaths::listingPage(siteBase, page));
    }
    return addresses;
}
