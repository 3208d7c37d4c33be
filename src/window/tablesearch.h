#ifndef TAVRIMO_TABLESEARCH_H
#define TAVRIMO_TABLESEARCH_H

#include "search/readpages.h"

#include <QString>
#include <QStringList>

class NumberTable;
struct NumberFilter;

// The numbers of the rows that `filter` lets through, top to bottom, edits
// included: those a search of their texts goes over.
QStringList numbersShownBy(const NumberTable &table, const NumberFilter &filter);

// What a number's cell says of its page once a search read it: when the
// newest text came and how many the page has, and with `match` (-1: none)
// the first text that holds the searched word.
QString readPageNote(const ReadPage &page, int match);

// Puts `note` on the number cell of every row of `number`: its tip, as
// plain text cut to the screen, and its accessible description.
void setNumberNote(NumberTable &table, const QString &number, const QString &note);

// Whether any row still holds `number`.
bool tableHasNumber(const NumberTable &table, const QString &number);

#endif // TAVRIMO_TABLESEARCH_H
