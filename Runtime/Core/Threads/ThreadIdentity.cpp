// The main-thread record. It lives apart from the thread implementation because the log
// sink and the memory manager ask for it before any engine thread exists.

#include "Runtime/Core/Threads/Thread.h"

namespace
{
// Set on first use, which the static initialiser below makes the thread that runs static
// initialisation, whatever order the other initialisers of the program run in.
pthread_t& MainThreadID()
{
    static pthread_t id = pthread_self();
    return id;
}

const bool g_MainThreadRecorded = (MainThreadID(), true);
} // namespace

Thread::ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

Thread::ThreadID Thread::GetMainThreadID()
{
    return MainThreadID();
}

bool Thread::IsMainThread()
{
    return pthread_equal(pthread_self(), MainThreadID()) != 0;
}

void Thread::RecordMainThread()
{
    MainThreadID() = pthread_self();
}
