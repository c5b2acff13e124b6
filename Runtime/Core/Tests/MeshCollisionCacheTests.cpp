/*
 * Exercises the cache that keeps a mesh's two collision shapes, by comparing the exact text of the
 * calls it makes on a recording physics module. A shape comes about in one of two ways: a getter
 * cooks it directly, or a loading step cooks a stream which a later step turns into the shape. The
 * handles in the expected strings come from one running count over shapes (0x1...) and streams
 * (0x2...), so adding or reordering a call changes the numbers after it.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Geometry/MeshCollisionCache.h"
#include "Runtime/Core/Tests/RecordingPhysics.h"

class Mesh
{
};

namespace
{
using Calls = std::vector<std::string>;

class MeshCollisionCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { SetIPhysics(&physics); }
    // Clears the process-wide slot before the recorder inside the fixture is destroyed, so no
    // later test meets a dangling module.
    void TearDown() override { SetIPhysics(nullptr); }

    RecordingPhysics physics;
    Mesh mesh;
};

TEST_F(MeshCollisionCacheTest, GettersCookOnceAndReleaseMatchesEachShape)
{
    MeshCollisionCache cache;
    // Marking an empty cache has no effect; further down, the same call takes hold because shapes
    // exist by then.
    cache.MarkChanged();
    EXPECT_FALSE(cache.HasChanged());

    PhysicsShape* triangle = cache.GetTriangleShape(mesh);
    EXPECT_EQ(cache.GetTriangleShape(mesh), triangle);
    PhysicsShape* convex = cache.GetConvexShape(mesh);
    EXPECT_EQ(cache.GetConvexShape(mesh), convex);
    EXPECT_EQ(physics.calls, (Calls{"CookShape 0 identity 0 -> 0x1001", "CookShape 1 identity 0 -> 0x1002"}));

    cache.MarkChanged();
    EXPECT_TRUE(cache.HasChanged());
    physics.calls.clear();
    cache.Release();
    // The first release forgets both handles, so the second one adds no calls to the list.
    cache.Release();
    EXPECT_EQ(physics.calls, (Calls{"ReleaseTriangleShape 0x1001", "ReleaseConvexShape 0x1002"}));
}

TEST_F(MeshCollisionCacheTest, LoadCooksTheFlaggedStreamsAndFinishLoadMakesShapes)
{
    struct Case
    {
        int32_t usageFlags;
        Calls cooked;
    };
    const Case cases[] = {
        {0, {}},
        {4, {"CookShapeStream 0 -> 0x2001"}},
        {2, {"CookShapeStream 1 -> 0x2001"}},
        {6, {"CookShapeStream 0 -> 0x2001", "CookShapeStream 1 -> 0x2002"}},
    };
    for (const Case& c : cases)
    {
        // Declared before the cache, so it is destroyed after it: a cache that still holds streams
        // deletes them through the installed module at the end of each pass.
        RecordingPhysics module;
        SetIPhysics(&module);
        MeshCollisionCache cache;
        cache.CookOnLoadingThread(mesh, c.usageFlags);
        EXPECT_EQ(module.calls, c.cooked) << c.usageFlags;
        cache.FinishLoad(1);
        EXPECT_FALSE(cache.HasChanged());
        // The changed flag follows what was cooked: with flags 0 the cache holds nothing and stays
        // unchanged, with 2, 4 or 6 it reports a change.
        cache.FinishLoad(0);
        EXPECT_EQ(cache.HasChanged(), c.usageFlags != 0) << c.usageFlags;
    }
    // The slot still points at the last pass's module, which no longer exists, so the fixture's
    // recorder goes back in before the next cache is used.
    SetIPhysics(&physics);

    MeshCollisionCache cache;
    cache.CookOnLoadingThread(mesh, 6);
    cache.FinishLoad(3);
    EXPECT_FALSE(cache.HasChanged());
    EXPECT_EQ(physics.calls,
              (Calls{"CookShapeStream 0 -> 0x2001", "CookShapeStream 1 -> 0x2002",
                     "CreateShapeFromStream 0 0x2001 -> 0x1003", "DeleteCookedStream 0x2001",
                     "CreateShapeFromStream 1 0x2002 -> 0x1004", "DeleteCookedStream 0x2002"}));
    physics.calls.clear();
    // The shapes are made: neither another finish nor the getters cook again.
    cache.FinishLoad(3);
    EXPECT_EQ(cache.GetTriangleShape(mesh), reinterpret_cast<PhysicsShape*>(uintptr_t(0x1003)));
    EXPECT_EQ(cache.GetConvexShape(mesh), reinterpret_cast<PhysicsShape*>(uintptr_t(0x1004)));
    cache.Release();
    EXPECT_EQ(physics.calls, (Calls{"ReleaseTriangleShape 0x1003", "ReleaseConvexShape 0x1004"}));
}

// A mesh destroyed between its two load steps holds streams, not shapes.
TEST_F(MeshCollisionCacheTest, StreamsNotYetShapesAreDeletedAsStreams)
{
    {
        MeshCollisionCache cache;
        cache.CookOnLoadingThread(mesh, 6);
        // Drops the two cooking entries, leaving just what the destructor does when the scope
        // closes.
        physics.calls.clear();
    }
    EXPECT_EQ(physics.calls, (Calls{"DeleteCookedStream 0x2001", "DeleteCookedStream 0x2002"}));

    // A getter turns its stream into the shape instead of handing out the stream.
    MeshCollisionCache cache;
    cache.CookOnLoadingThread(mesh, 4);
    physics.calls.clear();
    // Streams 0x2001 to 0x2003 used up counts 1 to 3, which makes this shape 0x1004.
    EXPECT_EQ(cache.GetTriangleShape(mesh), reinterpret_cast<PhysicsShape*>(uintptr_t(0x1004)));
    EXPECT_EQ(physics.calls,
              (Calls{"CreateShapeFromStream 0 0x2003 -> 0x1004", "DeleteCookedStream 0x2003"}));
}

TEST_F(MeshCollisionCacheTest, WithoutAModuleNothingIsCookedOrReleased)
{
    MeshCollisionCache cache;
    cache.GetTriangleShape(mesh);
    SetIPhysics(nullptr);
    // A shape cooked earlier is handed out without asking the module, whereas the convex shape
    // would have to be cooked and comes back null.
    EXPECT_NE(cache.GetTriangleShape(mesh), nullptr);
    EXPECT_EQ(cache.GetConvexShape(mesh), nullptr);
    cache.CookOnLoadingThread(mesh, 6);
    cache.FinishLoad(3);
    cache.Release();
    // Release forgets the handle even when no module can be told, so the triangle shape is now
    // null and the recorder still shows only the first cook.
    EXPECT_EQ(cache.GetTriangleShape(mesh), nullptr);
    EXPECT_EQ(physics.calls, (Calls{"CookShape 0 identity 0 -> 0x1001"}));
}
} // namespace
