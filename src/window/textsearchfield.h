#ifndef TAVRIMO_TEXTSEARCHFIELD_H
#define TAVRIMO_TEXTSEARCHFIELD_H

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class NoteLine;
class NumberTable;
class QBoxLayout;
class QLineEdit;
class TextSearch;

// The filter bar's search of the numbers' texts: the field "短信包含" and the
// line that says how far a search is and what it found. The search itself,
// and the pages it read, belong to the window: they outlive the bar.
class TextSearchField : public QObject
{
    Q_OBJECT

public:
    // The field and its line are the bar's; the line goes after `after` in
    // the bar's `row` while it has something to say.
    TextSearchField(TextSearch &search, NumberTable &table, QBoxLayout *row, QWidget *after,
                    QWidget *bar);
    // A search still running ends with the bar.
    ~TextSearchField() override;

    QLineEdit *field() const { return m_field; }
    NoteLine *line() const { return m_line; }
    // The numbers found while a word is searched, or none: then the text
    // filter is not in force.
    const std::optional<QSet<QString>> &withText() const { return m_withText; }

    // Searches the pages of `numbers` (the rows the bar's other filters
    // show, in table order) for the field's word; an empty field ends the
    // text filter.
    void searchIn(const QStringList &numbers);
    // Stops a search and the text filter, saying nothing: the bar goes.
    void end();

signals:
    // withText() changed: rows should be shown or hidden again.
    void withTextChanged();

protected:
    // Escape in the field stops a search that runs; otherwise it is the
    // bar's, which closes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Rows go: their numbers are not read any more, and a table emptied
    // (cleared, or a new run) ends the search.
    void rowsGoing(int first, int last);
    void rowsGone();
    // Says `text` on the line, and tells screen readers.
    void say(const QString &text);
    void numberRead(const QString &number, int match);
    void found(const QString &number);
    void progressed();
    void finished(bool stopped);

    // The window's: it may go first when the window goes.
    QPointer<TextSearch> m_search;
    NumberTable &m_table;
    QLineEdit *m_field;
    NoteLine *m_line;
    std::optional<QSet<QString>> m_withText;
    QStringList m_going; // numbers of the rows being removed
};

#endif // TAVRIMO_TEXTSEARCHFIELD_H
