#ifndef TAVRIMO_BARETABLE_H
#define TAVRIMO_BARETABLE_H

#include "collect/numberrecord.h"

#include <QWidget>

class QTableWidget;

// A plain QTableWidget set up as the number table is (columns, headers,
// stretch, selection) in a window of the main window's size: the floor for
// filling the number table.
class BareTable
{
public:
    BareTable();

    // Shows the window; false when it was not exposed.
    bool show();
    // Appends a row as the number table shows a record: its ID and three
    // texts, centred, and a push button in the last column when asked for one.
    void addRow(const NumberRecord &record, bool withButton);
    QTableWidget *table() const { return m_table; }

private:
    QWidget m_window;
    QTableWidget *m_table;
};

#endif // TAVRIMO_BARETABLE_H
