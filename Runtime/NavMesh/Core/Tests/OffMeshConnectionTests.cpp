/*
 * Checks connections that join polygons which need not touch, both those stored in a tile and
 * those added at run time. A stored connection occupies a polygon of its tile and uses the
 * ordinary link lists; an added one lives in a separate record with links read through
 * dynamicLinksOf. In both, edge 0 leads to the polygon at the start and edge 1 to the one at the
 * end. The tests also follow the revision counter, which has to move when a change can affect a
 * path.
 */
#include <limits>

#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
std::vector<dtMeshLink> dynamicLinksOf(const dtNavMesh& mesh, dtPolyHandle ref)
{
    const dtMeshTile* tile = mesh.tileByRef(ref);
    std::vector<dtMeshLink> links;
    // These links form a list of their own beside the one LinksOf reads, and the mesh supplies
    // both its head and the next index.
    for (uint32_t i = mesh.firstDynamicLink(tile, ref); i != kNullLink; i = mesh.nextDynamicLink(tile, i))
        links.push_back(mesh.dynamicLink(tile, i));
    return links;
}

class StaticConnection : public testing::TestWithParam<bool>
{
};

TEST_P(StaticConnection, IsAnchoredAtBothEnds)
{
    LoadedMesh loaded(Link(GetParam()));
    ASSERT_EQ(loaded.status, kNavSuccess);
    const dtMeshTile* tile = loaded.mesh.tileAt(0);
    const dtPolyHandle con = loaded.mesh.staticConnectionRef(0, 0);
    // The connection takes the polygon index after the two ground polygons.
    EXPECT_EQ(con, loaded.polyRef(0, 2));
    EXPECT_EQ(loaded.mesh.connectionIndex(con), 0);
    EXPECT_EQ(loaded.mesh.connectionIndex(loaded.polyRef(0, 0)), -1);
    const std::vector<dtMeshLink> links = LinksOf(tile, 2);
    ASSERT_EQ(links.size(), 2u);
    // The link to the end comes first in the list, before the one to the start.
    EXPECT_EQ(links[0].ref, loaded.polyRef(0, 1));
    EXPECT_EQ(links[0].edge, 1);
    EXPECT_EQ(links[1].ref, loaded.polyRef(0, 0));
    EXPECT_EQ(links[1].edge, 0);
    EXPECT_EQ(LinksOf(tile, 0).back().ref, con);
    // Only a bidirectional connection can be entered from its end.
    const std::vector<dtMeshLink> end = LinksOf(tile, 1);
    // The end polygon of a one-way connection may have no links, so the list is tested before its
    // last entry is read.
    EXPECT_EQ(!end.empty() && end.back().ref == con, GetParam());

    float start[3], stop[3];
    EXPECT_EQ(loaded.mesh.offMeshConnectionEndPoints(loaded.polyRef(0, 0), con, start, stop), kNavSuccess);
    EXPECT_EQ(start[0], 9.0f);
    EXPECT_EQ(stop[0], 21.0f);
    // The points are ordered by the polygon one comes from, so arriving from the end polygon swaps
    // them. The lookup does this for a one-way connection as well.
    EXPECT_EQ(loaded.mesh.offMeshConnectionEndPoints(loaded.polyRef(0, 1), con, start, stop), kNavSuccess);
    EXPECT_EQ(start[0], 21.0f);
    EXPECT_EQ(stop[0], 9.0f);
}

INSTANTIATE_TEST_SUITE_P(BothWaysAndOneWay, StaticConnection, testing::Bool());

