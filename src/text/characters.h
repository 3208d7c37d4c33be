#ifndef TAVRIMO_CHARACTERS_H
#define TAVRIMO_CHARACTERS_H

#include <QString>

// Characters counted as the user sees them: a character outside the BMP,
// two UTF-16 units, is one, and is never cut in two.

// Whether a character begins at `i`: the second half of a surrogate pair
// does not.
bool startsCharacter(const QString &text, int i);
// Where the first `count` characters of `text` from `from` end, in UTF-16
// units; the text's end when it holds no more.
int endOfCharacters(const QString &text, int from, int count);
// At most `length` characters of `text`; a text that is cut ends in "…",
// which counts as one of them.
QString shortenedText(const QString &text, int length);
// The first `count` characters of `text`, and "…" after them when it has
// more. Costs `count`, not the text's length: a cell draws a few hundred
// characters of a value of millions.
QString cutAfterCharacters(const QString &text, int count);

#endif // TAVRIMO_CHARACTERS_H
