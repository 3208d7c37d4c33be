#ifndef TAVRIMO_CURLFLOOR_H
#define TAVRIMO_CURLFLOOR_H

#include "benchoptions.h"

#include <QStringList>

// curl fetching `addresses` into nowhere in one process, trusting the demo
// site's CA, with `extra` options before them. Without options it fetches
// them one after another on one connection.
QStringList curlFetching(const BenchOptions &options, const QStringList &extra,
                         const QStringList &addresses);
// The parallel floor: the same four at a time, as many as the program's
// request slots allow (a connection each on an HTTP/1.1 site).
QStringList curlFourAtATime(const BenchOptions &options, const QStringList &addresses);
// How long `argv` took from start to reaped, in ms; -1 when it failed.
double commandMs(const QStringList &argv);

#endif // TAVRIMO_CURLFLOOR_H
