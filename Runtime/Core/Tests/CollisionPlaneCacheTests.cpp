/*
 * Exercises a hash table that remembers one collision plane for each pair of grid cell and main
 * movement direction. Position and direction are reduced to a 64-bit key, and all queries falling
 * on that key share one entry, the latest store winning. The tests pin the key values, the one key
 * that cannot be stored, and the moment the table grows. Two small wrappers supply the same cell
 * size to stores and lookups, which is needed for both to arrive at the same key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/CollisionPlaneCache.h"

namespace
{
constexpr float kCellSize = 0.5f;
const Vector3f kPlusX(1, 0, 0);

// The -7 defaults are never stored by these tests, so finding them after a lookup shows that a
// miss leaves the outputs alone.
struct Found
{
    bool found = false;
    Plane plane;
    int32_t collider = -7;
    int32_t body = -7;
};

Found Lookup(const CollisionPlaneCache& cache, const Vector3f& position, const Vector3f& direction = kPlusX)
{
    Found result;
    result.found =
        cache.LookupPlane(position, direction, result.plane, result.collider, result.body, kCellSize);
    return result;
}

// The body is stored as collider + 1, so mixing up the two ids would be noticed.
bool Store(CollisionPlaneCache& cache, const Vector3f& position, float distance, int32_t collider,
           const Vector3f& direction = kPlusX)
{
    return cache.StorePlane(position, direction, Plane(Vector3f(0, 1, 0), distance), collider, collider + 1,
                            kCellSize);
}

TEST(CollisionPlaneCache, StoresOnePlanePerCellAndDirection)
{
    CollisionPlaneCache cache;
    EXPECT_FALSE(Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f)).found);
    EXPECT_EQ(Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f)).collider, -7);

    // Cells are 0.5 wide along x and z and 2.0 tall along y.
    EXPECT_TRUE(Store(cache, Vector3f(0.1f, 0.1f, 0.1f), 1.0f, 10));
    // Both points fall in cell (0, 0, 0), since 0.4 / 0.5 and 1.9 / 2.0 are below 1. The second
    // store therefore replaces the first and the count stays at 1.
    EXPECT_TRUE(Store(cache, Vector3f(0.4f, 1.9f, 0.3f), 2.0f, 20));
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    const Found shared = Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f));
    EXPECT_TRUE(shared.found);
    EXPECT_EQ(shared.plane.distance, 2.0f);
    EXPECT_EQ(shared.plane.normal.y, 1.0f);
    EXPECT_EQ(shared.collider, 20);
    EXPECT_EQ(shared.body, 21);

    // Cells are found by rounding down, so -0.1 belongs to cell -1 and not to cell 0.
    EXPECT_FALSE(Lookup(cache, Vector3f(-0.1f, 0.1f, 0.1f)).found);
    EXPECT_FALSE(Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(-1, 0, 0)).found);
    Store(cache, Vector3f(-0.1f, 0.1f, 0.1f), 3.0f, 30);
    Store(cache, Vector3f(0.1f, 0.1f, 0.1f), 4.0f, 40, Vector3f(-1, 0, 0));
    EXPECT_EQ(cache.GetEntryCount(), 3u);
    EXPECT_EQ(Lookup(cache, Vector3f(-0.1f, 0.1f, 0.1f)).collider, 30);
    EXPECT_EQ(Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(-1, 0, 0)).collider, 40);
    EXPECT_EQ(Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f)).collider, 20);
}

TEST(CollisionPlaneCache, DirectionCodes)
{
    struct Case
    {
        Vector3f direction;
        uint64_t code;
    };
    // The code is twice the index of the dominant axis, plus 1 when that component is not
    // positive. On ties the earlier axis wins: (0, 1, 1) counts as y. The zero vector falls to x,
    // is not positive, and gets 1.
    const Case cases[] = {
        {{1, 0, 0}, 0},  {{-1, 0, 0}, 1}, {{1, 1, 0}, 0},  {{0, 1, 1}, 2},
        {{0, -2, 1}, 3}, {{0, 1, 2}, 4},  {{0, 0, -1}, 5}, {{0, 0, 0}, 1},
    };
    const Vector3f position(0.2f, 0.2f, 0.2f);
    const uint64_t plusX = MakeCollisionPlaneKey(position, kPlusX, kCellSize);
    for (const Case& c : cases)
    {
        // The code is XORed into the cell's hash and +x has code 0, so XOR with the +x key cancels
        // the hash and leaves the code.
        EXPECT_EQ(MakeCollisionPlaneKey(position, c.direction, kCellSize) ^ plusX, c.code)
            << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
}

// MurmurHash64A of the three cell coordinates with the seed 0xDEADBEEF186726FE, computed
// apart from the engine; positions beyond the integer range and NaN clamp.
TEST(CollisionPlaneCache, KeysOfKnownCells)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Vector3f position;
        Vector3f direction;
        uint64_t key;
    };
    // The first two rows share a cell and differ by direction code 3: 0x7b ^ 3 = 0x78 in the last
    // byte. The third lies in cell (1, -2, 3), as -3.0 / 2.0 rounds down to -2.
    const Case cases[] = {
        {{0.1f, 0.1f, 0.1f}, {1, 0, 0}, 0x463564b6713e957bull},
        {{0.1f, 0.1f, 0.1f}, {0, -1, 0}, 0x463564b6713e9578ull},
        {{0.7f, -3.0f, 1.7f}, {0, 0, 1}, 0xd2ad8be2b102975eull},
        {{1e30f, -1e30f, nan}, {1, 0, 0}, 0x5baa6d24a25d083full},
        {{1e30f, 1e30f, 1e30f}, {1, 0, 0}, 0x3555cd51212c1f9cull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeCollisionPlaneKey(c.position, c.direction, kCellSize), c.key) << c.position.x;
}

// The cell at the positive limit of every axis, moving along +x, has the table's empty key.
TEST(CollisionPlaneCache, TheEmptyKeyIsNeitherStoredNorFound)
{
    CollisionPlaneCache cache;
    const Vector3f far(1e30f, 1e30f, 1e30f);
    EXPECT_FALSE(Store(cache, far, 1.0f, 10));
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_FALSE(Lookup(cache, far).found);
    // Another direction in the same cell changes the key by its code, 2, so it can be stored.
    EXPECT_TRUE(Store(cache, far, 1.0f, 10, Vector3f(0, 1, 0)));
}

// The key of cell (0, 0, 0) moving along +x is an ordinary key: no deleted key is set.
TEST(CollisionPlaneCache, TheOriginCellIsCachedLikeAnyOther)
{
    CollisionPlaneCache cache;
    EXPECT_TRUE(Store(cache, Vector3f(0.1f, 0.1f, 0.1f), 5.0f, 50));
    EXPECT_EQ(Lookup(cache, Vector3f(0.2f, 0.3f, 0.4f)).collider, 50);
}

TEST(CollisionPlaneCache, GrowsBeforeTheStoreThatWouldFillMoreThanHalf)
{
    CollisionPlaneCache cache;
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    // With cells 0.5 wide, x = i lands in cell 2i, giving 16 distinct keys. That is exactly half
    // of 32 buckets, which is still allowed.
    for (int i = 0; i < 16; ++i)
        Store(cache, Vector3f(float(i), 0, 0), float(i), i);
    EXPECT_EQ(cache.GetEntryCount(), 16u);
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    // Even a store that only overwrites makes room for one more entry first.
    Store(cache, Vector3f(3, 0, 0), 33.0f, 33);
    EXPECT_EQ(cache.GetEntryCount(), 16u);
    EXPECT_EQ(cache.GetBucketCount(), 64u);
    // Growing must carry all entries over, including the one overwritten by the store that
    // triggered it.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Lookup(cache, Vector3f(float(i), 0, 0)).collider, i == 3 ? 33 : i) << i;
}
} // namespace
