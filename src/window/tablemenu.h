#ifndef TAVRIMO_TABLEMENU_H
#define TAVRIMO_TABLEMENU_H

class QPoint;
class QWidget;

// The entries of the number table's right-click menu, in their order.
enum class TableMenuChoice
{
    None, // dismissed
    Collect,
    Copy,
    Read,
    Clear,
    Remove,
    Filter, // after a line of its own
};

// Shows the menu at a point on the screen and waits for the user's choice.
TableMenuChoice execTableMenu(QWidget *parent, const QPoint &globalPos);

#endif // TAVRIMO_TABLEMENU_H
