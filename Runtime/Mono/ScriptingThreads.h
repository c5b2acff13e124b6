#pragma once

// Threads and the managed runtime. Script code runs only on threads the runtime knows: the
// main thread, and foreign threads of native callbacks that attach themselves around their
// script calls through the counted table below.

#include "Runtime/Mono/ScriptingTypes.h"

namespace scripting_detail
{
// Per thread: set once the runtime has answered that it knows the thread, cleared when the
// engine detaches the thread or stops the runtime. A pass over many behaviours asks for
// every call, and the runtime's own answer costs more than an empty script method.
extern constinit thread_local bool t_KnownAttached;
bool AskRuntimeWhetherAttached();
} // namespace scripting_detail

// True when the calling thread is attached to the runtime. Safe on any thread, attached
// or not. The answer is kept per thread until the thread is detached.
inline bool IsScriptingThreadAttached()
{
    return scripting_detail::t_KnownAttached || scripting_detail::AskRuntimeWhetherAttached();
}
// Every engine path that detaches the calling thread, or stops the runtime, calls this
// right after.
void ForgetScriptingThreadAttached();

// The text logged (as an error) when a script call is refused on an unattached thread.
constexpr const char* kScriptingThreadNotAttached = "Thread is not attached to scripting runtime";

// The table holds this many foreign threads at once.
constexpr int kMaxAttachedScriptingThreads = 4;

// Attaches the calling thread to the runtime in the domain, or counts one more use when it
// is attached through the table already. Returns the runtime's thread, or null when the
// table is full: the thread is then not attached and must not call scripts.
MonoThread* AttachScriptingThreadRef(MonoDomain* domain);
// Counts one use less; the last one detaches the thread. False when the calling thread has
// no entry.
bool DetachScriptingThreadRef();
// The domain the calling thread runs scripts in; null when it is not attached.
MonoDomain* CurrentScriptingDomain();
