#ifndef TAVRIMO_SITESETTINGS_H
#define TAVRIMO_SITESETTINGS_H

#include "html/htmlparse.h"

#include <QByteArray>
#include <QString>

// Where the listing site lives and how patient we are with it. The program
// builds one from compiled-in values; tests hand in their own.
struct SiteSettings
{
    QString siteBase;    // https origin without a trailing slash
    QByteArray caBundle; // PEM list of the only authorities we trust
    int connectTimeoutMs = 10000;
    int stallTimeoutMs = 15000; // nothing received for this long fails the fetch
    int totalTimeoutMs = 30000;
    qint64 maxBodyBytes = qint64(32) * 1024 * 1024;
    long maxRedirects = 5;
    // Parse time one page may take; a page not parsed by then fails.
    int parseLimitMs = int(DefaultParseLimit.count());
};

#endif // TAVRIMO_SITESETTINGS_H
