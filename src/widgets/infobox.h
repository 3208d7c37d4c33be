#ifndef TAVRIMO_INFOBOX_H
#define TAVRIMO_INFOBOX_H

#include <QStringList>

class QWidget;

// The program's one kind of box: information, titled "提示", one OK button,
// owned by `parent`. Reasons, when given, stand one a line below the text, as
// plain text: a technical text is never taken for markup. Returns when the
// box is closed.
void showInfoBox(QWidget *parent, const QString &text, const QStringList &reasons = {});
// The same box, one at a time: while a modal dialog is open (the about box,
// the sponsor picture, another box) it waits until that one has closed, and
// is not shown if `parent` has gone by then. Returns at once when it waits.
void showInfoBoxInTurn(QWidget *parent, const QString &text, const QStringList &reasons = {});

#endif // TAVRIMO_INFOBOX_H
