#ifndef TAVRIMO_FILTERBAR_H
#define TAVRIMO_FILTERBAR_H

#include "numberfilter.h"

#include <QPersistentModelIndex>
#include <QTimer>
#include <QWidget>

#include <initializer_list>

class NumberTable;
class TextSearch;
class TextSearchField;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// A bar that shows only some rows of the number table: those whose number
// holds the typed digits, of the country and status chosen among those in the
// table, with how many rows that leaves. It filters the table as its fields
// change. Enter in "短信包含" searches the texts of the rows it shows and keeps
// those with a text that holds the word. Escape (in the bar, or in the table
// outside of editing a cell) or its close button shows every row again and
// takes it away.
class FilterBar : public QWidget
{
    Q_OBJECT

public:
    FilterBar(NumberTable *table, TextSearch &search, QWidget *parent = nullptr);

    // Puts the keyboard focus in the text field, its text selected.
    void focusText();
    // Tab comes to the bar's fields from `previous`, then to its close button.
    void followInTabOrder(QWidget *previous);

signals:
    // It has left the window's layout and goes once the event loop turns.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leave();
    // The filter of the bar's fields and lists: the rows a text search goes
    // over.
    NumberFilter currentFilter() const;
    // With what a text search has found: the rows shown.
    NumberFilter shownFilter() const;
    // Filters the table; `stale` are the lists whose counts that changes.
    void applyFilter(std::initializer_list<QComboBox *> stale);
    // The list's choices counted anew, unless it is open: then a little later.
    void refill(QComboBox *box);
    // Once the event loop turns: rows came, went or changed.
    void recountLater();
    // The countries and statuses with their counts, and the shown count.
    void recount();
    void showShownCount();

    NumberTable *const m_table;
    QToolButton *m_close;
    QLineEdit *m_number;
    TextSearchField *m_texts;
    QPersistentModelIndex m_keptSelection; // selected as a text search began
    QComboBox *m_country;
    QComboBox *m_status;
    QLabel *m_shown;
    QTimer m_recount;
};

#endif // TAVRIMO_FILTERBAR_H
