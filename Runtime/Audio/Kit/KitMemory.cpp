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
std::atomic<int> gLive{0};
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
    if ((!none && !all) || gLive.load() != 0)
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
    return gLive.load();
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
    if ((reinterpret_cast<uintptr_t>(p) & 15u) != 0)
    {
        ErrorString("Audio kit memory hook returned memory that is not 16-byte aligned.");
        gFree(p, type);
        return nullptr;
    }
    ++gLive;
    return p;
}

void KitFree(void* ptr, MemoryType type)
{
    if (ptr)
    {
        gFree(ptr, type);
        --gLive;
    }
}
} // namespace vexel::kit
