/*
 * Checks a bump allocator that spills into the heap, and the holder that serves a thread from the
 * stack assigned to it. The fixture gives each stack test a fresh 64 KiB stack. One rule runs
 * through these tests: a freed block leaves at once when it is on top, otherwise it is only
 * flagged and still counted until the blocks above it have gone. The holder tests hand over stacks
 * made by a helper and finish with ThreadCleanup on the same thread.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
constexpr size_t kCapacity = 65536;

char* AsBytes(void* ptr)
{
    return static_cast<char*>(ptr);
}

class Stack : public testing::Test
{
protected:
    StackAllocator m_Stack{kCapacity, "ALLOC_TEMP_THREAD"};
};

TEST_F(Stack, BlocksAreBumpedBehindAHeaderRoundedToTheAlignment)
{
    EXPECT_EQ(StackAllocator::kBlockHeaderSize, 24u);
    EXPECT_EQ(m_Stack.GetReservedBytes(), kCapacity);
    char* first = AsBytes(m_Stack.Allocate(10, 16));
    char* second = AsBytes(m_Stack.Allocate(40, 16));
    char* third = AsBytes(m_Stack.Allocate(8, 64));
    ASSERT_NE(first, nullptr);
    // 10 bytes end at first + 10; the next header starts at the following 16-byte boundary
    // and takes 32 bytes.
    EXPECT_EQ(second, first + 16 + 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(third) % 64, 0u);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 58u);
    // Sizes count as requested, without padding: 10 + 40 + 8 = 58. The overhead adds 24 bytes per
    // block, 130 in all, even though the second header takes up 32 bytes with its rounding.
    EXPECT_EQ(m_Stack.GetAllocatedBytesWithOverhead(), 58u + 3 * 24);
    EXPECT_EQ(m_Stack.GetPtrSize(second), 40u);
    for (char* ptr : {third, second, first})
        m_Stack.Deallocate(ptr);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);
    EXPECT_EQ(m_Stack.Allocate(10, 16), first);
    m_Stack.Deallocate(first);
}

// The braced list is evaluated left to right, so array order is stack order and freeing from index
// 3 down takes each block off the top. The third block asks for the whole capacity, which leaves
// no room for headers, so it spills, and the fourth spills above it.
TEST_F(Stack, BlocksOfSmallAlignmentKeepTheirHeadersAligned)
{
    // Odd sizes at alignment 1 and 2, in the buffer and past it: every block starts at the
    // header's alignment, so the header before it can be read (checked by UBSan too).
    char* blocks[] = {AsBytes(m_Stack.Allocate(3, 1)), AsBytes(m_Stack.Allocate(5, 2)),
                      AsBytes(m_Stack.Allocate(kCapacity, 1)), AsBytes(m_Stack.Reallocate(nullptr, 7, 1))};
    for (char* block : blocks)
    {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
    }
    EXPECT_EQ(m_Stack.GetPtrSize(blocks[1]), 5u);
    blocks[3] = AsBytes(m_Stack.Reallocate(blocks[3], 9, 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[3]) % alignof(void*), 0u);
    for (int i = 3; i >= 0; --i)
        m_Stack.Deallocate(blocks[i]);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);
}

TEST_F(Stack, OutOfOrderFreesComeBackWhenTheTopGoes)
{
    void* a = m_Stack.Allocate(100, 16);
    void* b = m_Stack.Allocate(100, 16);
    void* c = m_Stack.Allocate(100, 16);
    m_Stack.Deallocate(a);
    m_Stack.Deallocate(b);
    // Both frees only set a flag because c is still on top, so a and b are counted and found as
    // before. Freeing c then unwinds all three, and the next block lands on a's address.
    EXPECT_EQ(m_Stack.GetAllocationCount(), 3);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 300u);
    EXPECT_TRUE(m_Stack.Contains(a));
    m_Stack.Deallocate(c);
    EXPECT_EQ(m_Stack.GetAllocationCount(), 0);
    EXPECT_FALSE(m_Stack.Contains(a));
    EXPECT_EQ(m_Stack.Allocate(100, 16), a);
    m_Stack.Deallocate(a);
}

TEST_F(Stack, RequestsThatDoNotFitSpillIntoTheHeapAndAreStillFound)
{
    void* inside = m_Stack.Allocate(64, 16);
    auto* spilled = static_cast<unsigned char*>(m_Stack.Allocate(100000, 16));
    ASSERT_NE(spilled, nullptr);
    EXPECT_FALSE(m_Stack.Contains(spilled + 100000));
    std::memset(spilled, 0xAB, 100000);
    // Everything above an overflow block overflows as well.
    void* above = m_Stack.Allocate(16, 16);
    EXPECT_TRUE(m_Stack.Contains(spilled));
    EXPECT_TRUE(m_Stack.Contains(above));
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 100080u);

    // Growing a spilled block that is not the top relinks the block above it.
    spilled = static_cast<unsigned char*>(m_Stack.Reallocate(spilled, 200000, 16));
    ASSERT_NE(spilled, nullptr);
    EXPECT_EQ(spilled[99999], 0xAB);
    EXPECT_TRUE(m_Stack.Contains(spilled));
    m_Stack.Deallocate(spilled);
    // The block is only flagged, since above lies on top of it: three blocks remain. Freeing above
    // takes both away and leaves inside.
    EXPECT_EQ(m_Stack.GetAllocationCount(), 3);
    m_Stack.Deallocate(above);
    EXPECT_EQ(m_Stack.GetAllocationCount(), 1);
    EXPECT_FALSE(m_Stack.Contains(spilled));
    m_Stack.Deallocate(inside);
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 0u);
}

TEST_F(Stack, TopBlockGrowsInPlaceWhileItFits)
{
    void* below = m_Stack.Allocate(32, 16);
    auto* top = static_cast<char*>(m_Stack.Allocate(100, 16));
    std::memset(top, 5, 100);
    EXPECT_EQ(m_Stack.Reallocate(top, 4000, 16), top);
    EXPECT_EQ(m_Stack.GetPtrSize(top), 4000u);
    EXPECT_EQ(m_Stack.Reallocate(top, 20, 16), top);
    EXPECT_EQ(top[19], 5);
    // Past the end of the buffer it moves to the heap, keeping the data.
    auto* moved = static_cast<char*>(m_Stack.Reallocate(top, kCapacity, 16));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, top);
    EXPECT_EQ(moved[19], 5);
    // The 20 bytes of the old block still count beside the moved one: 32 + 20 + 65536 = 65588.
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 32u + 20 + kCapacity);
    m_Stack.Deallocate(moved);
    // The old block was only flagged; it goes with the new top.
    EXPECT_EQ(m_Stack.GetAllocatedBytes(), 32u);
    m_Stack.Deallocate(below);
}

TEST_F(Stack, ShrinkingABlockBelowTheTopKeepsItsFreedFlag)
{
    auto* a = static_cast<char*>(m_Stack.Allocate(200, 16));
    void* b = m_Stack.Allocate(200, 16);
    auto* c = static_cast<char*>(m_Stack.Allocate(200, 16));
    m_Stack.Deallocate(b);
    EXPECT_EQ(m_Stack.Reallocate(a, 50, 16), a);
    // b is already freed, and writing its new size must keep the flag. If it were lost, freeing c
    // would stop at b and leave b and a behind, a count of 2 instead of 0.
    EXPECT_EQ(m_Stack.Reallocate(b, 50, 16), b);
    // Growing a block below the top moves it to the top.
    std::memset(a, 1, 50);
    char* grown = static_cast<char*>(m_Stack.Reallocate(a, 300, 16));
    EXPECT_GT(grown, c);
    EXPECT_EQ(grown[49], 1);
    m_Stack.Deallocate(grown);
    m_Stack.Deallocate(c);
    // a was flagged when it moved and b when it was freed: everything is gone.
    EXPECT_EQ(m_Stack.GetAllocationCount(), 0);
}

TEST_F(Stack, ResizingAnOverflowBlockOutsideTheChainIsReported)
{
    // An overflow-shaped block that the stack never chained.
    char* raw = static_cast<char*>(AllocateWithLabelOptions(96, 16, kMemTempOverflow, 0, __FILE__, __LINE__));
    char* ptr = raw + 32;
    // Mirrors the 24-byte header that sits right before a block. The size is shifted left by one,
    // which leaves bit 0 for the freed flag, so 64 << 1 means 64 bytes in use. With ptr at raw +
    // 32 the header starts at raw + 8, and the block fills the last 64 of the 96 bytes.
    struct Header
    {
        size_t sizeAndFreed;
        char* previous;
        char* raw;
    } header{64 << 1, nullptr, raw};
    std::memcpy(ptr - sizeof(header), &header, sizeof(header));
    void* top = m_Stack.Allocate(100000, 16);

    LogCapture capture;
    void* moved = m_Stack.Reallocate(ptr, 200, 16);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Allocation no found in temp allocation list"});
    // The moved block is not on the stack's chain, so freeing top would not release it. The test
    // reads the heap pointer from the new header and frees it by hand.
    std::memcpy(&header, static_cast<char*>(moved) - sizeof(header), sizeof(header));
    FreeWithLabel(header.raw, kMemTempOverflow);
    m_Stack.Deallocate(top);
}

// In 1024 bytes the 5000-byte block spills, and so does the 10-byte block above it. Nothing is
// deallocated first, which leaves both heap blocks to the destructor.
TEST(StackAllocatorLifetime, DestructionReleasesEveryBlock)
{
    auto* stack = new StackAllocator(1024, "ALLOC_TEMP_THREAD");
    stack->Allocate(100, 16);
    stack->Allocate(5000, 16);
    stack->Allocate(10, 16);
    // Under the sanitizers a spilled block left behind would be reported as a leak.
    delete stack;
}

// Callers pass the result to ThreadInitialize and do not delete it: the storage comes from
// kMemManager, so a plain delete would not match.
StackAllocator* NewStack(size_t capacity)
{
    void* storage =
        AllocateWithLabel(sizeof(StackAllocator), kMemManager, alignof(StackAllocator), __FILE__, __LINE__);
    return new (storage) StackAllocator(capacity, "ALLOC_TEMP_THREAD");
}

TEST(TLSAllocator, ServesOnlyThreadsThatHaveAStack)
{
    TLSAllocator holder("ALLOC_TEMP_THREAD");
    EXPECT_FALSE(holder.IsAssigned());
    EXPECT_EQ(holder.Allocate(16, 16), nullptr);

    holder.ThreadInitialize(NewStack(4096));
    EXPECT_TRUE(holder.IsAssigned());
    EXPECT_NE(TLSAllocator::GetCurrentAllocator(), nullptr);
    void* ptr = holder.Allocate(100, 16);
    ASSERT_NE(ptr, nullptr);
    EXPECT_TRUE(holder.Contains(ptr));
    EXPECT_EQ(holder.GetPtrSize(ptr), 100u);
    EXPECT_EQ(holder.GetAllocatedBytes(), 100u);
    EXPECT_EQ(holder.GetAllocatedBytesWithOverhead(), 124u);
    EXPECT_EQ(holder.GetReservedBytes(), 4096u);
    EXPECT_EQ(holder.GetRealPointer(ptr), nullptr);

    std::thread other(
        [&]
        {
            EXPECT_FALSE(holder.IsAssigned());
            EXPECT_FALSE(holder.Contains(ptr));
            EXPECT_EQ(holder.Allocate(16, 16), nullptr);
            EXPECT_EQ(holder.Reallocate(ptr, 200, 16), nullptr);
            // The other thread's stack still counts in the sums.
            EXPECT_EQ(holder.GetAllocatedBytes(), 100u);
        });
    // The thread reads ptr by reference, so it has to end before ptr is reassigned below.
    other.join();

    ptr = holder.Reallocate(ptr, 200, 16);
    EXPECT_TRUE(holder.Contains(ptr));
    holder.Deallocate(ptr);
    EXPECT_EQ(holder.GetAllocatedBytes(), 0u);
    holder.ThreadCleanup();
    EXPECT_FALSE(holder.IsAssigned());
    EXPECT_EQ(holder.GetReservedBytes(), 0u);
}

TEST(TLSAllocator, ASecondInstanceIsReportedAndStillWorks)
{
    TLSAllocator first("ALLOC_TEMP_THREAD");
    // Starts after first is built, so it holds just the report about second. The final count shows
    // that using second logs nothing more.
    LogCapture capture;
    TLSAllocator second("ALLOC_TEMP_THREAD");
    ASSERT_EQ(capture.Texts(),
              std::vector<std::string>{
                  "Only one instance of the TLS allocator is allowed because of TLS implementation"});
    EXPECT_EQ(capture.Messages()[0].logType, LogType_Error);
    second.ThreadInitialize(NewStack(1024));
    void* ptr = second.Allocate(10, 16);
    EXPECT_TRUE(second.Contains(ptr));
    second.Deallocate(ptr);
    second.ThreadCleanup();
    EXPECT_EQ(capture.Messages().size(), 1u);
}
} // namespace
