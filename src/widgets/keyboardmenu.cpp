/*
 * Filters the events of one view and turns keyboard menu requests into its
 * customContextMenuRequested signal, with a position taken from the current cell. Requests made
 * with the mouse pass through untouched. The view is also the parent, so the filter lives no
 * longer than the view it points to.
 */
#include "keyboardmenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>

KeyboardMenu::KeyboardMenu(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
}

bool KeyboardMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || m_view->contextMenuPolicy() != Qt::CustomContextMenu) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out so that it cannot spoil the exact comparison with Shift.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
            // A held key opens one menu, but its repeats are still consumed and never reach the
            // view.
            if (!key->isAutoRepeat()) {
                open();
            }
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu
               && static_cast<QContextMenuEvent *>(event)->reason()
                   == QContextMenuEvent::Keyboard) {
        open();
        return true;
    }
    return false;
}

void KeyboardMenu::open()
{
    QPoint pos;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid()) {
        // Scrolling comes first, as visualRect() is relative to the viewport's present scroll
        // position.
        m_view->scrollTo(current);
        const QRect cell = m_view->visualRect(current);
        if (cell.isValid()) {
            // Inside the viewport even when the cell is wider than it.
            pos = cell.intersected(m_view->viewport()->rect()).center();
        }
    }
    emit m_view->customContextMenuRequested(pos);
}
