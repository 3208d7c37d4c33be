#ifndef TAVRIMO_HANDBACK_H
#define TAVRIMO_HANDBACK_H

// Gives the heap's freed memory back to the system: glibc keeps what large
// trees and pages freed (in every thread's arena) until asked, Windows' C
// runtime until its heap is compacted. Costs a walk of the heap: called once
// much has been freed, not after every page.
void handBackFreedMemory();

#endif // TAVRIMO_HANDBACK_H
