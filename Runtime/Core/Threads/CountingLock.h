#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/Semaphore.h"

// A lock for rarely contended state: an atomic counter in front of a semaphore, so an
// uncontended Lock and Unlock cost one atomic operation each and never touch the
// semaphore. Not recursive.
class CountingLock
{
public:
    void Lock();
    void Unlock();

    // How many times Lock waited on or Unlock signalled the semaphore: zero for as long as
    // the lock was never contended.
    uint32_t GetSemaphoreOperationCount() const
    {
        return m_SemaphoreOperations.load(std::memory_order_relaxed);
    }

    class AutoLock
    {
    public:
        explicit AutoLock(CountingLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        CountingLock& m_Lock;
    };

private:
    // Changed only atomically with a full barrier.
    std::atomic<int32_t> m_Count{0};
    Semaphore m_Semaphore;
    // Counted on the contended paths only; the uncontended ones stay one atomic operation.
    std::atomic<uint32_t> m_SemaphoreOperations{0};
};
