#include "siteredirect.h"

#include <QUrl>

std::optional<PageFailure::Kind> redirectRefusal(const QString &siteBase, const QString &target)
{
    const QUrl site(siteBase);
    const QUrl to(target);
    if (!to.isValid() || to.host().isEmpty()) {
        return PageFailure::Kind::OffSiteRedirect;
    }
    if (to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        return PageFailure::Kind::InsecureRedirect;
    }
    // An address such as https://site@other/ names `other`; the host is what
    // counts, and the credentials alone are reason enough to refuse it.
    if (!to.userInfo().isEmpty() || to.host().compare(site.host(), Qt::CaseInsensitive) != 0
        || to.port(443) != site.port(443)) {
        return PageFailure::Kind::OffSiteRedirect;
    }
    return std::nullopt;
}
