#ifndef TAVRIMO_SITESETTINGS_H
#define TAVRIMO_SITESETTINGS_H

#include "html/htmlparse.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <algorithm>
#include <chrono>

// Where the listing site lives and how patient we are with it. The program
// builds one from compiled-in values; tests hand in their own.
struct SiteSettings
{
    QString siteBase;    // https origin without a trailing slash
    QByteArray caBundle; // PEM list of the only authorities we trust
    int connectTimeoutMs = 10000;
    int stallTimeoutMs = 15000; // nothing received for this long fails the fetch
    int totalTimeoutMs = 30000;
    // Forty cards are some 20 KB, and 2,000 under 1 MB: twice that is no
    // page of the site, and six such bodies read at once stay small.
    qint64 maxBodyBytes = qint64(2) * 1024 * 1024;
    long maxRedirects = 5;
    // Parse time one page may take; a page not parsed by then fails.
    int parseLimitMs = int(DefaultParseLimit.count());
    // The longest the window waits for a read on its own thread (a reader's
    // first read, quick collection): connection, transfer and parse.
    int windowWaitMs = 10000;
};

// The parse time a page may take: the settings' limit, cut to what is left
// before `deadline`.
inline std::chrono::milliseconds parseLimitBefore(const SiteSettings &settings,
                                                  QDeadlineTimer deadline)
{
    const std::chrono::milliseconds limit(settings.parseLimitMs);
    if (deadline.isForever()) {
        return limit;
    }
    return std::clamp(std::chrono::milliseconds(deadline.remainingTime()),
                      std::chrono::milliseconds(1), limit);
}

#endif // TAVRIMO_SITESETTINGS_H
