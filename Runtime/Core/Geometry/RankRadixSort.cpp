/*
 * Sorts 32-bit keys by reordering an array of indices (ranks), one byte per pass from the lowest
 * byte up, and never moves the keys. Ranks survive from one call to the next: a call with the same
 * count starts from the order the last one left, so sorting by several fields, least significant
 * first, gives a combined order. Each pass writes into a spare array that is then swapped in.
 */
#include "Runtime/Core/Geometry/Internal/RankRadixSort.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"

RankRadixSort::~RankRadixSort()
{
    VEXEL_FREE(kMemNewDelete, m_Ranks);
    VEXEL_FREE(kMemNewDelete, m_SpareRanks);
}

bool RankRadixSort::PrepareRanks(uint32_t count)
{
    // Kept ranks make ties in the new keys fall in the order of the previous sort; resetting them
    // here would break callers that chain sorts.
    if (count == m_RankedCount && m_Ranks != nullptr)
        return true;
    // Ranks of another count are no order of these keys: start again from the identity.
    if (count > m_Capacity)
    {
        VEXEL_FREE(kMemNewDelete, m_Ranks);
        VEXEL_FREE(kMemNewDelete, m_SpareRanks);
        m_Ranks = static_cast<uint32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(uint32_t) * count));
        m_SpareRanks = static_cast<uint32_t*>(VEXEL_MALLOC_NULL(kMemNewDelete, sizeof(uint32_t) * count));
        if (m_Ranks == nullptr || m_SpareRanks == nullptr)
        {
            VEXEL_FREE(kMemNewDelete, m_Ranks);
            VEXEL_FREE(kMemNewDelete, m_SpareRanks);
            m_Ranks = m_SpareRanks = nullptr;
            m_Capacity = m_RankedCount = 0;
            return false;
        }
        m_Capacity = count;
    }
    for (uint32_t i = 0; i < count; ++i)
        m_Ranks[i] = i;
    m_RankedCount = count;
    return true;
}

bool RankRadixSort::CountBytes(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    // The byte counts do not depend on order, so one read of the keys serves all four passes, and
    // the same loop checks whether the current ranks already order them.
    std::memset(m_Histograms, 0, sizeof(m_Histograms));
    bool sorted = true;
    uint32_t previous = keys[m_Ranks[0]];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[i];
        ++m_Histograms[key & 0xFF];
        ++m_Histograms[256 + ((key >> 8) & 0xFF)];
        ++m_Histograms[512 + ((key >> 16) & 0xFF)];
        ++m_Histograms[768 + (key >> 24)];
        const uint32_t ranked = keys[m_Ranks[i]];
        if (signedKeys ? static_cast<int32_t>(ranked) < static_cast<int32_t>(previous) : ranked < previous)
            sorted = false;
        previous = ranked;
    }
    return sorted;
}

bool RankRadixSort::Sort(const uint32_t* keys, uint32_t count, bool signedKeys)
{
    if (!PrepareRanks(count))
        return false;
    if (count == 0 || CountBytes(keys, count, signedKeys))
        return true;

    for (uint32_t pass = 0; pass < 4; ++pass)
    {
        const uint32_t shift = pass * 8;
        const uint32_t* histogram = m_Histograms + pass * 256;
        // One bucket holding every key sorts nothing.
        if (histogram[(keys[0] >> shift) & 0xFF] == count)
            continue;

        if (signedKeys && pass == 3)
        {
            // Negative keys (top byte 128 to 255) come first.
            m_Offsets[128] = 0;
            for (uint32_t b = 129; b < 256; ++b)
                m_Offsets[b] = m_Offsets[b - 1] + histogram[b - 1];
            // Non-negative keys follow all negative ones: for keys {5, -1} bucket 255 starts at 0
            // and bucket 0 at 1, so -1 comes out first.
            m_Offsets[0] = m_Offsets[255] + histogram[255];
            for (uint32_t b = 1; b < 128; ++b)
                m_Offsets[b] = m_Offsets[b - 1] + histogram[b - 1];
        }
        else
        {
            m_Offsets[0] = 0;
            for (uint32_t b = 1; b < 256; ++b)
                m_Offsets[b] = m_Offsets[b - 1] + histogram[b - 1];
        }

        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t id = m_Ranks[i];
            m_SpareRanks[m_Offsets[(keys[id] >> shift) & 0xFF]++] = id;
        }
        std::swap(m_Ranks, m_SpareRanks);
    }
    return true;
}
