#ifndef TAVRIMO_ABOUTBOX_H
#define TAVRIMO_ABOUTBOX_H

class QString;
class QWidget;

// The about box's text, word for word, its mixed punctuation included.
QString aboutBoxText();
// The about box, owned by `parent`; returns when it is closed.
void showAboutBox(QWidget *parent);

#endif // TAVRIMO_ABOUTBOX_H
