/*
 * Checks the TLSF allocator on small pools: its size limits, rounding, splitting, merging,
 * reallocation, consistency check and pool walk. Several tests allocate and free in a fixed order
 * and then compare the walk, which lists used and free blocks in address order, with the layout
 * they expect. Neighbouring blocks are one 8-byte header apart, so a block takes its size plus 8
 * bytes from the pool. A seeded random run at the end mixes allocating, freeing and reallocating.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/Tlsf.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/FilledBlock.h"

namespace
{
struct WalkedBlock
{
    void* ptr;
    size_t size;
    bool used;
};

std::vector<WalkedBlock> Walk(tlsf_t tlsf)
{
    std::vector<WalkedBlock> blocks;
    tlsf_walk_pool(
        tlsf,
        [](void* ptr, size_t size, int used, void* user) {
            static_cast<std::vector<WalkedBlock>*>(user)->push_back({ptr, size, used != 0});
        },
        &blocks);
    return blocks;
}

class TlsfPool : public testing::Test
{
protected:
    static constexpr size_t kBytes = 64 * 1024;
    void SetUp() override
    {
        // 64-bit words give the pool its 8-byte alignment; the pool lives inside this buffer,
        // which must not be resized afterwards.
        m_Memory.resize(kBytes / sizeof(uint64_t));
        m_Tlsf = tlsf_create(m_Memory.data(), kBytes);
        ASSERT_NE(m_Tlsf, nullptr);
    }
    // The one free block of an empty pool.
    static constexpr size_t kPoolBlockSize = kBytes - kTlsfControlSize - kTlsfPoolOverhead;

    std::vector<uint64_t> m_Memory;
    tlsf_t m_Tlsf = nullptr;
};

TEST(Tlsf, PointerSizedFigures)
{
    EXPECT_EQ(kTlsfAlignSize, 8u);
    EXPECT_EQ(kTlsfBlockSizeMin, 24u);
    EXPECT_EQ(kTlsfControlSize, 6016u);
    // Control structure, 16 bytes of pool overhead and one minimum block: 6016 + 16 + 24 = 6056.
    // The maximum replaces the 24 by 1073741824, which is 2 to the 30th.
    EXPECT_EQ(kTlsfPoolSizeMin, 6056u);
    EXPECT_EQ(kTlsfPoolSizeMax, 1073747856u);
}

TEST(Tlsf, PoolSizeOutsideTheLimitsIsRefusedWithTheRange)
{
    std::vector<uint64_t> memory(kTlsfPoolSizeMin / 8 + 1);
    LogCapture capture;
    EXPECT_EQ(tlsf_create(memory.data(), kTlsfPoolSizeMin - 1), nullptr);
    EXPECT_EQ(tlsf_create(memory.data(), 3200), nullptr);
    EXPECT_EQ(capture.Console(), "tlsf_create: Pool size must be between 6056 and 1073747856 bytes.\n"
                                 "tlsf_create: Pool size must be between 6056 and 1073747856 bytes.\n");

    capture.Clear();
    tlsf_t smallest = tlsf_create(memory.data(), kTlsfPoolSizeMin);
    ASSERT_NE(smallest, nullptr);
    EXPECT_TRUE(capture.Empty());
    const std::vector<WalkedBlock> blocks = Walk(smallest);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, kTlsfBlockSizeMin);
    EXPECT_FALSE(blocks[0].used);
}

TEST_F(TlsfPool, FirstBlockStartsInsideTheControlStructureAndCoversThePool)
{
    // One free block of 65536 - 6016 - 16 = 59504 bytes is the whole pool before the first
    // allocation.
    const std::vector<WalkedBlock> blocks = Walk(m_Tlsf);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, kPoolBlockSize);
    // The block's header (previous-block word and size word) starts one word before the
    // end of the control structure.
    EXPECT_EQ(static_cast<char*>(blocks[0].ptr),
              reinterpret_cast<char*>(m_Memory.data()) + kTlsfControlSize + 8);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, RequestsAreRoundedToTheAlignmentAndTheMinimumBlock)
{
    struct Case
    {
        size_t request;
        size_t block;
    };
    // Sizes go up to the next multiple of 8 and to at least 24: 1 becomes 24, 25 becomes 32 and 59
    // becomes 64.
    for (const Case& c :
         {Case{1, 24}, Case{24, 24}, Case{25, 32}, Case{59, 64}, Case{120, 120}, Case{1000, 1000}})
    {
        void* ptr = tlsf_malloc(m_Tlsf, c.request);
        ASSERT_NE(ptr, nullptr) << c.request;
        EXPECT_EQ(tlsf_block_size(ptr), c.block) << c.request;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % kTlsfAlignSize, 0u);
        tlsf_free(m_Tlsf, ptr);
    }
    EXPECT_EQ(tlsf_malloc(m_Tlsf, 0), nullptr);
    EXPECT_EQ(tlsf_malloc(m_Tlsf, kTlsfBlockSizeMax), nullptr);
    EXPECT_EQ(tlsf_malloc(m_Tlsf, kTlsfBlockSizeMax - 1), nullptr);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, BlockIsSplitOnlyWhenTheRestHoldsAFreeBlock)
{
    void* hole = tlsf_malloc(m_Tlsf, 200);
    // Stays allocated between the hole and the free rest of the pool; without it, freeing the hole
    // would merge the two and no 200-byte block would exist.
    void* guard = tlsf_malloc(m_Tlsf, 64);
    tlsf_free(m_Tlsf, hole);

    // 32 bytes to spare: a header and a minimum block are cut off.
    void* split = tlsf_malloc(m_Tlsf, 168);
    EXPECT_EQ(split, hole);
    EXPECT_EQ(tlsf_block_size(split), 168u);
    std::vector<WalkedBlock> blocks = Walk(m_Tlsf);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_FALSE(blocks[1].used);
    EXPECT_EQ(blocks[1].size, 24u);
    // Merges the pieces back, 168 + 8 + 24 = 200, so the next case starts from the same hole.
    tlsf_free(m_Tlsf, split);

    // 24 bytes to spare: the block is handed out whole.
    void* whole = tlsf_malloc(m_Tlsf, 176);
    EXPECT_EQ(whole, hole);
    EXPECT_EQ(tlsf_block_size(whole), 200u);
    EXPECT_EQ(Walk(m_Tlsf).size(), 3u);
    tlsf_free(m_Tlsf, whole);
    tlsf_free(m_Tlsf, guard);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, FreeingMergesWithBothNeighbours)
{
    void* a = tlsf_malloc(m_Tlsf, 100);
    void* b = tlsf_malloc(m_Tlsf, 200);
    void* c = tlsf_malloc(m_Tlsf, 300);
    void* guard = tlsf_malloc(m_Tlsf, 64);
    tlsf_free(m_Tlsf, a);
    tlsf_free(m_Tlsf, c);
    EXPECT_EQ(Walk(m_Tlsf).size(), 5u);
    tlsf_free(m_Tlsf, b);
    std::vector<WalkedBlock> blocks = Walk(m_Tlsf);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_FALSE(blocks[0].used);
    // 100 and 300 were rounded to 104 and 304; the headers of b and c become payload, so the
    // merged block has 624 bytes.
    EXPECT_EQ(blocks[0].size, 104u + 200 + 304 + 2 * 8);
    EXPECT_TRUE(blocks[1].used);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    tlsf_free(m_Tlsf, guard);
    EXPECT_EQ(Walk(m_Tlsf).size(), 1u);
}

TEST_F(TlsfPool, ReallocGrowsInPlaceIntoAFreeNeighbourAndMovesOtherwise)
{
    char* a = static_cast<char*>(tlsf_malloc(m_Tlsf, 64));
    char* b = static_cast<char*>(tlsf_malloc(m_Tlsf, 64));
    std::memset(a, 0x5A, 64);
    // b merges with the free tail, which gives a room to grow in place.
    tlsf_free(m_Tlsf, b);
    EXPECT_EQ(tlsf_realloc(m_Tlsf, a, 120), a);
    EXPECT_EQ(tlsf_block_size(a), 120u);

    char* blocker = static_cast<char*>(tlsf_malloc(m_Tlsf, 64));
    // A payload of 120 bytes plus the next header of 8 puts the neighbour at 128, where it blocks
    // further growth.
    ASSERT_EQ(blocker, a + 128);
    char* moved = static_cast<char*>(tlsf_realloc(m_Tlsf, a, 400));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(moved[i], 0x5A);
    // Shrinking stays in place.
    EXPECT_EQ(tlsf_realloc(m_Tlsf, moved, 32), moved);
    EXPECT_EQ(tlsf_realloc(m_Tlsf, moved, kTlsfBlockSizeMax), nullptr);
    EXPECT_EQ(tlsf_block_size(moved), 32u);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, ReallocThatCannotBeServedKeepsTheOldBlock)
{
    char* a = static_cast<char*>(tlsf_malloc(m_Tlsf, 64));
    std::memset(a, 7, 64);
    // No free block can hold twice the size of the empty pool's one block; a stays allocated, with
    // its last byte and its size unchanged.
    EXPECT_EQ(tlsf_realloc(m_Tlsf, a, kPoolBlockSize * 2), nullptr);
    EXPECT_EQ(a[63], 7);
    EXPECT_EQ(tlsf_block_size(a), 64u);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
}

TEST_F(TlsfPool, CheckCountsInconsistencies)
{
    void* a = tlsf_malloc(m_Tlsf, 64);
    void* b = tlsf_malloc(m_Tlsf, 64);
    tlsf_free(m_Tlsf, a);
    ASSERT_EQ(tlsf_check(m_Tlsf), 0);
    // Clear the free bit of the free block: its list and its neighbour now disagree.
    size_t* sizeWord = reinterpret_cast<size_t*>(static_cast<char*>(a) - 8);
    *sizeWord &= ~size_t(1);
    // The answer is zero for a consistent pool and negative here. The bit is put back before b is
    // freed, since merging relies on the header bits.
    EXPECT_LT(tlsf_check(m_Tlsf), 0);
    *sizeWord |= 1;
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    tlsf_free(m_Tlsf, b);
}

TEST_F(TlsfPool, DefaultWalkPrintsEveryBlock)
{
    void* a = tlsf_malloc(m_Tlsf, 40);
    LogCapture capture;
    tlsf_walk_pool(m_Tlsf, nullptr, nullptr);
    char expected[256];
    // Where the next block's size word lies: its payload begins 8 bytes later, and its header
    // begins 8 bytes earlier, overlapping the end of a's payload.
    char* rest = static_cast<char*>(a) + 40;
    // Sizes are printed in hexadecimal: 40 is 28, and the free rest is 59504 - 48 = 59456, or
    // e840, the 48 being a's 40 bytes and a header.
    snprintf(expected, sizeof(expected), "\t%p used size: 28 (%p)\n\t%p free size: %x (%p)\n", a,
             static_cast<void*>(static_cast<char*>(a) - 16), static_cast<void*>(rest + 8),
             static_cast<unsigned>(kPoolBlockSize - 48), static_cast<void*>(rest - 8));
    EXPECT_EQ(capture.Console(), expected);
    tlsf_free(m_Tlsf, a);
}

TEST_F(TlsfPool, SeededSoakKeepsContentsAndConsistency)
{
    std::mt19937 random(12345);
    std::vector<FilledBlock> live;
    for (int step = 0; step < 20000; ++step)
    {
        // 0 to 4 allocates, 5 to 7 frees and 8 or 9 reallocates; with nothing live, every action
        // allocates.
        const unsigned action = random() % 10;
        if (action < 5 || live.empty())
        {
            const size_t size = 1 + random() % (random() % 8 == 0 ? 4000 : 200);
            auto* ptr = static_cast<unsigned char*>(tlsf_malloc(m_Tlsf, size));
            if (ptr == nullptr)
                continue;
            live.push_back({ptr, size, static_cast<unsigned char>(random())});
            live.back().Fill();
        }
        else if (action < 8)
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(live[index].Intact()) << step;
            tlsf_free(m_Tlsf, live[index].ptr);
            // Fills the gap with the last entry, as the order of live blocks does not matter.
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            FilledBlock& block = live[random() % live.size()];
            const size_t size = 1 + random() % 3000;
            auto* ptr = static_cast<unsigned char*>(tlsf_realloc(m_Tlsf, block.ptr, size));
            if (ptr == nullptr)
            {
                ASSERT_TRUE(block.Intact()) << step;
                continue;
            }
            block.ptr = ptr;
            // Only the smaller of the old and new sizes survives a realloc, so that much is
            // checked first; the full new size is then filled again for later checks.
            block.size = size < block.size ? size : block.size;
            ASSERT_TRUE(block.Intact()) << step;
            block.size = size;
            block.Fill();
        }
        if (step % 1000 == 0)
        {
            ASSERT_EQ(tlsf_check(m_Tlsf), 0) << step;
        }
    }
    for (const FilledBlock& block : live)
    {
        ASSERT_TRUE(block.Intact());
        tlsf_free(m_Tlsf, block.ptr);
    }
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    // With everything freed, merging must have left a single block again.
    EXPECT_EQ(Walk(m_Tlsf).size(), 1u);
}
} // namespace
