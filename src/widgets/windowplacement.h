#ifndef TAVRIMO_WINDOWPLACEMENT_H
#define TAVRIMO_WINDOWPLACEMENT_H

#include <QPoint>

class QRect;
class QSize;
class QWidget;

// Moves a top-level window so that a rectangle of its size stands in the
// middle of the primary screen's work area (the screen without its panels).
void centreOnScreen(QWidget *window);

// Where a further window whose frame has `frameSize` opens beside the window
// whose frame is `last`: `step` pixels down and right of it. Where the frame
// would pass the right or bottom edge of the work area `available`, it starts
// again at that area's left or top edge, so that it stays on the screen.
QPoint cascadedPosition(const QRect &last, const QSize &frameSize, const QRect &available,
                        int step = 30);

// Moves `window`, not yet shown, beside `last` as cascadedPosition() says,
// on the work area of `last`'s screen.
void cascadeFrom(const QWidget *last, QWidget *window);

// Brings a shown window to the front, restored if it was minimised, as a
// click on a notice of its texts does.
void bringToFront(QWidget *window);

#endif // TAVRIMO_WINDOWPLACEMENT_H
