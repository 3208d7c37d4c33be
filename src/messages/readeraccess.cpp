#include "readeraccess.h"

#include "widgets/keyboardmenu.h"

#include <QTableWidget>

void arrangeReaderAccess(QTableWidget *table)
{
    table->setTabKeyNavigation(false);
    new KeyboardMenu(table);
}

void nameReader(QWidget *reader, QTableWidget *table, const QString &number)
{
    // Line breaks and runs of spaces in a number mean nothing read aloud.
    const QString spoken = number.simplified();
    const QString title = QStringLiteral("阅读短信");
    reader->setAccessibleName(spoken.isEmpty() ? title : title + QLatin1Char(' ') + spoken);
    table->setAccessibleName(spoken.isEmpty() ? QStringLiteral("短信")
                                              : spoken + QStringLiteral(" 的短信"));
}
