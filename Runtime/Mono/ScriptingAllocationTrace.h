#pragma once

// Diagnostics of the managed heap for tools that look for what a frame allocates: a report of
// every managed object allocated, the managed frames of the main thread, the heap's size.

#include <cstdint>

// Called for every managed object allocated, on the allocating thread, with the object's class
// (namespace and name) and its size in bytes.
using ManagedAllocationReport = void (*)(const char* classNamespace, const char* className, uint32_t size);

// Asks the runtime to report every managed allocation. The runtime counts allocations only when
// asked before it starts: false when it has started or refuses.
bool TraceManagedAllocations(ManagedAllocationReport report);

// Calls `frame` with the full name of each managed method on the calling thread's stack,
// innermost first, at most `limit` of them; nothing before the runtime is up. The calling thread
// must be attached to the runtime.
void WalkManagedStack(void (*frame)(const char* methodName), int limit);

// The managed heap's size in bytes, 0 before the runtime is up.
int64_t GetManagedHeapSize();
