/*
 * Extends the table widget with bold rows, a painted notice for an empty page and its own handling
 * of Tab and the copy key. The notice's text and its visibility are set separately, and a change
 * to either repaints the viewport and renews the accessible description.
 */
#include "messagetable.h"

#include "widgets/bidicontrols.h"
#include "widgets/textcolumns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Rows the smallest reader still shows.
const int MinRowsShown = 5;

} // namespace

MessageTable::MessageTable(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
}

void MessageTable::setBoldRows(const QList<int> &rows)
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            // Rows without a message have no items, so item() gives null there.
            if (QTableWidgetItem *cell = item(row, column)) {
                QFont font = cell->font();
                font.setBold(rows.contains(row));
                cell->setFont(font);
            }
        }
    }
}

void MessageTable::setEmptyStateText(const QString &text)
{
    if (m_emptyText != text) {
        m_emptyText = text;
        viewport()->update();
        describeEmptyState();
    }
}

void MessageTable::setEmptyStateShown(bool shown)
{
    if (m_emptyState != shown) {
        m_emptyState = shown;
        viewport()->update();
        describeEmptyState();
    }
}

void MessageTable::describeEmptyState()
{
    // What is painted over the rows is read out as the table's description.
    setAccessibleDescription(m_emptyState ? m_emptyText : QString());
}

QSize MessageTable::minimumSizeHint() const
{
    // The reader stretches its columns to equal widths, so the neediest one sets the width for
    // all: needs of 90, 120 and 60 pixels make 3 * 120 = 360, not 270.
    const int column =
        std::max({cellWidthFor(*this, widestDigits(WidestNumberPattern, fontMetrics())),
                  cellWidthFor(*this, widestDigits(TimePattern, fontMetrics())),
                  widestHeaderSection(*this)});
    const int frame = 2 * frameWidth();
    const int width = verticalHeader()->sizeHint().width() + columnCount() * column
        + verticalScrollBar()->sizeHint().width() + frame;
    const int height = horizontalHeader()->sizeHint().height()
        + MinRowsShown * verticalHeader()->defaultSectionSize() + frame;
    return {width, height};
}

void MessageTable::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (!m_emptyState) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // Only the painted text goes through bidiControlsShown; m_emptyText and the accessible
    // description keep the text as it was set.
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     bidiControlsShown(m_emptyText));
}

void MessageTable::keyPressEvent(QKeyEvent *event)
{
    // Tab with no other stop in the reader comes here: the view would take
    // it as typing and start editing the current cell.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy) && state() != EditingState) {
        // The base view would copy the current cell, which may be the time or the number; the
        // signal leaves it to the reader to copy the message's content.
        emit copyKeyPressed();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
