/*
 * Keeps function-and-argument pairs in one process-wide vector behind a mutex; other threads
 * append to it and the main thread empties it.
 */
#include "Runtime/Core/Threads/MainThreadCalls.h"

#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

namespace
{
struct QueuedCall
{
    void (*call)(void*);
    void* argument;
};

struct CallQueue
{
    std::mutex mutex;
    // Guarded by the mutex.
    core::vector<QueuedCall> calls;
};

// Never destroyed: a finalizer may still queue while the process exits.
CallQueue& Queue()
{
    static NeverDestroyed<CallQueue> queue;
    return queue.Get();
}
} // namespace

void CallOnMainThread(void (*call)(void* argument), void* argument)
{
    if (Thread::IsMainThread())
    {
        // Run directly, this call overtakes those still waiting in the queue.
        call(argument);
        return;
    }
    CallQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.calls.push_back({call, argument});
}

void RunQueuedMainThreadCalls()
{
    CallQueue& queue = Queue();
    core::vector<QueuedCall> due;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        if (queue.calls.empty())
            return;
        // Taking the whole vector lets the calls run without the mutex, so others can queue
        // meanwhile and a call can ask for the count without deadlocking.
        due.swap(queue.calls);
    }
    for (const QueuedCall& queued : due)
        queued.call(queued.argument);
}

size_t GetQueuedMainThreadCallCount()
{
    CallQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return queue.calls.size();
}
