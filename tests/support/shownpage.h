#ifndef TAVRIMO_SHOWNPAGE_H
#define TAVRIMO_SHOWNPAGE_H

#include "number/numberpage.h"

// A page for a reader to draw as it is, with nothing new in it, for
// `number`: what its owner says after a first read that brought `entries`.
NumberPage shownPage(const QString &number, const QList<MessageEntry> &entries, int status = 0,
                     bool hasTable = true);

#endif // TAVRIMO_SHOWNPAGE_H
