#include "hopelessrun.h"

#include "reasons/failurereason.h"

namespace {

// Ways of failing that the next page, on the same site, fails the same way.
bool sharedByTheRest(const QString &failure)
{
    return failure == failureReason(PageFailure::Kind::ConnectTimeout, QString())
        || failure == failureReason(PageFailure::Kind::TooComplex, QString());
}

} // namespace

HopelessRun::HopelessRun(int round)
    : m_round(round)
{
}

void HopelessRun::pageDone(const QString &failure)
{
    if (m_hope || givenUp()) {
        return;
    }
    if (!sharedByTheRest(failure) || (m_sameFailures > 0 && failure != m_failure)) {
        m_hope = true;
        return;
    }
    m_failure = failure;
    ++m_sameFailures;
}
