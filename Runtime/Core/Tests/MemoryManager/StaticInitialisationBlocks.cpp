/*
 * Takes two blocks and a byte count while statics are initialised, and keeps them for a test.
 */
#include "Runtime/Core/Tests/MemoryManager/StaticInitialisationBlocks.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/EngineBackend/EngineMemoryManager.h"

namespace
{
StaticInitialisationBlocks TakeBlocks()
{
    StaticInitialisationBlocks blocks{};
    blocks.labelled = AllocateWithLabel(100, kMemTexture, 16, __FILE__, __LINE__);
    blocks.created = new int[10];
    // Read last, so that it includes both blocks.
    blocks.fallbackBytes = GetMemoryManager().GetFallbackAllocator()->GetAllocatedBytes();
    return blocks;
}

StaticInitialisationBlocks g_Blocks = TakeBlocks();
} // namespace

// Returns a reference so the caller can clear the record after freeing.
StaticInitialisationBlocks& GetStaticInitialisationBlocks()
{
    return g_Blocks;
}
