#ifndef TAVRIMO_REQUESTORDER_H
#define TAVRIMO_REQUESTORDER_H

#include <QStringList>

// Where the site's log of a series fetched side by side, `width` at a time,
// breaks the order the requests start in; empty when it does not. Every page
// of the series must have been asked for once and nothing else. Requests in
// flight together may reach the site in whatever order their connections
// bring them in, but a page `width` or more places on in the series starts
// only after one of those before it has been answered, so it comes later.
QString sideBySideOrderFault(const QStringList &requested, const QStringList &series, int width);

#endif // TAVRIMO_REQUESTORDER_H
