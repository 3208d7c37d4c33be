#ifndef TAVRIMO_BENCHMAIN_H
#define TAVRIMO_BENCHMAIN_H

#include "benchoptions.h"

// A benchmark's own part: it gets the command line bench/run.sh hands over and
// returns the exit code, 0 or 1 when a run failed.
using Measurement = int (*)(const BenchOptions &options);

// How every benchmark starts, as the program does: its pictures and its
// libraries set up before any thread, then the application and the command
// line. With widgets:
int runWindowBenchmark(int argc, char *argv[], Measurement measure);
// With Qt Core alone, for a benchmark that shows no window.
int runCoreBenchmark(int argc, char *argv[], Measurement measure);

#endif // TAVRIMO_BENCHMAIN_H
