#include "Runtime/Core/Threads/Thread.h"

#include <cerrno>
#include <ctime>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Threads/SleepDuration.h"
#include "Runtime/Core/Utilities/Format.h"

void Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int32_t processor)
{
    m_QuitRequested = false;
    m_Entry = entry;
    m_UserData = userData;
    m_Processor = processor;
    m_Running = true;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    // The handle is marked before the thread starts: the thread may ask whether it is the
    // one it would join.
    m_HasThread = true;
    const int error = pthread_create(&m_Thread, &attributes, &RunThreadWrapper, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        m_HasThread = false;
        m_Running = false;
        ErrorString(Format("Error creating thread: %d", error));
        return;
    }

    int policy = 0;
    sched_param param = {};
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0)
        m_NormalPriority = param.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
}

void* Thread::RunThreadWrapper(void* argument)
{
    Thread& thread = *static_cast<Thread*>(argument);
    MemoryManagerThreadInitialize(0);
    const int32_t result = thread.m_Entry(thread.m_UserData);
    // The last touch of the Thread: once the owner sees it stopped, it may reuse or free it.
    // The store is sequentially consistent, a full barrier.
    thread.m_Running.store(false, std::memory_order_seq_cst);
    MemoryManagerThreadCleanup();
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running && signalQuit)
        m_QuitRequested = true;

    if (m_HasThread)
    {
        // A thread cannot join itself; the join would only fail with EDEADLK (where it is
        // detected at all), so it is not attempted and the owner can still join the thread.
        const bool joiningItself = pthread_equal(m_Thread, pthread_self()) != 0;
        if (joiningItself)
            ErrorString(Format("***Thread '%s' tried to join itself!***", m_Name ? m_Name : "(null)"));
        const int error = joiningItself ? EDEADLK : pthread_join(m_Thread, nullptr);
        if (error != 0)
            ErrorString(Format("Error joining threads: %d", error));
        else
            m_HasThread = false;
    }
    m_Running = false;
}

void Thread::SetPriority(int32_t priority)
{
    if (!m_Running || m_Priority == priority)
        return;
    m_Priority = priority;
    ApplyPriority(priority);
}

void Thread::ApplyPriority(int32_t priority)
{
    int policy = 0;
    sched_param param = {};
    if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        return;
    }

    const int minimum = sched_get_priority_min(policy);
    const int maximum = sched_get_priority_max(policy);
    int target = minimum;
    if (priority == kHighPriority)
        target = maximum;
    else if (priority == kNormalPriority)
        target = m_NormalPriority;
    else if (priority == kBelowNormalPriority)
        target = minimum + (m_NormalPriority - minimum) / 2;

    if (target == param.sched_priority)
        return;
    param.sched_priority = target;
    if (pthread_setschedparam(m_Thread, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

void Thread::Sleep(double seconds)
{
    const SleepDuration duration = SplitSleepSeconds(seconds);
    if (duration.seconds < 0 || (duration.seconds == 0 && duration.nanoseconds == 0))
        return;
    timespec remaining = {static_cast<time_t>(duration.seconds), static_cast<long>(duration.nanoseconds)};
    // A signal handler that runs meanwhile (the collector suspending this thread) ends the
    // sleep early; it goes on for the time that is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
