#pragma once

#include <semaphore.h>

// A counting semaphore with initial value 0. Waits retry when a signal interrupts them
// (the managed runtime's collector suspends threads with signals); real failures are
// logged as "Failed to %s a semaphore (errno:%d)\n".
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Signal();
    void WaitForSignal();
    // Takes one pending signal without blocking; false when there is none.
    bool TryWaitForSignal();
    // Waits at most seconds for a signal; false when none came in time.
    bool WaitForSignal(double seconds);

private:
    sem_t m_Semaphore;
};
