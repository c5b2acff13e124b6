#pragma once

#include <cstdint>

// A hashed grid of ids over rectangles in the x/z plane: the crowd puts each member and
// obstacle in the cells its swept circle covers and asks for the ids around a member. Cells
// are 16-bit per axis; buckets chain items through 16-bit indices. Filled on the main thread,
// queried from parallel jobs (queries read only).
class NeighbourGrid
{
public:
    static constexpr uint16_t kEmpty = 0xFFFF;
    static constexpr int kMaxItems = 65535;

    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x;
        int16_t z;
    };

    NeighbourGrid() = default;
    ~NeighbourGrid();
    NeighbourGrid(const NeighbourGrid&) = delete;
    NeighbourGrid& operator=(const NeighbourGrid&) = delete;

    // Room for itemCapacity items (at most 65535); the buckets are the next power of two.
    // False, with the old arrays kept, when an allocation fails.
    bool Init(int itemCapacity);
    void Purge();
    // No items; cells of the given sizes from now on.
    void Clear(float cellSizeX, float cellSizeZ);
    // Silently nothing once the item capacity is reached.
    void AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    // Answers the number of ids written (at most max), each once. direction bit 0 visits x
    // from high to low, bit 1 z from high to low.
    int QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* outIds, int max,
                   int direction) const;

    // The cell's bucket with bucketCount a power of two; the products wrap as 32-bit numbers.
    static uint32_t CellHash(int x, int z, uint32_t bucketCount)
    {
        return ((static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u)) &
               (bucketCount - 1u);
    }
    // floor(value) as a cell coordinate, clamped to the 16-bit range first (in float, so
    // that far or infinite coordinates never overflow the conversion).
    static int16_t CellOf(float value);

    int ItemCount() const { return m_itemCount; }
    int ItemCapacity() const { return m_itemCapacity; }
    int BucketCount() const { return m_bucketCount; }
    const Item* Items() const { return m_items; }
    const uint16_t* Buckets() const { return m_buckets; }
    // min x, min z, max x, max z of the used cells.
    const int32_t* Bounds() const { return m_bounds; }

private:
    float m_inverseCellX = 1.0f;
    float m_inverseCellZ = 1.0f;
    Item* m_items = nullptr;
    uint16_t* m_buckets = nullptr;
    int32_t m_itemCount = 0;
    int32_t m_itemCapacity = 0;
    int32_t m_bucketCount = 0;
    int32_t m_bounds[4] = {0xFFFF, 0xFFFF, -0xFFFF, -0xFFFF};
};
