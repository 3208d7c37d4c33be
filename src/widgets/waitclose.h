#ifndef TAVRIMO_WAITCLOSE_H
#define TAVRIMO_WAITCLOSE_H

class QWidget;

// Once the GUI thread has waited on the site, hands on what the window system
// sent meanwhile, user input aside. A close of `window` asked during the wait
// is honoured now: left for the loop of the box that follows, it would find
// the window held off by that box and be dropped. True when `window` was
// open before and is closed now; nothing more should show then.
bool closedDuringWait(QWidget *window);

#endif // TAVRIMO_WAITCLOSE_H
