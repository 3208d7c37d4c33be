#ifndef TAVRIMO_FAILUREREASON_H
#define TAVRIMO_FAILUREREASON_H

#include "net/pagefailure.h"

#include <QString>
#include <QStringList>

#include <exception>

// The line a failure box shows under its first line: what went wrong, in
// plain Chinese, worded so that the user knows what to act on. Kinds without
// a wording of their own read "网络错误"; the technical text (libcurl's
// English) is for the trace, never for the box.
QString failureReason(PageFailure::Kind kind, const QString &technicalText);
QString failureReason(const PageFailure &failure);
// Any exception from parsing a page: a SiteError by its kind, std::bad_alloc
// as out of memory, anything else as an Other failure.
QString failureReason(const std::exception &error);

// A page that came with an error status where its numbers or messages were
// expected, worded by whose doing it is: 403 the site refusing the program,
// 429 too many requests, 5xx the site's own fault, others "网站返回错误（HTTP
// 404）". `humanCheck`: the page asks for a check a person passes in a
// browser (asksForHumanCheck()), which the program cannot.
QString statusReason(int status, bool humanCheck = false);

// A status the site answered with that is not success: outside 2xx. 0 (no
// status: nothing came) is none.
bool isErrorStatus(int status);

// Adds a reason to a list of distinct reasons, keeping the order in which
// they first appeared; empty and repeated reasons are left out.
void addReason(QStringList &reasons, const QString &reason);

#endif // TAVRIMO_FAILUREREASON_H
