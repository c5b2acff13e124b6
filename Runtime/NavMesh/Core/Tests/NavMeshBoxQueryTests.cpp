/*
 * Checks box queries over loaded tiles, and the nearest-polygon search within one tile. Meshes
 * come from fixture sets through LoadedMesh, and CollectQuery records the references and the batch
 * sizes that the mesh hands to its callback. The parameterised tests run once with and once
 * without a bounding volume tree, and a further test compares the two directly on the same boxes.
 * The rest cover the limits: touching bounds, infinite or NaN extents and tiles at far-apart grid
 * positions.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
TileSetSpec gridSet(int n, bool bvTree)
{
    TileSetSpec set = Quad1();
    // The largest grid used here is 8 x 8, which needs 64 polygon indices in a reference.
    set.params.maxPolys = 64;
    set.tiles = {GridTile(set.params, 0, 0, n, bvTree)};
    return set;
}

class BoxQuery : public testing::TestWithParam<bool>
{
};

TEST_P(BoxQuery, TouchingBoundsCount)
{
    LoadedMesh loaded(gridSet(1, GetParam()));
    ASSERT_EQ(loaded.status, kNavSuccess);
    // The box spans x from -4 to 0 and the polygon starts at x = 0, so they share no more than a
    // boundary; an exclusive comparison would miss it.
    const float center[3] = {-2.0f, 0.0f, 5.0f}, ext[3] = {2.0f, 1.0f, 1.0f};
    CollectQuery query;
    EXPECT_EQ(loaded.mesh.queryPolygonsInBox(center, ext, query), kNavSuccess);
    EXPECT_EQ(query.refsFound, std::vector<dtPolyHandle>{loaded.polyRef(0, 0)});
}

TEST_P(BoxQuery, HitsComeInBatchesOfThirtyTwo)
{
    // An n x n grid gives n * n hits: 64 fill two batches exactly with no empty third, 36 split
    // into 32 and 4, and 25 fit in one.
    const std::pair<int, std::vector<int>> cases[] = {{8, {32, 32}}, {6, {32, 4}}, {5, {25}}};
    for (const auto& [n, batches] : cases)
    {
        LoadedMesh loaded(gridSet(n, GetParam()));
        ASSERT_EQ(loaded.status, kNavSuccess);
        // The box reaches from -1 to 11 in x and z, past the 10 wide tile on both sides, so no
        // polygon is left out.
        const float center[3] = {5.0f, 0.0f, 5.0f}, ext[3] = {6.0f, 1.0f, 6.0f};
        CollectQuery query;
        loaded.mesh.queryPolygonsInBox(center, ext, query);
        EXPECT_EQ(query.batches, batches) << n;
    }
}

TEST_P(BoxQuery, HugeOrNotANumberExtentsStayWithinTheTiles)
{
    LoadedMesh loaded(Grid2x2());
    ASSERT_EQ(loaded.status, kNavSuccess);
    const float center[3] = {5.0f, 0.0f, 5.0f};
    // Extents like these give cell numbers far beyond an int, so the range has to be limited
    // before it is converted. The answer is still 4 tiles of 4 polygons.
    const float huge[3] = {3e38f, 3e38f, std::numeric_limits<float>::infinity()};
    CollectQuery all;
    loaded.mesh.queryPolygonsInBox(center, huge, all);
    EXPECT_EQ(all.refsFound.size(), 16u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a range built from it must end up empty instead of
    // wandering through the cells.
    const float none[3] = {nan, 1.0f, nan};
    CollectQuery nothing;
    loaded.mesh.queryPolygonsInBox(center, none, nothing);
    EXPECT_TRUE(nothing.refsFound.empty());
}

INSTANTIATE_TEST_SUITE_P(TreeAndScan, BoxQuery, testing::Bool());

TEST(BoxQuery, TheTreeReportsWhatTheScanReports)
{
    LoadedMesh withTree(gridSet(8, true));
    LoadedMesh without(gridSet(8, false));
    ASSERT_EQ(withTree.status, kNavSuccess);
    ASSERT_EQ(without.status, kNavSuccess);
    // Without a tree both meshes would be scanned and the comparison would prove nothing.
    ASSERT_NE(withTree.mesh.tileAt(0)->bvTree, nullptr);
    // Box sides fall mid-cell, away from the tree's quantisation at the polygon borders.
    std::mt19937 random(174);
    std::uniform_int_distribution<int> cell(0, 7);
    const float size = 10.0f / 8.0f;
    for (int box = 0; box < 20; ++box)
    {
        int x0 = cell(random), x1 = cell(random), z0 = cell(random), z1 = cell(random);
        // Cells 2 and 5 give sides at 3.125 and 6.875, that is centre 5 and extent 1.875. Equal
        // cells give a box of no width in the middle of a cell, which still hits a polygon.
        const float lo[2] = {(std::min(x0, x1) + 0.5f) * size, (std::min(z0, z1) + 0.5f) * size};
        const float hi[2] = {(std::max(x0, x1) + 0.5f) * size, (std::max(z0, z1) + 0.5f) * size};
        const float center[3] = {(lo[0] + hi[0]) / 2, 0.0f, (lo[1] + hi[1]) / 2};
        const float ext[3] = {(hi[0] - lo[0]) / 2, 0.5f, (hi[1] - lo[1]) / 2};
        CollectQuery a, b;
        withTree.mesh.queryPolygonsInBox(center, ext, a);
        without.mesh.queryPolygonsInBox(center, ext, b);
        // The tree and the scan may report in different orders; just the set of references has to
        // agree.
        std::sort(a.refsFound.begin(), a.refsFound.end());
        std::sort(b.refsFound.begin(), b.refsFound.end());
        EXPECT_EQ(a.refsFound, b.refsFound) << box;
        // Two empty results would compare equal, so the box must have found something.
        EXPECT_FALSE(b.refsFound.empty());
    }
}

TEST(NearestPoly, FindsTheClosestPointOrNothing)
{
    LoadedMesh loaded(Quad1());
    ASSERT_EQ(loaded.status, kNavSuccess);
    const float ext[3] = {1.0f, 1.0f, 1.0f};
    const float above[3] = {4.0f, 0.5f, 6.0f};
    float nearest[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(loaded.mesh.findNearestPolyInTile(loaded.mesh.tileAt(0), above, ext, nearest),
              loaded.polyRef(0, 0));
    EXPECT_FLOAT_EQ(nearest[0], 4.0f);
    EXPECT_FLOAT_EQ(nearest[1], 0.0f);
    EXPECT_FLOAT_EQ(nearest[2], 6.0f);
    const float away[3] = {40.0f, 0.0f, 40.0f};
    EXPECT_EQ(loaded.mesh.findNearestPolyInTile(loaded.mesh.tileAt(0), away, ext, nearest), 0u);
    // A failed search overwrites the point with zeros; the result of the earlier search does not
    // survive in it.
    EXPECT_EQ(nearest[0], 0.0f);
    EXPECT_EQ(nearest[1], 0.0f);
    EXPECT_EQ(nearest[2], 0.0f);
}

TEST(NearestPoly, AHeightMeshTileUsesThePolygonFan)
{
    LoadedMesh loaded(Bridge());
    ASSERT_EQ(loaded.status, kNavSuccess);
    // The surface lies at y = 2 and the point at 0, so the vertical extent of 3 is what brings the
    // polygon into the box.
    const float ext[3] = {1.0f, 3.0f, 1.0f};
    const float below[3] = {3.0f, 0.0f, 3.0f};
    float nearest[3];
    EXPECT_EQ(loaded.mesh.findNearestPolyInTile(loaded.mesh.tileAt(0), below, ext, nearest),
              loaded.polyRef(0, 0));
    EXPECT_EQ(nearest[1], 2.0f);
}
} // namespace

namespace
{
TEST(BoxQuery, TilesFarApartInTheGridAreQueriedWithoutWalkingTheCellsBetween)
{
    TileSetSpec spec = Grid2x2();
    spec.params.tileWidth = spec.params.tileHeight = 1e-30f;
    // Cell 2000000000 still fits a signed 32-bit int. Stepping through the cells between the tiles
    // would take about 4e18 visits, so the query has to go by the tiles instead.
    spec.tiles[3].x = 2000000000;
    spec.tiles[3].y = 2000000000;
    LoadedMesh loaded(spec);
    ASSERT_EQ(loaded.status, kNavSuccess);
    const float center[3] = {0.0f, 0.0f, 0.0f}, ext[3] = {1e30f, 1e30f, 1e30f};
    CollectQuery query;
    loaded.mesh.queryPolygonsInBox(center, ext, query);
    EXPECT_EQ(query.refsFound.size(), 4u * 4u);
}
} // namespace
