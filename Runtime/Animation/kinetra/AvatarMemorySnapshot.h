#pragma once

// An animator's memory tree written into one contiguous block: counted first, then laid out
// by the blob writer with every offset pointer made relative to its new place, and copied
// into one 16-aligned allocation. Such a block stays valid wherever its bytes are copied.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"

// The byte size of memory's tree as one block.
uint32_t CountAvatarMemorySize(AvatarMemory& memory);
// The tree as one block from allocator (alignment 16), its size in *size; null (and size 0)
// when the block cannot be had. The tree itself is left as it is.
AvatarMemory* WriteAvatarMemoryBlock(AvatarMemory& memory, zarvik::memory::Allocator& allocator,
                                     uint32_t* size);
