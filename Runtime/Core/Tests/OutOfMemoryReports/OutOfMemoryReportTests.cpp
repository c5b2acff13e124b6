#include <gtest/gtest.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Testing/AllocationCounter.h"

// A failed request may mean that no memory is left, so neither the heap's line nor the
// memory manager's report may ask for any (without log hooks, as when no test captures).
TEST(OutOfMemoryReports, AllocateNothing)
{
    ASSERT_TRUE(AllocationCountingAvailable());
    DynamicHeapAllocator heap(1048576, 0, true, "TEST_HEAP");
    const size_t tooLarge = heap_block::kMaxSize + 1;
    // The console stream gets its buffer with its first line.
    LogPrintf("The reports of failed requests follow.\n");

    const uint64_t before = GetAllocationCount();
    EXPECT_EQ(heap.Allocate(tooLarge, 16), nullptr);
    ReportOutOfMemory(tooLarge, 16, kMemDefault, 12, "Caller.cpp");
    EXPECT_EQ(GetAllocationCount(), before);
}
