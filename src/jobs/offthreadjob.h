#ifndef TAVRIMO_OFFTHREADJOB_H
#define TAVRIMO_OFFTHREADJOB_H

#include "jobthread.h"

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

// Runs `job` on a JobThread of its own, so that no window waits for it, and
// hands the value it returns to `done` on `receiver`'s thread once the job has
// ended. The value crosses under a lock that ThreadSanitizer sees (it does
// not see Qt's event queue order the two threads). The thread belongs to the
// application: walked away from (asked to stop, `receiver` gone or no longer
// wanting the value), it ends on its own, and the application waits for it
// when it quits. Returns the thread, started.
template<typename Value>
JobThread *runOffThread(std::function<Value()> job, QObject *receiver,
                        std::function<void(Value)> done)
{
    struct Handed
    {
        std::mutex mutex;
        Value value{};
    };
    auto handed = std::make_shared<Handed>();
    auto *thread = new JobThread(
        [job = std::move(job), handed] {
            Value value = job();
            const std::lock_guard<std::mutex> lock(handed->mutex);
            handed->value = std::move(value);
        },
        QCoreApplication::instance());
    QObject::connect(thread, &JobThread::jobDone, thread, &QObject::deleteLater);
    QObject::connect(thread, &JobThread::jobDone, receiver, [handed, done = std::move(done)] {
        Value value;
        {
            const std::lock_guard<std::mutex> lock(handed->mutex);
            value = std::move(handed->value);
        }
        done(std::move(value));
    });
    thread->start();
    return thread;
}

#endif // TAVRIMO_OFFTHREADJOB_H
