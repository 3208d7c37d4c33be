#ifndef TAVRIMO_WATCHCONTROL_H
#define TAVRIMO_WATCHCONTROL_H

#include <QObject>

struct NumberPage;
class NoteLine;
class QAction;
class QBoxLayout;
class QWidget;

// A reader's watch over its number as the user sees it: the checkable
// "自动刷新" entry (Ctrl+R, once a press), and a line at the end of the
// reader's layout that says how the watch goes, drawn from the number's page
// as its owner says it. The line is there only while the reader watches, or
// to say why watching stopped on its own; a reader that does not watch looks
// as it always has. A failed poll shows no box.
class WatchControl : public QObject
{
    Q_OBJECT

public:
    WatchControl(QBoxLayout *layout, QWidget *reader);

    // The number can be watched: the entry is enabled.
    void enable();
    QAction *action() const { return m_action; }
    NoteLine *line() const { return m_line; }
    bool isWatching() const { return m_watching; }
    // The user's choice, as the entry makes it.
    void setWatching(bool on);
    // The number's page changed: the entry and the line say how the watch goes.
    void show(const NumberPage &page);

signals:
    void watchingChosen(bool on);

private:
    QAction *m_action;
    NoteLine *m_line;
    bool m_watching = false;
};

#endif // TAVRIMO_WATCHCONTROL_H
