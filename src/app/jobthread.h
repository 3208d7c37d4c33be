#ifndef TAVRIMO_JOBTHREAD_H
#define TAVRIMO_JOBTHREAD_H

#include <QThread>

#include <functional>

// A thread that runs one job. Whoever started it may walk away from it: asked
// to stop (requestInterruption), a site client's transfer in the job gives up
// within about a second, and a thread destroyed while its job runs asks it to
// stop and waits, so that no job outlives the libraries it uses.
class JobThread : public QThread
{
    Q_OBJECT

public:
    explicit JobThread(std::function<void()> job, QObject *parent = nullptr);
    ~JobThread() override;

    // Jobs of the whole program that have begun and not yet ended.
    static int running();

protected:
    void run() override;

private:
    std::function<void()> m_job;
};

#endif // TAVRIMO_JOBTHREAD_H
