#include "Runtime/Core/Threads/Semaphore.h"

#include <cerrno>

#include "Runtime/Core/Logging/LogAssert.h"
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
