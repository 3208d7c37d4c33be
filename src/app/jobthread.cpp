/*
 * Runs the given function on a thread of its own and counts the running ones program-wide.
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
    // run() uses m_job, so it must end before the members go.
    wait();
}

int JobThread::running()
{
    return jobsRunning.load();
}

void JobThread::run()
{
    ++jobsRunning;
    m_job();
    --jobsRunning;
}
