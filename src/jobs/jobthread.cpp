/*
 * Runs one function on its own thread and counts those running.
 */
#include "jobthread.h"

#include <atomic>

namespace {

std::atomic<int> jobsRunning{0};

} // namespace

JobThread::JobThread(std::function<void()> job, QObject *parent)
    : QThread(parent)
    , m_job(std::move(job))
{
}

JobThread::~JobThread()
{
    requestInterruption();
    wait();
    const std::lock_guard<std::mutex> ended(m_ending);
}

int JobThread::running()
{
    return jobsRunning.load();
}

void JobThread::run()
{
    const std::lock_guard<std::mutex> ending(m_ending);
    ++jobsRunning;
    m_job();
    // Lowered before jobDone() goes out, so a directly connected slot no longer counts this job.
    --jobsRunning;
    emit jobDone();
}
