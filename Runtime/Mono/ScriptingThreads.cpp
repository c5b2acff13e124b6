/*
 * Attaches native threads to the managed runtime through a small table that holds a use count for
 * each thread. The first attach takes a free slot and registers the thread, nested ones only raise
 * the count, and the last detach unregisters it. Both calls find the slot by the calling thread's
 * ID, so they must be paired on the same thread.
 */
#include "Runtime/Mono/ScriptingThreads.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
struct AttachedThread
{
    Thread::ThreadID threadID{};
    MonoThread* thread = nullptr;
    // 0 marks a free slot; the other fields count only while this is above 0.
    int useCount = 0;
};

// Guarded by AttachedThreadsMutex().
AttachedThread g_AttachedThreads[kMaxAttachedScriptingThreads];

Mutex& AttachedThreadsMutex()
{
    static Mutex mutex;
    return mutex;
}

AttachedThread* FindEntry(Thread::ThreadID self)
{
    for (AttachedThread& entry : g_AttachedThreads)
    {
        // The count is tested first, so the default ID of a free slot is never matched.
        if (entry.useCount > 0 && pthread_equal(entry.threadID, self))
            return &entry;
    }
    return nullptr;
}
} // namespace

namespace scripting_detail
{
constinit thread_local bool t_KnownAttached = false;

bool AskRuntimeWhetherAttached()
{
    // Asking the runtime for the current thread aborts on a thread it does not know; the
    // current domain is null there and safe to ask for.
    t_KnownAttached = mono_domain_get() != nullptr;
    // Only true spares the next question: after false, IsScriptingThreadAttached asks again and so
    // notices a later attach.
    return t_KnownAttached;
}
} // namespace scripting_detail

void ForgetScriptingThreadAttached()
{
    scripting_detail::t_KnownAttached = false;
}

MonoThread* AttachScriptingThreadRef(MonoDomain* domain)
{
    Mutex::AutoLock lock(AttachedThreadsMutex());
    const Thread::ThreadID self = Thread::GetCurrentThreadID();
    if (AttachedThread* entry = FindEntry(self))
    {
        // Two attaches give a count of 2: the first detach leaves 1 and the thread attached, the
        // second unregisters it.
        ++entry->useCount;
        return entry->thread;
    }
    for (AttachedThread& entry : g_AttachedThreads)
    {
        if (entry.useCount == 0)
        {
            entry.threadID = self;
            entry.thread = mono_thread_attach(domain);
            entry.useCount = 1;
            return entry.thread;
        }
    }
    return nullptr;
}

bool DetachScriptingThreadRef()
{
    Mutex::AutoLock lock(AttachedThreadsMutex());
    AttachedThread* entry = FindEntry(Thread::GetCurrentThreadID());
    if (entry == nullptr)
        return false;
    if (--entry->useCount == 0)
    {
        mono_thread_detach(entry->thread);
        // Without this the thread would go on reading its kept true after the detach.
        ForgetScriptingThreadAttached();
        *entry = AttachedThread();
    }
    return true;
}

MonoDomain* CurrentScriptingDomain()
{
    return mono_domain_get();
}
