#ifndef TAVRIMO_READFAILEDBOX_H
#define TAVRIMO_READFAILEDBOX_H

class QString;
class QWidget;

// "阅读短信失败!" and why, in the program's box owned by `parent`: a message
// page read for the user (a reader's first read, F5) that failed.
void showReadFailedBox(QWidget *parent, const QString &failure);

#endif // TAVRIMO_READFAILEDBOX_H