TEST(StaticConnection, ActivationCostAndUserData)
{
    LoadedMesh loaded(Link(true));
    ASSERT_EQ(loaded.status, kNavSuccess);
    dtNavMesh& mesh = loaded.mesh;
    const dtPolyHandle con = mesh.staticConnectionRef(0, 0);
    const dtMeshPoly* poly = &mesh.tileAt(0)->polys[2];
    uint32_t revision = mesh.revision();

    EXPECT_EQ(mesh.setConnectionActive(con, 0), kNavSuccess);
    // Switching off clears the flags, so that a filter finds nothing to accept, and leaves the
    // links in place for switching on again.
    EXPECT_EQ(poly->flags, 0u);
    EXPECT_EQ(LinksOf(mesh.tileAt(0), 2).size(), 2u);
    EXPECT_EQ(mesh.revision(), ++revision);
    EXPECT_EQ(mesh.setConnectionActive(con, 1), kNavSuccess);
    EXPECT_EQ(poly->flags, 1u << 3);
    EXPECT_EQ(mesh.revision(), ++revision);

    EXPECT_EQ(mesh.setConnectionCostOverride(con, -5.0f), kNavSuccess);
    // Any negative cost is stored as -1, the value for no override.
    EXPECT_EQ(mesh.tileAt(0)->offMeshCons[0].costOverride, -1.0f);
    EXPECT_EQ(mesh.setConnectionCostOverride(con, 2.5f), kNavSuccess);
    EXPECT_EQ(mesh.tileAt(0)->offMeshCons[0].costOverride, 2.5f);
    // Both cost calls count as changes, including the one that stored -1.
    EXPECT_EQ(mesh.revision(), revision + 2);

    uint32_t id = 0;
    uint16_t kind = 0;
    bool active = false;
    EXPECT_EQ(mesh.setConnectionUserId(con, 91), kNavSuccess);
    EXPECT_EQ(mesh.connectionUserId(con, &id), kNavSuccess);
    EXPECT_EQ(id, 91u);
    EXPECT_TRUE(mesh.connectionInfo(con, &id, &kind, &active));
    EXPECT_EQ(kind, 0x1234);
    EXPECT_TRUE(active);

    const dtPolyHandle ground = loaded.polyRef(0, 0);
    // A ground polygon is a valid reference but no connection, so each of these calls must refuse
    // it.
    EXPECT_EQ(mesh.setConnectionActive(ground, 1), 0x80000000u);
    EXPECT_EQ(mesh.setConnectionCostOverride(ground, 1.0f), 0x80000000u);
    EXPECT_EQ(mesh.setConnectionUserId(ground, 1), 0x80000000u);
    EXPECT_EQ(mesh.connectionUserId(ground, &id), 0x80000000u);
    EXPECT_FALSE(mesh.connectionInfo(ground, &id, &kind, &active));
}

TEST(Revision, SkipsZeroWhenItWraps)
{
    EXPECT_EQ(dtNextRevision(0xFFFFFFFEu), 0xFFFFFFFFu);
    // The counter goes from its largest value straight to 1, which keeps 0 free as a revision no
    // mesh ever has.
    EXPECT_EQ(dtNextRevision(0xFFFFFFFFu), 1u);
}

struct DynamicMesh : testing::Test
{
    DynamicMesh() : loaded(Grid2x2()) {}
    LoadedMesh loaded;
    // Bound to loaded, so it has to be declared after it. Each test gets a new fixture and thus a
    // mesh of its own.
    dtNavMesh& mesh = loaded.mesh;
    const float start[3] = {7.0f, 0.0f, 2.0f};
    // x = 10 is the shared border of tiles (0, 0) and (1, 0). The point is taken to lie in the
    // second one, so the connection crosses tiles.
    const float onBound[3] = {10.0f, 0.0f, 2.0f};
};

TEST_F(DynamicMesh, AnEndOnTheMaximumBoundLiesInTheNeighbour)
{
    ASSERT_EQ(loaded.status, kNavSuccess);
    const uint32_t revision = mesh.revision();
    const dtPolyHandle con = mesh.addDynamicConnection(start, onBound, 5, true, 4);
    ASSERT_NE(con, 0u);
    EXPECT_EQ(mesh.revision(), revision + 1);
    const dtDynamicConnection* record = mesh.dynamicConnectionByRef(con);
    ASSERT_NE(record, nullptr);
    // Side 0 records that the end lies in the tile to the east.
    EXPECT_EQ(record->con.side, 0);
    // The area given, 4, becomes a single flag bit, 1 << 4.
    EXPECT_EQ(record->flags, 1u << 4);
    EXPECT_EQ(record->con.costOverride, -1.0f);
    // The tile has polygons 0 to 3, so the first added connection gets index 4. It is a record and
    // not a polygon, which is why the polygon check below says no.
    EXPECT_EQ(con, loaded.polyRef(0, 4));
    EXPECT_FALSE(mesh.isPolyRefValid(con));

    const std::vector<dtMeshLink> own = dynamicLinksOf(mesh, con);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].ref, loaded.polyRef(1, 0));
    EXPECT_EQ(own[0].edge, 1);
    EXPECT_EQ(own[1].ref, loaded.polyRef(0, 1));
    EXPECT_EQ(own[1].edge, 0);
    const std::vector<dtMeshLink> back = dynamicLinksOf(mesh, loaded.polyRef(1, 0));
    ASSERT_EQ(back.size(), 1u);
    // Seen from the end's tile, the connection comes from the west, the side opposite 0.
    EXPECT_EQ(back[0].side, 4);

    float a[3], b[3];
    EXPECT_EQ(mesh.offMeshConnectionEndPoints(loaded.polyRef(1, 0), con, a, b), kNavSuccess);
    EXPECT_EQ(a[0], 10.0f);
    EXPECT_EQ(b[0], 7.0f);
    uint32_t id = 0;
    EXPECT_EQ(mesh.connectionUserId(con, &id), kNavSuccess);
    EXPECT_EQ(id, 5u);
}

