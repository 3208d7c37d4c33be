#include "celltextdelegate.h"

#include "bidicontrols.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

CellTextDelegate::CellTextDelegate(Tips tips, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_tips(tips)
{
}

QString CellTextDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    return bidiControlsShown(lineBreaksAsSpaces(QStyledItemDelegate::displayText(value, locale)));
}

bool CellTextDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (m_tips == Tips::None || !event || event->type() != QEvent::ToolTip || !view) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), wholeTextTip(text), view->viewport(), option.rect);
    return true;
}

QString wholeTextTip(const QString &text)
{
    // The site's text as it is: markup in a message is never interpreted, and
    // every line break and space stays.
    QString lines = bidiControlsShown(text);
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : lines) {
        if (c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = QLatin1Char('\n');
        }
    }
    return QStringLiteral("<p style=\"white-space:pre-wrap\">")
        + lines.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
        + QStringLiteral("</p>");
}

QString lineBreaksAsSpaces(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}
