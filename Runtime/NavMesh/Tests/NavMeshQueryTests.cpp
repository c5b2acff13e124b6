// The asset's mesh-level queries over small fixtures, and their neutral answers without a
// query object.

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/NavMesh/Tests/NavMeshTestSupport.h"

namespace
{
// The queries mark "no result" with infinity in position and distance; SamplePosition also takes
// it as "no limit".
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The origin stays at zero. Eight polygons per tile are enough for the largest fixture here, the
// six quads of Detour.
dtMeshParams Params(float tileSize, int maxTiles)
{
    dtMeshParams params{};
    params.tileWidth = params.tileHeight = tileSize;
    params.maxTiles = maxTiles;
    params.maxPolys = 8;
    return params;
}

// Two rows of three quads: the lower middle one is of area 3, so a path along the lower
// row either crosses it or goes round over the upper row.
TileSetSpec Detour()
{
    TileSetSpec set{Params(30.0f, 1), {}};
    TileSpec tile;
    for (int i = 0; i < 3; ++i)
    {
        // Lower and upper quads alternate. Straight through the lower row takes 3 polygons; going
        // round takes 5: up, across the three upper quads and down again.
        AddQuad(tile, i * 10.0f, 0.0f, (i + 1) * 10.0f, 10.0f, 0.0f, i == 1 ? 3 : 0);
        AddQuad(tile, i * 10.0f, 10.0f, (i + 1) * 10.0f, 20.0f, 0.0f);
    }
    set.tiles.push_back(tile);
    return set;
}

// Three quads turning a corner at (10, 10).
TileSetSpec Corner()
{
    TileSetSpec set{Params(30.0f, 1), {}};
    TileSpec tile;
    // The cell at x 0..10, z 10..20 is left empty, which makes (10, 10) the inner corner a path
    // has to bend around.
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 0.0f, 20.0f, 10.0f, 0.0f);
    AddQuad(tile, 10.0f, 10.0f, 20.0f, 20.0f, 0.0f);
    set.tiles.push_back(tile);
    return set;
}

