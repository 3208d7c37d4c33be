#ifndef TAVRIMO_JOBSLOT_H
#define TAVRIMO_JOBSLOT_H

#include "jobthread.h"
#include "offthreadjob.h"

#include <QObject>
#include <QPointer>

#include <functional>

// One job at a time, off the GUI thread, that its owner may walk away from.
// A job walked away from is asked to stop and its value is dropped; until it
// has ended, the next job waits (it may share what the last one used, such
// as a site client and its connection), and begins once it has. A job still
// running when the slot goes is walked away from.
class JobSlot : public QObject
{
    Q_OBJECT

public:
    explicit JobSlot(QObject *parent = nullptr);
    ~JobSlot() override;

    // A job has begun, or waits to, and its value is still wanted.
    bool isBusy() const { return m_current || m_waiting; }

    // Runs `job` and hands its value to `done` here, unless walked away from
    // first. False, and nothing starts, while the slot is busy.
    template<typename Value>
    bool start(std::function<Value()> job, std::function<void(Value)> done)
    {
        if (isBusy()) {
            return false;
        }
        const quint64 turn = ++m_turns;
        m_waiting = [this, turn, job = std::move(job), done = std::move(done)]() mutable {
            return runOffThread<Value>(std::move(job), this,
                                       [this, turn, done = std::move(done)](Value value) {
                                           if (turn != m_turns) {
                                               lastEnded();
                                               return;
                                           }
                                           m_current.clear();
                                           done(std::move(value));
                                       });
        };
        startWaiting();
        return true;
    }

    // The job under way, or waiting, is no longer wanted.
    void walkAway();

private:
    void startWaiting();
    // The job walked away from has ended: the next may begin.
    void lastEnded();

    QPointer<JobThread> m_current;
    bool m_draining = false; // a job walked away from still runs
    std::function<JobThread *()> m_waiting; // the next job, until the last has ended
    quint64 m_turns = 0;                    // jobs begun or walked away from
};

#endif // TAVRIMO_JOBSLOT_H
