#ifndef TAVRIMO_NUMBERTABLE_H
#define TAVRIMO_NUMBERTABLE_H

#include <QPersistentModelIndex>
#include <QTableWidget>
#include <QVector>

#include <optional>

struct NumberRecord;

// The number table, built to hold tens of thousands of rows.
//
// Every row shows a push button in one column, but only the rows in view and
// a margin around them own a real one: buttons are made as rows come near the
// viewport and released as they leave it. A live widget per row made the
// view clip and place tens of thousands of siblings after every change, which
// froze the window for seconds and cost kilobytes a row.
//
// By default the view also places every embedded widget again after each
// inserted row; here that placement waits for the next layout pass, once for
// however many rows arrived.
class NumberTable : public QTableWidget
{
    Q_OBJECT

public:
    // Columns "ID", "手机号码", "号码状态", "国家" and the read buttons, sharing
    // the width; whole rows selected, one at a time; cells stay editable.
    explicit NumberTable(QWidget *parent = nullptr);

    // Gives every row a push button with this text in this column.
    void setRowButtons(int column, const QString &text);
    // Removes every row at once and hands the memory they held back to the
    // system.
    void clearRows();

    // A row for the record at the end: its ID (the row's position when it
    // came, kept for good), number, status and country, centred.
    void appendRecord(const NumberRecord &record);
    // The row of the last selected cell, if any.
    std::optional<int> selectedRow() const;
    // Removes one row; the row that moves into its place (or the new last
    // row) becomes the selected one, so that deleting again takes the next.
    void removeRowKeepingSelection(int row);
    // The text that the number cell of a row holds now, edits included.
    QString rowNumber(int row) const;

    // Wide enough that the columns, which share the width, show the widest
    // number, every header and a row's button whole; high enough for a few
    // rows.
    QSize minimumSizeHint() const override;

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
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Rows [first, last] that should own a button now; last < first for none.
    QPair<int, int> rowsNearView() const;
    // Makes the buttons that rows near the view lack, releases those of rows
    // that moved away.
    void placeRowButtons();
    void makeButton(int row);
    void noteTopRow();

    int m_topRow = 0; // the first row in view, as of the last scroll or resize
    int m_buttonColumn = -1;
    QString m_buttonText;
    QVector<QPersistentModelIndex> m_buttonCells;
    bool m_placing = false;
    bool m_placeAgain = false;
};

#endif // TAVRIMO_NUMBERTABLE_H
