#include "messagetable.h"

#include "widgets/bidicontrols.h"
#include "widgets/textcolumns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace {

// Rows the smallest reader still shows.
const int MinRowsShown = 5;

} // namespace

MessageTable::MessageTable(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
    , m_emptyLine(new QLabel(viewport()))
{
    m_emptyLine->setObjectName(QStringLiteral("emptyStateLine"));
    // Site text: shown as it is, never read as markup.
    m_emptyLine->setTextFormat(Qt::PlainText);
    m_emptyLine->setAlignment(Qt::AlignCenter);
    m_emptyLine->setWordWrap(true);
    // Opaque, so that no grid line crosses the words.
    m_emptyLine->setAutoFillBackground(true);
    m_emptyLine->setBackgroundRole(QPalette::Window);
    m_emptyLine->setForegroundRole(QPalette::WindowText);
    m_emptyLine->setMargin(fontMetrics().height() / 2);
    m_emptyLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLine->hide();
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
        describeEmptyState();
    }
}

void MessageTable::setEmptyStateShown(bool shown)
{
    if (m_emptyState != shown) {
        m_emptyState = shown;
        describeEmptyState();
    }
}

void MessageTable::describeEmptyState()
{
    m_emptyLine->setText(bidiControlsShown(m_emptyText));
    m_emptyLine->setVisible(m_emptyState);
    placeEmptyLine();
    // What the band over the rows says is read out as the table's description.
    setAccessibleDescription(m_emptyState ? m_emptyText : QString());
}

void MessageTable::placeEmptyLine()
{
    if (!m_emptyState) {
        return;
    }
    const QRect view = viewport()->rect();
    const int height = std::min(view.height(), m_emptyLine->heightForWidth(view.width()));
    m_emptyLine->setGeometry(0, (view.height() - height) / 2, view.width(), height);
}

bool MessageTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        placeEmptyLine();
    }
    return QTableWidget::viewportEvent(event);
}

void MessageTable::scrollContentsBy(int dx, int dy)
{
    // Scrolling moves the viewport's children with the rows; the band stays.
    QTableWidget::scrollContentsBy(dx, dy);
    placeEmptyLine();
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
