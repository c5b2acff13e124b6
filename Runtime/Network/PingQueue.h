#pragma once
// The ping thread and the records waiting for it: one echo is measured at a time, in the
// order the pings were started. The network manager owns one and calls Update every frame.
// Main thread only (the thread it runs reads nothing of it).
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Threads/Thread.h"

class PingTime;

class PingQueue
{
public:
    PingQueue();
    // Waits for the running measurement and releases every waiting record.
    ~PingQueue();
    PingQueue(const PingQueue&) = delete;
    PingQueue& operator=(const PingQueue&) = delete;

    // Takes a reference; the measurement starts at once when the thread is idle, else the
    // record waits.
    void StartPing(PingTime& record);
    // Starts the next waiting record when the thread has finished the one before.
    void Update();
    // Asks the running measurement to stop and joins the thread; waiting records stay queued.
    void StopThread() { m_Thread.WaitForExit(true); }
    bool IsPinging() const { return m_Thread.IsRunning(); }
    size_t GetQueuedCount() const { return m_Queue.size(); }

private:
    void RunOn(PingTime& record);
    static int32_t PingThreadMain(void* record);

    Thread m_Thread;
    dynamic_array<PingTime*> m_Queue;
};