TEST_F(DynamicMesh, AOneWayConnectionIsEnteredOnlyFromItsStart)
{
    ASSERT_EQ(loaded.status, kNavSuccess);
    const dtPolyHandle con = mesh.addDynamicConnection(start, onBound, 0, false, 0);
    ASSERT_NE(con, 0u);
    EXPECT_TRUE(mesh.isDynamicConnectionReachableFrom(loaded.polyRef(0, 1), con));
    EXPECT_FALSE(mesh.isDynamicConnectionReachableFrom(loaded.polyRef(1, 0), con));
    // The connection itself still knows its end, but the end polygon gets no link back into it.
    EXPECT_TRUE(dynamicLinksOf(mesh, loaded.polyRef(1, 0)).empty());
}

TEST_F(DynamicMesh, RemoveAndResetDropEveryLink)
{
    ASSERT_EQ(loaded.status, kNavSuccess);
    const dtPolyHandle first = mesh.addDynamicConnection(start, onBound, 0, true, 0);
    // Both connections have the same ends, so removing the first must pick out its own links and
    // leave the second's.
    const dtPolyHandle second = mesh.addDynamicConnection(start, onBound, 0, true, 0);
    ASSERT_NE(second, 0u);
    uint32_t revision = mesh.revision();
    mesh.removeDynamicConnection(first);
    EXPECT_EQ(mesh.revision(), ++revision);
    EXPECT_EQ(mesh.dynamicConnectionByRef(first), nullptr);
    EXPECT_EQ(dynamicLinksOf(mesh, loaded.polyRef(1, 0)).size(), 1u);
    // The reference is stale by now; removing it again does nothing and leaves the revision alone.
    mesh.removeDynamicConnection(first);
    EXPECT_EQ(mesh.revision(), revision);
    mesh.resetDynamicLinks();
    EXPECT_EQ(mesh.revision(), ++revision);
    EXPECT_EQ(mesh.dynamicConnectionByRef(second), nullptr);
    EXPECT_TRUE(dynamicLinksOf(mesh, loaded.polyRef(0, 1)).empty());
    EXPECT_TRUE(dynamicLinksOf(mesh, loaded.polyRef(1, 0)).empty());
}

TEST_F(DynamicMesh, DetachingTheStartTileDropsTheEndsBackLink)
{
    ASSERT_EQ(loaded.status, kNavSuccess);
    ASSERT_NE(mesh.addDynamicConnection(start, onBound, 0, true, 0), 0u);
    ASSERT_EQ(mesh.detachTile(mesh.tileRefOf(mesh.tileAt(0)), nullptr, nullptr), kNavSuccess);
    // The record goes with the start tile, so a back link left in the other tile would point at a
    // connection that no longer exists.
    EXPECT_TRUE(dynamicLinksOf(mesh, loaded.polyRef(1, 0)).empty());
}

TEST_F(DynamicMesh, RefusedConnections)
{
    ASSERT_EQ(loaded.status, kNavSuccess);
    const float far[3] = {7.0f, 3.0f, 2.0f};
    const float outside[3] = {25.0f, 0.0f, 2.0f};
    const float nan[3] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
    // The area is a bit position in 32 bits of flags, so 31 is the highest; shifting by 32 would
    // be undefined.
    EXPECT_EQ(mesh.addDynamicConnection(start, onBound, 0, true, 32), 0u);
    // The end hangs 3 above the ground, too far from any polygon to be anchored. An end at x = 25
    // lies beyond the grid, which stops at 20, and is refused in either role.
    EXPECT_EQ(mesh.addDynamicConnection(start, far, 0, true, 0), 0u);
    EXPECT_EQ(mesh.addDynamicConnection(outside, start, 0, true, 0), 0u);
    EXPECT_EQ(mesh.addDynamicConnection(nan, start, 0, true, 0), 0u);
    EXPECT_EQ(mesh.addDynamicConnection(start, outside, 0, true, 0), 0u);
}

TEST(DynamicConnection, IndicesBeyondThePolygonBitsAreRefused)
{
    LoadedMesh loaded(Quad1());
    ASSERT_EQ(loaded.status, kNavSuccess);
    const float a[3] = {2.0f, 0.0f, 2.0f}, b[3] = {8.0f, 0.0f, 8.0f};
    // Four polygon indices, one polygon: room for three connections.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(loaded.mesh.addDynamicConnection(a, b, 0, true, 0), loaded.polyRef(0, 1 + k)) << k;
    // The next index would be 4, which does not fit the polygon bits and would spill into the bits
    // above them, giving a reference to something else.
    EXPECT_EQ(loaded.mesh.addDynamicConnection(a, b, 0, true, 0), 0u);
}
} // namespace
