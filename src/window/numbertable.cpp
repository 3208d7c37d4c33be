#include "numbertable.h"

#include <QKeyEvent>

NumberTable::NumberTable(QWidget *parent)
    : QTableWidget(parent)
{
}

void NumberTable::rowsInserted(const QModelIndex &, int, int)
{
    scheduleDelayedItemsLayout();
}

void NumberTable::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState) {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            emit readKeyPressed();
            event->accept();
            return;
        }
        if (plain && event->key() == Qt::Key_Delete) {
            emit deleteKeyPressed();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            emit copyKeyPressed();
            event->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}
