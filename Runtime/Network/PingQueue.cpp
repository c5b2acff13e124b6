/*
 * Hands ping records one by one to a single worker thread; the reference StartPing takes on a
 * record is given back by PingThreadMain once it is measured, or by the destructor if it never
 * ran.
 */
#include "Runtime/Network/PingQueue.h"

#include "Runtime/Network/PingTime.h"

PingQueue::PingQueue() : m_Queue(kMemNetwork)
{
    m_Thread.SetName("Ping");
}

PingQueue::~PingQueue()
{
    m_Thread.WaitForExit(false);
    for (PingTime* record : m_Queue)
        record->Release();
}

void PingQueue::StartPing(PingTime& record)
{
    // Taken before the thread starts, since PingThreadMain may release it at once.
    record.Retain();
    if (m_Thread.IsRunning())
        m_Queue.push_back(&record);
    else
        RunOn(record);
}

void PingQueue::Update()
{
    if (m_Thread.IsRunning() || m_Queue.empty())
        return;
    PingTime* next = m_Queue[0];
    m_Queue.erase(m_Queue.begin());
    RunOn(*next);
}

void PingQueue::RunOn(PingTime& record)
{
    // The thread that measured the last record has returned but is still to be joined.
    m_Thread.WaitForExit(false);
    m_Thread.Run(&PingThreadMain, &record);
}

int32_t PingQueue::PingThreadMain(void* record)
{
    PingTime& ping = *static_cast<PingTime*>(record);
    PingTime::Run(ping);
    ping.Release();
    return 0;
}
