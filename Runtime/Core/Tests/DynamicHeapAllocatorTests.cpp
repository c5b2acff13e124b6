/*
 * Exercises DynamicHeapAllocator, which serves small requests from pools and gives big ones an
 * allocation of their own. The tests compare the heap's counters before and after calls, so a
 * request that fails or a pointer that is not the heap's must leave them unchanged. Pools are
 * added on demand and released once empty, which is why many tests end by expecting zero reserved
 * bytes. The closing soak mixes allocation, reallocation and freeing at random, and uses filled
 * blocks to detect lost or overwritten contents.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Memory/Tlsf.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/FilledBlock.h"

namespace
{
constexpr size_t kPoolSize = 1048576;

// The heap's counters at one moment. The defaulted comparison covers all of them, so a single
// check also catches a peak that moved during a call that was meant to change nothing.
struct Statistics
{
    size_t allocated;
    size_t overhead;
    size_t reserved;
    size_t peak;
    int64_t count;
    bool operator==(const Statistics&) const = default;
};

Statistics StatisticsOf(const BaseAllocator& allocator)
{
    // Overhead is derived as the total with overhead minus the requested bytes.
    return {allocator.GetAllocatedBytes(),
            allocator.GetAllocatedBytesWithOverhead() - allocator.GetAllocatedBytes(),
            allocator.GetReservedBytes(), allocator.GetPeakAllocatedBytes(), allocator.GetAllocationCount()};
}

class DynamicHeap : public testing::Test
{
protected:
    DynamicHeapAllocator m_Heap{kPoolSize, 0, true, "TEST_HEAP"};
};

// At alignment 16 a request grows by 19 bytes, then is rounded up. 100 becomes 119; its power of
// two is 64, a thirty-second of that is 2, so the result is 120. 1000 becomes 1019 and rounds in
// steps of 16 to 1024. For 10 and 40 the step is at most one byte, so 29 and 59 stay.
TEST(DynamicHeapRequestSize, RawBlockIsRoundedToAThirtySecondOfItsPowerOfTwo)
{
    EXPECT_EQ(DynamicHeapAllocator::PoolRequestSize(10, 16), 29u);
    EXPECT_EQ(DynamicHeapAllocator::PoolRequestSize(40, 16), 59u);
    EXPECT_EQ(DynamicHeapAllocator::PoolRequestSize(100, 16), 120u);
    EXPECT_EQ(DynamicHeapAllocator::PoolRequestSize(1000, 16), 1024u);
    EXPECT_EQ(sizeof(DynamicHeapAllocator::LargeAllocation), 32u);
}

TEST_F(DynamicHeap, FirstSmallRequestAddsOnePoolAndFreeingItsBlockReleasesIt)
{
    void* ptr = m_Heap.Allocate(40, 16);
    ASSERT_NE(ptr, nullptr);
    // 40 bytes requested plus 19 of overhead, which is the 59 of the request size test.
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{40, 19, kPoolSize, 40, 1}));
    EXPECT_TRUE(m_Heap.Contains(ptr));
    // The raw block is what the pool handed out for 59 bytes: 64 with 8-byte granules.
    EXPECT_EQ(tlsf_block_size(heap_block::Raw(ptr)), 64u);
    m_Heap.Deallocate(ptr);
    // The peak stays at 40 after the block is freed; the other counters return to zero.
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{0, 0, 0, 40, 0}));
    EXPECT_FALSE(m_Heap.Contains(ptr));
}

TEST_F(DynamicHeap, AQuarterPoolOrMoreIsALargeAllocation)
{
    // Exactly a quarter of the 1,048,576-byte pool, the smallest size that bypasses the pools. It
    // reserves just its own size; one byte less, below, reserves a whole pool.
    void* large = m_Heap.Allocate(262144, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 262144u);
    EXPECT_TRUE(m_Heap.Contains(large));
    // A large allocation is recognised by its start address only, not by an address inside it.
    EXPECT_FALSE(m_Heap.Contains(static_cast<char*>(large) + 16));

    void* pooled = m_Heap.Allocate(262143, 16);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 262144u + kPoolSize);
    // 262144 + 262143 = 524287 requested bytes, with 19 bytes of overhead for each of the two
    // blocks.
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{524287, 38, 262144 + kPoolSize, 524287, 2}));

    m_Heap.Deallocate(large);
    EXPECT_EQ(m_Heap.GetReservedBytes(), kPoolSize);
    m_Heap.Deallocate(pooled);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 0u);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
}

TEST_F(DynamicHeap, ForeignFreeIsLoggedAndChangesNothing)
{
    void* ptr = m_Heap.Allocate(100, 16);
    const Statistics before = StatisticsOf(m_Heap);
    alignas(16) char foreign[64] = {};
    LogCapture capture;
    // The pointer is aligned like a real block and has zeroed bytes of the same array in front of
    // it, so looking just before it stays inside the array.
    m_Heap.Deallocate(foreign + 16);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Could not find reallocpointer in LargeAllocationlist"});
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].logType, LogType_Error);
    EXPECT_EQ(StatisticsOf(m_Heap), before);
    // Reallocating a foreign pointer returns null and logs the same error again, making two in
    // all.
    EXPECT_EQ(m_Heap.Reallocate(foreign + 16, 10, 16), nullptr);
    EXPECT_EQ(capture.Count("Could not find reallocpointer in LargeAllocationlist"), 2);
    EXPECT_EQ(StatisticsOf(m_Heap), before);
    m_Heap.Deallocate(ptr);
}

TEST_F(DynamicHeap, BlocksHonourTheirAlignmentAndRecordTheirSize)
{
    for (size_t align : {16u, 32u, 64u, 256u})
    {
        void* ptr = m_Heap.Allocate(77, align);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u) << align;
        // The recorded size is the 77 bytes asked for, not the rounded size of the raw block.
        EXPECT_EQ(m_Heap.GetPtrSize(ptr), 77u);
        EXPECT_EQ(m_Heap.GetRealPointer(ptr), ptr);
        m_Heap.Deallocate(ptr);
    }
    EXPECT_EQ(m_Heap.Allocate(size_t(1) << 31, 16), nullptr);
}

TEST_F(DynamicHeap, ReallocKeepsContentsAcrossPoolsAndLargeAllocations)
{
    // 300000 is over the quarter-pool limit, so the block starts as a large allocation.
    auto* ptr = static_cast<unsigned char*>(m_Heap.Allocate(300000, 16));
    // 900 is the smallest size in the sequence below, so these bytes must survive all of the
    // moves.
    for (int i = 0; i < 900; ++i)
        ptr[i] = static_cast<unsigned char>(i);
    // A large block moves into a pool (old and new both counted while it is copied), grows
    // in its pool, then shrinks to another alignment offset.
    for (auto [size, align] : {std::pair<size_t, size_t>{2000, 16}, {280000, 16}, {900, 64}})
    {
        ptr = static_cast<unsigned char*>(m_Heap.Reallocate(ptr, size, align));
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
        EXPECT_EQ(m_Heap.GetPtrSize(ptr), size);
        for (int i = 0; i < 900; ++i)
            ASSERT_EQ(ptr[i], static_cast<unsigned char>(i)) << size;
    }
    // The peak is 300000 + 2000, reached while the large block was copied into the pool. Growing
    // to 280000 leaves the peak there, and the single reserved pool shows that the large
    // allocation is gone.
    EXPECT_EQ(StatisticsOf(m_Heap), (Statistics{900, 19, kPoolSize, 302000, 1}));
    m_Heap.Deallocate(ptr);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 0u);
}

TEST_F(DynamicHeap, FailedReallocKeepsTheOldBlock)
{
    auto* ptr = static_cast<char*>(m_Heap.Allocate(64, 16));
    std::memset(ptr, 3, 64);
    const Statistics before = StatisticsOf(m_Heap);
    // When reallocation fails the caller still owns the old block, so its contents and the
    // counters must be intact and it is freed as usual below.
    EXPECT_EQ(m_Heap.Reallocate(ptr, size_t(1) << 31, 16), nullptr);
    EXPECT_EQ(StatisticsOf(m_Heap), before);
    EXPECT_EQ(ptr[63], 3);
    m_Heap.Deallocate(ptr);
}

TEST_F(DynamicHeap, ARequestAboveTheLargestBlockGetsTheOutOfMemoryLine)
{
    void* ptr = m_Heap.Allocate(64, 16);
    const Statistics before = StatisticsOf(m_Heap);
    // One byte more than a block can record as its size.
    const size_t tooLarge = heap_block::kMaxSize + 1;
    LogCapture capture;
    EXPECT_EQ(m_Heap.Allocate(tooLarge, 16), nullptr);
    EXPECT_EQ(m_Heap.Reallocate(ptr, tooLarge, 16), nullptr);
    // Both calls write the line, and it has no line break, so the two texts run together. It is
    // read from the console output, not from the log messages.
    EXPECT_EQ(capture.Console(),
              "DynamicHeapAllocator out of memory - Could not get memory for large allocation"
              "DynamicHeapAllocator out of memory - Could not get memory for large allocation");
    EXPECT_EQ(StatisticsOf(m_Heap), before);
    m_Heap.Deallocate(ptr);
}

TEST(DynamicHeapPools, AFullFrontPoolFallsBackToOlderPoolsBeforeAddingOne)
{
    // Four 12,000-byte blocks fill a 65,536-byte pool.
    DynamicHeapAllocator heap(65536, 0, true, "POOLS");
    std::vector<void*> blocks;
    // Each raw block takes 12,032 bytes (12,019 rounded up in steps of 256). Eight of them at four
    // per pool need exactly two pools.
    for (int i = 0; i < 8; ++i)
        blocks.push_back(heap.Allocate(12000, 16));
    EXPECT_EQ(heap.GetReservedBytes(), 2 * 65536u);
    // This block lies in the first pool, while the newer one is full as well. Getting the same
    // address back shows that the hole was found there; reserving a third pool would be the
    // failure.
    heap.Deallocate(blocks[1]);
    void* again = heap.Allocate(12000, 16);
    EXPECT_EQ(again, blocks[1]);
    EXPECT_EQ(heap.GetReservedBytes(), 2 * 65536u);
    blocks[1] = again;
    for (void* ptr : blocks)
        heap.Deallocate(ptr);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST(DynamicHeapSplitLimit, SmallAndLargeRequestsUseSeparatePools)
{
    // With a limit of 256, the 64-byte request and the 1024-byte one may not share a pool,
    // although either pool has plenty of room. The second 64-byte request goes back to the
    // existing small pool, so the reserved size stays at two pools.
    DynamicHeapAllocator heap(65536, 256, false, "SPLIT");
    void* small = heap.Allocate(64, 16);
    EXPECT_EQ(heap.GetReservedBytes(), 65536u);
    void* large = heap.Allocate(1024, 16);
    EXPECT_EQ(heap.GetReservedBytes(), 2 * 65536u);
    void* small2 = heap.Allocate(64, 16);
    EXPECT_EQ(heap.GetReservedBytes(), 2 * 65536u);
    for (void* ptr : {small, large, small2})
        heap.Deallocate(ptr);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST_F(DynamicHeap, HistogramsCountBlocksByPowerOfTwo)
{
    void* a = m_Heap.Allocate(100, 16);
    void* b = m_Heap.Allocate(5000, 16);
    void* c = m_Heap.Allocate(100, 16);
    // The freed block is followed by b, which is in use, so its hole cannot merge with the free
    // rest of the pool and is counted by itself.
    m_Heap.Deallocate(a);

    // The nines show that this call overwrites the buckets. The one for used blocks adds to them
    // instead: bucket 6 starts at 5 and ends at 6.
    uint32_t freeBlocks[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    m_Heap.CollectFreeBlockHistogram(freeBlocks, 8);
    // The 120-byte hole and the rest of the pool (clamped into the last bucket).
    EXPECT_EQ(std::vector<uint32_t>(freeBlocks, freeBlocks + 8),
              (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 1, 1}));

    uint32_t usedBlocks[16] = {};
    usedBlocks[6] = 5;
    m_Heap.CollectUsedBlockHistogram(usedBlocks, 16);
    EXPECT_EQ(usedBlocks[6], 6u);
    // 5000 lies between 4096 and 8191, so it belongs to bucket 12, as 2 to the power 12 is 4096.
    EXPECT_EQ(usedBlocks[12], 1u);
    m_Heap.Deallocate(b);
    m_Heap.Deallocate(c);
}

TEST_F(DynamicHeap, SeededSoakKeepsContentsAndIntegrity)
{
    // The fixed seed yields the same numbers on each run, so a failing step can be repeated.
    std::mt19937 random(2024);
    std::vector<FilledBlock> live;
    size_t expectedBytes = 0;
    for (int step = 0; step < 6000; ++step)
    {
        // Five in ten steps allocate, three free and two reallocate. Allocation outweighs freeing,
        // so the set of live blocks tends to grow; an empty set forces an allocation because the
        // other branches need a block to pick.
        const unsigned action = random() % 10;
        if (action < 5 || live.empty())
        {
            // About one request in 50 may reach 400000 bytes, which brings in large allocations
            // beside the pooled ones.
            const size_t size = 1 + random() % (random() % 50 == 0 ? 400000 : 3000);
            const size_t align = size_t(16) << (random() % 3);
            auto* ptr = static_cast<unsigned char*>(m_Heap.Allocate(size, align));
            ASSERT_NE(ptr, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
            live.push_back({ptr, size, static_cast<unsigned char>(random())});
            live.back().Fill();
            expectedBytes += size;
        }
        else if (action < 8)
        {
            const size_t index = random() % live.size();
            // Checked before the block is freed, to catch writes from other blocks since it was
            // last filled.
            ASSERT_TRUE(live[index].Intact()) << step;
            m_Heap.Deallocate(live[index].ptr);
            expectedBytes -= live[index].size;
            // The last entry takes the freed one's place; the order of the list does not matter.
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            FilledBlock& block = live[random() % live.size()];
            const size_t size = 1 + random() % 6000;
            auto* ptr = static_cast<unsigned char*>(m_Heap.Reallocate(block.ptr, size, 16));
            ASSERT_NE(ptr, nullptr);
            // When the block shrinks, the unsigned difference wraps around, and adding it wraps
            // back: going from 100 to 40 lowers the sum by 60.
            expectedBytes += size - block.size;
            // Only the smaller of the old and new sizes was carried over, so just that part is
            // checked against the old fill. The entry is then widened to the full size and
            // refilled.
            block = {ptr, size < block.size ? size : block.size, block.fill};
            ASSERT_TRUE(block.Intact()) << step;
            block.size = size;
            block.Fill();
        }
        if (step % 500 == 0)
        {
            ASSERT_TRUE(m_Heap.CheckIntegrity()) << step;
            ASSERT_EQ(m_Heap.GetAllocatedBytes(), expectedBytes);
        }
    }
    for (const FilledBlock& block : live)
    {
        ASSERT_TRUE(block.Intact());
        m_Heap.Deallocate(block.ptr);
    }
    // Only this field is compared, since the peak does not return to zero.
    EXPECT_EQ(StatisticsOf(m_Heap).allocated, 0u);
    EXPECT_EQ(m_Heap.GetAllocationCount(), 0);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 0u);
}
} // namespace
