/*
 * Finds ids near a rectangle by hashing grid cells into buckets. Init allocates the item and
 * bucket arrays, Clear empties them and sets the cell size, AddItem stores one item per covered
 * cell, and QueryItems walks the cells of a rectangle and collects their ids. Items are not
 * removed singly; the grid is emptied and filled again. The bounds kept by AddItem limit how many
 * cells a query visits.
 */
#include "Runtime/NavMesh/Core/NeighbourGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

NeighbourGrid::~NeighbourGrid()
{
    Purge();
}

bool NeighbourGrid::Init(int itemCapacity)
{
    itemCapacity = std::clamp(itemCapacity, 1, kMaxItems);
    // 100 items get 128 buckets. CellHash masks with the count minus one, which works only for a
    // power of two.
    int buckets = 1;
    while (buckets < itemCapacity)
        buckets <<= 1;
    auto* items = static_cast<Item*>(
        AllocateWithLabelOptions(sizeof(Item) * static_cast<size_t>(itemCapacity), 16, kMemNavigation,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    auto* bucketArray = static_cast<uint16_t*>(
        AllocateWithLabelOptions(sizeof(uint16_t) * static_cast<size_t>(buckets), 16, kMemNavigation,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (items == nullptr || bucketArray == nullptr)
    {
        FreeWithLabel(items, kMemNavigation);
        FreeWithLabel(bucketArray, kMemNavigation);
        return false;
    }
    Purge();
    m_items = items;
    m_buckets = bucketArray;
    m_itemCapacity = itemCapacity;
    m_bucketCount = buckets;
    Clear(1.0f, 1.0f);
    return true;
}

// With capacity and count at 0, AddItem stores nothing and QueryItems answers 0, so neither
// touches the null arrays.
void NeighbourGrid::Purge()
{
    FreeWithLabel(m_items, kMemNavigation);
    FreeWithLabel(m_buckets, kMemNavigation);
    m_items = nullptr;
    m_buckets = nullptr;
    m_itemCount = m_itemCapacity = m_bucketCount = 0;
}

// Cell size and items change together, because stored cell numbers only mean something under the
// size they were computed with. The 0xFF bytes make each bucket kEmpty, and the inverted bounds
// let the first item set all four.
void NeighbourGrid::Clear(float cellSizeX, float cellSizeZ)
{
    m_inverseCellX = 1.0f / cellSizeX;
    m_inverseCellZ = 1.0f / cellSizeZ;
    if (m_buckets != nullptr)
        std::memset(m_buckets, 0xFF, sizeof(uint16_t) * static_cast<size_t>(m_bucketCount));
    m_itemCount = 0;
    m_bounds[0] = m_bounds[1] = 0xFFFF;
    m_bounds[2] = m_bounds[3] = -0xFFFF;
}

int16_t NeighbourGrid::CellOf(float value)
{
    // NaN falls to the low end (the crowd never adds non-finite rectangles).
    const float cell = std::floor(value);
    if (!(cell >= -32768.0f))
        return -32768;
    return static_cast<int16_t>(std::min(cell, 32767.0f));
}

// With cells of size 2, x from 3 to 5 covers cells 1 and 2. When capacity runs out midway, the
// cells already stored stay, and the bounds still include the whole rectangle.
void NeighbourGrid::AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    const int x0 = CellOf(minX * m_inverseCellX);
    const int z0 = CellOf(minZ * m_inverseCellZ);
    const int x1 = CellOf(maxX * m_inverseCellX);
    const int z1 = CellOf(maxZ * m_inverseCellZ);
    m_bounds[0] = std::min(m_bounds[0], x0);
    m_bounds[1] = std::min(m_bounds[1], z0);
    m_bounds[2] = std::max(m_bounds[2], x1);
    m_bounds[3] = std::max(m_bounds[3], z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            if (m_itemCount >= m_itemCapacity)
                return;
            const uint32_t bucket = CellHash(x, z, static_cast<uint32_t>(m_bucketCount));
            const auto index = static_cast<uint16_t>(m_itemCount++);
            Item& item = m_items[index];
            item.id = id;
            item.x = static_cast<int16_t>(x);
            item.z = static_cast<int16_t>(z);
            // New items go to the front of the chain. Indices stay at or below 65534, so none
            // equals kEmpty.
            item.next = m_buckets[bucket];
            m_buckets[bucket] = index;
        }
}

int NeighbourGrid::QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* outIds, int max,
                              int direction) const
{
    if (m_itemCount == 0 || max <= 0)
        return 0;
    const int x0 = std::max<int>(CellOf(minX * m_inverseCellX), m_bounds[0]);
    const int z0 = std::max<int>(CellOf(minZ * m_inverseCellZ), m_bounds[1]);
    const int x1 = std::min<int>(CellOf(maxX * m_inverseCellX), m_bounds[2]);
    const int z1 = std::min<int>(CellOf(maxZ * m_inverseCellZ), m_bounds[3]);
    if (x0 > x1 || z0 > z1)
        return 0;
    const bool single = x0 == x1 && z0 == z1;
    // The direction decides which ids are kept when max cuts the result short: with bit 0 set, x
    // cells 2 to 4 are visited as 4, 3, 2.
    const int dx = (direction & 1) != 0 ? -1 : 1;
    const int dz = (direction & 2) != 0 ? -1 : 1;
    const int xStart = dx > 0 ? x0 : x1;
    const int zStart = dz > 0 ? z0 : z1;
    const int columns = x1 - x0 + 1;
    const int rows = z1 - z0 + 1;
    int n = 0;
    for (int row = 0, z = zStart; row < rows; ++row, z += dz)
        for (int column = 0, x = xStart; column < columns; ++column, x += dx)
        {
            const uint32_t bucket = CellHash(x, z, static_cast<uint32_t>(m_bucketCount));
            for (uint16_t i = m_buckets[bucket]; i != kEmpty; i = m_items[i].next)
            {
                // Different cells can share a bucket, so the item's own cell is compared.
                const Item& item = m_items[i];
                if (item.x != x || item.z != z)
                    continue;
                // One cell holds an id once; over several cells it is reported once.
                if (!single && std::find(outIds, outIds + n, item.id) != outIds + n)
                    continue;
                outIds[n++] = item.id;
                if (n == max)
                    return n;
            }
        }
    return n;
}
