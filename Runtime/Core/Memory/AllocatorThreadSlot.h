#pragma once

// A small number per thread, 0 to kAllocatorThreadSlotCount - 1, under which allocators
// keep per-thread state that only that thread writes. A thread takes the lowest free slot
// on its first request and gives it back when it exits; the next thread to take it
// inherits the state (caches and counters), never the thread's identity. Threads beyond
// the count, and threads running their exit destructors, get -1.

constexpr int kAllocatorThreadSlotCount = 64;

namespace allocator_thread_slot
{
// -2: not asked yet; -1: no slot.
// The memory code is linked only into executables, never into a library loaded at run
// time, so its thread-locals take the initial-exec model: an access is one load from the
// thread pointer, without a call, in position-independent code too.
[[gnu::tls_model("initial-exec")]] extern thread_local constinit int t_Slot;
int Acquire();
} // namespace allocator_thread_slot

inline int GetAllocatorThreadSlot()
{
    const int slot = allocator_thread_slot::t_Slot;
    return slot != -2 ? slot : allocator_thread_slot::Acquire();
}
