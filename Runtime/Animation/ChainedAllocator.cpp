#include "Runtime/Animation/ChainedAllocator.h"

#include <algorithm>
#include <new>

#include "Runtime/Core/Memory/Allocation.h"

namespace zarvik::memory
{
void* ZarvikAllocator::Allocate(size_t size, size_t alignment)
{
    return AllocateWithLabelOptions(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void ZarvikAllocator::Deallocate(void* pointer)
{
    FreeWithLabel(pointer, m_Label);
}

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t capacity)
{
    if (capacity > SIZE_MAX - kBlockOverhead)
        return nullptr;
    void* memory = AllocateWithLabelOptions(capacity + kBlockOverhead, 16, kBlockLabel,
                                            kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = new (memory) Block{nullptr, nullptr, capacity};
    const uintptr_t end = reinterpret_cast<uintptr_t>(block + 1);
    block->data = reinterpret_cast<uint8_t*>((end + 15) & ~uintptr_t(15));
    return block;
}

void ChainedAllocator::Chain(Block* block)
{
    if (m_FirstBlock == nullptr)
        m_FirstBlock = block;
    else
        m_CurrentBlock->next = block;
    m_CurrentBlock = block;
    m_Cursor = block->data;
}

bool ChainedAllocator::EnsureFirstBlock()
{
    if (m_FirstBlock != nullptr)
        return true;
    Block* block = NewBlock(m_BlockSize);
    if (block == nullptr)
        return false;
    Chain(block);
    return true;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    // The worst case of a fresh block's data start: no block can hold more than that.
    if (size > SIZE_MAX - kBlockOverhead - alignment)
        return nullptr;
    if (!EnsureFirstBlock())
        return nullptr;
    // In 64 bits, so that a cursor near the top of the address space cannot wrap.
    const uint64_t cursor = reinterpret_cast<uintptr_t>(m_Cursor);
    const uint64_t aligned = (cursor + alignment - 1) & ~uint64_t(alignment - 1);
    const uint64_t end = reinterpret_cast<uintptr_t>(m_CurrentBlock->data) + m_CurrentBlock->capacity;
    // A request that fits exactly stays in the block, so a blob of known size fills one.
    if (aligned + uint64_t(size) > end)
    {
        // A block of capacity bytes holds size bytes at any alignment up to 16 behind its
        // aligned start; larger alignments need the slack too.
        const size_t needed = alignment > 16 ? size + alignment - 1 : size;
        Block* block = NewBlock(std::max(m_BlockSize, needed));
        if (block == nullptr)
            return nullptr;
        Chain(block);
    }
    const uintptr_t result =
        (reinterpret_cast<uintptr_t>(m_Cursor) + alignment - 1) & ~uintptr_t(alignment - 1);
    m_Cursor = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Reserve(size_t n)
{
    if (n == 0)
        return;
    Block* block = NewBlock(n);
    if (block != nullptr)
        Chain(block);
}

void ChainedAllocator::Reset()
{
    Block* block = m_FirstBlock;
    while (block != nullptr)
    {
        Block* next = block->next;
        FreeWithLabel(block, kBlockLabel);
        block = next;
    }
    m_FirstBlock = nullptr;
    m_CurrentBlock = nullptr;
    m_Cursor = nullptr;
}

int32_t ChainedAllocator::GetBlockCount() const
{
    int32_t count = 0;
    for (const Block* block = m_FirstBlock; block != nullptr; block = block->next)
        ++count;
    return count;
}
} // namespace zarvik::memory