// Two quads with nothing between them.
TileSetSpec Islands()
{
    TileSetSpec set{Params(30.0f, 1), {}};
    TileSpec tile;
    // The same two quads as the Link fixture but without its connection, so no route leads across.
    AddQuad(tile, 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    AddQuad(tile, 20.0f, 0.0f, 30.0f, 10.0f, 0.0f);
    set.tiles.push_back(tile);
    return set;
}

// The complete neutral hit. Every field is checked, so a query that fails halfway and leaves part
// of an answer is caught.
void ExpectInvalid(const NavMeshHit& hit)
{
    EXPECT_EQ(kInfinity, hit.position.x);
    EXPECT_EQ(kInfinity, hit.position.y);
    EXPECT_EQ(kInfinity, hit.position.z);
    EXPECT_EQ(0.0f, hit.normal.x);
    EXPECT_EQ(0.0f, hit.normal.y);
    EXPECT_EQ(0.0f, hit.normal.z);
    EXPECT_EQ(kInfinity, hit.distance);
    EXPECT_EQ(0u, hit.mask);
    EXPECT_EQ(0, hit.hit);
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

// A path full of a pattern, to see that nothing was written.
NavMeshPath MarkedPath()
{
    NavMeshPath path;
    // Every byte is marked, so comparing the whole object with memcmp reveals a change in any
    // field, not just in the count or the status.
    std::memset(static_cast<void*>(&path), 0xA5, sizeof(path));
    return path;
}

using NavMeshQueryTest = NavMeshAssetTest;

TEST_F(NavMeshQueryTest, WithoutAQueryObjectEveryQueryAnswersNoResult)
{
    // The second mesh has only four bytes, less than a set's header, so its Create fails; the
    // first has no bytes and builds nothing. Both must answer alike.
    for (bool built : {false, true})
    {
        // Unbuilt, and built from a tile set that fails.
        NavMesh& mesh =
            NewNavMesh(built ? std::vector<unsigned char>{'M', 'S', 'E', 'T'} : std::vector<unsigned char>{});
        {
            // The inner scope ends the capture right after Create, so only the load error of the
            // second pass is held back.
            LogCapture quiet;
            mesh.Create();
        }
        const dtQueryFilter filter = AllLayers();
        NavMeshPath path = MarkedPath();
        const NavMeshPath before = path;
        EXPECT_EQ(0, mesh.CalculatePolygonPath(path, Vector3f(1, 0, 1), Vector3f(2, 0, 2), filter));
        EXPECT_EQ(0, std::memcmp(&before, &path, sizeof(path)));
        Vector3f corners[4];
        NavMeshPath one;
        // A count of one keeps the path from being empty, so the zero corners below come from the
        // missing query and not from an empty path.
        one.polygonCount = 1;
        EXPECT_EQ(0, mesh.CalculatePathCorners(corners, 4, one));
        NavMeshHit hit{};
        EXPECT_FALSE(mesh.Raycast(hit, Vector3f(1, 0, 1), Vector3f(2, 0, 2), filter));
        ExpectInvalid(hit);
        // Cleared between the calls; otherwise the neutral values written by the previous query
        // would pass for this one's.
        hit = NavMeshHit{};
        EXPECT_FALSE(mesh.SamplePosition(hit, Vector3f(1, 0, 1), filter, kInfinity));
        ExpectInvalid(hit);
        hit = NavMeshHit{};
        EXPECT_FALSE(mesh.DistanceToEdge(hit, Vector3f(1, 0, 1), filter));
        ExpectInvalid(hit);
        NavMeshTriangulation triangles;
        // A leftover vertex, to show that the output is emptied even when there is nothing to
        // triangulate.
        triangles.vertices.push_back(Vector3f(1, 1, 1));
        mesh.Triangulate(triangles);
        EXPECT_TRUE(triangles.vertices.empty() && triangles.indices.empty() && triangles.layers.empty());
        DestroyNavMesh(mesh);
    }
}

TEST_F(NavMeshQueryTest, AnEndOffTheMeshLeavesThePathUntouched)
{
    NavMesh& mesh = CreatedNavMesh(Strip3());
    // The strip ends at x = 30, so the second point lies 20 units beyond it, far outside the
    // search extents.
    const Vector3f onMesh(1.0f, 0.0f, 5.0f), offMesh(50.0f, 0.0f, 5.0f);
    for (bool targetOff : {true, false})
    {
        NavMeshPath path = MarkedPath();
        const NavMeshPath before = path;
        EXPECT_EQ(0, mesh.CalculatePolygonPath(path, targetOff ? onMesh : offMesh,
                                               targetOff ? offMesh : onMesh, AllLayers()));
        EXPECT_EQ(0, std::memcmp(&before, &path, sizeof(path))) << targetOff;
    }
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, AReachableTargetGivesACompletePathBetweenTheNearestPoints)
{
    NavMesh& mesh = CreatedNavMesh(Strip3());
    NavMeshPath path;
    // The heights 0.4 and -0.3 are off the surface but within the search extents. The path stores
    // the nearest points on the mesh, which is why both positions below have height 0.
    EXPECT_EQ(3, mesh.CalculatePolygonPath(path, Vector3f(1.0f, 0.4f, 5.0f), Vector3f(29.0f, -0.3f, 5.0f),
                                           AllLayers()));
    EXPECT_EQ(kPathComplete, path.status);
    EXPECT_EQ(3, path.polygonCount);
    // The path carries the revision of the mesh it was computed on.
    EXPECT_EQ(mesh.GetInternalNavMesh()->revision(), path.revision);
    ExpectNear(Vector3f(1.0f, 0.0f, 5.0f), path.sourcePosition);
    ExpectNear(Vector3f(29.0f, 0.0f, 5.0f), path.targetPosition);

    Vector3f corners[4];
    // Three polygons in a straight line need only two corners, the start and the target.
    EXPECT_EQ(2, mesh.CalculatePathCorners(corners, 4, path));
    ExpectNear(Vector3f(29.0f, 0.0f, 5.0f), corners[1]);
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, AnUnreachableIslandGivesAPartialPathEndingOnTheLastPolygon)
{
    NavMesh& mesh = CreatedNavMesh(Islands());
    NavMeshPath path;
    // Only the start polygon is reached. The target (25, 0, 4) is then replaced by the nearest
    // point on that polygon: x is clamped to its edge at 10 and z stays 4.
    EXPECT_EQ(1, mesh.CalculatePolygonPath(path, Vector3f(2.0f, 0.0f, 5.0f), Vector3f(25.0f, 0.0f, 4.0f),
                                           AllLayers()));
    EXPECT_EQ(kPathPartial, path.status);
    ExpectNear(Vector3f(10.0f, 0.0f, 4.0f), path.targetPosition);
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, ThePathIsPricedByTheTableNotByTheCallersCosts)
{
    NavMesh& mesh = CreatedNavMesh(Detour());
    // The middle quad covers 10 units of the straight way. At cost 10 they count as 100, while the
    // way round past (10, 10) and (20, 10) is only about 29 units long, so the detour wins
    // clearly.
    const Vector3f source(2.0f, 0.0f, 5.0f), target(28.0f, 0.0f, 5.0f);
    NavMeshPath path;
    // The cost in the caller's filter alone changes nothing: straight through.
    dtQueryFilter expensive = AllLayers();
    expensive.areaCost[3] = 10.0f;
    EXPECT_EQ(3, mesh.CalculatePolygonPath(path, source, target, expensive));
    // The same cost in the table sends the path round.
    layers().SetLayerCost(3, 10.0f);
    // No rebuild is needed: the new cost applies to the mesh that already exists.
    EXPECT_EQ(5, mesh.CalculatePolygonPath(path, source, target, AllLayers()));
    EXPECT_EQ(kPathComplete, path.status);
    // The include mask of the caller still counts.
    dtQueryFilter withoutArea3 = AllLayers();
    withoutArea3.includeFlags = ~(1u << 3);
    // The cost goes back to its default first, so that only the mask can cause the detour. AddQuad
    // gave the middle quad the flag 1 << 3, the bit the mask leaves out.
    layers().SetLayerCost(3, 1.0f);
    EXPECT_EQ(5, mesh.CalculatePolygonPath(path, source, target, withoutArea3));
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, CornersStopAtTheSlotsGiven)
{
    NavMesh& mesh = CreatedNavMesh(Corner());
    NavMeshPath path;
    ASSERT_EQ(3, mesh.CalculatePolygonPath(path, Vector3f(2.0f, 0.0f, 2.0f), Vector3f(15.0f, 0.0f, 18.0f),
                                           AllLayers()));
    Vector3f corners[8];
    // Start, inner corner, target. The straight line between the ends passes x = 10 at z of about
    // 11.8, inside the empty cell, so the path must bend at (10, 10).
    EXPECT_EQ(3, mesh.CalculatePathCorners(corners, 8, path));
    ExpectNear(Vector3f(10.0f, 0.0f, 10.0f), corners[1]);
    // With two slots the target is cut off, and the count returned is that of the corners written.
    EXPECT_EQ(2, mesh.CalculatePathCorners(corners, 2, path));
    NavMeshPath empty;
    EXPECT_EQ(0, mesh.CalculatePathCorners(corners, 8, empty));
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, ARayThatArrivesStandsOnTheTargetAndABlockedOneOnTheWall)
{
    NavMesh& mesh = CreatedNavMesh(Strip3());
    NavMeshHit hit{};
    const Vector3f source(1.0f, 0.3f, 5.0f);
    // False means that nothing blocked the ray, not that the query failed; the hit is filled in
    // either way.
    EXPECT_FALSE(mesh.Raycast(hit, source, Vector3f(29.0f, 1.0f, 5.0f), AllLayers()));
    EXPECT_EQ(0, hit.hit);
    ExpectNear(Vector3f(29.0f, 0.0f, 5.0f), hit.position);
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), hit.normal);
    // Measured from the caller's raised point to the point on the mesh: 28 units along x and 0.3
    // in height. The target's own height of 1 plays no part.
    EXPECT_NEAR(std::sqrt(28.0f * 28.0f + 0.09f), hit.distance, 1e-4f);
    // The flag of the last quad only. The middle quad, whose flag is 1 << 2, was crossed but does
    // not show in the mask.
    EXPECT_EQ(1u, hit.mask);

    EXPECT_TRUE(mesh.Raycast(hit, Vector3f(25.0f, 0.0f, 5.0f), Vector3f(40.0f, 0.0f, 5.0f), AllLayers()));
    EXPECT_EQ(1, hit.hit);
    ExpectNear(Vector3f(30.0f, 0.0f, 5.0f), hit.position);
    EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
    EXPECT_EQ(0.0f, hit.normal.y);
    // Only the length of the wall normal and its lack of a vertical part are checked, not the side
    // it points to.
    EXPECT_NEAR(1.0f, std::hypot(hit.normal.x, hit.normal.z), 1e-5f);
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, SamplingFindsPointsNoFurtherThanTheMaximumDistance)
{
    NavMesh& mesh = CreatedNavMesh(Quad1());
    // Five units from the quad's edge point (10, 0, 5).
    const Vector3f point(13.0f, 4.0f, 5.0f);
    // The limit is inclusive: the point is 3 units beside the edge and 4 above it, exactly 5 away,
    // so 5 finds it and 4.9999 does not. NaN, negative and zero limits must find nothing here, and
    // infinity must not be refused along with NaN.
    const struct
    {
        float maxDistance;
        bool found;
    } kCases[] = {{5.0f, true},           {5.0f - 1e-4f, false}, {kInfinity, true}, {100.0f, true},
                  {std::nanf(""), false}, {-1.0f, false},        {0.0f, false}};
    for (const auto& c : kCases)
    {
        NavMeshHit hit{};
        EXPECT_EQ(c.found, mesh.SamplePosition(hit, point, AllLayers(), c.maxDistance)) << c.maxDistance;
        if (!c.found)
        {
            // A point that exists but is too far away gives the same neutral hit as no point at
            // all.
            ExpectInvalid(hit);
            continue;
        }
        ExpectNear(Vector3f(10.0f, 0.0f, 5.0f), hit.position);
        EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
        EXPECT_EQ(1u, hit.mask);
        EXPECT_EQ(1, hit.hit);
        ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), hit.normal);
    }
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, TheEdgeDistanceIsMeasuredFromTheCallersPoint)
{
    NavMesh& mesh = CreatedNavMesh(Quad1());
    NavMeshHit hit{};
    EXPECT_TRUE(mesh.DistanceToEdge(hit, Vector3f(3.0f, 0.5f, 5.0f), AllLayers()));
    EXPECT_EQ(1, hit.hit);
    ExpectNear(Vector3f(0.0f, 0.0f, 5.0f), hit.position);
    // The nearest edge is x = 0, 3 units sideways, against 5 for both z edges and 7 for x = 10.
    // The caller's height of 0.5 counts too: 9 + 0.25 = 9.25.
    EXPECT_NEAR(std::sqrt(9.25f), hit.distance, 1e-4f);
    hit = NavMeshHit{};
    EXPECT_FALSE(mesh.DistanceToEdge(hit, Vector3f(50.0f, 0.0f, 5.0f), AllLayers()));
    ExpectInvalid(hit);
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, TriangulationFansEachGroundPolygonOverItsOwnVertices)
{
    TileSetSpec quad = Quad1();
    // Only the area changes; the flags keep the value AddQuad set for area 0. The layers reported
    // below must therefore come from the area.
    quad.tiles[0].polys[0].area = 4;
    NavMesh& mesh = CreatedNavMesh(quad);
    NavMeshTriangulation result;
    mesh.Triangulate(result);
    EXPECT_EQ(4u, result.vertices.size());
    // A fan from the first vertex: a polygon of n vertices gives n - 2 triangles, here two, with
    // one layer entry for each.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 2, 3}),
              std::vector<int32_t>(result.indices.begin(), result.indices.end()));
    EXPECT_EQ((std::vector<int32_t>{4, 4}), std::vector<int32_t>(result.layers.begin(), result.layers.end()));
    DestroyNavMesh(mesh);

    // Two quads and a connection: the connection has no surface; no vertex is shared.
    NavMesh& linked = CreatedNavMesh(Link(true));
    // The result is reused without being cleared, so exact counts also show that each call starts
    // afresh. Two quads give 8 vertices, 4 triangles with 12 indices, and 4 layers.
    linked.Triangulate(result);
    EXPECT_EQ(8u, result.vertices.size());
    EXPECT_EQ(12u, result.indices.size());
    EXPECT_EQ(4u, result.layers.size());
    DestroyNavMesh(linked);

    NavMesh& strip = CreatedNavMesh(Strip3());
    strip.Triangulate(result);
    // Four for each of the three quads, although the tile itself stores only 8 because AddQuad
    // shares the positions.
    EXPECT_EQ(12u, result.vertices.size());
    DestroyNavMesh(strip);
}

