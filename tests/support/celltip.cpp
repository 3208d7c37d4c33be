#include "celltip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

QString tipAt(QTableWidget *table, int row, int column)
{
    // Hiding takes a moment; a tip still on its way out is not this cell's.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) {
        return QStringLiteral("(the previous tip did not go)");
    }
    const QPoint pos = table->visualRect(table->model()->index(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, pos, table->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table->viewport(), &help);
    if (!QToolTip::isVisible()) {
        return QString();
    }
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}
