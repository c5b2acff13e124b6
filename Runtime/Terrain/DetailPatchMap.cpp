/*
 * Map nodes are allocated and released through the single pointer g_Pool, which is set once under
 * a one-time guard and nulled by the shutdown callback, after which allocation returns null and
 * release does nothing.
 */
#include "Runtime/Terrain/DetailPatchMap.h"

#include <mutex>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
constexpr int32_t kDetailPatchMapChunkBytes = 32768;

std::once_flag g_PoolMade;
BlockAllocator* g_Pool = nullptr;

// The block allocators' registry destroys the pool at shutdown; this only forgets it.
void ForgetPool()
{
    g_Pool = nullptr;
}

const bool g_PoolForgottenAtShutdown = []
{
    RegisterInitCleanupCallbacks(nullptr, &ForgetPool, 1);
    return true;
}();
} // namespace

BlockAllocator* GetDetailPatchMapPool(size_t nodeSize)
{
    // The first caller's nodeSize fixes the block size and later values are ignored, so callers
    // must agree on it. The flag stays set, so no second pool is made after shutdown.
    std::call_once(g_PoolMade,
                   [nodeSize]
                   {
                       g_Pool = VEXEL_NEW(BlockAllocator, kMemPoolAlloc, static_cast<int32_t>(nodeSize),
                                          kDetailPatchMapChunkBytes, kMemPoolAlloc);
                       BlockAllocator::RegisterForCleanup(g_Pool);
                   });
    return g_Pool;
}

void* AllocateDetailPatchMapNode(size_t nodeSize)
{
    BlockAllocator* pool = GetDetailPatchMapPool(nodeSize);
    return pool != nullptr ? pool->Allocate(nodeSize) : nullptr;
}

void DeallocateDetailPatchMapNode(void* node)
{
    if (g_Pool != nullptr)
        g_Pool->Deallocate(node);
}
