#ifndef TAVRIMO_SEARCHTEXT_H
#define TAVRIMO_SEARCHTEXT_H

#include "messages/messageentry.h"

#include <QList>
#include <QString>

// A text as the search compares it: compatibility forms folded (full-width
// "ＡＢＣ１" is "ABC1", "ｶ" is "カ") and letter case folded, so what a user
// types matches however the site wrote it.
QString searchForm(const QString &text);

// The index of the first message whose content holds `word`, compared in
// searchForm(); -1 when none does or `word` is empty. Every message counts,
// not only those a reader's 20 rows show.
int firstMatching(const QList<MessageEntry> &entries, const QString &word);

#endif // TAVRIMO_SEARCHTEXT_H
