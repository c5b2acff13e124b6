#include "Runtime/Core/Memory/AllocatorThreadSlot.h"

#include <atomic>
#include <cstdint>

static_assert(kAllocatorThreadSlotCount == 64, "the slots in use are one 64-bit word");

namespace allocator_thread_slot
{
[[gnu::tls_model("initial-exec")]] thread_local constinit int t_Slot = -2;

namespace
{
constinit std::atomic<uint64_t> g_SlotsInUse{0};

// Gives the slot back when its thread exits. Requests made by later exit destructors of
// the thread get no slot.
struct SlotRelease
{
    int slot = -1;
    ~SlotRelease()
    {
        if (slot >= 0)
            g_SlotsInUse.fetch_and(~(uint64_t(1) << slot), std::memory_order_release);
        t_Slot = -1;
    }
};
thread_local SlotRelease t_Release;
} // namespace

int Acquire()
{
    uint64_t inUse = g_SlotsInUse.load(std::memory_order_relaxed);
    while (~inUse != 0)
    {
        const int slot = __builtin_ctzll(~inUse);
        if (g_SlotsInUse.compare_exchange_weak(inUse, inUse | (uint64_t(1) << slot),
                                               std::memory_order_acquire, std::memory_order_relaxed))
        {
            t_Slot = slot;
            // The first use of the release object registers its destructor for this thread.
            t_Release.slot = slot;
            return slot;
        }
    }
    t_Slot = -1;
    return -1;
}
} // namespace allocator_thread_slot
