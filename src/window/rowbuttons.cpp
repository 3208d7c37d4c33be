#include "rowbuttons.h"

#include "hiddenrows.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

// Rows that own a button however small the viewport is, as long as the table
// is not laid out yet: a table of a few dozen rows has all its buttons.
const int MinRowsInView = 64;
// Shown rows beyond each edge of the view that keep their button, so that a
// short scroll finds them ready.
const int Margin = 32;

} // namespace

RowButtons::RowButtons(QTableView *view, int column, const QString &text)
    : QObject(view)
    , m_view(view)
    , m_column(column)
    , m_text(text)
{
}

void RowButtons::noteTopRow()
{
    // Not on every inserted row: after an insertion the header works out the
    // positions of all rows again to answer.
    m_topRow = qMax(0, m_view->rowAt(0));
}

QPair<int, int> RowButtons::rowsNearView() const
{
    const int rows = m_view->model()->rowCount();
    if (rows == 0) {
        return {0, -1};
    }
    const int rowHeight = qMax(1, m_view->verticalHeader()->defaultSectionSize());
    const int inView = qMax(m_view->viewport()->height() / rowHeight + 1, MinRowsInView);
    // Counted in shown rows: hidden rows take no room.
    const int top = qMin(m_topRow, rows - 1);
    return {rowPastShown(m_view, top, -1, Margin), rowPastShown(m_view, top, 1, inView + Margin)};
}

void RowButtons::place()
{
    // Releasing a button can move the focus and scroll the view, which asks
    // for placing again: that waits until this pass is done.
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    m_placing = true;
    do {
        m_placeAgain = false;
        const QPair<int, int> wanted = rowsNearView();
        QVector<QPersistentModelIndex> kept;
        QVector<QPersistentModelIndex> leaving;
        for (const QPersistentModelIndex &cell : qAsConst(m_cells)) {
            QWidget *button = cell.isValid() ? m_view->indexWidget(cell) : nullptr;
            if (!button) {
                continue; // a removed row's button went with it
            }
            const bool near = cell.row() >= wanted.first && cell.row() <= wanted.second;
            (near && !m_view->isRowHidden(cell.row()) ? kept : leaving).append(cell);
        }
        m_cells = kept;
        for (const QPersistentModelIndex &cell : qAsConst(leaving)) {
            releaseButton(cell);
        }
        // A hidden row costs no more than this look at it.
        for (int row = wanted.first; row <= wanted.second; ++row) {
            if (!m_view->isRowHidden(row)
                && !m_view->indexWidget(m_view->model()->index(row, m_column))) {
                makeButton(row);
            }
        }
    } while (m_placeAgain);
    m_placing = false;
}

void RowButtons::release(int first, int last)
{
    QVector<QPersistentModelIndex> kept;
    for (const QPersistentModelIndex &cell : qAsConst(m_cells)) {
        if (cell.isValid() && cell.row() >= first && cell.row() <= last) {
            releaseButton(cell);
        } else {
            kept.append(cell);
        }
    }
    m_cells = kept;
}

void RowButtons::releaseButton(const QPersistentModelIndex &cell)
{
    QWidget *button = m_view->indexWidget(cell);
    if (!button) {
        return;
    }
    // Hidden with the focus, a button would hand it on to the table
    // as Tab does, which moves the current cell and scrolls back to it.
    if (button->hasFocus()) {
        m_view->setFocus(Qt::OtherFocusReason);
    }
    button->hide();
    m_view->setIndexWidget(cell, nullptr);
}

void RowButtons::makeButton(int row)
{
    const QPersistentModelIndex cell(m_view->model()->index(row, m_column));
    auto *button = new QPushButton(m_text, m_view->viewport());
    // Not a tab stop: Tab leaves the table, and Enter reads the selected row.
    // A click leaves the focus in the table too; the press selects the row.
    button->setFocusPolicy(Qt::NoFocus);
    // The cell, not the row number: rows move up as rows above them go.
    connect(button, &QPushButton::clicked, this, [this, cell] {
        if (!cell.isValid()) {
            return;
        }
        // The press may come while another window is active, when the table
        // would not select the button's row on its own: the row pressed is the
        // row read.
        m_view->setCurrentIndex(m_view->model()->index(cell.row(), 0));
        m_view->selectRow(cell.row());
        emit clicked(cell.row());
    });
    m_view->setIndexWidget(cell, button);
    // The view shows the button at once, but while a layout of new rows is
    // pending it leaves it where it was made, at the table's top-left corner.
    // Hidden until then: the layout shows it again, in its cell.
    button->hide();
    m_cells.append(cell);
}
