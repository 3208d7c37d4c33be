#ifndef TAVRIMO_SITEADDRESSES_H
#define TAVRIMO_SITEADDRESSES_H

#include <QString>
#include <QStringList>

// The addresses a background run of `pages` pages reads, in page order.
QStringList listingAddresses(const QString &siteBase, int pages);

#endif // TAVRIMO_SITEADDRESSES_H
