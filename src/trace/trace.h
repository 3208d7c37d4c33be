#ifndef TAVRIMO_TRACE_H
#define TAVRIMO_TRACE_H

class QString;

// One plain line on standard output; safe from any thread.
void trace(const QString &line);

#endif // TAVRIMO_TRACE_H
