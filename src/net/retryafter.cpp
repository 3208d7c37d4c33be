/*
 * Turns a Retry-After value into whole seconds between 0 and LongestS. A value of digits alone is
 * taken as the delay itself; anything else goes through httpDate(), which tells the date forms
 * apart by word count and comma and reports failure as an invalid QDateTime. `now` serves both to
 * measure the wait and to settle two-digit years.
 */
#include "retryafter.h"

#include <QList>
#include <QTimeZone>

#include <algorithm>

namespace {

const qint64 LongestS = 24 * 3600;

int monthOf(const QByteArray &name)
{
    static const QList<QByteArray> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return int(months.indexOf(name)) + 1; // 0: none
}

// The empty check matters because all_of() is true of no characters; signs are refused too, though
// toInt() would take them.
bool allDigits(const QByteArray &text)
{
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

QTime timeOf(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3 || !std::all_of(parts.cbegin(), parts.cend(), [](const QByteArray &p) {
            return p.size() == 2 && allDigits(p);
        })) {
        return QTime();
    }
    return QTime(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
}

// The three forms HTTP allows, in UTC: "Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994".
QDateTime httpDate(const QByteArray &value, const QDateTime &now)
{
    // simplified() folds the double blank before a one-digit day, so "Nov  6" still gives two
    // words.
    const QList<QByteArray> words = value.simplified().split(' ');
    int day = 0;
    int month = 0;
    int year = 0;
    QTime time;
    if (words.size() == 6 && words.at(0).endsWith(',') && words.at(5) == "GMT") {
        if (!allDigits(words.at(1)) || !allDigits(words.at(3)) || words.at(3).size() != 4) {
            return QDateTime();
        }
        day = words.at(1).toInt();
        month = monthOf(words.at(2));
        year = words.at(3).toInt();
        time = timeOf(words.at(4));
    } else if (words.size() == 4 && words.at(0).endsWith(',') && words.at(3) == "GMT") {
        const QList<QByteArray> date = words.at(1).split('-');
        if (date.size() != 3 || !allDigits(date.at(0)) || !allDigits(date.at(2))
            || date.at(2).size() != 2) {
            return QDateTime();
        }
        day = date.at(0).toInt();
        month = monthOf(date.at(1));
        // Two-digit years: as HTTP reads them, within 50 years of now.
        year = 1900 + date.at(2).toInt();
        // With `now` in 2024 the bound is 1974: "94" stays 1994, while "30" starts as 1930 and
        // becomes 2030.
        if (year < now.toUTC().date().year() - 50) {
            year += 100;
        }
        time = timeOf(words.at(2));
    } else if (words.size() == 5 && !words.at(0).endsWith(',')) {
        if (!allDigits(words.at(2)) || !allDigits(words.at(4)) || words.at(4).size() != 4) {
            return QDateTime();
        }
        month = monthOf(words.at(1));
        day = words.at(2).toInt();
        time = timeOf(words.at(3));
        year = words.at(4).toInt();
    }
    // An unknown month, or a value in none of the forms, leaves a 0 here, which makes the date
    // invalid.
    const QDate date(year, month, day);
    if (!date.isValid() || !time.isValid()) {
        return QDateTime();
    }
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

std::optional<int> retryAfterSeconds(const QByteArray &value, const QDateTime &now)
{
    const QByteArray trimmed = value.trimmed();
    if (allDigits(trimmed)) {
        // Digits beyond a day's are a day.
        if (trimmed.size() > 9) {
            // Returning early keeps toLongLong() from overflowing, which would give 0 and so no
            // wait.
            return int(LongestS);
        }
        return int(std::min(trimmed.toLongLong(), LongestS));
    }
    const QDateTime at = httpDate(trimmed, now);
    if (!at.isValid()) {
        return std::nullopt;
    }
    return int(std::clamp<qint64>(now.secsTo(at), 0, LongestS));
}
