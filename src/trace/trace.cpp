#include "trace.h"

#include <QString>

#include <cstdio>

void trace(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // One write per line so that lines from two threads never interleave.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
