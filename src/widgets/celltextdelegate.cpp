#include "celltextdelegate.h"

#include "bidicontrols.h"
#include "tooltiptext.h"
#include "text/characters.h"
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
    // Cut first: every paint and size hint lays out what this returns, and
    // the base goes over all of a text it is given.
    const QString text = value.userType() == QMetaType::QString
        ? QStyledItemDelegate::displayText(
            cutAfterCharacters(value.toString(), CellDrawnCharacters), locale)
        : cutAfterCharacters(QStyledItemDelegate::displayText(value, locale),
                             CellDrawnCharacters);
    return bidiControlsShown(lineBreaksAsSpaces(text));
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
    // middling text into a narrow column. A tip's lines take at most this
    // much of the text, breaks included; the rest is not looked at.
    const int used = TipLines * (TipLineLength + 2) + 1;
    QStringList lines = tipLines(bidiControlsShown(cutAfterCharacters(text, used)), more);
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
