/*
 * Sends kit allocations through three replaceable function pointers and counts the blocks still
 * live. KitAlloc and KitFree call the current hooks and then adjust the count, and
 * Memory_Initialize swaps the hooks only when that count is zero, so a block goes back to the hook
 * set that made it.
 */
#include "Runtime/Audio/Kit/KitMemory.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace vexel::kit
{
namespace
{
void* DefaultAlloc(unsigned int size, MemoryType)
{
    // aligned_alloc takes a size that is a multiple of the alignment, so the request is rounded
    // up: 20 becomes 32, and 32 stays 32.
    return std::aligned_alloc(16, (size + 15u) & ~15u);
}

void* DefaultRealloc(void* ptr, unsigned int size, MemoryType)
{
    return std::realloc(ptr, size);
}

void DefaultFree(void* ptr, MemoryType)
{
    std::free(ptr);
}

MemoryAllocCallback gAlloc = DefaultAlloc;
MemoryReallocCallback gRealloc = DefaultRealloc;
MemoryFreeCallback gFree = DefaultFree;

// The live count, kept per thread so the hot path needs no locked instruction: each of the
// first kOwnedSlots threads that allocates owns a slot only it writes; later threads share
// the locked counter. A block freed on another thread than its allocation's moves one slot
// down and another up, so only the sum means anything.
constexpr int kOwnedSlots = 64;
// The alignment gives each counter a 64-byte line of its own, so threads counting side by side do
// not contend for one.
struct alignas(64) LiveSlot
{
    std::atomic<long> count{0};
};
LiveSlot gSlots[kOwnedSlots];
std::atomic<int> gNextSlot{0};
std::atomic<long> gSharedLive{0};

std::atomic<long>* OwnSlot()
{
    thread_local std::atomic<long>* const slot = []
    {
        const int index = gNextSlot.fetch_add(1, std::memory_order_relaxed);
        return index < kOwnedSlots ? &gSlots[index].count : nullptr;
    }();
    return slot;
}

void AddLive(long delta)
{
    // A separate load and store loses no update here because the slot has a single writer; the
    // shared counter has many and needs fetch_add.
    if (std::atomic<long>* slot = OwnSlot())
        slot->store(slot->load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    else
        gSharedLive.fetch_add(delta, std::memory_order_relaxed);
}

// The slots are read one after another, so the sum is exact only while no other thread allocates
// or frees.
long LiveTotal()
{
    long total = gSharedLive.load(std::memory_order_acquire);
    for (const LiveSlot& slot : gSlots)
        total += slot.count.load(std::memory_order_acquire);
    return total;
}
} // namespace

int SpeakerModeChannels(SpeakerMode mode)
{
    switch (mode)
    {
    case kSpeakerModeMono:
        return 1;
    case kSpeakerModeQuad:
        return 4;
    case kSpeakerModeSurround:
        return 5;
    case kSpeakerMode5Point1:
        return 6;
    case kSpeakerMode7Point1:
        return 8;
    default:
        return 2;
    }
}

Result Memory_Initialize(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free)
{
    const bool none = !alloc && !realloc && !free;
    const bool all = alloc && realloc && free;
    if ((!none && !all) || LiveTotal() != 0)
    {
        ErrorString("Audio kit memory hooks can only be set all together while no kit memory is in use.");
        return kErrInvalidParam;
    }
    gAlloc = none ? DefaultAlloc : alloc;
    gRealloc = none ? DefaultRealloc : realloc;
    gFree = none ? DefaultFree : free;
    return kOk;
}

int Memory_LiveCount()
{
    return int(LiveTotal());
}

void* KitAlloc(size_t size, MemoryType type)
{
    if (size == 0 || size > UINT32_MAX)
    {
        return nullptr;
    }
    void* p = gAlloc(static_cast<unsigned int>(size), type);
    if (!p)
    {
        return nullptr;
    }
    // Checked before counting, so a refused block goes straight back to the hook and the live
    // count never sees it.
    if ((reinterpret_cast<uintptr_t>(p) & 15u) != 0)
    {
        ErrorString("Audio kit memory hook returned memory that is not 16-byte aligned.");
        gFree(p, type);
        return nullptr;
    }
    AddLive(1);
    return p;
}

void KitFree(void* ptr, MemoryType type)
{
    if (ptr)
    {
        gFree(ptr, type);
        AddLive(-1);
    }
}
} // namespace vexel::kit
