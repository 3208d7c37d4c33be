#ifndef TAVRIMO_FAILUREREASON_H
#define TAVRIMO_FAILUREREASON_H

#include "net/pagefailure.h"

#include <QString>
#include <QStringList>

#include <exception>

// The line a failure box shows under its first line: what went wrong, in
// plain Chinese, worded so that the user knows what to act on. Kinds without
// a wording of their own read "网络错误：" and the technical text.
QString failureReason(PageFailure::Kind kind, const QString &technicalText);
QString failureReason(const PageFailure &failure);
// Any exception from parsing a page: a SiteError by its kind, anything else
// as an Other failure with its what().
QString failureReason(const std::exception &error);

// A page that came with an error status (4xx, 5xx) where its messages were
// expected: "网站返回错误（HTTP 503）".
QString statusReason(int status);

// A status the site answered with that is not success: outside 2xx. 0 (no
// status: nothing came) is none.
bool isErrorStatus(int status);

// Adds a reason to a list of distinct reasons, keeping the order in which
// they first appeared; empty and repeated reasons are left out.
void addReason(QStringList &reasons, const QString &reason);

#endif // TAVRIMO_FAILUREREASON_H
