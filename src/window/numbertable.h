#ifndef TAVRIMO_NUMBERTABLE_H
#define TAVRIMO_NUMBERTABLE_H

#include "collect/numberrecord.h"
#include "numberfilter.h"

#include <QTableWidget>
#include <QTimer>
#include <QVector>

#include <optional>

class RowButtons;

// The number table, built to hold tens of thousands of rows.
//
// Every row shows a push button in one column, but only the rows in view and
// a margin around them own a real one (RowButtons).
//
// By default the view also places every embedded widget again after each
// inserted row; here that placement waits for the next layout pass, once for
// however many rows arrived.
//
// A filter hides the rows it does not match; they keep their place, ID and
// texts, own no button and cannot be selected. While a filter is in force,
// rows that arrive join the table the next time the event loop turns, all
// in one insertion: with many rows hidden, the vertical header goes over
// every hidden row for each insertion.
class NumberTable : public QTableWidget
{
    Q_OBJECT

public:
    // Columns "ID", "手机号码", "号码状态", "国家" and the read buttons, sharing
    // the width; whole rows selected, one at a time; cells stay editable.
    explicit NumberTable(QWidget *parent = nullptr);

    // Removes every row at once and hands the memory they held back to the
    // system.
    void clearRows();

    // A row for the record at the end: its ID (the row's position when it
    // came, kept for good), number, status and country, centred. A full table
    // (MaxTableRows) takes no more: false then.
    bool appendRecord(const NumberRecord &record);
    // Records refused since the table was last cleared, for want of room.
    int refusedRecords() const { return m_refused; }
    // The row of the last selected cell, if any and if it is shown.
    std::optional<int> selectedRow() const;
    // Removes one row; the shown row that moves into its place (or the last
    // shown row above it) becomes the selected one, so that deleting again
    // takes the next.
    void removeRowKeepingSelection(int row);
    // The text that the number cell of a row holds now, edits included.
    QString rowNumber(int row) const;

    // Wide enough that the columns, which share the width, show the widest
    // number, every header and a row's button whole; high enough for a few
    // rows.
    QSize minimumSizeHint() const override;

    // Shows only the rows that the filter matches, now and as they arrive; an
    // empty filter shows them all. A hidden row is no longer selected or
    // current.
    void setRowFilter(const NumberFilter &filter);
    // Rows that the filter lets through.
    int shownRowCount() const;
    // Every row's status, or country, top to bottom, as the cells hold them.
    QStringList statuses() const;
    QStringList countries() const;

signals:
    // The button of this row was pressed; the row is selected by then.
    void rowButtonClicked(int row);
    // Keys beside the mouse, outside of editing a cell: Enter or Return reads
    // the selected row (once a press, not again while held), Ctrl+C copies
    // its number. Delete removes it here.
    void readKeyPressed();
    void copyKeyPressed();

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Fills a new row's cells.
    void fillRow(int row, int id, const NumberRecord &record);
    // Inserts the rows that arrived under a filter, the filter applied.
    void appendWaiting();
    bool rowMatches(int row) const;

    RowButtons *m_buttons;

    struct WaitingRow
    {
        int id;
        NumberRecord record;
    };
    NumberFilter m_filter;
    QVector<WaitingRow> m_waiting; // arrived under the filter, not inserted yet
    QTimer m_appendLater;
    bool m_holdButtons = false; // rows are being inserted and filtered
    int m_refused = 0;
};

#endif // TAVRIMO_NUMBERTABLE_H
