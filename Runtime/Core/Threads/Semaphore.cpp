#include "Runtime/Core/Threads/Semaphore.h"

#include <cerrno>
#include <ctime>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/SleepDuration.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// errno is read before anything else can change it.
void ReportSemaphoreFailure(const char* operation)
{
    const int error = errno;
    ErrorString(Format("Failed to %s a semaphore (errno:%d)\n", operation, error));
}
} // namespace

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open");
}

Semaphore::~Semaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close");
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to");
}

void Semaphore::WaitForSignal()
{
    // A signal handler that runs during the wait (the collector suspending this thread)
    // ends it early with EINTR; that is no failure, so the wait goes on.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on");
            return;
        }
    }
}

bool Semaphore::TryWaitForSignal()
{
    while (sem_trywait(&m_Semaphore) != 0)
    {
        if (errno == EAGAIN)
            return false;
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on");
            return false;
        }
    }
    return true;
}

bool Semaphore::WaitForSignal(double seconds)
{
    // An absolute deadline on the realtime clock, so that the waits the collector's
    // signals interrupt go on towards the same end.
    timespec deadline = {};
    clock_gettime(CLOCK_REALTIME, &deadline);
    const SleepDuration duration = SplitSleepSeconds(seconds);
    deadline.tv_sec += static_cast<time_t>(duration.seconds);
    deadline.tv_nsec += static_cast<long>(duration.nanoseconds);
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (sem_timedwait(&m_Semaphore, &deadline) != 0)
    {
        if (errno == ETIMEDOUT)
            return false;
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on");
            return false;
        }
    }
    return true;
}
