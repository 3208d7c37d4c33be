#include "celltextdelegate.h"

#include "bidicontrols.h"
#include "tooltiptext.h"
#include "text/linebreaks.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include <utility>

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
    QToolTip::showText(event->globalPos(), wholeTextTip(text, m_more), view->viewport(),
                       option.rect);
    return true;
}

QString wholeTextTip(const QString &text, const QString &more)
{
    // The site's text as it is: markup in a message is never interpreted, and
    // every space stays; bidirectional controls are shown, not obeyed. The
    // lines are broken here, not by the tip: left to itself it wraps a
    // middling text into a narrow column.
    QStringList lines = tipLines(bidiControlsShown(text), more);
    for (QString &line : lines) {
        line = line.toHtmlEscaped();
    }
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QLatin1String("<br>"))
        + QStringLiteral("</p>");
}

QString lineBreaksAsSpaces(QString text)
{
    return lineBreaksAs(std::move(text), QLatin1Char(' '));
}
