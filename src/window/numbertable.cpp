#include "numbertable.h"

NumberTable::NumberTable(QWidget *parent)
    : QTableWidget(parent)
{
}

void NumberTable::rowsInserted(const QModelIndex &, int, int)
{
    scheduleDelayedItemsLayout();
}
