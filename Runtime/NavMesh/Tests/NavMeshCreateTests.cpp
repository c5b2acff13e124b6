// Building the asset's run-time objects from its stored tile set, and their release.

#include <cstddef>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/NavMesh/Tests/NavMeshTestSupport.h"

namespace
{
// One 10 x 10 quad on a tile of agent radius 0.4, height 2 and climb 0.5.
TileSetSpec AgentQuad(bool heightMesh)
{
    // Only the agent values and the height-mesh flag differ from Quad1; the geometry is the same.
    TileSetSpec set = Quad1();
    TileSpec& tile = set.tiles[0];
    tile.walkableRadius = 0.4f;
    tile.walkableHeight = 2.0f;
    tile.walkableClimb = 0.5f;
    tile.heightMesh = heightMesh;
    return set;
}

// Replaces one byte of an otherwise loadable set, so a refusal can only come from that byte. The
// offset must lie inside the set.
std::vector<unsigned char> Corrupted(size_t offset, unsigned char value)
{
    std::vector<unsigned char> bytes = BuildTileSet(Quad1());
    bytes[offset] = value;
    return bytes;
}

bool HasNoRuntimeObjects(const NavMesh& mesh)
{
    return mesh.GetInternalNavMesh() == nullptr && mesh.GetQuery() == nullptr &&
           mesh.GetHeightMeshQuery() == nullptr;
}

using NavMeshCreateTest = NavMeshAssetTest;

TEST_F(NavMeshCreateTest, TileSetsThatDoNotLoadLeaveNoRuntimeObjectsWithOneError)
{
    std::vector<unsigned char> truncated = BuildTileSet(Quad1());
    // Cuts into the end of the tile data and leaves the set's header whole, unlike the last case
    // below, which keeps one byte less than a header.
    truncated.resize(truncated.size() - 9);
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
    } kCases[] = {
        {"wrong magic", Corrupted(offsetof(dtTileSetHeader, magic), 'X')},
        {"wrong version", Corrupted(offsetof(dtTileSetHeader, version), 9)},
        {"truncated", truncated},
        {"header only",
         std::vector<unsigned char>(truncated.begin(), truncated.begin() + sizeof(dtTileSetHeader) - 1)},
    };
    for (const auto& c : kCases)
    {
        NavMesh& mesh = NewNavMesh(c.bytes);
        // The capture starts after the mesh is made and before Create, so the single expected
        // message is the one Create logs.
        LogCapture log;
        mesh.Create();
        EXPECT_TRUE(HasNoRuntimeObjects(mesh)) << c.name;
        // This has to be an assertion that stops the test, because the next checks read message 0.
        ASSERT_EQ(1u, log.Messages().size()) << c.name;
        EXPECT_EQ("Creating NavMesh failed", log.Messages()[0].message) << c.name;
        EXPECT_EQ(LogTypeFromModeFlags(kLogError), log.Messages()[0].logType) << c.name;
        DestroyNavMesh(mesh);
    }
}

TEST_F(NavMeshCreateTest, EmptyTileSetsAndSetsWithoutTilesBuildNothingSilently)
{
    TileSetSpec noTiles = Quad1();
    noTiles.tiles.clear();
    // No bytes at all and a valid header that counts no tiles are both legal empty assets: nothing
    // is built, but unlike the broken sets above nothing is logged either.
    for (const std::vector<unsigned char>& bytes : {std::vector<unsigned char>{}, BuildTileSet(noTiles)})
    {
        NavMesh& mesh = NewNavMesh(bytes);
        LogCapture log;
        mesh.Create();
        EXPECT_TRUE(HasNoRuntimeObjects(mesh)) << bytes.size();
        EXPECT_TRUE(log.Empty()) << bytes.size();
        DestroyNavMesh(mesh);
    }
}

