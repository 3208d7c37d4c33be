/*
 * Gives item views a one-line text for drawing and, when tips are enabled, the unflattened text on
 * hover. Drawing goes through displayText(), while helpEvent() reads the model directly, so the
 * tip still has the line breaks that the cell shows as spaces.
 */
#include "celltextdelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

CellTextDelegate::CellTextDelegate(Tips tips, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_tips(tips)
{
}

QString CellTextDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    return lineBreaksAsSpaces(QStyledItemDelegate::displayText(value, locale));
}

bool CellTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Other help events, and those without a view, keep the base class's handling.
    if (m_tips == Tips::None || !event || event->type() != QEvent::ToolTip || !view) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // An empty cell takes down a tip left over from a neighbouring cell.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // The site's text is shown as it is: markup in a message is never
    // interpreted as rich text.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                       view->viewport(), option.rect);
    return true;
}

QString lineBreaksAsSpaces(QString text)
{
    // Pairs go first, so "a\r\nb" becomes "a b"; the loop alone would leave two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}
