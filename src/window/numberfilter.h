#ifndef TAVRIMO_NUMBERFILTER_H
#define TAVRIMO_NUMBERFILTER_H

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A number as people write it, without what they put between its digits:
// white space, "+" and "-". "+86 139-0000" gives "861390000".
QString numberDigits(const QString &text);

// Which rows of the number table to show: those whose number contains the
// typed digits, of the chosen country and the chosen status, and, while the
// texts are searched, whose number a search found. A part left unset lets
// every row through.
struct NumberFilter
{
    QString digits;                 // what was typed, through numberDigits()
    std::optional<QString> country; // exact, as the row holds it
    std::optional<QString> status;  // exact, as the row holds it
    // Numbers, exact as the rows hold them, whose texts hold the searched
    // word; rows of other numbers are hidden, all of them while none is found.
    std::optional<QSet<QString>> withText;

    // The same filter without its text search: the rows a search goes over.
    NumberFilter withoutText() const;

    // True when it lets every row through.
    bool isEmpty() const;
    bool matches(const QString &number, const QString &rowStatus, const QString &rowCountry) const;

    bool operator==(const NumberFilter &other) const;
    bool operator!=(const NumberFilter &other) const { return !(*this == other); }
};

// One distinct text and how many times it occurs.
struct TextCount
{
    QString text;
    int count = 0;

    bool operator==(const TextCount &other) const;
};

// What the filter reads of one row of the table.
struct FilterRow
{
    QString number;
    QString status;
    QString country;
};

// The choices offered for a country, or a status: every country (status) the
// rows hold, with how many of its rows the rest of the filter (the digits and
// the status, or the country) lets through, so that a choice's count is the
// number of rows that choosing it shows. A text none of whose rows get
// through stays, with 0. Most first; equal counts in the order first seen.
QVector<TextCount> countryChoices(const QVector<FilterRow> &rows, const NumberFilter &filter);
QVector<TextCount> statusChoices(const QVector<FilterRow> &rows, const NumberFilter &filter);

#endif // TAVRIMO_NUMBERFILTER_H
