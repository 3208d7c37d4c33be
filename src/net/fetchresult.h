#ifndef TAVRIMO_FETCHRESULT_H
#define TAVRIMO_FETCHRESULT_H

#include "pagefailure.h"

#include <QString>

#include <optional>
#include <utility>

// What one fetch came to: the decoded body and the status of the final
// response, whatever that status, or why no page came.
struct FetchResult
{
    QString text;   // empty when the fetch failed
    int status = 0; // 0 when the fetch failed: no response came
    // The wait, in seconds, the final response's Retry-After asked for.
    std::optional<int> retryAfterS;
    std::optional<PageFailure> failure;

    bool ok() const { return !failure; }

    static FetchResult page(QString text, int status)
    {
        FetchResult result;
        result.text = std::move(text);
        result.status = status;
        return result;
    }
    static FetchResult failed(PageFailure failure)
    {
        FetchResult result;
        result.failure = std::move(failure);
        return result;
    }
    static FetchResult failed(PageFailure::Kind kind, const QString &technical)
    {
        return failed(PageFailure{kind, technical});
    }
};

#endif // TAVRIMO_FETCHRESULT_H
