#include "textcolumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

QString widestDigits(const QString &pattern, const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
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
    // As the style lays out an item's text: a focus-frame margin and one
    // pixel on either side.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int grid = view.showGrid() ? 1 : 0;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin + grid;
}

int widestHeaderSection(const QTableView &view)
{
    const QHeaderView *header = view.horizontalHeader();
    int widest = 0;
    for (int section = 0; section < header->count(); ++section) {
        widest = qMax(widest, header->sectionSizeHint(section));
    }
    return widest;
}
