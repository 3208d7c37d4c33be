/*
 * Each address is siteBase with a fixed path appended, so siteBase must come without a trailing
 * slash.
 */
#include "sitepaths.h"

#include <QUrl>

namespace SitePaths {

QString listingPage(const QString &siteBase, int page)
{
    return siteBase + QStringLiteral("/china-phone-number/page/%1.html").arg(page);
}

QString quickListingPage(const QString &siteBase, int page)
{
    return siteBase + QStringLiteral("/dl/%1.html").arg(page);
}

QString messagePage(const QString &siteBase, const QString &number)
{
    // Sub-delimiters, ":" and "@" may stand in a path segment as they are.
    static const QByteArray segmentSafe = QByteArrayLiteral("!$&'()*+,;=:@");
    // The percent sign is escaped as well: a/b becomes a%2Fb, while a literal a%2Fb becomes
    // a%252Fb, so the two stay distinct.
    const QByteArray segment = QUrl::toPercentEncoding(number, segmentSafe);
    return siteBase + QStringLiteral("/china-phone-number/verification-code-")
        + QString::fromLatin1(segment) + QStringLiteral(".html");
}

} // namespace SitePaths
