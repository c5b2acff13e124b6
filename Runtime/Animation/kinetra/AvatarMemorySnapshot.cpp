/*
 * Flattens an animator's memory tree by measuring it, serialising it into a temporary buffer and
 * copying the finished bytes into a single allocation that the caller owns.
 */
#include "Runtime/Animation/kinetra/AvatarMemorySnapshot.h"

#include <cstring>

#include "Runtime/Animation/BlobTransfer.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/BlobWriter.h"

uint32_t CountAvatarMemorySize(AvatarMemory& memory)
{
    return BlobTreeSizeCounter::SizeOfTree(memory);
}

AvatarMemory* WriteAvatarMemoryBlock(AvatarMemory& memory, zarvik::memory::Allocator& allocator,
                                     uint32_t* size)
{
    *size = 0;
    const uint32_t counted = CountAvatarMemorySize(memory);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // The count only reserves capacity; the block's size comes from what the writer produced.
    buffer.reserve(counted);
    BlobWriter writer(buffer, 0, kBlobTargetSelf);
    BlobWriteTransfer transfer(writer);
    transfer.TransferRoot(memory);
    void* block = allocator.Allocate(buffer.size(), 16);
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, buffer.data(), buffer.size());
    *size = buffer.size();
    // The root record lies at the block's start, so its address serves as the tree's.
    return static_cast<AvatarMemory*>(block);
}
