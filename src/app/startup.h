#ifndef TAVRIMO_STARTUP_H
#define TAVRIMO_STARTUP_H

#include "net/libraryscope.h"

struct SiteSettings;

// Opens the main window on the given site and runs the event loop until the
// last window closes; returns the loop's exit code.
int runTavrimo(int &argc, char **argv, const SiteSettings &site);

#endif // TAVRIMO_STARTUP_H
