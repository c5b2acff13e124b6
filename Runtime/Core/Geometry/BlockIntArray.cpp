/*
 * Gathers integers whose number is not known in advance, without moving stored values as it grows.
 * Push fills a chain of blocks, adding one when the last is full, and Collect copies the chain in
 * push order into one contiguous array. The object owns both; Clear frees them and leaves it empty
 * for reuse.
 */
#include "Runtime/Core/Geometry/Internal/BlockIntArray.h"

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
constexpr uint32_t kFirstBlockBytes = 4096;
// Doubling stops here, so a block's byte counts stay within 32 bits.
constexpr uint32_t kLargestBlockBytes = 1u << 30;
} // namespace

bool BlockIntArray::Push(int32_t value)
{
    if (m_Current == nullptr || m_Current->usedBytes == m_Current->capacityBytes)
    {
        // The first block holds 1024 values, the second 2048, and so on up to the cap, which then
        // repeats.
        const uint32_t capacity = m_Current == nullptr ? kFirstBlockBytes
                                  : m_Current->capacityBytes >= kLargestBlockBytes
                                      ? kLargestBlockBytes
                                      : m_Current->capacityBytes * 2;
        // The block's header and its values in one allocation.
        void* storage = VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(Block) + size_t(capacity));
        // No member has changed yet, so a failed push leaves the stored values and the count
        // intact.
        if (storage == nullptr)
            return false;
        Block* block = static_cast<Block*>(storage);
        *block = Block{capacity, 0, nullptr, reinterpret_cast<int32_t*>(block + 1)};
        if (m_Current == nullptr)
            m_First = block;
        else
            m_Current->next = block;
        m_Current = block;
    }
    m_Current->values[m_Current->usedBytes / sizeof(int32_t)] = value;
    m_Current->usedBytes += sizeof(int32_t);
    ++m_Count;
    return true;
}

const int32_t* BlockIntArray::Collect()
{
    // A pointer returned by an earlier call ends here. Null afterwards means no values or a failed
    // allocation.
    VEXEL_FREE(kMemNewDelete, m_Collected);
    m_Collected = nullptr;
    if (m_Count == 0)
        return nullptr;
    m_Collected = static_cast<int32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(int32_t) * size_t(m_Count)));
    if (m_Collected == nullptr)
        return nullptr;
    uint8_t* out = reinterpret_cast<uint8_t*>(m_Collected);
    for (const Block* block = m_First; block != nullptr; block = block->next)
    {
        std::memcpy(out, block->values, block->usedBytes);
        out += block->usedBytes;
    }
    return m_Collected;
}

void BlockIntArray::Clear()
{
    for (Block* block = m_First; block != nullptr;)
    {
        // Read before the free, since the link lies inside the block.
        Block* next = block->next;
        VEXEL_FREE(kMemNewDelete, block);
        block = next;
    }
    VEXEL_FREE(kMemNewDelete, m_Collected);
    m_First = m_Current = nullptr;
    m_Collected = nullptr;
    m_Count = 0;
}
