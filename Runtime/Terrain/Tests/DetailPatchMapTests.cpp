// The detail renderers' patch maps draw their nodes from one shared pool: one node per block,
// nodes of a map going back to the pool for the next map to reuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Terrain/DetailPatchMap.h"

namespace
{
TEST(DetailPatchMapTest, EveryMapsNodesComeFromOneSharedPoolAndGoBackToIt)
{
    std::vector<const void*> firstNodes;
    {
        DetailPatchMap modes[3];
        for (int32_t mode = 0; mode < 3; ++mode)
            for (int32_t key = 0; key < 4; ++key)
            {
                DetailPatchRecord& record = modes[mode][key * 7];
                record.x = key;
                firstNodes.push_back(&record);
            }
        EXPECT_EQ(modes[1].at(21).x, 3);
        EXPECT_TRUE(modes[2].at(0).mesh == nullptr && !modes[2].at(0).initialized);
    }
    BlockAllocator* pool = GetDetailPatchMapPool(0);
    ASSERT_NE(pool, nullptr);
    // A block holds one node: the record, its key and the tree links.
    EXPECT_GE(size_t(pool->GetBlockSize()), sizeof(DetailPatchRecord) + sizeof(int32_t) + 3 * sizeof(void*));
    EXPECT_EQ(pool->GetBlocksPerChunk(), 32768 / pool->GetBlockSize());
    const size_t chunks = pool->GetChunkCount();
    EXPECT_GE(chunks, 1u);

    // The maps went: a new map of as many nodes reuses their blocks without a new chunk.
    DetailPatchMap again;
    for (int32_t key = 0; key < 12; ++key)
        again[key];
    for (auto& [key, record] : again)
        EXPECT_NE(std::find(firstNodes.begin(), firstNodes.end(), &record), firstNodes.end()) << key;
    EXPECT_EQ(pool->GetChunkCount(), chunks);
    // One node more than the chunks hold makes the pool grow by one chunk.
    const size_t capacity = chunks * size_t(pool->GetBlocksPerChunk());
    for (int32_t key = 12; again.size() <= capacity; ++key)
        again[key];
    EXPECT_EQ(pool->GetChunkCount(), chunks + 1);
}
} // namespace