TEST_F(NavMeshCreateTest, AValidSetGetsAQueryWithTheFirstTilesAgentExtents)
{
    LogCapture log;
    NavMesh& mesh = CreatedNavMesh(AgentQuad(false));
    ASSERT_NE(nullptr, mesh.GetQuery());
    EXPECT_EQ(mesh.GetInternalNavMesh(), mesh.GetQuery()->mesh());
    // The extents are the agent's radius sideways and its height upwards: (0.4, 2, 0.4).
    EXPECT_EQ(0.4f, mesh.GetQueryExtents().x);
    EXPECT_EQ(2.0f, mesh.GetQueryExtents().y);
    EXPECT_EQ(0.4f, mesh.GetQueryExtents().z);
    // Neither a height-mesh tile nor a terrain: heights come from the detail triangles.
    EXPECT_EQ(nullptr, mesh.GetHeightMeshQuery());
    EXPECT_EQ(nullptr, mesh.GetQuery()->heightQuery());
    EXPECT_TRUE(log.Empty());
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshCreateTest, AHeightMeshTileOrATerrainGetsAHeightQuery)
{
    // Each pass has just one reason for a height query: first a height-mesh tile without terrain,
    // then a plain tile with one heightmap entry. The entry is added before Create, which decides
    // whether the query is made.
    for (bool heightMesh : {true, false})
    {
        NavMesh& mesh = NewNavMesh(BuildTileSet(AgentQuad(heightMesh)));
        if (!heightMesh)
            mesh.GetHeightmaps().push_back({Vector3f(0.0f, 0.0f, 0.0f), 0});
        LogCapture log;
        mesh.Create();
        const HeightMeshQuery* heights = mesh.GetHeightMeshQuery();
        ASSERT_NE(nullptr, heights) << heightMesh;
        EXPECT_EQ(heights, mesh.GetQuery()->heightQuery());
        EXPECT_FLOAT_EQ(0.525f, heights->verticalRange());
        // The addresses are compared: the height query refers to the asset's own list and holds no
        // copy, so the list must outlive it.
        EXPECT_EQ(&mesh.GetHeightmaps(), heights->heightmaps());
        EXPECT_TRUE(log.Empty());
        DestroyNavMesh(mesh);
    }
}

TEST_F(NavMeshCreateTest, TheManagerHearsOfEveryMeshThatGoesAway)
{
    // The manager is a local registered by address; it is replaced by null further down, before it
    // goes out of scope.
    RecordingNavMeshManager manager;
    SetNavMeshManager(&manager);
    NavMesh& mesh = CreatedNavMesh(Quad1());
    // Kept only to be compared later. After the rebuild this mesh is gone and the pointer must not
    // be followed.
    const dtNavMesh* first = mesh.GetInternalNavMesh();
    EXPECT_TRUE(manager.destroyed.empty());
    // A rebuild releases the previous mesh first.
    mesh.Create();
    const dtNavMesh* second = mesh.GetInternalNavMesh();
    ASSERT_NE(nullptr, second);
    DestroyNavMesh(mesh);
    // One entry per mesh in order of release: the rebuild reports the first, the destruction the
    // second.
    EXPECT_EQ((std::vector<const dtNavMesh*>{first, second}), manager.destroyed);

    // Without a manager the release is the same, unheard.
    SetNavMeshManager(nullptr);
    NavMesh& unheard = CreatedNavMesh(Quad1());
    // Cleanup is called directly here, so DestroyNavMesh below receives a mesh whose run-time
    // objects are already released.
    unheard.Cleanup();
    EXPECT_TRUE(HasNoRuntimeObjects(unheard));
    DestroyNavMesh(unheard);
}

TEST_F(NavMeshCreateTest, LoadingCreatesTheRuntimeObjects)
{
    NavMesh& mesh = NewNavMesh(BuildTileSet(Quad1()));
    // The test never calls Create itself; the query below can only come from PostLoad.
    mesh.PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_NE(nullptr, mesh.GetQuery());
    DestroyNavMesh(mesh);
}
} // namespace
