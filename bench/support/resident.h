#ifndef TAVRIMO_RESIDENT_H
#define TAVRIMO_RESIDENT_H

// This process's resident memory now, in KiB (0 when it cannot be read).
long residentKiB();

#endif // TAVRIMO_RESIDENT_H
