/*
 * Measures how wide a table's columns must be, using the font, style and header of the view
 * itself. A pattern can go through widestDigits() first, and its result to cellWidthFor().
 */
#include "textcolumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

QString widestDigits(const QString &pattern, const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        // A tie keeps the earlier digit, so a font with equal digit widths leaves the pattern
        // unchanged; where 8 is widest, "00-00" becomes "88-88".
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
            widest = QLatin1Char(digit);
        }
    }
    QString text = pattern;
    text.replace(QLatin1Char('0'), widest);
    return text;
}

int cellWidthFor(const QTableView &view, const QString &text)
{
    // What an item delegate asks of the style for a cell of that text.
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.widget = &view;
    // Replaces the viewport's font, which initFrom() has just filled in, with the view's; the
    // metrics must change along with it.
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const QSize cell =
        view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
    return cell.width() + (view.showGrid() ? 1 : 0);
}

int widestHeaderSection(const QTableView &view)
{
    const QHeaderView *header = view.horizontalHeader();
    int widest = 0;
    for (int section = 0; section < header->count(); ++section) {
        widest = qMax(widest, header->sectionSizeHint(section));
    }
    // Zero when the header has no sections.
    return widest;
}
