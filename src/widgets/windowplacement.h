#ifndef TAVRIMO_WINDOWPLACEMENT_H
#define TAVRIMO_WINDOWPLACEMENT_H

class QWidget;

// Moves a top-level window so that a rectangle of its size stands in the
// middle of the primary screen's work area (the screen without its panels).
void centreOnScreen(QWidget *window);

#endif // TAVRIMO_WINDOWPLACEMENT_H
