#ifndef TAVRIMO_READERLABEL_H
#define TAVRIMO_READERLABEL_H

class QString;
class QWidget;

// Names `control` for screen readers. A combo box is named by its current
// item where the toolkit speaks AT-SPI (Linux), and readers there say it by
// the label it has: one that has no label on screen gets a hidden one, which
// draws nothing and takes no room.
void setReaderName(QWidget *control, const QString &name);

#endif // TAVRIMO_READERLABEL_H
