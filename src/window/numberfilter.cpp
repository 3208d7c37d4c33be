#include "numberfilter.h"

#include <QHash>

#include <algorithm>

namespace {

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char('+') || c == QLatin1Char('-');
}

// Whether the text, its separators left out, holds the digits (which have
// none). No copy of the text is made: this runs for every row at each key.
bool holdsDigits(const QString &text, const QString &digits)
{
    // A failed match starts over one character later, as digits may repeat: "121" in "1121" fails
    // from the first 1 and succeeds from the second.
    for (int start = 0; start < text.size(); ++start) {
        if (isSeparator(text.at(start))) {
            continue;
        }
        int at = start;
        int matched = 0;
        while (matched < digits.size() && at < text.size()) {
            if (isSeparator(text.at(at))) {
                ++at;
            } else if (text.at(at) == digits.at(matched)) {
                ++at;
                ++matched;
            } else {
                break;
            }
        }
        if (matched == digits.size()) {
            return true;
        }
    }
    return false;
}

// Each text that `part` reads from the rows, counting the rows `others` lets
// through.
template <typename Part>
QVector<TextCount> choices(const QVector<FilterRow> &rows, const NumberFilter &others, Part part)
{
    QVector<TextCount> counts;
    QHash<QString, int> slot; // text -> its place in counts
    for (const FilterRow &row : rows) {
        const QString &text = part(row);
        auto found = slot.constFind(text);
        if (found == slot.constEnd()) {
            found = slot.insert(text, counts.size());
            counts.append({text, 0});
        }
        if (others.matches(row.number, row.status, row.country)) {
            ++counts[*found].count;
        }
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const TextCount &a, const TextCount &b) { return a.count > b.count; });
    return counts;
}

} // namespace

QString numberDigits(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (!isSeparator(c)) {
            digits.append(c);
        }
    }
    return digits;
}

bool NumberFilter::isEmpty() const
{
    return digits.isEmpty() && !country && !status && !withText;
}

NumberFilter NumberFilter::withoutText() const
{
    NumberFilter filter = *this;
    filter.withText.reset();
    return filter;
}

bool NumberFilter::matches(const QString &number, const QString &rowStatus,
                           const QString &rowCountry) const
{
    if (country && *country != rowCountry) {
        return false;
    }
    if (status && *status != rowStatus) {
        return false;
    }
    if (withText && !withText->contains(number)) {
        return false;
    }
    return digits.isEmpty() || holdsDigits(number, digits);
}

bool NumberFilter::operator==(const NumberFilter &other) const
{
    return digits == other.digits && country == other.country && status == other.status
        && withText == other.withText;
}

bool TextCount::operator==(const TextCount &other) const
{
    return text == other.text && count == other.count;
}

QVector<TextCount> countryChoices(const QVector<FilterRow> &rows, const NumberFilter &filter)
{
    NumberFilter others = filter;
    others.country.reset();
    return choices(rows, others, [](const FilterRow &row) -> const QString & { return row.country; });
}

QVector<TextCount> statusChoices(const QVector<FilterRow> &rows, const NumberFilter &filter)
{
    NumberFilter others = filter;
    others.status.reset();
    return choices(rows, others, [](const FilterRow &row) -> const QString & { return row.status; });
}
