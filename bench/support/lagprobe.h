#ifndef TAVRIMO_LAGPROBE_H
#define TAVRIMO_LAGPROBE_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A 10 ms timer on the GUI thread that notes how late it fires: the longest
// lateness is the longest time the event loop could not turn.
class LagProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 10;

    explicit LagProbe(QObject *parent = nullptr);

    void start();
    void stop();
    double worstMs() const { return m_worstNs / 1e6; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_worstNs = 0;
};

#endif // TAVRIMO_LAGPROBE_H
