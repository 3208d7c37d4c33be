#ifndef TAVRIMO_CELLTEXTDELEGATE_H
#define TAVRIMO_CELLTEXTDELEGATE_H

#include <QStyledItemDelegate>

// Draws a cell's text on one line: a value that holds line breaks would
// otherwise draw as a bare "…" (a number sent as "\r\n138…\r\n" showed
// nothing), and with its bidirectional controls shown (bidiControlsShown()).
// Only the drawing changes; the item's text stays as it came.
// With whole-text tips, hovering a filled cell shows all of its text, line
// breaks included, as plain text.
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

private:
    const Tips m_tips;
};

// The text with every line break (CR LF, CR, LF, U+2028, U+2029) as one space.
QString lineBreaksAsSpaces(QString text);
// A tip that shows all of a text as plain text, its line breaks as breaks and
// its spaces kept.
QString wholeTextTip(const QString &text);

#endif // TAVRIMO_CELLTEXTDELEGATE_H
