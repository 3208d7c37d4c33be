#include "numbertable.h"

#include "collect/recordlimits.h"
#include "hiddenrows.h"
#include "memory/handback.h"
#include "readcellitem.h"
#include "rowbuttons.h"
#include "widgets/celltextdelegate.h"
#include "widgets/keyboardmenu.h"
#include "widgets/textcolumns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <utility>


namespace {

const int NumberColumn = 1;
const int StatusColumn = 2;
const int CountryColumn = 3;
const int ButtonColumn = 4;
// Rows the smallest table still shows.
const int MinRowsShown = 5;
// glibc keeps the memory of many small freed blocks for reuse; after this
// many rows it is worth handing back.
const int TrimAfterRows = 1000;

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *cell = table->item(row, column);
    return cell ? cell->text() : QString();
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    texts.reserve(table->rowCount());
    for (int row = 0; row < table->rowCount(); ++row) {
        texts.append(cellText(table, row, column));
    }
    return texts;
}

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
    // Tab leaves the table for the controls below; arrows move within it.
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("号码列表"));
    new KeyboardMenu(this);
    setItemDelegate(new CellTextDelegate(CellTextDelegate::Tips::None, this));
    m_buttons = new RowButtons(this, ButtonColumn, QStringLiteral("阅读短信"));
    connect(m_buttons, &RowButtons::clicked, this, &NumberTable::rowButtonClicked);

    // Rows below the removed ones move up, maybe into view.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        m_buttons->noteTopRow();
        m_buttons->place();
    });

    m_appendLater.setSingleShot(true);
    connect(&m_appendLater, &QTimer::timeout, this, &NumberTable::appendWaiting);
}

void NumberTable::clearRows()
{
    const int rows = rowCount();
    m_waiting.clear();
    m_refused = 0;
    // Every row in one removal: row by row, the view would go over all the
    // remaining rows' widgets for each row removed.
    setRowCount(0);
    if (rows >= TrimAfterRows) {
        handBackFreedMemory();
    }
}

bool NumberTable::appendRecord(const NumberRecord &record)
{
    // The ID is the row's position as it arrives, waiting or not.
    const int id = rowCount() + m_waiting.size() + 1;
    if (id > MaxTableRows) {
        ++m_refused;
        return false;
    }
    if (!m_filter.isEmpty() || !m_waiting.isEmpty()) {
        m_waiting.append({id, record});
        m_appendLater.start();
        return true;
    }
    // The row's read button comes from the table itself, when the row is in view.
    const int row = rowCount();
    insertRow(row);
    fillRow(row, id, record);
    return true;
}

void NumberTable::fillRow(int row, int id, const NumberRecord &record)
{
    const QString texts[] = {QString::number(id), record.number, record.status, record.country};
    for (int column = 0; column < 4; ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        setItem(row, column, item);
    }
    setItem(row, ButtonColumn, new ReadCellItem(m_buttons->text(), NumberColumn));
}

void NumberTable::appendWaiting()
{
    if (m_waiting.isEmpty()) {
        return;
    }
    const QVector<WaitingRow> waiting = std::exchange(m_waiting, {});
    const int first = rowCount();
    // Buttons are placed once the new rows are filtered.
    m_holdButtons = true;
    setRowCount(first + waiting.size());
    for (int i = 0; i < waiting.size(); ++i) {
        fillRow(first + i, waiting.at(i).id, waiting.at(i).record);
    }
    setRowsHidden(this, first, rowCount() - 1, [&](int row) {
        const NumberRecord &record = waiting.at(row - first).record;
        return !m_filter.matches(record.number, record.status, record.country);
    });
    m_holdButtons = false;
    m_buttons->place();
}

void NumberTable::setRowFilter(const NumberFilter &filter)
{
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    appendWaiting();
    setRowsHidden(this, 0, rowCount() - 1, [this](int row) { return !rowMatches(row); });
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (!selected.isEmpty() && isRowHidden(selected.last().row())) {
        clearSelection();
    }
    // Space would select the current row again, Up and Down step from it.
    if (currentIndex().isValid() && isRowHidden(currentIndex().row())) {
        selectionModel()->clearCurrentIndex();
    }
    m_buttons->noteTopRow();
    m_buttons->place();
}

bool NumberTable::rowMatches(int row) const
{
    // Only the cells that the filter looks at are read: it goes over every row.
    const auto text = [&](bool looked, int column) {
        return looked ? cellText(this, row, column) : QString();
    };
    return m_filter.matches(text(!m_filter.digits.isEmpty() || m_filter.withText, NumberColumn),
                            text(m_filter.status.has_value(), StatusColumn),
                            text(m_filter.country.has_value(), CountryColumn));
}

int NumberTable::shownRowCount() const
{
    return rowCount() - verticalHeader()->hiddenSectionCount();
}

QStringList NumberTable::statuses() const
{
    return columnTexts(this, StatusColumn);
}

QStringList NumberTable::countries() const
{
    return columnTexts(this, CountryColumn);
}

std::optional<int> NumberTable::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // A hidden row is out of reach of every action.
    if (selected.isEmpty() || isRowHidden(selected.last().row())) {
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
    // The shown row that moved into its place, else the last shown one above.
    int next = shownRowFrom(this, row, 1);
    if (next < 0) {
        next = shownRowFrom(this, row - 1, -1);
    }
    if (next >= 0) {
        setCurrentCell(next, 0);
        selectRow(next);
    } else {
        clearSelection();
    }
}

QString NumberTable::rowNumber(int row) const
{
    return cellText(this, row, NumberColumn);
}

QSize NumberTable::minimumSizeHint() const
{
    int column = qMax(cellWidthFor(*this, widestDigits(WidestNumberPattern, fontMetrics())),
                      widestHeaderSection(*this));
    const QPushButton sample(m_buttons->text());
    column = qMax(column, sample.sizeHint().width() + 1);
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
    if (!m_holdButtons && start <= m_buttons->rowsNearView().second) {
        m_buttons->place();
    }
}

void NumberTable::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_buttons->release(start, end); // before the view forgets them (RowButtons::release)
    QTableWidget::rowsAboutToBeRemoved(parent, start, end);
}

void NumberTable::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    if (dy != 0) {
        m_buttons->noteTopRow();
        m_buttons->place();
    }
}

void NumberTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    m_buttons->noteTopRow();
    m_buttons->place();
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
