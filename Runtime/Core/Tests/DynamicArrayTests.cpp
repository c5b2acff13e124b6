/*
 * Pins down how dynamic_array manages its storage: when it grows and to what capacity, when it
 * reuses a buffer, and when it must leave memory it does not own alone. Many checks compare data()
 * or capacity() as well as the values, because a needless reallocation or a write into borrowed
 * memory would not show in the elements. The last tests cover the labelled allocation functions
 * and the names of the labels.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/dynamic_array.h"

namespace
{
TEST(DynamicArray, GrowthDoublesFromOne)
{
    dynamic_array<int> values(kMemDefault);
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        values.push_back(i);
        // Recorded after each push, so the list shows the growth steps: the fifth element no
        // longer fits in 4 and takes the capacity to 8, the ninth takes it to 16.
        capacities.push_back(values.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(values[i], i);
    EXPECT_EQ(values.get_memory_label(), kMemDefault);
}

TEST(DynamicArray, NonOwningArrayCopiesBeforeItGrowsAndNeverFreesForeignMemory)
{
    int foreign[3] = {7, 8, 9};
    {
        // The inner scope destroys the array before foreign is checked, so its destructor is
        // tested too.
        dynamic_array<int> values;
        values.assign_external(foreign, foreign + 3);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(values.capacity(), 3u);
        // The borrowed range is full at 3 of 3, so this push has to grow. The array first moves to
        // storage of its own, which is why the write to values[0] below leaves foreign[0] at 7.
        values.push_back(10);
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(values.data(), foreign);
        EXPECT_EQ(values.size(), 4u);
        EXPECT_EQ(values[0], 7);
        EXPECT_EQ(values[3], 10);
        values[0] = 1;
    }
    // A stack array freed by the array would crash under the sanitizers; it must also be
    // untouched.
    EXPECT_EQ(foreign[0], 7);
    {
        dynamic_array<int> values;
        values.assign_external(foreign, foreign + 3);
        // Here the array still borrows the memory when it is cleared and destroyed.
        values.clear();
    }
    EXPECT_EQ(foreign[2], 9);
}

TEST(DynamicArray, AssignKeepsOwnedStorageThatIsLargeEnough)
{
    const int first[4] = {1, 2, 3, 4};
    const int second[2] = {5, 6};
    dynamic_array<int> values(kMemDefault);
    values.assign(first, first + 4);
    // Room for four elements. The two-element assign must keep this buffer and its capacity, so
    // that assigning four again still fits without moving.
    const int* storage = values.data();
    values.assign(second, second + 2);
    EXPECT_EQ(values.data(), storage);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], 6);
    values.assign(first, first + 4);
    EXPECT_EQ(values.data(), storage);
    EXPECT_EQ(values[3], 4);
    // Foreign storage is never written: the values move into storage of their own.
    int foreign[3] = {7, 8, 9};
    values.assign_external(foreign, foreign + 3);
    values.assign(second, second + 2);
    EXPECT_TRUE(values.owns_data());
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(foreign[0], 7);
}

TEST(DynamicArray, BracedLabelIsALabelNotAnElement)
{
    // With an integer element type the braces could also be read as a list holding one element,
    // the label's number. The array must come out empty, with the label set.
    dynamic_array<int32_t> values{kMemTexture};
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(values.get_memory_label(), kMemTexture);
}

TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<int> values;
    values.push_back(41);
    // The argument refers to an element inside the buffer that this push replaces, since the array
    // is full at one element. The value must be taken before the old buffer goes away, or 41 would
    // be read from freed memory. The next push repeats this at two elements.
    values.push_back(values[0]);
    values.push_back(values[1]);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2], 41);
}

TEST(DynamicArray, InsertEraseAndResize)
{
    dynamic_array<int> values;
    for (int v : {1, 2, 4})
        values.push_back(v);
    values.insert(values.begin() + 2, 3);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{1, 2, 3, 4}));
    values.erase(values.begin());
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{2, 3, 4}));
    // Only the two added places get the 9; the elements already there keep their values.
    values.resize_initialized(5, 9);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{2, 3, 4, 9, 9}));
    dynamic_array<int> copy(values);
    values.clear();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(copy.size(), 5u);
    dynamic_array<int> moved(std::move(copy));
    EXPECT_EQ(moved.size(), 5u);
    // Reading copy after the move is deliberate: the moved-from array must be left empty.
    EXPECT_TRUE(copy.empty());
}

// Doubling mode takes the larger of twice the old capacity and the requested size: from 4, a size
// of 5 gives 8, but 9 gives 9. A size that fits, such as 4 or 2, leaves the capacity at 4.
TEST(DynamicArray, ResizeGrowModes)
{
    struct Case
    {
        dynamic_array<int>::GrowMode mode;
        uint32_t newSize;
        uint32_t capacity;
    };
    // From 3 elements in a capacity of 4.
    const Case cases[] = {
        {dynamic_array<int>::kExact, 5, 5},          {dynamic_array<int>::kDoubleCapacity, 5, 8},
        {dynamic_array<int>::kDoubleCapacity, 8, 8}, {dynamic_array<int>::kDoubleCapacity, 9, 9},
        {dynamic_array<int>::kDoubleCapacity, 4, 4}, {dynamic_array<int>::kDoubleCapacity, 2, 4},
    };
    for (const Case& c : cases)
    {
        dynamic_array<int> values;
        values.reserve(4);
        values.resize_initialized(3, 1);
        values.resize_initialized(c.newSize, 7, c.mode);
        EXPECT_EQ(values.capacity(), c.capacity) << c.newSize;
        ASSERT_EQ(values.size(), c.newSize);
        for (uint32_t i = 0; i < c.newSize; ++i)
            EXPECT_EQ(values[i], i < 3 ? 1 : 7) << i;
    }
}

TEST(LabelledAllocation, AlignmentIsRaisedToSixteen)
{
    for (size_t align : {size_t(4), size_t(8), size_t(16)})
    {
        // Requests for 4 or 8 must still come back on a 16-byte boundary.
        void* block = AllocateWithLabel(24, kMemDefault, align, __FILE__, __LINE__);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        FreeWithLabel(block, kMemDefault);
    }
    void* wide = AllocateWithLabel(24, kMemDefault, 32, __FILE__, __LINE__);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 32, 0u);
    // Reallocation may ask for a stricter alignment than the block had, here 64 after 32.
    wide = ReallocateWithLabel(wide, 4096, 64, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    FreeWithLabel(wide, kMemTexture);
    FreeWithLabel(nullptr, kMemDefault);
}

TEST(LabelledAllocation, LabelNames)
{
    EXPECT_STREQ(GetMemoryLabelName(kMemDefault), "Default");
    EXPECT_STREQ(GetMemoryLabelName(kMemTempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(kMemWinRTTLS), "WinRTTLS");
    // A number without a built-in name falls back to this text.
    EXPECT_STREQ(GetMemoryLabelName(90), "Custom");
}
} // namespace
