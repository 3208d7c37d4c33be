#ifndef TAVRIMO_READERMENU_H
#define TAVRIMO_READERMENU_H

#include <QString>

class QAction;
class QPoint;
class QWidget;

// The reader's context menu: copy the selected message or its code, the
// watch's own entry, and a refresh. Each entry shows its key; the keys
// themselves are the reader's.
class ReaderMenu
{
public:
    enum class Choice
    {
        None,
        CopyContent,
        CopyCode,
        Refresh,
    };

    // Shows the menu at `globalPos` for the selected message's `content` and
    // waits for the choice; the watch's entry acts by itself.
    static Choice exec(QWidget *parent, const QPoint &globalPos, const QString &content,
                       QAction *watchAction, bool canRefresh);
};

#endif // TAVRIMO_READERMENU_H
