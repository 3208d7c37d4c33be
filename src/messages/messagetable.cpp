#include "messagetable.h"

#include <QKeyEvent>
#include <QPainter>

MessageTable::MessageTable(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
}

QString MessageTable::emptyStateText()
{
    return QStringLiteral("暂无短信");
}

void MessageTable::setEmptyStateShown(bool shown)
{
    if (m_emptyState != shown) {
        m_emptyState = shown;
        viewport()->update();
    }
}

void MessageTable::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (!m_emptyState) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, emptyStateText());
}

void MessageTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && state() != EditingState) {
        emit copyKeyPressed();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
