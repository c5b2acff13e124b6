// Runs the memory manager's tests between the main thread's start-up and clean-up, then
// checks that the manager serves from its fallback heap again.

#include <gtest/gtest.h>

#include <cstdio>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/EngineBackend/EngineMemoryManager.h"

namespace
{
bool FallbackServesAfterCleanup(void* servedBeforeCleanup)
{
    MemoryManager& manager = GetMemoryManager();
    void* block = AllocateWithLabel(64, kMemDefault, 16, __FILE__, __LINE__);
    const bool fromFallback = !manager.IsReady() && manager.GetAllocatorCount() == 0 &&
                              manager.GetFallbackAllocator()->Contains(block);
    FreeWithLabel(block, kMemDefault);
    // A block of an allocator that is gone is left alone.
    FreeWithLabel(servedBeforeCleanup, kMemDefault);
    return fromFallback;
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    MemoryManagerThreadInitialize(0);
    const int result = RUN_ALL_TESTS();
    void* servedBeforeCleanup = AllocateWithLabel(64, kMemDefault, 16, __FILE__, __LINE__);
    MemoryManagerFrameEnd();
    MemoryManagerThreadCleanup();
    if (!FallbackServesAfterCleanup(servedBeforeCleanup))
    {
        std::fprintf(stderr, "the memory manager did not return to its fallback heap\n");
        return 1;
    }
    return result;
}
