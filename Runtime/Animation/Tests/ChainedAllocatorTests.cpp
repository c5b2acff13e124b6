/*
 * Checks an allocator that hands out memory by moving a cursor through a chain of blocks and gives
 * it back to the engine when the chain is reset. The tests look at the chain from outside, through
 * block capacities, addresses and the number of engine allocations counted for the animation
 * label. A request is served from the current block if it fits after alignment; otherwise a new
 * block is chained and becomes current. Where a counter is used, it is declared before the
 * allocator and so outlives it.
 */
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/Testing/LabelAllocationCounter.h"

using zarvik::memory::ChainedAllocator;

namespace
{
constexpr size_t kBlockSize = 4096;

uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

// Tests the half-open range from data to data + capacity, so memory ending exactly at the block's
// end counts as inside. Addresses are compared as integers because ordering pointers from
// different allocations is not defined. The block must not be null.
bool Inside(const ChainedAllocator::Block* block, const void* pointer, size_t size)
{
    return Address(pointer) >= Address(block->data) &&
           Address(pointer) + size <= Address(block->data) + block->capacity;
}

// Lists the capacities in chain order, oldest block first; an empty chain gives an empty list.
std::vector<size_t> Capacities(const ChainedAllocator& allocator)
{
    std::vector<size_t> capacities;
    for (const ChainedAllocator::Block* block = allocator.GetFirstBlock(); block != nullptr;
         block = block->next)
        capacities.push_back(block->capacity);
    return capacities;
}
} // namespace

