#include "Runtime/Core/Geometry/CollisionPlaneCache.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Utilities/Hash.h"

namespace
{
constexpr uint64_t kCellHashSeed = 0xDEADBEEF186726FEull;

// floor(value) as a cell coordinate, clamped to the 32-bit range, NaN giving 0. Written out
// because converting a NaN or out-of-range float to an integer is undefined.
int32_t FloorToCell(float value)
{
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value >= -2147483648.0f)
    {
        // In range, so the truncation is defined; a float with a fraction is below 2^23 in
        // magnitude, so stepping down cannot leave the range.
        const int32_t truncated = static_cast<int32_t>(value);
        return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
    }
    return std::isnan(value) ? 0 : std::numeric_limits<int32_t>::min();
}

uint32_t DirectionCode(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t CellKey(int32_t x, int32_t y, int32_t z, uint32_t directionCode)
{
    // x, y, z as 12 little-endian bytes. x and y are stored as one word, so the hash's load
    // of its first 8-byte block is served by a single store.
    const uint64_t xy = uint64_t(uint32_t(x)) | (uint64_t(uint32_t(y)) << 32);
    const uint32_t zWord = uint32_t(z);
    unsigned char cell[12];
    std::memcpy(cell, &xy, sizeof(xy));
    std::memcpy(cell + 8, &zWord, sizeof(zWord));
    return MurmurHash64A(cell, sizeof(cell), kCellHashSeed) ^ directionCode;
}

// Inlined into the store and the lookup, which run once per particle.
inline uint64_t KeyOf(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    return CellKey(FloorToCell(position.x / cellSize), FloorToCell(position.y / (4.0f * cellSize)),
                   FloorToCell(position.z / cellSize), DirectionCode(direction));
}
} // namespace

uint64_t MakeCollisionPlaneKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    return KeyOf(position, direction, cellSize);
}

CollisionPlaneCache::CollisionPlaneCache()
{
    const int32_t far = std::numeric_limits<int32_t>::max();
    m_Map.set_empty_key(CellKey(far, far, far, 0));
}

bool CollisionPlaneCache::StorePlane(const Vector3f& position, const Vector3f& direction, const Plane& plane,
                                     int32_t colliderInstanceID, int32_t bodyInstanceID, float cellSize)
{
    const uint64_t key = KeyOf(position, direction, cellSize);
    if (key == m_Map.empty_key())
        return false;
    // insert makes room for one more entry first, also when the key is present already.
    const CachedCollisionPlane value{plane, colliderInstanceID, bodyInstanceID};
    const auto [entry, inserted] = m_Map.insert(Map::value_type(key, value));
    if (!inserted)
        entry->second = value;
    return true;
}

bool CollisionPlaneCache::LookupPlane(const Vector3f& position, const Vector3f& direction, Plane& plane,
                                      int32_t& colliderInstanceID, int32_t& bodyInstanceID,
                                      float cellSize) const
{
    const uint64_t key = KeyOf(position, direction, cellSize);
    if (key == m_Map.empty_key())
        return false;
    const Map::const_iterator entry = m_Map.find(key);
    if (entry == m_Map.end())
        return false;
    plane = entry->second.plane;
    colliderInstanceID = entry->second.colliderInstanceID;
    bodyInstanceID = entry->second.bodyInstanceID;
    return true;
}
