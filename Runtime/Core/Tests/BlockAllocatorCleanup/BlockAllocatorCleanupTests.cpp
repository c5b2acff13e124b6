/*
 * Drives the allocator's clean-up registry through one start-up and shutdown in a single test,
 * because the order matters: registration is refused before, accepted in between and refused again
 * after. Whether shutdown really freed the chunks is judged from heap figures, or from the leak
 * checker under AddressSanitizer.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
const std::string kRefused = "BlockAllocator::RegisterForCleanup: the clean-up registry exists only between "
                             "runtime start-up and shutdown";
// 4 MiB, large enough that one surviving chunk stands out from other heap traffic.
constexpr int32_t kChunkSize = 4 << 20;

size_t HeapBytesInUse()
{
    // glibc counts large blocks it maps directly in hblkhd and the others in uordblks; a chunk may
    // be either, so both are added.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One pass through start-up and shutdown: the registry is there only in between, and
// shutdown destroys every allocator registered with it, chunks and all.
TEST(BlockAllocatorCleanup, ShutdownDestroysRegisteredAllocators)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP()
        << "ThreadSanitizer's heap does not answer mallinfo2, which the test measures the chunks with";
#endif
    BlockAllocator* early = VEXEL_NEW(BlockAllocator, kMemPoolAlloc, 16, 256, kMemPoolAlloc);
    {
        LogCapture capture;
        BlockAllocator::RegisterForCleanup(early);
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{kRefused});
    }
    // A refused allocator still belongs to the caller, whereas those registered below must not be
    // deleted here.
    VEXEL_DELETE(early, kMemPoolAlloc);

    RunInitCallbacks();
    [[maybe_unused]] const size_t bytesBefore = HeapBytesInUse();
    for (int i = 0; i < 3; ++i)
    {
        BlockAllocator* allocator = VEXEL_NEW(BlockAllocator, kMemPoolAlloc, 64, kChunkSize, kMemPoolAlloc);
        // Chunks are made on the first allocation, so without it there would be nothing to
        // measure.
        ASSERT_NE(allocator->Allocate(), nullptr);
        LogCapture capture;
        BlockAllocator::RegisterForCleanup(allocator);
        EXPECT_TRUE(capture.Empty());
    }
    BlockAllocator::RegisterForCleanup(nullptr);
    [[maybe_unused]] const size_t bytesWithAllocators = HeapBytesInUse();

    RunCleanupCallbacks();
    [[maybe_unused]] const size_t bytesAfter = HeapBytesInUse();

#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's heap does not answer mallinfo2: ask the leak checker instead.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    EXPECT_GE(bytesWithAllocators, bytesBefore + 3 * size_t(kChunkSize));
    // Allows for unrelated small allocations, but not for one chunk left behind.
    EXPECT_LT(bytesAfter, bytesBefore + size_t(kChunkSize));
#endif

    BlockAllocator* late = VEXEL_NEW(BlockAllocator, kMemPoolAlloc, 16, 256, kMemPoolAlloc);
    {
        LogCapture capture;
        BlockAllocator::RegisterForCleanup(late);
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{kRefused});
    }
    VEXEL_DELETE(late, kMemPoolAlloc);
}
} // namespace
