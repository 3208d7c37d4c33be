#ifndef TAVRIMO_TOOLTIPTEXT_H
#define TAVRIMO_TOOLTIPTEXT_H

#include <QString>
#include <QStringList>

// A tip stays within the screen: at most this many characters a line and
// this many lines.
constexpr int TipLineLength = 60;
constexpr int TipLines = 15;

// `text` as the lines of a tip. Its own line breaks (CR LF, CR, LF, U+2028,
// U+2029) stay breaks; a longer line is broken after TipLineLength
// characters, or after its last space in the second half of them. A text of
// more than TipLines lines keeps TipLines - 1 of them, the last cut to end
// in "…", and `more` (how to get the whole text) is the last. Spaces are
// kept; a character outside the BMP counts once and is never cut in two.
QStringList tipLines(const QString &text, const QString &more);

#endif // TAVRIMO_TOOLTIPTEXT_H
