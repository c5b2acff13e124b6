#pragma once

// Threads and the managed runtime. Script code runs only on threads the runtime knows: the
// main thread, and foreign threads of native callbacks that attach themselves around their
// script calls through the counted table below.

#include "Runtime/Mono/ScriptingTypes.h"

// True when the calling thread is attached to the runtime. Safe on any thread, attached
// or not.
bool IsScriptingThreadAttached();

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
