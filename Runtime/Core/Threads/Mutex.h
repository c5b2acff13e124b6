#pragma once

#include <pthread.h>

// A recursive POSIX mutex: the owning thread may lock it again and must unlock as often.
class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the mutex was taken.
    bool TryLock();
    // True when the mutex could not be taken at once. It tries, and on success releases it
    // again: the thread that holds it gets false.
    bool IsLocked();

    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

    // Takes the mutex only if it is free; gives it up at the end of the scope when held.
    // Unlock and TryLock let a holder release it around work that must not run under it.
    class TryAutoLock
    {
    public:
        explicit TryAutoLock(Mutex& mutex) : m_Mutex(mutex), m_Owns(mutex.TryLock()) {}
        ~TryAutoLock()
        {
            if (m_Owns)
                m_Mutex.Unlock();
        }
        TryAutoLock(const TryAutoLock&) = delete;
        TryAutoLock& operator=(const TryAutoLock&) = delete;

        bool OwnsLock() const { return m_Owns; }
        void Unlock()
        {
            m_Mutex.Unlock();
            m_Owns = false;
        }
        bool TryLock() { return m_Owns = m_Mutex.TryLock(); }

    private:
        Mutex& m_Mutex;
        bool m_Owns;
    };

private:
    pthread_mutex_t m_Mutex;
};
