#include "Runtime/Core/Threads/CountingLock.h"

// The count is the number of threads that hold or want the lock; whoever raises it from 0
// has the lock at once, everyone else waits for a signal from an Unlock.
void CountingLock::Lock()
{
    if (m_Count.fetch_add(1) + 1 == 1)
        return;
    m_SemaphoreOperations.fetch_add(1, std::memory_order_relaxed);
    m_Semaphore.WaitForSignal();
}

void CountingLock::Unlock()
{
    if (m_Count.fetch_sub(1) - 1 == 0)
        return;
    m_SemaphoreOperations.fetch_add(1, std::memory_order_relaxed);
    m_Semaphore.Signal();
}
