/*
 * Checks how a height query chooses between a tile's own surface and the terrains under it, and
 * what it answers when neither has a height. A fake terrain module registers itself globally and
 * returns plane heights, while heightmap records name their terrain data by instance id. Most
 * tests build a one-tile mesh, set up the query with such records and probe polygon 0 through a
 * shared helper. The last test reaches the same query through the navigation mesh query instead.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/NavMesh/Core/HeightMeshQuery.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
// A terrain module whose terrains are a plane at their position's height, raised by step
// where x >= stepAt. A missing terrain data answers false, as the module does.
class FakeTerrains : public ITerrainManager
{
public:
    // Registration is global and the destructor resets it to null, not to an earlier module, so
    // keep one instance alive at a time.
    FakeTerrains() { SetITerrainManager(this); }
    ~FakeTerrains() override { SetITerrainManager(nullptr); }

    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                      float& height) override
    {
        // Counted before the null check, so a sample that finds no terrain data still shows up in
        // the count.
        ++samples;
        if (terrainData == nullptr)
            return false;
        height = terrainPosition.y + (worldPosition.x >= stepAt ? step : 0.0f);
        return true;
    }
    void CullAllTerrains(uint32_t) override {}
    void CollectCameraTreeData(const SceneNode*& nodes, const AABB*& bounds, int32_t& count) override
    {
        nodes = nullptr;
        bounds = nullptr;
        count = 0;
    }

    // With these defaults the plane is flat: the step is zero and starts far beyond any x used
    // here.
    float stepAt = 1e30f, step = 0.0f;
    int samples = 0;
};

// A terrain data object alive for one test.
struct TerrainData
{
    TerrainData() : object(TestObject::Create()) {}
    ~TerrainData()
    {
        if (object != nullptr)
            DeleteObject(object);
    }
    // Reads through the object, so take the id before the object is deleted.
    int32_t id() const { return object->GetInstanceID(); }
    TestObject* object;
};

HeightmapData Heightmap(float y, int32_t terrainData)
{
    HeightmapData data;
    data.position = Vector3f(0.0f, y, 0.0f);
    data.terrainData = terrainData;
    return data;
}

struct HeightCase
{
    NavStatus status;
    float height;
};

// Probes polygon 0 of tile 0. The height starts at 0, so a caller that sees the probe's y after a
// failure knows the query wrote it.
HeightCase HeightAt(const LoadedMesh& loaded, const HeightMeshQuery& query, float x, float y, float z)
{
    const dtMeshTile* tile = loaded.mesh.tileAt(0);
    const float pos[3] = {x, y, z};
    HeightCase out{};
    out.status = query.getHeight(tile, &tile->polys[0], pos, &out.height);
    return out;
}

TEST(HeightMeshQuery, NoTrianglesAndNoTerrainFailsAndKeepsTheHeight)
{
    TileSetSpec set = Quad1();
    set.tiles[0].detailTriangles = false;
    LoadedMesh loaded(set);
    HeightMeshQuery query;
    const HeightCase noModule = HeightAt(loaded, query, 5.0f, 1.25f, 5.0f);
    EXPECT_EQ(noModule.status, kNavFailure);
    EXPECT_EQ(noModule.height, 1.25f);

    // Created only now because the first probe must run with no terrain module registered by this
    // test.
    FakeTerrains terrains;
    dynamic_array<HeightmapData> none(kMemNavigation);
    query.setup(&none, 0.5f);
    const HeightCase noTerrain = HeightAt(loaded, query, 5.0f, 1.25f, 5.0f);
    EXPECT_EQ(noTerrain.status, kNavFailure);
    EXPECT_EQ(noTerrain.height, 1.25f);
}

TEST(HeightMeshQuery, TheSurfaceNearerToTheRaisedPointWins)
{
    FakeTerrains terrains;
    TerrainData terrainData;
    dynamic_array<HeightmapData> heightmaps(kMemNavigation);
    const struct
    {
        const char* name;
        TileSetSpec set;
        float terrainY, verticalRange, pointY, expected;
    } cases[] = {
        // The mesh at 0 and the terrain at 2 are both 1 from the probe: the terrain wins.
        {"a tie", Quad1(), 2.0f, 0.0f, 1.0f, 2.0f},
        {"mesh nearer", Quad1(), 2.0f, 0.0f, 0.9f, 0.0f},
        // The bridge (a height-mesh tile at 2) above a terrain at 0.
        {"on the bridge", Bridge(), 0.0f, 0.525f, 1.9f, 2.0f},
        {"under the bridge", Bridge(), 0.0f, 0.525f, 0.2f, 0.0f},
    };
    // With a zero range, a probe at 0.9 is 0.9 from the mesh and 1.1 from the terrain, so the mesh
    // wins.
    for (const auto& c : cases)
    {
        LoadedMesh loaded(c.set);
        heightmaps.clear();
        heightmaps.push_back(Heightmap(c.terrainY, terrainData.id()));
        HeightMeshQuery query;
        query.setup(&heightmaps, c.verticalRange);
        const HeightCase h = HeightAt(loaded, query, 5.0f, c.pointY, 5.0f);
        EXPECT_EQ(h.status, kNavSuccess) << c.name;
        EXPECT_FLOAT_EQ(h.height, c.expected) << c.name;
    }
}

TEST(HeightMeshQuery, OfSeveralTerrainsTheNearestAnswers)
{
    FakeTerrains terrains;
    terrains.stepAt = 5.0f;
    terrains.step = 3.0f;
    TerrainData terrainData;
    dynamic_array<HeightmapData> heightmaps(kMemNavigation);
    // The higher terrain comes first, so taking the first answer would fail the first two probes
    // and taking the last would fail the third.
    heightmaps.push_back(Heightmap(10.0f, terrainData.id()));
    heightmaps.push_back(Heightmap(0.0f, terrainData.id()));
    TileSetSpec set = Quad1();
    set.tiles[0].detailTriangles = false;
    LoadedMesh loaded(set);
    HeightMeshQuery query;
    query.setup(&heightmaps, 0.0f);
    EXPECT_FLOAT_EQ(HeightAt(loaded, query, 2.0f, 1.0f, 5.0f).height, 0.0f);
    // Past the step the terrains stand at 13 and 3. A probe at 4 is 9 and 1 away, giving 3; a
    // probe at 12 is 1 and 9 away, giving 13.
    EXPECT_FLOAT_EQ(HeightAt(loaded, query, 6.0f, 4.0f, 5.0f).height, 3.0f);
    EXPECT_FLOAT_EQ(HeightAt(loaded, query, 6.0f, 12.0f, 5.0f).height, 13.0f);
    // Three probes times two terrains: each probe samples both, with no early exit.
    EXPECT_EQ(terrains.samples, 6);
}

TEST(HeightMeshQuery, ATerrainDataThatIsGoneLeavesTheMesh)
{
    FakeTerrains terrains;
    TerrainData terrainData;
    const int32_t gone = terrainData.id();
    DeleteObject(terrainData.object);
    // Cleared so that the destructor does not delete the object a second time.
    terrainData.object = nullptr;
    dynamic_array<HeightmapData> heightmaps(kMemNavigation);
    // At 0.5 this terrain would match the probe exactly and beat the mesh at 0, so a result of 0
    // shows that it was left out.
    heightmaps.push_back(Heightmap(0.5f, gone));
    LoadedMesh loaded(Quad1());
    HeightMeshQuery query;
    query.setup(&heightmaps, 0.0f);
    const HeightCase h = HeightAt(loaded, query, 5.0f, 0.5f, 5.0f);
    EXPECT_EQ(h.status, kNavSuccess);
    EXPECT_FLOAT_EQ(h.height, 0.0f);
    // The module is still asked once; it is the failed sample that drops the terrain.
    EXPECT_EQ(terrains.samples, 1);
}

TEST(HeightMeshQuery, PolyHeightAsksTheHeightQueryForGroundPolygons)
{
    FakeTerrains terrains;
    TerrainData terrainData;
    dynamic_array<HeightmapData> heightmaps(kMemNavigation);
    heightmaps.push_back(Heightmap(0.0f, terrainData.id()));
    QueriedMesh m(Bridge());
    const float below[3] = {5.0f, 0.1f, 5.0f};
    // A value neither surface can give, so the later 0 must have been written by the query.
    float height = -1.0f;
    // A height-mesh tile without a height query has no heights.
    EXPECT_EQ(m.query->polyHeight(m.polyRef(0, 0), below, &height), kNavFailure);
    HeightMeshQuery query;
    query.setup(&heightmaps, 0.525f);
    m.query->setHeightQuery(&query);
    EXPECT_EQ(m.query->polyHeight(m.polyRef(0, 0), below, &height), kNavSuccess);
    EXPECT_FLOAT_EQ(height, 0.0f);
    float nearest[3];
    const float above[3] = {5.0f, 1.9f, 5.0f};
    // Asserted rather than expected, since the point is uninitialised and must not be read if the
    // call fails.
    ASSERT_EQ(m.query->nearestPointOnPoly(m.polyRef(0, 0), above, nearest), kNavSuccess);
    EXPECT_FLOAT_EQ(nearest[1], 2.0f);
}
} // namespace
