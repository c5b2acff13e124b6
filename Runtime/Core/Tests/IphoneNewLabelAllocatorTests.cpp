/*
 * Checks an allocator that can tell its own blocks from foreign addresses and knows the size each
 * was requested with. The tests follow blocks through allocation, moving or resizing, and release,
 * comparing alignment, recorded size and membership at each stage.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"

namespace
{
TEST(IphoneNewLabelAllocator, RecordsItsOwnBlocks)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's heap packs small blocks 16 bytes apart: the neighbouring address is "
                    "another block of this allocator";
#endif
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ(allocator.GetName(), "IOS new_delete");
    // A set drops duplicates, so a size of 8 below proves that eight live blocks had eight
    // different addresses.
    std::set<void*> blocks;
    for (int i = 0; i < 8; ++i)
    {
        void* ptr = allocator.Allocate(0, 16);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 16, 0u);
        EXPECT_TRUE(allocator.Contains(ptr));
        blocks.insert(ptr);
    }
    EXPECT_EQ(blocks.size(), 8u);

    void* ptr = *blocks.begin();
    int onTheStack = 0;
    alignas(16) static char foreign[32];
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    // The last address lies exactly 4 GiB above a real block, so its low 32 bits are the same. A
    // lookup that compared just those bits would wrongly accept it.
    for (const void* other : {static_cast<const void*>(&onTheStack), static_cast<const void*>(foreign),
                              reinterpret_cast<const void*>(address + 16),
                              reinterpret_cast<const void*>(address + (uintptr_t(1) << 32))})
        EXPECT_FALSE(allocator.Contains(other));

    for (void* block : blocks)
        allocator.Deallocate(block);
    // The pointer is used as a plain address here; the memory behind it has been given back.
    EXPECT_FALSE(allocator.Contains(ptr));
    // No statistics are kept.
    EXPECT_EQ(allocator.GetAllocatedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}

TEST(IphoneNewLabelAllocator, ReallocCopiesTheRecordedSize)
{
    IphoneNewLabelAllocator allocator;
    auto* ptr = static_cast<unsigned char*>(allocator.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        ptr[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(allocator.GetPtrSize(ptr), 100u);
    EXPECT_GE(allocator.GetSystemBlockSize(ptr), 100u);

    // The sizes grow, shrink, grow and shrink again, with one stricter alignment between. None is
    // below 100, so the first 100 bytes must survive each step.
    for (auto [size, align] : {std::pair<size_t, size_t>{100000, 16}, {300, 64}, {5000, 16}, {100, 16}})
    {
        void* old = ptr;
        ptr = static_cast<unsigned char*>(allocator.Reallocate(ptr, size, align));
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
        EXPECT_EQ(allocator.GetPtrSize(ptr), size);
        EXPECT_TRUE(allocator.Contains(ptr));
        // A block may be resized in place, and then the old address is still a live one.
        if (old != ptr)
        {
            EXPECT_FALSE(allocator.Contains(old));
        }
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(ptr[i], static_cast<unsigned char>(i)) << size;
    }
    allocator.Deallocate(ptr);
}

TEST(IphoneNewLabelAllocator, HonoursLargeAlignments)
{
    IphoneNewLabelAllocator allocator;
    // 24 is a multiple of none of these alignments, so the request's size does not help to meet
    // them.
    for (size_t align : {32u, 64u, 4096u})
    {
        void* ptr = allocator.Allocate(24, align);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
        EXPECT_TRUE(allocator.Contains(ptr));
        EXPECT_GE(allocator.GetSystemBlockSize(ptr), 24u);
        allocator.Deallocate(ptr);
    }
}
} // namespace
