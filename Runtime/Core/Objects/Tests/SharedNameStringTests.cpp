/*
 * Checks a name string that is one pointer wide. Common names point into a fixed table, and other
 * names point into a heap block that copies share by counting. The tests read the block's header
 * directly to see the count and the memory label after each copy, assignment and release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Core/Objects/SharedNameString.h"

namespace
{
// Reads the four bytes in front of the characters: the share count in the low 16 bits, the memory
// label in the high 16. Call it for heap copies only, as table entries aren't known to have a
// header.
uint32_t HeaderOf(const SharedNameString& name)
{
    uint32_t header = 0;
    std::memcpy(&header, name.c_str() - sizeof(uint32_t), sizeof(header));
    return header;
}

TEST(SharedNameString, CommonNamesShareTheTableEntryAndAllocateNothing)
{
    ASSERT_EQ(2, GetCommonStringCount());
    EXPECT_STREQ("", GetCommonString(0));
    EXPECT_STREQ("TextMesh", GetCommonString(1));

    SharedNameString fresh;
    // Compares addresses, not text, to prove that the table entry itself is used.
    EXPECT_EQ(GetCommonString(0), fresh.c_str());
    EXPECT_FALSE(fresh.IsHeapCopy());

    SharedNameString a;
    SharedNameString b;
    a.AssignCString("TextMesh", kMemBaseObject);
    b.AssignCString("TextMesh", kMemBaseObject);
    EXPECT_EQ(GetCommonString(1), a.c_str());
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_FALSE(a.IsHeapCopy());
    a.AssignCString("", kMemBaseObject);
    EXPECT_EQ(GetCommonString(0), a.c_str());
    // Comparison is exact.
    a.AssignCString("textmesh", kMemBaseObject);
    EXPECT_TRUE(a.IsHeapCopy());
}

TEST(SharedNameString, AHeapCopyCountsItsSharesAndKeepsItsLabel)
{
    SharedNameString name;
    name.AssignCString("Main Camera", kMemBaseObject);
    ASSERT_TRUE(name.IsHeapCopy());
    EXPECT_STREQ("Main Camera", name.c_str());
    EXPECT_EQ(1u | (39u << 16), HeaderOf(name));
    // The word is pointer-sized and points at the characters, four bytes into the block.
    static_assert(sizeof(SharedNameString) == sizeof(void*));

    {
        SharedNameString copy(name);
        EXPECT_EQ(name.c_str(), copy.c_str());
        EXPECT_EQ(2u | (39u << 16), HeaderOf(name));
    }
    EXPECT_EQ(1u | (39u << 16), HeaderOf(name));

    SharedNameString other;
    other = name;
    // Gives up this name's share. The count falls from 2 to 1 and the block lives on for the other
    // name.
    name.Init();
    EXPECT_EQ(GetCommonString(0), name.c_str());
    EXPECT_EQ(1u | (39u << 16), HeaderOf(other));
    EXPECT_STREQ("Main Camera", other.c_str());
}

TEST(SharedNameString, SelfAssignmentAndAssigningFromItsOwnCharactersAreSafe)
{
    SharedNameString name;
    name.AssignCString("Player", kMemBaseObject);
    // Through a reference, as self-assignment happens in real code.
    const SharedNameString& same = name;
    // Releasing the old block before taking a share of the new one would free the characters here,
    // since both are the same block with a count of 1.
    name = same;
    EXPECT_STREQ("Player", name.c_str());
    EXPECT_EQ(1u, HeaderOf(name) & 0xffff);

    name.AssignCString(name.c_str(), kMemBaseObject);
    EXPECT_STREQ("Player", name.c_str());
    EXPECT_EQ(1u, HeaderOf(name) & 0xffff);

    // The source lies inside the block being replaced, so its text has to be copied before that
    // block is released. The new block takes the new label.
    name.AssignCString(name.c_str() + 2, kMemString);
    EXPECT_STREQ("ayer", name.c_str());
    EXPECT_EQ(1u | (static_cast<uint32_t>(kMemString) << 16), HeaderOf(name));
}

TEST(SharedNameString, ACopyBeyondTheShareLimitGetsItsOwnBlock)
{
    SharedNameString original;
    original.AssignCString("Crowd", kMemBaseObject);
    // The original and 65534 copies make 65535 shares, the most that 16 bits can hold. One more
    // would carry into the label bits, so the next copy allocates a block.
    std::vector<SharedNameString> shares(65534, original);
    ASSERT_EQ(0xffffu, HeaderOf(original) & 0xffff);

    SharedNameString overflow(original);
    EXPECT_STREQ("Crowd", overflow.c_str());
    EXPECT_NE(original.c_str(), overflow.c_str());
    EXPECT_EQ(1u | (39u << 16), HeaderOf(overflow));
    EXPECT_EQ(0xffffu, HeaderOf(original) & 0xffff);

    shares.clear();
    EXPECT_EQ(1u, HeaderOf(original) & 0xffff);
}

TEST(SharedNameString, CopiesMayBeTakenAndDroppedOnSeveralThreads)
{
    SharedNameString name;
    name.AssignCString("Shared", kMemBaseObject);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&name]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    SharedNameString copy(name);
                    ASSERT_STREQ("Shared", copy.c_str());
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A lost increment or decrement among the 80000 copies would leave a different count.
    EXPECT_EQ(1u, HeaderOf(name) & 0xffff);
}
} // namespace
