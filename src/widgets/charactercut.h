#ifndef TAVRIMO_CHARACTERCUT_H
#define TAVRIMO_CHARACTERCUT_H

#include <QString>

// The first `count` characters of `text`, and "…" after them when the text
// has more; the text itself when it has no more. A character outside the BMP
// counts once and is never cut in two. Costs `count`, not the text's length.
QString cutAfterCharacters(const QString &text, int count);

#endif // TAVRIMO_CHARACTERCUT_H
