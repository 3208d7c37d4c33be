#ifndef TAVRIMO_PAGEGONE_H
#define TAVRIMO_PAGEGONE_H

// Whether the site answered that a number's page is gone (404, 410): the
// reader says the number is gone, and a watch stops.
bool pageGone(int status);

#endif // TAVRIMO_PAGEGONE_H
