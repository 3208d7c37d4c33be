#ifndef TAVRIMO_LOOPGAPS_H
#define TAVRIMO_LOOPGAPS_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// How late a timer on the GUI thread fires at worst while it lives: the
// longest the event loop went without turning.
class LoopGaps : public QObject
{
public:
    LoopGaps();
    qint64 longestMs() const;

private:
    static constexpr int TickMs = 20;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

#endif // TAVRIMO_LOOPGAPS_H
