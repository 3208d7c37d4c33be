#ifndef TAVRIMO_ROWBUTTONS_H
#define TAVRIMO_ROWBUTTONS_H

#include <QObject>
#include <QPair>
#include <QPersistentModelIndex>
#include <QString>
#include <QVector>

class QTableView;

// A push button in one column of every shown row of a table view, of which
// only the rows in view and a margin around them own a real one: buttons are
// made as rows come near the viewport and released as they leave it or are
// hidden. A live widget per row made the view clip and place tens of
// thousands of siblings after every change, which froze the window for
// seconds and cost kilobytes a row.
class RowButtons : public QObject
{
    Q_OBJECT

public:
    RowButtons(QTableView *view, int column, const QString &text);

    const QString &text() const { return m_text; }

    // Notes the first row in view, after a scroll, a resize or rows hidden.
    void noteTopRow();
    // Rows [first, last] that should own a button now; last < first for none.
    QPair<int, int> rowsNearView() const;
    // Makes the buttons that shown rows near the view lack, releases those of
    // rows that moved away or were hidden.
    void place();
    // Lets the view forget the buttons of rows [first, last], about to be
    // removed. Left to the removal, a button is forgotten as the cell's
    // widget but not as a widget the view keeps open, by address: an editor
    // later made at that address counted as kept open, and neither Enter,
    // Escape nor a click elsewhere closed it.
    void release(int first, int last);

signals:
    // The button of this row was pressed; the row is selected by then.
    void clicked(int row);

private:
    void makeButton(int row);
    void releaseButton(const QPersistentModelIndex &cell);

    QTableView *const m_view;
    const int m_column;
    const QString m_text;
    int m_topRow = 0; // the first row in view, as last noted
    QVector<QPersistentModelIndex> m_cells;
    bool m_placing = false;
    bool m_placeAgain = false;
};

#endif // TAVRIMO_ROWBUTTONS_H
