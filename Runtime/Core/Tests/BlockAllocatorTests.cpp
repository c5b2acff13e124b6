/*
 * Checks how the allocator cuts chunks into equal blocks and recycles them. Chunks are added only
 * when no free block is left, and a freed block goes to the front of the free ones. The expected
 * addresses and chunk counts follow from the block and chunk sizes given to each constructor, and
 * LogCapture catches the messages of refused calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
TEST(BlockAllocator, BlocksPerChunkOnThisBuild)
{
    struct Case
    {
        int32_t blockSize;
        int32_t chunkSize;
        int32_t effectiveBlockSize;
        int32_t blocksPerChunk;
    };
    // A free block holds a pointer: 8 bytes on a 64-bit build.
    static_assert(BlockAllocator::kMinBlockSize == 8);
    // Sizes below 8 are raised to 8, then whole blocks are counted: 1024 / 8 = 128, and 1000 / 24
    // = 41 with 16 bytes left unused.
    const Case cases[] = {
        {2, 1024, 8, 128}, {1, 64, 8, 8}, {8, 1024, 8, 128}, {24, 1000, 24, 41}, {1000, 1000, 1000, 1},
    };
    for (const Case& c : cases)
    {
        BlockAllocator allocator(c.blockSize, c.chunkSize, kMemPoolAlloc);
        EXPECT_EQ(allocator.GetBlockSize(), c.effectiveBlockSize) << c.blockSize;
        EXPECT_EQ(allocator.GetBlocksPerChunk(), c.blocksPerChunk) << c.blockSize;
        EXPECT_EQ(allocator.GetChunkCount(), 0u);
    }
}

TEST(BlockAllocator, AChunkIsHandedOutFrontToBackThenANewOneIsAdded)
{
    BlockAllocator allocator(24, 1000, kMemPoolAlloc);
    char* first = static_cast<char*>(allocator.Allocate());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    // The first block is already taken, so 40 more use up the chunk's 41, each directly behind the
    // one before.
    for (int i = 1; i < 41; ++i)
    {
        char* block = static_cast<char*>(allocator.Allocate(24));
        ASSERT_EQ(block, first + 24 * i) << i;
        // The whole block is the caller's.
        std::memset(block, 0xab, 24);
    }
    EXPECT_EQ(allocator.GetChunkCount(), 1u);

    // A request for one byte still takes a whole block, and as the 42nd it needs a second chunk.
    char* next = static_cast<char*>(allocator.Allocate(1));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(allocator.GetChunkCount(), 2u);
    EXPECT_TRUE(next + 1000 <= first || next >= first + 1000);
}

TEST(BlockAllocator, LargerRequestsAreRefused)
{
    BlockAllocator allocator(24, 1000, kMemPoolAlloc);
    LogCapture capture;
    EXPECT_EQ(allocator.Allocate(25), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{
                                   "requested larger amount than block size! requested: 25, blocksize: 24"});
    EXPECT_EQ(capture.Messages()[0].logType, LogType_Error);
    // The size is checked before memory is fetched, so a refused request leaves no chunk behind.
    EXPECT_EQ(allocator.GetChunkCount(), 0u);

    capture.Clear();
    EXPECT_NE(allocator.Allocate(24), nullptr);
    EXPECT_NE(allocator.Allocate(0), nullptr);
    EXPECT_TRUE(capture.Empty());
}

TEST(BlockAllocator, TheLastBlockFreedIsTheNextHandedOut)
{
    BlockAllocator allocator(16, 256, kMemPoolAlloc);
    void* a = allocator.Allocate();
    void* b = allocator.Allocate();
    void* c = allocator.Allocate();
    // Free blocks form a stack: a then c go in, so c then a come out. The null in between must not
    // add an entry.
    allocator.Deallocate(a);
    allocator.Deallocate(c);
    allocator.Deallocate(nullptr);
    EXPECT_EQ(allocator.Allocate(), c);
    EXPECT_EQ(allocator.Allocate(), a);
    allocator.Deallocate(b);
    EXPECT_EQ(allocator.Allocate(), b);
}

TEST(BlockAllocator, FreeAllChunksStartsOver)
{
    BlockAllocator allocator(32, 128, kMemPoolAlloc);
    // 128 / 32 gives 4 blocks per chunk, so nine blocks need three chunks: 4 + 4 + 1.
    for (int i = 0; i < 9; ++i)
        ASSERT_NE(allocator.Allocate(), nullptr);
    EXPECT_EQ(allocator.GetChunkCount(), 3u);

    allocator.FreeAllChunks();
    EXPECT_EQ(allocator.GetChunkCount(), 0u);
    EXPECT_NE(allocator.Allocate(), nullptr);
    EXPECT_EQ(allocator.GetChunkCount(), 1u);
}

TEST(BlockAllocator, OddBlockSizesHandOutDistinctBlocks)
{
    // Links at addresses that are no multiple of 8 must still work.
    BlockAllocator allocator(13, 13 * 5, kMemPoolAlloc);
    std::set<void*> blocks;
    // Five blocks fit in each 65-byte chunk, so twelve spread over three chunks and leave three
    // blocks never handed out.
    for (int i = 0; i < 12; ++i)
        blocks.insert(allocator.Allocate());
    EXPECT_EQ(blocks.size(), 12u);
    EXPECT_EQ(allocator.GetChunkCount(), 3u);
    for (void* block : blocks)
        allocator.Deallocate(block);
    std::set<void*> again;
    for (int i = 0; i < 12; ++i)
        again.insert(allocator.Allocate());
    // The freed blocks are reused ahead of those three, so exactly the same addresses return and
    // no chunk is added.
    EXPECT_EQ(again, blocks);
    EXPECT_EQ(allocator.GetChunkCount(), 3u);
}

TEST(BlockAllocator, ChunkTooSmallForABlockHandsOutNothing)
{
    // The capture has to exist before the allocator, whose constructor raises the assertion.
    LogCapture capture;
    BlockAllocator allocator(64, 32, kMemPoolAlloc);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Assertion failed on expression: 'm_BlocksPerChunk > 0'"});
    // 32 / 64 gives zero blocks per chunk; the allocator stays usable but answers null without
    // fetching memory.
    EXPECT_EQ(allocator.Allocate(), nullptr);
    EXPECT_EQ(allocator.GetChunkCount(), 0u);
}

TEST(BlockAllocator, RegistrationOutsideStartUpIsRefused)
{
    BlockAllocator* allocator = VEXEL_NEW(BlockAllocator, kMemPoolAlloc, 16, 256, kMemPoolAlloc);
    LogCapture capture;
    BlockAllocator::RegisterForCleanup(allocator);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"BlockAllocator::RegisterForCleanup: the clean-up registry "
                                       "exists only between runtime start-up and shutdown"});
    // Refusal leaves ownership with the test, which must delete the allocator itself.
    VEXEL_DELETE(allocator, kMemPoolAlloc);
}
} // namespace
