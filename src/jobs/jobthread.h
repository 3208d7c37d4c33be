#ifndef TAVRIMO_JOBTHREAD_H
#define TAVRIMO_JOBTHREAD_H

#include <QThread>

#include <functional>
#include <mutex>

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

signals:
    // The job has ended: the thread's last act, from the thread itself.
    // Connect to this rather than to finished(), which Qt emits after the
    // point where the destructor can see that the thread is done with it.
    void jobDone();

protected:
    void run() override;

private:
    std::function<void()> m_job;
    // Released by the thread as it ends and taken by the destructor: an
    // order that ThreadSanitizer sees, which QThread::wait() is not.
    std::mutex m_ending;
};

#endif // TAVRIMO_JOBTHREAD_H
