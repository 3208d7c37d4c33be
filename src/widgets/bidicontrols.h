#ifndef TAVRIMO_BIDICONTROLS_H
#define TAVRIMO_BIDICONTROLS_H

#include <QString>

// The text with every bidirectional formatting character (the embeddings and
// overrides U+202A..U+202E, the isolates U+2066..U+2069, the marks U+200E,
// U+200F and U+061C) shown as its short name in angle brackets, "<RLO>": for
// display only. Hidden, such a character reorders what follows it, so that a
// number or a message reads otherwise than it is ("电话\u202E7000" showing as
// "电话0007"); shown, it changes nothing and the user sees it is there.
QString bidiControlsShown(const QString &text);

#endif // TAVRIMO_BIDICONTROLS_H
