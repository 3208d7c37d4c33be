#include "numbertable.h"

#include "collect/numberrecord.h"
#include "widgets/celltextdelegate.h"
#include "widgets/textcolumns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const int NumberColumn = 1;
const int ButtonColumn = 4;
// Rows that own a button however small the viewport is, as long as the table
// is not laid out yet: a table of a few dozen rows has all its buttons.
const int MinRowsInView = 64;
// Rows beyond each edge of the view that keep their button, so that a short
// scroll finds them ready.
const int Margin = 32;
// Rows the smallest table still shows.
const int MinRowsShown = 5;
// glibc keeps the memory of many small freed blocks for reuse; after this
// many rows it is worth handing back.
const int TrimAfterRows = 1000;

} // namespace

NumberTable::NumberTable(QWidget *parent)
    : QTableWidget(parent)
{
    setColumnCount(5);
    setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("手机号码"),
                               QStringLiteral("号码状态"), QStringLiteral("国家"),
                               QStringLiteral("阅读短信")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new CellTextDelegate(CellTextDelegate::Tips::None, this));
    setRowButtons(ButtonColumn, QStringLiteral("阅读短信"));

    // Rows below the removed ones move up, maybe into view.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        noteTopRow();
        placeRowButtons();
    });
}

void NumberTable::setRowButtons(int column, const QString &text)
{
    m_buttonColumn = column;
    m_buttonText = text;
    placeRowButtons();
}

void NumberTable::clearRows()
{
    const int rows = rowCount();
    // Every row in one removal: row by row, the view would go over all the
    // remaining rows' widgets for each row removed.
    setRowCount(0);
#ifdef __GLIBC__
    if (rows >= TrimAfterRows) {
        malloc_trim(0);
    }
#endif
}

void NumberTable::appendRecord(const NumberRecord &record)
{
    // The row's read button comes from the table itself, when the row is in view.
    const int row = rowCount();
    insertRow(row);
    const QString texts[] = {QString::number(row + 1), record.number, record.status,
                             record.country};
    for (int column = 0; column < 4; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        setItem(row, column, item);
    }
}

std::optional<int> NumberTable::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.last().row();
}

void NumberTable::removeRowKeepingSelection(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    removeRow(row);
    const int rows = rowCount();
    if (rows > 0) {
        const int next = qMin(row, rows - 1);
        setCurrentCell(next, 0);
        selectRow(next);
    } else {
        clearSelection();
    }
}

QString NumberTable::rowNumber(int row) const
{
    const QTableWidgetItem *cell = item(row, NumberColumn);
    return cell ? cell->text() : QString();
}

QSize NumberTable::minimumSizeHint() const
{
    int column = qMax(cellWidthFor(*this, widestDigits(WidestNumberPattern, fontMetrics())),
                      widestHeaderSection(*this));
    if (m_buttonColumn >= 0) {
        const QPushButton sample(m_buttonText);
        column = qMax(column, sample.sizeHint().width() + 1);
    }
    const int frame = 2 * frameWidth();
    // The scroll bar comes with the rows; its width is kept for it.
    const int width = columnCount() * column + verticalScrollBar()->sizeHint().width() + frame;
    const int height = horizontalHeader()->sizeHint().height()
        + MinRowsShown * verticalHeader()->defaultSectionSize() + frame;
    return {width, height};
}

void NumberTable::rowsInserted(const QModelIndex &, int start, int)
{
    scheduleDelayedItemsLayout();
    if (start <= rowsNearView().second) {
        placeRowButtons();
    }
}

void NumberTable::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    if (dy != 0) {
        noteTopRow();
        placeRowButtons();
    }
}

void NumberTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    noteTopRow();
    placeRowButtons();
}

void NumberTable::noteTopRow()
{
    // Not on every inserted row: after an insertion the header works out the
    // positions of all rows again to answer.
    m_topRow = qMax(0, rowAt(0));
}

QPair<int, int> NumberTable::rowsNearView() const
{
    const int rows = rowCount();
    if (m_buttonColumn < 0 || rows == 0) {
        return {0, -1};
    }
    const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
    const int inView = qMax(viewport()->height() / rowHeight + 1, MinRowsInView);
    return {qMax(0, m_topRow - Margin), qMin(rows - 1, m_topRow + inView + Margin)};
}

void NumberTable::placeRowButtons()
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
        for (const QPersistentModelIndex &cell : qAsConst(m_buttonCells)) {
            QWidget *button = cell.isValid() ? indexWidget(cell) : nullptr;
            if (!button) {
                continue; // a removed row's button went with it
            }
            (cell.row() >= wanted.first && cell.row() <= wanted.second ? kept : leaving)
                .append(cell);
        }
        m_buttonCells = kept;
        for (const QPersistentModelIndex &cell : qAsConst(leaving)) {
            QWidget *button = indexWidget(cell);
            if (!button) {
                continue;
            }
            // Hidden with the focus, a button would hand it on to the table
            // as Tab does, which moves the current cell and scrolls back to it.
            if (button->hasFocus()) {
                setFocus(Qt::OtherFocusReason);
            }
            button->hide();
            setIndexWidget(cell, nullptr);
        }
        for (int row = wanted.first; row <= wanted.second; ++row) {
            if (!cellWidget(row, m_buttonColumn)) {
                makeButton(row);
            }
        }
    } while (m_placeAgain);
    m_placing = false;
}

void NumberTable::makeButton(int row)
{
    const QPersistentModelIndex cell(model()->index(row, m_buttonColumn));
    auto *button = new QPushButton(m_buttonText, viewport());
    // The cell, not the row number: rows move up as rows above them go.
    connect(button, &QPushButton::clicked, this, [this, cell] {
        if (!cell.isValid()) {
            return;
        }
        // The press may come while another window is active, when the table
        // would not select the button's row on its own: the row pressed is the
        // row read.
        setCurrentCell(cell.row(), 0);
        selectRow(cell.row());
        emit rowButtonClicked(cell.row());
    });
    setIndexWidget(cell, button);
    // The view shows the button at once, but while a layout of new rows is
    // pending it leaves it where it was made, at the table's top-left corner.
    // Hidden until then: the layout shows it again, in its cell.
    button->hide();
    m_buttonCells.append(cell);
}

void NumberTable::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState) {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            // One read a press: a held key would open read after read, and
            // box after box when they fail. Delete may repeat.
            if (!event->isAutoRepeat()) {
                emit readKeyPressed();
            }
            event->accept();
            return;
        }
        if (plain && event->key() == Qt::Key_Delete) {
            if (const std::optional<int> row = selectedRow()) {
                removeRowKeepingSelection(*row);
            }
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
