#ifndef TAVRIMO_NUMBERTABLE_H
#define TAVRIMO_NUMBERTABLE_H

#include <QTableWidget>

// The number table. By default the view places every row's embedded button
// again after each inserted row, which costs the square of the row count as a
// collection fills the table; here the placement waits for the next layout
// pass, once for however many rows arrived.
class NumberTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit NumberTable(QWidget *parent = nullptr);

signals:
    // Keys beside the mouse, outside of editing a cell: Enter or Return reads
    // the selected row, Delete removes it, Ctrl+C copies its number.
    void readKeyPressed();
    void deleteKeyPressed();
    void copyKeyPressed();

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void keyPressEvent(QKeyEvent *event) override;
};

#endif // TAVRIMO_NUMBERTABLE_H
