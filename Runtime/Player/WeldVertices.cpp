/*
 * Welds in one pass: each position is hashed into a bucket, compared with the survivors chained
 * there, and either mapped to a match or appended as a new survivor at the front of the same
 * array. The remap is filled on the way, and the indices are rewritten only if the array got
 * shorter. Positions A, B, A, C give the remap 0, 1, 0, 2 and leave A, B, C, so index 3 becomes 2.
 */
#include "Runtime/Player/WeldVertices.h"

#include <bit>

namespace
{
constexpr size_t kMaxRemappableVertices = 65536;

uint32_t PositionHash(const Vector3f& p, uint32_t mask)
{
    const uint32_t x = std::bit_cast<uint32_t>(p.x);
    const uint32_t y = std::bit_cast<uint32_t>(p.y);
    const uint32_t z = std::bit_cast<uint32_t>(p.z);
    uint32_t hash = (x + 11u * y - 17u * z) & 0x7fffffffu;
    hash = (hash ^ (hash >> 12) ^ (hash >> 22)) & mask;
    return hash;
}

bool SamePosition(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap)
{
    const size_t count = positions.size();
    if (count > kMaxRemappableVertices)
    {
        remap.clear();
        return false;
    }
    remap.resize_uninitialized(count);

    // Five vertices give 8 heads and mask 7, and the table holds 8 + 5 entries, all starting at
    // the end marker -1.
    const size_t tableSize = std::bit_ceil(count == 0 ? size_t{1} : count);
    const uint32_t mask = static_cast<uint32_t>(tableSize - 1);
    // Bucket heads, then one chain link per survivor.
    dynamic_array<int32_t> table(tableSize + count, -1, kMemTempAlloc);
    int32_t* heads = table.data();
    int32_t* next = table.data() + tableSize;

    int32_t survivors = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f position = positions[i];
        int32_t& head = heads[PositionHash(position, mask)];
        int32_t match = head;
        while (match != -1 && !SamePosition(positions[match], position))
            match = next[match];
        if (match != -1)
        {
            remap[i] = static_cast<uint16_t>(match);
            continue;
        }
        remap[i] = static_cast<uint16_t>(survivors);
        // survivors is at most i, so this write cannot reach a position the loop has yet to read.
        positions[survivors] = position;
        next[survivors] = head;
        head = survivors;
        ++survivors;
    }

    if (static_cast<size_t>(survivors) == count)
        return false;
    positions.resize_uninitialized(static_cast<size_t>(survivors));
    // An index past the vertices names no vertex: it is left as it was rather than read
    // outside the remap.
    for (uint16_t& index : indices)
    {
        if (index < count)
            index = remap[index];
    }
    return true;
}
