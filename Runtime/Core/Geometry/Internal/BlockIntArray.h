#pragma once

// An append-only array of int32 kept in a chain of blocks, so that appending never copies:
// the first block holds 4096 bytes and each further block twice its predecessor. Collect
// copies the values once into one buffer. Storage from the labelled heap (NewDelete).

#include <cstdint>

class BlockIntArray
{
public:
    BlockIntArray() = default;
    ~BlockIntArray() { Clear(); }
    BlockIntArray(const BlockIntArray&) = delete;
    BlockIntArray& operator=(const BlockIntArray&) = delete;

    // False when a new block cannot be allocated (the value is then not appended).
    bool Push(int32_t value);
    // The values in one buffer that the array owns (replacing an earlier one), or null when
    // the array is empty or the buffer cannot be allocated.
    const int32_t* Collect();
    // Frees every block and the collected buffer.
    void Clear();

private:
    struct Block
    {
        uint32_t capacityBytes;
        uint32_t usedBytes;
        Block* next;
        int32_t* values;
    };

    Block* m_First = nullptr;
    Block* m_Current = nullptr;
    int32_t* m_Collected = nullptr;
    uint32_t m_Count = 0;
};
