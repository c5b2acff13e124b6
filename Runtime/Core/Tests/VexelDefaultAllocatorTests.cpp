/*
 * Tests the ownership table on its own first, partly with made-up addresses that are marked and
 * looked up but not dereferenced, and then the allocator, whose overhead figure includes the
 * table's nodes. Each test makes its own table or allocator, so marks and counters start from
 * nothing and exact byte totals can be expected. Small helpers read the two header words in front
 * of a block and compute distant addresses. The last two tests cover a reallocation that fails and
 * blocks freed by a thread other than the one that allocated them.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/AllocationOwnershipTable.h"
#include "Runtime/Core/Memory/VexelDefaultAllocator.h"

namespace
{
// Every node from the root down to one leaf.
const size_t kOneLeafPath = std::accumulate(std::begin(AllocationOwnershipTable::kNodeBytes),
                                            std::end(AllocationOwnershipTable::kNodeBytes), size_t(0));
// Signed, so that it can be negated to step down as well as up. Moving an address by it leaves the
// low 32 bits as they were, which would expose a table that compares those alone.
constexpr int64_t kFourGiB = int64_t(1) << 32;

// An address some distance from a block, computed without pointer arithmetic (it may lie
// far outside any object).
const void* Near(const void* ptr, int64_t distance)
{
    // The distance is converted to unsigned and the sum wraps, so -16 ends up 16 bytes lower.
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(ptr) + distance);
}

// Reads the four bytes directly before the block: the size shifted left by one with the lowest bit
// set, so 100 bytes read as 201. The pointer must come from the allocator and still be live.
uint32_t SizeWordOf(const void* ptr)
{
    uint32_t word;
    // Copied as bytes, so the read does not depend on what type of object the header was written
    // as.
    std::memcpy(&word, static_cast<const char*>(ptr) - 4, 4);
    return word;
}

// Reads the word in front of the size word, which starts eight bytes before the block.
uint32_t OffsetWordOf(const void* ptr)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - 8, 4);
    return word;
}

TEST(AllocationOwnershipTable, MarksAreExactAcrossTheWholeAddressRange)
{
    AllocationOwnershipTable table;
    EXPECT_EQ(kOneLeafPath, 6464u);
    // Aligned to 16 so that the block starts a granule and the addresses 16 bytes either side fall
    // in the granules next to it.
    alignas(16) static char block[64];
    EXPECT_FALSE(table.IsMarked(block));
    // The failed lookup above must not have built any nodes; the first Mark does that.
    EXPECT_EQ(table.GetNodeBytes(), 0u);

    ASSERT_TRUE(table.Mark(block));
    EXPECT_EQ(table.GetNodeBytes(), kOneLeafPath);
    EXPECT_TRUE(table.IsMarked(block));
    // Neighbouring granules, and the same low 32 bits 4 GiB away, are different entries.
    EXPECT_FALSE(table.IsMarked(Near(block, 16)));
    EXPECT_FALSE(table.IsMarked(Near(block, -16)));
    EXPECT_FALSE(table.IsMarked(Near(block, kFourGiB)));
    EXPECT_FALSE(table.IsMarked(Near(block, -kFourGiB)));

    // 4 GiB away in the direction that keeps bits 40-47 (the block's address is random,
    // and 4 GiB up from bits 32-39 of 0xFF carries into bit 40), only the root and the
    // level of bits 32-39 are shared.
    const bool topOfItsTerabyte = ((reinterpret_cast<uintptr_t>(block) >> 32) & 0xFF) == 0xFF;
    const void* fourGiBAway = Near(block, topOfItsTerabyte ? -kFourGiB : kFourGiB);
    ASSERT_TRUE(table.Mark(fourGiBAway));
    EXPECT_TRUE(table.IsMarked(fourGiBAway));
    // Two full paths would count the two shared upper nodes twice, so one copy of each is taken
    // off.
    const size_t twoPaths =
        2 * kOneLeafPath - AllocationOwnershipTable::kNodeBytes[0] - AllocationOwnershipTable::kNodeBytes[1];
    EXPECT_EQ(table.GetNodeBytes(), twoPaths);

    table.Clear(block);
    EXPECT_FALSE(table.IsMarked(block));
    EXPECT_TRUE(table.IsMarked(fourGiBAway));
    // Nodes stay once made.
    EXPECT_EQ(table.GetNodeBytes(), twoPaths);

    // Across a carry into bit 40 the level of bits 32-39 is not shared either.
    AllocationOwnershipTable carried;
    // Works out as 0x12FF00001230; adding 4 GiB gives 0x130000001230, so bits 40-47 go from 0x12
    // to 0x13 and the root is the one node both paths share.
    const uintptr_t belowCarry = (uintptr_t(0x12) << 40) | (uintptr_t(0xFF) << 32) | 0x1230;
    ASSERT_TRUE(carried.Mark(reinterpret_cast<const void*>(belowCarry)));
    ASSERT_TRUE(carried.Mark(reinterpret_cast<const void*>(belowCarry + kFourGiB)));
    EXPECT_EQ(carried.GetNodeBytes(), 2 * kOneLeafPath - AllocationOwnershipTable::kNodeBytes[0]);
    EXPECT_TRUE(carried.IsMarked(reinterpret_cast<const void*>(belowCarry + kFourGiB)));
    EXPECT_FALSE(carried.IsMarked(reinterpret_cast<const void*>(belowCarry + kFourGiB + 16)));

    // The first address that needs a 49th bit: the table covers bits 0-47, so Mark must refuse it
    // rather than drop the high bit and mark address 0.
    const void* outside = reinterpret_cast<const void*>(uintptr_t(1) << 48);
    EXPECT_FALSE(table.Mark(outside));
    EXPECT_FALSE(table.IsMarked(outside));
}

// The walk-free lookup of the hot paths answers from the thread's last leaf and leaf
// parent only: never true for an unmarked address, false (not a guess) elsewhere.
TEST(AllocationOwnershipTable, LookupWithoutAWalkIsExactOrFalse)
{
    AllocationOwnershipTable table;
    // A fixed base makes the grouping independent of where the system places memory: offsets 0x40
    // and 0x1F0 share a leaf, 0x2000 lies in another leaf under the same parent, and 0x40000 lies
    // under another parent.
    const uintptr_t base = uintptr_t(0x7123) << 32;
    const void* first = reinterpret_cast<const void*>(base + 0x40);
    const void* sameLeaf = reinterpret_cast<const void*>(base + 0x1F0);
    const void* otherLeaf = reinterpret_cast<const void*>(base + 0x2000);
    const void* otherRegion = reinterpret_cast<const void*>(base + 0x40000);
    for (const void* address : {first, sameLeaf, otherLeaf, otherRegion})
        ASSERT_TRUE(table.Mark(address));

    // The loop marked otherRegion last, so this full walk is needed to make the leaf and parent of
    // first the remembered ones before the lookups below.
    EXPECT_TRUE(table.IsMarked(first));
    EXPECT_TRUE(table.IsMarkedInLastRegion(first));
    EXPECT_TRUE(table.IsMarkedInLastRegion(sameLeaf));
    EXPECT_TRUE(table.IsMarkedInLastRegion(otherLeaf));
    // Offset 0x50 is in the remembered leaf but unmarked, so the short lookup has to test the
    // exact entry and not just the leaf.
    EXPECT_FALSE(table.IsMarkedInLastRegion(Near(first, 16)));
    EXPECT_FALSE(table.IsMarkedInLastRegion(Near(otherLeaf, 16)));
    // Another region needs the walk, which then makes it the last one.
    EXPECT_FALSE(table.IsMarkedInLastRegion(otherRegion));
    EXPECT_TRUE(table.IsMarked(otherRegion));
    EXPECT_TRUE(table.IsMarkedInLastRegion(otherRegion));
    // Still marked, but its region was replaced by the walk to otherRegion. A false here means
    // "not known", so a caller needs IsMarked for a final answer.
    EXPECT_FALSE(table.IsMarkedInLastRegion(first));

    // A lookup in another table replaces the thread's last nodes.
    AllocationOwnershipTable other;
    ASSERT_TRUE(other.Mark(first));
    EXPECT_TRUE(other.IsMarked(first));
    EXPECT_FALSE(table.IsMarkedInLastRegion(otherRegion));
    // Clearing the address in one table must leave the mark for the same address in the other
    // table alone.
    table.Clear(first);
    EXPECT_FALSE(table.IsMarkedInLastRegion(first));
    EXPECT_TRUE(other.IsMarked(first));
}

TEST(VexelDefaultAllocator, HeaderAtDefaultAlignmentHasOffsetTwelve)
{
    VexelDefaultAllocator allocator("TEST");
    // Size 0 must also give a real block: its size word is 1, since the low bit is set whatever
    // the size.
    for (size_t size : {0u, 1u, 100u, 256u, 257u, 5000u})
    {
        void* ptr = allocator.Allocate(size, 16);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 16, 0u);
        EXPECT_EQ(SizeWordOf(ptr), (size << 1) | 1) << size;
        EXPECT_EQ(OffsetWordOf(ptr), 12u) << size;
        EXPECT_EQ(allocator.GetPtrSize(ptr), size);
        EXPECT_EQ(allocator.GetRealPointer(ptr), ptr);
        allocator.Deallocate(ptr);
    }
    // Above 16 the padding depends on where the block lands, so the header words are not compared
    // with fixed values here.
    for (size_t align : {32u, 64u, 4096u})
    {
        void* ptr = allocator.Allocate(48, align);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
        EXPECT_TRUE(allocator.Contains(ptr));
        allocator.Deallocate(ptr);
    }
}

TEST(VexelDefaultAllocator, StatisticsCountBlocksHeadersTableAndCache)
{
    VexelDefaultAllocator allocator("TEST");
    void* small = allocator.Allocate(100, 16);
    // Counts the 100 bytes asked for, not the 112 of the size class; each live block adds 19 bytes
    // of overhead on top, which makes 119 reserved.
    EXPECT_EQ(allocator.GetAllocatedBytes(), 100u);
    EXPECT_EQ(allocator.GetAllocationCount(), 1);
    EXPECT_EQ(allocator.GetAllocatedBytesWithOverhead(), 100u + 19 + kOneLeafPath);
    EXPECT_EQ(allocator.GetReservedBytes(), 119u);
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 100u);

    void* large = allocator.Allocate(3000, 16);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 3100u);
    EXPECT_EQ(allocator.GetAllocationCount(), 2);
    // Measured instead of assumed: the large block may fall under the same leaf as the small one
    // or need further nodes, depending on the addresses the system gave out.
    const size_t tableBytes = allocator.GetAllocatedBytesWithOverhead() - 3100 - 2 * 19;
    EXPECT_GE(tableBytes, kOneLeafPath);
    EXPECT_EQ(allocator.GetReservedBytes(), 3100u + 2 * 19);

    allocator.Deallocate(large);
    allocator.Deallocate(small);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    // With no live blocks, what is left is the table's nodes; the cached block shows up in the
    // reserved bytes below but not here.
    EXPECT_EQ(allocator.GetAllocatedBytesWithOverhead(), tableBytes);
    EXPECT_EQ(allocator.GetPeakAllocatedBytes(), 3100u);
    // The small block waits in the thread's cache, at its class's full size (112 bytes).
    EXPECT_EQ(allocator.GetReservedBytes(), 112u + 19);
}

TEST(VexelDefaultAllocator, ContainsOnlyLiveHandedOutAddresses)
{
    VexelDefaultAllocator allocator("TEST");
    void* ptr = allocator.Allocate(32, 16);
    void* large = allocator.Allocate(4000, 16);
    EXPECT_TRUE(allocator.Contains(ptr));
    EXPECT_TRUE(allocator.Contains(large));
    // Near(ptr, 16) is inside the 32-byte block, and Near(ptr, 8) even shares its granule, so
    // Contains must accept the exact start address and nothing else in the block.
    for (const void* address : {Near(ptr, 16), Near(ptr, 8), Near(ptr, kFourGiB), Near(large, 16),
                                Near(large, kFourGiB), Near(large, -kFourGiB)})
        EXPECT_FALSE(allocator.Contains(address)) << address;
    int onTheStack = 0;
    EXPECT_FALSE(allocator.Contains(&onTheStack));

    allocator.Deallocate(ptr);
    allocator.Deallocate(large);
    // The small block's memory may still sit in the cache, yet its mark must be gone as soon as it
    // is freed.
    EXPECT_FALSE(allocator.Contains(ptr));
    EXPECT_FALSE(allocator.Contains(large));

    VexelDefaultAllocator other("OTHER");
    void* foreign = other.Allocate(32, 16);
    EXPECT_FALSE(allocator.Contains(foreign));
    other.Deallocate(foreign);
}

TEST(VexelDefaultAllocator, FreedSmallBlocksAreHandedOutAgainFromTheCache)
{
    VexelDefaultAllocator allocator("TEST");
    void* first = allocator.Allocate(100, 16);
    allocator.Deallocate(first);
    // 97 and 100 bytes both round up to the 112-byte class, so the block just freed fits and comes
    // back at the same address.
    void* again = allocator.Allocate(97, 16);
    EXPECT_EQ(again, first);
    // The header must be rewritten on reuse; a stale one would still say 100.
    EXPECT_EQ(allocator.GetPtrSize(again), 97u);
    EXPECT_TRUE(allocator.Contains(again));
    void* otherClass = allocator.Allocate(200, 16);
    EXPECT_NE(otherClass, first);
    allocator.Deallocate(again);
    allocator.Deallocate(otherClass);
}

TEST(VexelDefaultAllocator, ReallocKeepsContentsAndMovesWhenItMust)
{
    VexelDefaultAllocator allocator("TEST");
    auto* ptr = static_cast<unsigned char*>(allocator.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        ptr[i] = static_cast<unsigned char>(i);
    // Within the block's size class: in place.
    EXPECT_EQ(allocator.Reallocate(ptr, 110, 16), ptr);
    EXPECT_EQ(allocator.GetPtrSize(ptr), 110u);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 110u);

    // Goes up and down in size and once to a stricter alignment. The smallest size is 60, so the
    // first 60 bytes have to survive each step and are what the loop compares.
    for (auto [size, align] : {std::pair<size_t, size_t>{5000, 16}, {80, 64}, {3000, 16}, {60, 16}})
    {
        ptr = static_cast<unsigned char*>(allocator.Reallocate(ptr, size, align));
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
        EXPECT_TRUE(allocator.Contains(ptr));
        EXPECT_EQ(allocator.GetPtrSize(ptr), size);
        for (int i = 0; i < 60; ++i)
            ASSERT_EQ(ptr[i], static_cast<unsigned char>(i)) << size;
    }
    // Just the last size counts: blocks left behind by the moves must have been taken off the
    // totals.
    EXPECT_EQ(allocator.GetAllocatedBytes(), 60u);
    EXPECT_EQ(allocator.GetAllocationCount(), 1);
    allocator.Deallocate(ptr);
}

#if !defined(__SANITIZE_ADDRESS__)
// Caps the process's address space, so that a large system request fails.
class ScopedAddressSpaceLimit
{
public:
    explicit ScopedAddressSpaceLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_AS, &m_Saved);
        rlimit limit = m_Saved;
        // Lowers the soft limit alone. The hard limit stays as it was, which lets the destructor
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~ScopedAddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_Saved); }

private:
    rlimit m_Saved;
};

// Takes the first field of statm, the total mapped size in pages, and counts 4096 bytes to a page.
// Gives 0 when the file cannot be opened or parsed.
size_t CurrentAddressSpace()
{
    FILE* status = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (status != nullptr)
    {
        if (std::fscanf(status, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(status);
    }
    return pages * 4096;
}
#endif

TEST(VexelDefaultAllocator, FailedReallocKeepsTheOldBlockOwned)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's heap aborts the process on a request past the address-space limit "
                    "instead of failing it";
#endif
    VexelDefaultAllocator allocator("TEST");
    auto* ptr = static_cast<char*>(allocator.Allocate(4000, 16));
    std::memset(ptr, 9, 4000);
    // 2^31 shifted left by one needs 33 bits and cannot be held in the 32-bit size word, so this
    // request must fail however much memory there is.
    EXPECT_EQ(allocator.Reallocate(ptr, size_t(1) << 31, 16), nullptr);
#if !defined(__SANITIZE_ADDRESS__)
    {
        // 2^30 does fit the size word, so here the system has to refuse: 256 MiB of headroom is
        // too little for 1 GiB. The scope ends before the checks below, which run with the old
        // limit restored.
        ScopedAddressSpaceLimit limit(CurrentAddressSpace() + (size_t(256) << 20));
        EXPECT_EQ(allocator.Reallocate(ptr, size_t(1) << 30, 16), nullptr);
    }
#endif
    EXPECT_TRUE(allocator.Contains(ptr));
    EXPECT_EQ(allocator.GetPtrSize(ptr), 4000u);
    EXPECT_EQ(allocator.GetAllocatedBytes(), 4000u);
    // The last byte shows that the old block was neither freed nor cut short by the failed
    // attempts.
    EXPECT_EQ(ptr[3999], 9);
    allocator.Deallocate(ptr);
}

TEST(VexelDefaultAllocator, ThreadsAllocateAndFreeEachOthersBlocks)
{
    VexelDefaultAllocator allocator("TEST");
    constexpr int kThreads = 4;
    constexpr int kBlocksPerThread = 2000;
    // Sized before the threads start, so each thread appends to its own element without a lock and
    // no element moves.
    std::vector<std::vector<unsigned char*>> handedOver(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // Seeded with the thread's index, so each thread asks for the same sizes in every
                // run.
                std::mt19937 random(t);
                for (int i = 0; i < kBlocksPerThread; ++i)
                {
                    // At least 1, so that the first byte, checked after the handover, exists.
                    const size_t size = 1 + random() % 400;
                    auto* ptr = static_cast<unsigned char*>(allocator.Allocate(size, 16));
                    std::memset(ptr, t, size);
                    if (i % 2 == 0)
                        handedOver[t].push_back(ptr);
                    else
                        allocator.Deallocate(ptr);
                }
                // Everyone waits until all four threads are done appending. Without this, a thread
                // could walk its neighbour's vector while it still grows; the atomic counter also
                // makes the neighbour's writes visible.
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                // Free the blocks another thread allocated.
                for (unsigned char* ptr : handedOver[(t + 1) % kThreads])
                {
                    EXPECT_TRUE(allocator.Contains(ptr));
                    // Each block was filled with its allocating thread's index, so a different
                    // value means that two live blocks overlapped.
                    EXPECT_EQ(ptr[0], (t + 1) % kThreads);
                    allocator.Deallocate(ptr);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Exact zeros after 8000 allocations, of which 4000 were freed by another thread, show that no
    // counter update was lost.
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    EXPECT_GT(allocator.GetPeakAllocatedBytes(), 0u);
}
} // namespace
