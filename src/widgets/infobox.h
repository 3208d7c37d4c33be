#ifndef TAVRIMO_INFOBOX_H
#define TAVRIMO_INFOBOX_H

#include <QStringList>

class QWidget;

// The program's one kind of box: information, titled "提示", one OK button,
// owned by `parent`. Reasons, when given, stand one a line below the text, as
// plain text: a technical text is never taken for markup. Returns when the
// box is closed.
void showInfoBox(QWidget *parent, const QString &text, const QStringList &reasons = {});

#endif // TAVRIMO_INFOBOX_H