TEST(ChainedAllocator, SequencesGiveTheirBlocks)
{
    struct Case
    {
        const char* name;
        std::function<void(ChainedAllocator&, std::vector<void*>&)> run;
        // Expected capacities of the whole chain after run, oldest first.
        std::vector<size_t> capacities;
    };
    const Case cases[] = {
        {"three aligned allocations",
         [](ChainedAllocator& a, std::vector<void*>& r)
         {
             for (int i = 0; i < 3; ++i)
                 r.push_back(a.Allocate(16, 16));
         },
         {kBlockSize}},
        {"an oversized allocation, then a small one",
         [](ChainedAllocator& a, std::vector<void*>& r)
         {
             // The first request opens a regular block even though 5000 bytes cannot fit in it,
             // then chains a block of exactly 5000. That one is full, and the empty first block is
             // not revisited, so the 8 bytes open a third.
             r.push_back(a.Allocate(5000, 4));
             r.push_back(a.Allocate(8, 4));
         },
         {kBlockSize, 5000, kBlockSize}},
        {"reserving nothing", [](ChainedAllocator& a, std::vector<void*>&) { a.Reserve(0); }, {}},
        {"a reservation between allocations",
         [](ChainedAllocator& a, std::vector<void*>& r)
         {
             r.push_back(a.Allocate(8, 4));
             // Reserving chains a block even though the current one still has 4088 bytes free, and
             // the new block gets exactly the requested capacity.
             a.Reserve(100);
             r.push_back(a.Allocate(8, 4));
         },
         {kBlockSize, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChainedAllocator allocator(kBlockSize);
        std::vector<void*> results;
        c.run(allocator, results);
        EXPECT_EQ(c.capacities, Capacities(allocator));
        for (void* result : results)
            EXPECT_NE(nullptr, result);
    }
}

TEST(ChainedAllocator, PlacesAllocationsInTheirBlocks)
{
    ChainedAllocator allocator(kBlockSize);
    void* first = allocator.Allocate(16, 16);
    void* second = allocator.Allocate(16, 16);
    void* third = allocator.Allocate(16, 16);
    EXPECT_EQ(0u, Address(first) % 16);
    // Neighbouring allocations touch, so nothing is stored between them.
    EXPECT_EQ(Address(first) + 16, Address(second));
    EXPECT_EQ(Address(second) + 16, Address(third));
    EXPECT_TRUE(Inside(allocator.GetFirstBlock(), third, 16));

    // An oversized request gets a block of its own, left for the next small one.
    ChainedAllocator big(kBlockSize);
    void* large = big.Allocate(5000, 4);
    const ChainedAllocator::Block* own = big.GetFirstBlock()->next;
    ASSERT_NE(nullptr, own);
    EXPECT_TRUE(Inside(own, large, 5000));
    void* small = big.Allocate(8, 4);
    EXPECT_TRUE(Inside(big.GetCurrentBlock(), small, 8));
    EXPECT_NE(own, big.GetCurrentBlock());

    // After a reservation allocations continue in the reserved block.
    ChainedAllocator reserved(kBlockSize);
    reserved.Allocate(8, 4);
    reserved.Reserve(100);
    void* inReserved = reserved.Allocate(8, 4);
    EXPECT_TRUE(Inside(reserved.GetCurrentBlock(), inReserved, 8));
    EXPECT_EQ(100u, reserved.GetCurrentBlock()->capacity);
}

TEST(ChainedAllocator, NeverReusesDeallocatedMemory)
{
    ChainedAllocator allocator(kBlockSize);
    void* pointer = allocator.Allocate(32, 16);
    allocator.Deallocate(pointer);
    // Had Deallocate moved the cursor back, the 32-byte request would return the same address.
    for (size_t size : {32, 16, 1})
        EXPECT_NE(pointer, allocator.Allocate(size, 16));
}

TEST(ChainedAllocator, EveryCapacityFitsBehindTheAlignedStart)
{
    const LabelAllocationCounter counter(kMemAnimation);
    ChainedAllocator allocator(kBlockSize);
    for (size_t capacity : {1, 15, 16, 17, 100, 4095, 4096, 70000})
    {
        SCOPED_TRACE(capacity);
        allocator.Reserve(capacity);
        const ChainedAllocator::Block* block = allocator.GetCurrentBlock();
        EXPECT_EQ(0u, Address(block->data) % 16);
        // The data begins behind the block's own header, which sits at the front of the same
        // engine allocation.
        EXPECT_GE(Address(block->data), Address(block + 1));
        // Aligning the start to 16 costs at most 15 bytes, so header, padding and capacity
        // together bound the end of the data.
        EXPECT_LE(Address(block->data) + capacity,
                  Address(block) + capacity + sizeof(ChainedAllocator::Block) + 15);
        // Writing the whole capacity stays inside the engine allocation.
        std::memset(block->data, 0xAB, capacity);
        EXPECT_EQ(capacity, block->capacity);
    }
    // One live allocation for each of the eight capacities: header and data share it.
    EXPECT_EQ(8, counter.GetLive());
}

// Requests that end exactly at the block's end (the cursor already aligned, or aligned up
// to it) stay in the block; one byte more chains a new one.
TEST(ChainedAllocator, ARequestThatFitsExactlyStaysInTheBlock)
{
    ChainedAllocator allocator(kBlockSize);
    allocator.Reserve(64);
    // Leaves the cursor at 58. The next request aligns it to 60 and ends at 64, exactly the
    // capacity.
    allocator.Allocate(58, 4);
    EXPECT_NE(nullptr, allocator.Allocate(4, 4));
    EXPECT_EQ(1, allocator.GetBlockCount());
    allocator.Reserve(48);
    // Leaves the cursor at 20. Alignment 16 moves it to 32, and 16 more bytes end at 48, again the
    // capacity.
    allocator.Allocate(20, 4);
    EXPECT_NE(nullptr, allocator.Allocate(16, 16));
    EXPECT_EQ(2, allocator.GetBlockCount());
    // The cursor now equals the capacity, so even one byte needs another block.
    allocator.Allocate(1, 1);
    EXPECT_EQ(3, allocator.GetBlockCount());
}

TEST(ChainedAllocator, ResetFreesEveryBlock)
{
    const LabelAllocationCounter counter(kMemAnimation);
    ChainedAllocator allocator(kBlockSize);
    allocator.Allocate(5000, 4);
    allocator.Allocate(8, 4);
    allocator.Reserve(64);
    // The blocks are 4096, 5000, 4096 and 64 bytes.
    EXPECT_EQ(4, counter.GetLive());
    allocator.Reset();
    EXPECT_EQ(0, counter.GetLive());
    EXPECT_EQ(4, counter.GetFrees());
    EXPECT_EQ(nullptr, allocator.GetFirstBlock());
    EXPECT_EQ(nullptr, allocator.GetCurrentBlock());

    // The allocator stays usable after a reset and starts a new chain with its configured block
    // size.
    void* again = allocator.Allocate(8, 4);
    EXPECT_TRUE(Inside(allocator.GetFirstBlock(), again, 8));
    EXPECT_EQ(std::vector<size_t>{kBlockSize}, Capacities(allocator));
}

TEST(ChainedAllocator, AFailedBlockLeavesTheChainUnchanged)
{
    LabelAllocationCounter counter(kMemAnimation);
    ChainedAllocator allocator(kBlockSize);
    void* first = allocator.Allocate(4000, 16);
    ASSERT_NE(nullptr, first);
    counter.FailAllocationAfter(0);
    // Only 96 of the 4096 bytes are left, so this needs a new block, and that allocation is the
    // one set to fail.
    EXPECT_EQ(nullptr, allocator.Allocate(200, 16));
    EXPECT_EQ(1, allocator.GetBlockCount());
    // A failure is used up by one allocation, so it has to be set again before each attempt.
    counter.FailAllocationAfter(0);
    allocator.Reserve(64);
    EXPECT_EQ(1, allocator.GetBlockCount());
    // The cursor did not move: what fits still comes from the first block.
    void* next = allocator.Allocate(16, 16);
    // 4000 is a multiple of 16, so the next address follows with no padding. A cursor moved by the
    // failed calls would show here.
    EXPECT_EQ(Address(first) + 4000, Address(next));

    // Without any block, a failed first block leaves the chain empty.
    ChainedAllocator empty(kBlockSize);
    counter.FailAllocationAfter(0);
    EXPECT_EQ(nullptr, empty.Allocate(8, 4));
    EXPECT_EQ(nullptr, empty.GetFirstBlock());
}

TEST(ChainedAllocator, RequestsNoBlockCanHoldAreRefused)
{
    const LabelAllocationCounter counter(kMemAnimation);
    ChainedAllocator allocator(kBlockSize);
    allocator.Allocate(8, 4);
    // Taken after the first block exists, so a refused request that still reached the engine would
    // raise the count.
    const int32_t before = counter.GetAllocations();
    struct Case
    {
        size_t size;
        size_t alignment;
    };
    // Sums that wrap must not pass as small ones: from the cursor at 8, SIZE_MAX more bytes wrap
    // to 7, which would seem to fit in the block. The next two sizes come so close to the limit
    // that adding a header or alignment padding wraps. The last case has a harmless size but an
    // alignment that is not a power of two.
    for (const Case& c : {Case{SIZE_MAX, 4}, Case{SIZE_MAX - 16, 16}, Case{SIZE_MAX - 40, 64}, Case{8, 3}})
    {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(nullptr, allocator.Allocate(c.size, c.alignment));
    }
    EXPECT_EQ(before, counter.GetAllocations());
    EXPECT_EQ(1, allocator.GetBlockCount());
}
