#ifndef TAVRIMO_STARTUP_H
#define TAVRIMO_STARTUP_H

#include "net/libraryscope.h"

struct SiteSettings;

// What the toolkit must know before the application object is made: icons
// and pictures are drawn from pixmaps of the screen's own resolution, crisp
// at 2x (Qt 6 always does).
void setToolkitAttributes();

// Opens the main window on the given site and runs the event loop until the
// last window closes; returns the loop's exit code.
int runTavrimo(int &argc, char **argv, const SiteSettings &site);

#endif // TAVRIMO_STARTUP_H
