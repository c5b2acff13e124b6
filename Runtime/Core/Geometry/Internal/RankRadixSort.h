#pragma once

// A stable least-significant-byte radix sort of 32-bit keys that leaves its result as ranks
// (key indices in sorted order) rather than moving the keys. The ranks survive from one
// sort to the next of the same count, so consecutive sorts sort by several keys, the last
// one most significant. Storage from the labelled heap (NewDelete); one thread at a time.

#include <cstdint>

class RankRadixSort
{
public:
    RankRadixSort() = default;
    ~RankRadixSort();
    RankRadixSort(const RankRadixSort&) = delete;
    RankRadixSort& operator=(const RankRadixSort&) = delete;

    // Sorts keys[0 .. count) (read as int32 when signedKeys is set). Starts from the ranks
    // of the previous sort when it had the same count, else from 0, 1, 2 ... False when the
    // rank arrays cannot be allocated.
    bool Sort(const uint32_t* keys, uint32_t count, bool signedKeys);
    const uint32_t* GetRanks() const { return m_Ranks; }

private:
    bool PrepareRanks(uint32_t count);
    // Fills the byte histograms and answers whether the keys, read in rank order, are
    // already in order.
    bool CountBytes(const uint32_t* keys, uint32_t count, bool signedKeys);

    uint32_t m_Histograms[4 * 256] = {};
    uint32_t m_Offsets[256] = {};
    uint32_t* m_Ranks = nullptr;
    uint32_t* m_SpareRanks = nullptr;
    uint32_t m_Capacity = 0;
    // The count the ranks hold an order of.
    uint32_t m_RankedCount = 0;
};
