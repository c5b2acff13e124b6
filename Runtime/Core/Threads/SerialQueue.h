#pragma once

// A named thread that runs the work posted to it one item at a time, in the order posted
// (the capture layer's frame delivery runs on one). Post from any thread; Drain and the
// destructor from any thread but the queue's own. Its waits go on through interrupting
// signals (the managed runtime's collector suspends threads with them).

#include <deque>
#include <functional>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

class SerialQueue
{
public:
    // Starts the thread; the name (at most 15 characters reach the OS) outlives the queue.
    explicit SerialQueue(const char* name);
    // Runs what is still queued, then ends the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void Post(std::function<void()> work);
    // Returns once everything posted before the call has run.
    void Drain();
    const char* GetName() const { return m_Name; }

private:
    static int32_t Run(void* queue);
    // False once the queue is asked to end and nothing is left.
    bool RunNext();

    const char* m_Name;
    Thread m_Thread;
    // One signal per posted item, and one for the end.
    Semaphore m_Pending;
    Mutex m_Mutex;
    // Guarded by m_Mutex.
    std::deque<std::function<void()>> m_Work;
    bool m_Ending = false;
};
