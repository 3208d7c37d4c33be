/*
 * Carries the selection and the current cell across a refill of the table. take must run while the
 * old entries are still in the rows, and restore after the new ones are in; between them, cells
 * are remembered by row and column next to the entries they belonged to, and rowsNow finds where
 * those entries went.
 */
#include "readerselection.h"

#include "messagerows.h"

#include <QAbstractItemView>
#include <QItemSelection>
#include <QScrollBar>

ReaderSelection ReaderSelection::take(const QAbstractItemView &table,
                                      const QList<MessageEntry> &shown)
{
    ReaderSelection kept;
    const QItemSelectionModel *model = table.selectionModel();
    if (!model) {
        return kept;
    }
    kept.m_shown = shown;
    const QModelIndexList selected = model->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (index.row() < shown.size()) {
            kept.m_rows.append(index.row());
            kept.m_columns.append(index.column());
        }
    }
    QModelIndex lead = model->currentIndex();
    // A current cell on a row without a message cannot be followed, so the last selected cell that
    // holds one leads instead.
    if (!lead.isValid() || lead.row() >= shown.size()) {
        lead = QModelIndex();
        for (const QModelIndex &index : selected) {
            if (index.row() < shown.size()) {
                lead = index;
            }
        }
    }
    if (lead.isValid()) {
        // The lead goes in last, even if it is among the selected cells too, and restore counts on
        // that. Two selected cells and a lead make three rows, of which the first two are the
        // selection.
        kept.m_rows.append(lead.row());
        kept.m_columns.append(lead.column());
        kept.m_hasLead = true;
        kept.m_leadInView = table.viewport()->rect().intersects(table.visualRect(lead));
    }
    return kept;
}

void ReaderSelection::restore(QAbstractItemView &table, const QList<MessageEntry> &shown) const
{
    QItemSelectionModel *model = table.selectionModel();
    if (!model) {
        return;
    }
    const QList<int> now = rowsNow(m_shown, m_rows, shown);
    const int cells = m_rows.size() - (m_hasLead ? 1 : 0);
    QItemSelection selection;
    for (int i = 0; i < cells; ++i) {
        if (now.at(i) >= 0) {
            const QModelIndex cell = table.model()->index(now.at(i), m_columns.at(i));
            selection.select(cell, cell);
        }
    }
    const QModelIndex lead = m_hasLead && now.last() >= 0
        ? table.model()->index(now.last(), m_columns.last())
        : QModelIndex();
    if (selection.isEmpty() && !lead.isValid()) {
        // Its messages are gone: no other message takes their place.
        model->clear();
        return;
    }
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    // The leading message is gone but others stay selected; chosenRow then falls back to those.
    if (!lead.isValid()) {
        model->clearCurrentIndex();
        return;
    }
    // The view scrolls to a new current cell on its own; a message the user
    // had scrolled away from stays out of view.
    const int scrolled = table.verticalScrollBar()->value();
    // NoUpdate moves the current cell without touching the selection just made.
    model->setCurrentIndex(lead, QItemSelectionModel::NoUpdate);
    if (m_leadInView) {
        table.scrollTo(lead);
    } else {
        table.verticalScrollBar()->setValue(scrolled);
    }
}

void ReaderSelection::selectFirst(QAbstractItemView &table, const QList<MessageEntry> &shown,
                                  int column)
{
    QItemSelectionModel *model = table.selectionModel();
    if (!model) {
        return;
    }
    if (shown.isEmpty()) {
        model->clear();
        return;
    }
    model->setCurrentIndex(table.model()->index(0, column), QItemSelectionModel::ClearAndSelect);
}

std::optional<int> ReaderSelection::chosenRow(const QAbstractItemView &table)
{
    const QModelIndex current = table.currentIndex();
    // The current cell need not be selected, as after a Ctrl+click that deselects it, so it counts
    // only when it is. Otherwise the last selected cell decides.
    if (current.isValid() && table.selectionModel()->isSelected(current)) {
        return current.row();
    }
    const QModelIndexList selected = table.selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.last().row();
}
