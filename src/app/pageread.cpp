/*
 * Traces failed reads, turns them into reasons for the user, and recognises error pages that
 * demand a browser check.
 */
#include "pageread.h"

#include "reasons/failurereason.h"
#include "reasons/humancheck.h"
#include "trace/trace.h"

QString noteReadFailure(const QString &what, const QString &address, const PageFailure &failure)
{
    // One arg() call fills all three places in a single pass, so an address holding %20 or %3
    // stays intact.
    trace(QStringLiteral("%1 %2: %3").arg(what, address, failure.technical));
    return failureReason(failure);
}

QString noteReadFailure(const QString &what, const QString &address, const std::exception &error)
{
    trace(QStringLiteral("%1 %2: %3").arg(what, address, QString::fromUtf8(error.what())));
    return failureReason(error);
}

bool pageAsksForHumanCheck(const FetchResult &fetched)
{
    return fetched.ok() && isErrorStatus(fetched.status) && asksForHumanCheck(fetched.text);
}
