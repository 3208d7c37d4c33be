#ifndef TAVRIMO_EXPOSEWATCH_H
#define TAVRIMO_EXPOSEWATCH_H

#include <QObject>
#include <QSet>

#include <functional>

class QWidget;

// Calls back when a top-level widget that `match` picks is first exposed,
// that is when its window is really on screen. Watches every window of the
// application, so it also sees dialogs that the code under test makes itself.
class ExposeWatch : public QObject
{
    Q_OBJECT

public:
    using Match = std::function<bool(QWidget *)>;
    using Shown = std::function<void(QWidget *)>;

    ExposeWatch(Match match, Shown shown, QObject *parent = nullptr);
    ~ExposeWatch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Match m_match;
    Shown m_shown;
    QSet<QWidget *> m_seen;
};

#endif // TAVRIMO_EXPOSEWATCH_H
