#ifndef TAVRIMO_CELLTEXTDELEGATE_H
#define TAVRIMO_CELLTEXTDELEGATE_H

#include <QStyledItemDelegate>

// How much of a text a cell draws: more than any cell is wide enough to show.
constexpr int CellDrawnCharacters = 300;

// Draws a cell's text on one line: a value that holds line breaks would
// otherwise draw as a bare "…" (a number sent as "\r\n138…\r\n" showed
// nothing), and with its bidirectional controls shown (bidiControlsShown()).
// Only the drawing changes; the item's text stays as it came. A cell draws at
// most CellDrawnCharacters of it, then "…": laying a text out costs its
// length, and a cell of two million digits took over half a second to paint.
// With whole-text tips, hovering a filled cell shows its text, line breaks
// included, as plain text, in lines that fit the screen; a text too long for
// a tip ends in "…" and a line saying how to get the whole of it.
class CellTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Tips
    {
        None,
        WholeText,
    };

    explicit CellTextDelegate(Tips tips, QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The last line of a tip whose text was cut: how to get the whole of it.
    void setMoreText(const QString &more) { m_more = more; }

private:
    const Tips m_tips;
    QString m_more;
};

// The text with every line break (CR LF, CR, LF, U+2028, U+2029) as one space.
QString lineBreaksAsSpaces(QString text);
// A tip that shows a text as plain text, its line breaks as breaks and its
// spaces kept, in the lines of tipLines(): a long text is broken into lines,
// and one too long for a tip is cut and ends with `more`.
QString wholeTextTip(const QString &text, const QString &more = QString());

#endif // TAVRIMO_CELLTEXTDELEGATE_H