TEST_F(NavMeshQueryTest, TilesAboveAnEmptySlotAreTriangulatedToo)
{
    // The first of the four entries stored empty: slot 0 stays free below three tiles.
    std::vector<unsigned char> bytes = BuildTileSet(Grid2x2());
    const dtPolyHandle none = 0;
    // The first entry's reference lies right behind the set's header. It is copied bytewise, so
    // the buffer's alignment does not matter.
    std::memcpy(bytes.data() + sizeof(dtTileSetHeader), &none, sizeof(none));
    NavMesh& mesh = NewNavMesh(bytes);
    mesh.Create();
    ASSERT_NE(nullptr, mesh.GetQuery());
    // Confirms the setup before the result is judged: slot 0 must be free and three tiles loaded,
    // or the test would not cover a gap below used slots.
    ASSERT_EQ(nullptr, mesh.GetInternalNavMesh()->tileAt(0)->header);
    ASSERT_EQ(3, mesh.GetInternalNavMesh()->tileCount());
    // Without a first tile the extents are a unit box.
    ExpectNear(Vector3f(1.0f, 1.0f, 1.0f), mesh.GetQueryExtents());
    NavMeshTriangulation result;
    mesh.Triangulate(result);
    // Three tiles of four quads with four vertices each make 48; two triangles per quad make the
    // 24 layers below. A loop that ran only up to the tile count of 3 would miss the tile in slot
    // 3.
    EXPECT_EQ(3u * 4u * 4u, result.vertices.size());
    EXPECT_EQ(3u * 4u * 2u, result.layers.size());
    DestroyNavMesh(mesh);
}

TEST_F(NavMeshQueryTest, AVertexListedTwiceInOnePolygonIsAppendedOnce)
{
    TileSetSpec set = Quad1();
    TileSpec& tile = set.tiles[0];
    std::vector<uint16_t>& verts = tile.polys[0].verts;
    // The polygon now lists its vertices as v0, v1, v1, v2, v3.
    verts.insert(verts.begin() + 2, verts[1]);
    NavMesh& mesh = CreatedNavMesh(set);
    if (mesh.GetQuery() == nullptr)
        GTEST_SKIP() << "the tile check refuses a repeated vertex";
    NavMeshTriangulation result;
    mesh.Triangulate(result);
    EXPECT_EQ(4u, result.vertices.size());
    // Five entries fan into three triangles. Both listings of v1 map to output vertex 1, so the
    // first triangle has no surface but is kept, and the later indices do not shift.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 0, 1, 2, 0, 2, 3}),
              std::vector<int32_t>(result.indices.begin(), result.indices.end()));
    DestroyNavMesh(mesh);
}
} // namespace
