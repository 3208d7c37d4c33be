#include "numberfilter.h"

#include <QHash>

#include <algorithm>

QString numberDigits(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('+') && c != QLatin1Char('-')) {
            digits.append(c);
        }
    }
    return digits;
}

bool NumberFilter::isEmpty() const
{
    return digits.isEmpty() && !country && !status;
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
    return digits.isEmpty() || numberDigits(number).contains(digits, Qt::CaseInsensitive);
}

bool NumberFilter::operator==(const NumberFilter &other) const
{
    return digits == other.digits && country == other.country && status == other.status;
}

bool TextCount::operator==(const TextCount &other) const
{
    return text == other.text && count == other.count;
}

QVector<TextCount> countTexts(const QStringList &texts)
{
    QVector<TextCount> counts;
    QHash<QString, int> slot; // text -> its place in counts
    for (const QString &text : texts) {
        const auto found = slot.constFind(text);
        if (found != slot.constEnd()) {
            ++counts[*found].count;
        } else {
            slot.insert(text, counts.size());
            counts.append({text, 1});
        }
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const TextCount &a, const TextCount &b) { return a.count > b.count; });
    return counts;
}
