#ifndef TAVRIMO_RECORDTEXT_H
#define TAVRIMO_RECORDTEXT_H

#include <QStringList>

// A record for the trace: {"key": "value", ...} in the given key order.
QString recordText(const QStringList &keys, const QStringList &values);

#endif // TAVRIMO_RECORDTEXT_H
