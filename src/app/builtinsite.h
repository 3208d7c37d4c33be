#ifndef TAVRIMO_BUILTINSITE_H
#define TAVRIMO_BUILTINSITE_H

#include "sitesettings.h"

// The site address and the CA list fixed when the program was built.
SiteSettings builtInSite();

#endif // TAVRIMO_BUILTINSITE_H
