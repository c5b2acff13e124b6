/*
 * Joins a mutex-guarded deque to a semaphore: work is stored before its signal is raised, and the
 * thread uses up one signal per item.
 */
#include "Runtime/Core/Threads/SerialQueue.h"

#include <pthread.h>

#include <utility>

SerialQueue::SerialQueue(const char* name) : m_Name(name)
{
    m_Thread.SetName(name);
    m_Thread.Run(&SerialQueue::Run, this);
}

SerialQueue::~SerialQueue()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Ending = true;
    }
    m_Pending.Signal();
    m_Thread.WaitForExit(false);
}

void SerialQueue::Post(std::function<void()> work)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Work.push_back(std::move(work));
    }
    m_Pending.Signal();
}

void SerialQueue::Drain()
{
    Semaphore done;
    Post([&done] { done.Signal(); });
    done.WaitForSignal();
}

int32_t SerialQueue::Run(void* queue)
{
    auto& self = *static_cast<SerialQueue*>(queue);
    pthread_setname_np(pthread_self(), self.m_Name);
    while (self.RunNext())
    {
    }
    return 0;
}

bool SerialQueue::RunNext()
{
    m_Pending.WaitForSignal();
    std::function<void()> work;
    {
        Mutex::AutoLock lock(m_Mutex);
        // Empty here means the end's extra signal was taken, after those of the items: three items
        // take four rounds.
        if (m_Work.empty())
            return !m_Ending;
        work = std::move(m_Work.front());
        m_Work.pop_front();
    }
    // Outside the lock, so a long item does not block Post.
    work();
    return true;
}
