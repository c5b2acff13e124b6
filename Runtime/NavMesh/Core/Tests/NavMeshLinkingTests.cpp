/*
 * Checks which links a mesh builds when tiles are attached and which it takes away when one is
 * detached. LinksOf reads a polygon's list in its stored order, so the expected positions also fix
 * the order of insertion. Links within a tile carry kInsideTile as their side; those across a
 * border carry a side number and the covered part of the edge as a range from 0 to 255.
 */
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
TEST(Linking, InnerLinksComeInEdgeOrder)
{
    LoadedMesh loaded(Grid2x2());
    ASSERT_EQ(loaded.status, kNavSuccess);
    // Polygon 0 of a 2 x 2 tile: edge 1 meets polygon 2, edge 2 polygon 1.
    std::vector<dtMeshLink> inner;
    // Links across the tile border share the same list and are filtered out, so that just the
    // order of the inner ones is compared.
    for (const dtMeshLink& link : LinksOf(loaded.mesh.tileAt(0), 0))
        if (link.side == kInsideTile)
            inner.push_back(link);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].ref, loaded.polyRef(0, 2));
    EXPECT_EQ(inner[0].edge, 1);
    EXPECT_EQ(inner[1].ref, loaded.polyRef(0, 1));
    EXPECT_EQ(inner[1].edge, 2);
}

TEST(Linking, BorderEdgesLinkAcrossTheFourStraightSides)
{
    LoadedMesh loaded(Grid2x2());
    ASSERT_EQ(loaded.status, kNavSuccess);
    // Polygon 1 of tile (0, 0) faces polygon 0 of tile (1, 0) over its east edge.
    const std::vector<dtMeshLink> links = LinksOf(loaded.mesh.tileAt(0), 1);
    // Two links lead to neighbours within the tile and one across the border, which stands at the
    // head of the list. Side 0 is the east side, and 0 to 255 means that the whole edge is
    // covered.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].ref, loaded.polyRef(1, 0));
    EXPECT_EQ(links[0].side, 0);
    EXPECT_EQ(links[0].edge, 2);
    EXPECT_EQ(links[0].bmin, 0);
    EXPECT_EQ(links[0].bmax, 255);
    // Tile (1, 1) is only a diagonal neighbour of tile (0, 0): nothing links them.
    uint32_t salt, tile, poly;
    for (int p = 0; p < 4; ++p)
        for (const dtMeshLink& link : LinksOf(loaded.mesh.tileAt(0), p))
        {
            // The inner links decode to tile 0 and pass as well; index 3 is the slot of tile (1,
            // 1).
            loaded.mesh.decodePolyRef(link.ref, salt, tile, poly);
            EXPECT_NE(tile, 3u);
        }
}

struct HalfCase
{
    bool upperHalf;
    uint8_t leftMin, leftMax;
};

class HalfEdgeLink : public testing::TestWithParam<HalfCase>
{
};

TEST_P(HalfEdgeLink, StoresTheCoveredIntervalAlongTheEdge)
{
    LoadedMesh loaded(HalfEdge(0.0f, GetParam().upperHalf));
    ASSERT_EQ(loaded.status, kNavSuccess);
    // The left quad's east edge runs from z = 10 to z = 0; the right quad's west edge from
    // its lower to its upper corner, wholly covered.
    const std::vector<dtMeshLink> left = LinksOf(loaded.mesh.tileAt(0), 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].bmin, GetParam().leftMin);
    EXPECT_EQ(left[0].bmax, GetParam().leftMax);
    const std::vector<dtMeshLink> right = LinksOf(loaded.mesh.tileAt(1), 0);
    ASSERT_EQ(right.size(), 1u);
    // Side 4 is opposite side 0: the right tile sees its neighbour to the west.
    EXPECT_EQ(right[0].side, 4);
    EXPECT_EQ(right[0].bmin, 0);
    EXPECT_EQ(right[0].bmax, 255);
}

INSTANTIATE_TEST_SUITE_P(Halves, HalfEdgeLink,
                         testing::Values(HalfCase{false, 127, 255}, HalfCase{true, 0, 127}));

TEST(Linking, SlabsMatchWithinOneHundredth)
{
    // The limit is inclusive: a gap of 0.01 links both quads and 0.0101 links neither.
    const std::pair<float, size_t> cases[] = {{0.01f, 1u}, {0.0101f, 0u}};
    for (const auto& [gap, links] : cases)
    {
        LoadedMesh loaded(HalfEdge(gap, false));
        ASSERT_EQ(loaded.status, kNavSuccess);
        EXPECT_EQ(LinksOf(loaded.mesh.tileAt(0), 0).size(), links) << gap;
        EXPECT_EQ(LinksOf(loaded.mesh.tileAt(1), 0).size(), links) << gap;
    }
}

TEST(Linking, AnExhaustedLinkPoolDropsLinksAndTheTileStillAttaches)
{
    TileSetSpec spec = Grid2x2();
    for (TileSpec& tile : spec.tiles)
        tile.maxLinkCount = 3;
    LoadedMesh loaded(spec);
    ASSERT_EQ(loaded.status, kNavSuccess);
    EXPECT_EQ(loaded.mesh.tileCount(), 4);
    size_t links = 0;
    for (int p = 0; p < 4; ++p)
        links += LinksOf(loaded.mesh.tileAt(3), p).size();
    EXPECT_EQ(links, 3u);
}

TEST(Linking, DetachRemovesTheNeighboursLinksToTheTile)
{
    LoadedMesh loaded(Grid2x2());
    ASSERT_EQ(loaded.status, kNavSuccess);
    ASSERT_EQ(loaded.mesh.detachTile(loaded.mesh.tileRefOf(loaded.mesh.tileAt(1)), nullptr, nullptr),
              kNavSuccess);
    // Polygon 1 had three links; the one into the detached tile is gone and its two inner ones
    // remain.
    EXPECT_EQ(LinksOf(loaded.mesh.tileAt(0), 1).size(), 2u);
}
} // namespace
