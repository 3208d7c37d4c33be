#include "readcellitem.h"

ReadCellItem::ReadCellItem(const QString &buttonText, int numberColumn)
    : m_buttonText(buttonText)
    , m_numberColumn(numberColumn)
{
}

QVariant ReadCellItem::data(int role) const
{
    if (role != Qt::AccessibleTextRole || !tableWidget()) {
        return QTableWidgetItem::data(role);
    }
    const QTableWidgetItem *number = tableWidget()->item(row(), m_numberColumn);
    // Line breaks and runs of spaces in a number mean nothing read aloud.
    return number ? m_buttonText + QLatin1Char(' ') + number->text().simplified() : m_buttonText;
}
