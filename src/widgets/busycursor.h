#ifndef TAVRIMO_BUSYCURSOR_H
#define TAVRIMO_BUSYCURSOR_H

// Shows the busy cursor over every window of the program while the GUI thread
// waits on the site, and restores the previous cursor however the wait ends
// (a return, an exception).
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

#endif // TAVRIMO_BUSYCURSOR_H
