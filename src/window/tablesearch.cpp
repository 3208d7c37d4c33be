#include "tablesearch.h"

#include "numberfilter.h"
#include "numbertable.h"
#include "search/pagesummary.h"
#include "widgets/celltextdelegate.h"
#include "widgets/tooltiptext.h"

namespace {

// The column of "手机号码".
const int NumberColumn = 1;
// The last line of a note too long for its tip: the reader shows it whole.
const char *const MoreText = "按“阅读短信”查看全文";

} // namespace

QStringList numbersShownBy(const NumberTable &table, const NumberFilter &filter)
{
    const QStringList statuses = table.statuses();
    const QStringList countries = table.countries();
    QStringList numbers;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString number = table.rowNumber(row);
        if (filter.matches(number, statuses.at(row), countries.at(row))) {
            numbers.append(number);
        }
    }
    return numbers;
}

QString readPageNote(const ReadPage &page, int match)
{
    QString note = pageSummary(page.entries);
    if (match >= 0 && match < page.entries.size()) {
        note += QLatin1Char('\n') + page.entries.at(match).content;
    }
    return note;
}

void setNumberNote(NumberTable &table, const QString &number, const QString &note)
{
    // The site's text in a tip is escaped, never read as markup; a screen
    // reader gets the same lines.
    const QString more = QString::fromUtf8(MoreText);
    const QString tip = wholeTextTip(note, more);
    const QString description = tipLines(note, more).join(QLatin1Char('\n'));
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.rowNumber(row) != number) {
            continue;
        }
        if (QTableWidgetItem *cell = table.item(row, NumberColumn)) {
            cell->setData(Qt::ToolTipRole, tip);
            cell->setData(Qt::AccessibleDescriptionRole, description);
        }
    }
}

bool tableHasNumber(const NumberTable &table, const QString &number)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.rowNumber(row) == number) {
            return true;
        }
    }
    return false;
}
