#ifndef TAVRIMO_KEYBOARDMENU_H
#define TAVRIMO_KEYBOARDMENU_H

#include <QObject>

class QAbstractItemView;

// Opens an item view's own context menu from the keyboard, at its current
// cell: Shift+F10, and the Menu key, whose request the platform places at the
// mouse pointer or, through the toolkit, a header's height off the cell. For
// views whose menu is custom (customContextMenuRequested, in viewport
// coordinates); without a current cell the menu opens at the viewport's
// top-left corner.
class KeyboardMenu : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardMenu(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open();

    QAbstractItemView *const m_view;
};

#endif // TAVRIMO_KEYBOARDMENU_H
