#pragma once

// The allocator behind the global new and delete: C library blocks. It keeps its own
// record of the blocks it handed out (a 16-byte prefix with the requested size, and the
// address in an ownership table), because the C library cannot be asked whether it owns
// an arbitrary pointer. It keeps no statistics.

#include "Runtime/Core/Memory/AllocationOwnershipTable.h"
#include "Runtime/Core/Memory/BaseAllocator.h"

class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();

    // Alignments up to 16 are the C library's own; larger ones are honoured as well.
    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* ptr, size_t size, size_t align) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    // The size recorded when the block was handed out.
    size_t GetPtrSize(const void* ptr) const override;
    // The usable bytes of the C library block from ptr on.
    size_t GetSystemBlockSize(const void* ptr) const;

private:
    AllocationOwnershipTable m_Blocks;
};
