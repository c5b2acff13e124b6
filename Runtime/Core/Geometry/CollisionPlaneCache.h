#pragma once

// Remembers, per small cell of space and dominant direction of motion, the collision plane a
// ray cast from that cell in that direction hit, so that particle world collision serves
// many particles with one ray cast. Entries are only added or overwritten, never removed:
// a plane stays cached after its collider moved or went away, until a later store for the
// same cell and direction replaces it. Two cells or directions whose 64-bit keys coincide
// share one entry.
//
// Cells are `cellSize` wide along x and z and four times that along y. The cache has no
// lock: only the update of the particle system that owns it (possibly a job on a worker)
// touches it.

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/STLAllocator.h"

// MurmurHash64A of the cell's three integer coordinates, its low 32 bits exclusive-ored with
// the direction code (0/1 for +x/-x, 2/3 for y, 4/5 for z; ties go to x, then y). Cell
// coordinates beyond the 32-bit range clamp to its limits; NaN gives 0.
uint64_t MakeCollisionPlaneKey(const Vector3f& position, const Vector3f& direction, float cellSize);

// What the cache holds per key: the plane that was hit and two values it returns unchanged
// (the particle collision stores the collider's instance ID and that of its rigid body, or
// the collider's again when it has none).
struct CachedCollisionPlane
{
    Plane plane;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;
};

class CollisionPlaneCache
{
public:
    CollisionPlaneCache();

    // Makes the cache hold this plane and these values for the cell and direction. False,
    // storing nothing, for the one key the table cannot hold (a cell at the positive limit
    // of all three axes, moving along +x).
    bool StorePlane(const Vector3f& position, const Vector3f& direction, const Plane& plane,
                    int32_t colliderInstanceID, int32_t bodyInstanceID, float cellSize);
    // True, with the outputs written, when the cache holds an entry for the cell and
    // direction; false with the outputs untouched otherwise.
    bool LookupPlane(const Vector3f& position, const Vector3f& direction, Plane& plane,
                     int32_t& colliderInstanceID, int32_t& bodyInstanceID, float cellSize) const;

    size_t GetEntryCount() const { return m_Map.size(); }
    size_t GetBucketCount() const { return m_Map.bucket_count(); }

private:
    // The home bucket comes from the key's upper half, so the six directions of one cell
    // (which differ only in the low bits) share it.
    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
    };

    using Map =
        google::dense_hash_map<uint64_t, CachedCollisionPlane, KeyHash, std::equal_to<uint64_t>,
                               stl_allocator<std::pair<const uint64_t, CachedCollisionPlane>, kMemSTL, 16>>;

    // Open addressing over one array of inline entries (label STL, alignment 16): a store
    // allocates only when the table grows, to keep at most half of its buckets filled. No
    // deleted key is set, since nothing is ever erased.
    Map m_Map;
};
