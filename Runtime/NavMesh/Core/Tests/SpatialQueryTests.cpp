/*
 * Pins the geometric answers of the navigation query on small meshes whose results can be worked
 * out by hand: rays, slides along the surface, nearest edges and polygons, wall segments and
 * neighbourhoods. Most scenes build their own mesh, because the filter belongs to it and several
 * scenes narrow it. Small helpers make the raw call with full-size buffers and cut the results to
 * the reported count. A neighbour that the filter refuses acts as a wall for rays and edge
 * distances, which many expected values rest on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
// A failure is reported at these lines and not at the caller's, so the SCOPED_TRACE around a scene
// is what tells which one failed.
void ExpectPoint(const float* got, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got[0], x, tolerance);
    EXPECT_NEAR(got[1], y, tolerance);
    EXPECT_NEAR(got[2], z, tolerance);
}

// Two copies of one quad: every edge of each is shared with the other, so a walk that leaves
// one enters the other over and over.
TileSetSpec TwinQuads()
{
    TileSetSpec set = Quad1();
    set.tiles[0].polys.push_back(set.tiles[0].polys[0]);
    return set;
}

struct RayResult
{
    NavStatus status;
    // t is the fraction of the way from start to end at which a wall was met, or FLT_MAX if none
    // was.
    float t, hit[3], normal[3];
    std::vector<dtPolyHandle> path;
};

RayResult CastRay(const QueriedMesh& m, dtPolyHandle start, const float* from, const float* to,
                  int maxPath = 16)
{
    RayResult r{};
    // Sized to maxPath for the call and cut to count afterwards, so comparing path also checks how
    // many polygons were reported. count starts at 0, so a call that fails without writing it
    // leaves path empty.
    r.path.resize(static_cast<size_t>(maxPath));
    int count = 0;
    r.status =
        m.query->castRay(start, from, to, m.filter, &r.t, r.hit, r.normal, r.path.data(), &count, maxPath);
    r.path.resize(static_cast<size_t>(count));
    return r;
}

TEST(CastRay, Table)
{
    {
        SCOPED_TRACE("end inside the start polygon");
        QueriedMesh m(Quad1());
        const float from[3] = {2, 0, 2}, to[3] = {4, 0, 4};
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to);
        EXPECT_EQ(r.status, kNavSuccess);
        EXPECT_EQ(r.t, FLT_MAX);
        EXPECT_EQ(r.path, std::vector<dtPolyHandle>{m.polyRef(0, 0)});
    }
    {
        SCOPED_TRACE("a wall");
        QueriedMesh m(Quad1());
        const float from[3] = {5, 0, 5}, to[3] = {15, 0, 5};
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to);
        EXPECT_EQ(r.status, kNavSuccess);
        // The ray runs from x 5 to 15 and the wall is at 10: (10 - 5) / (15 - 5) = 0.5.
        EXPECT_FLOAT_EQ(r.t, 0.5f);
        ExpectPoint(r.hit, 10, 0, 5);
        // The wall runs (10, 10) -> (10, 0): (ez, 0, -ex) / |e|.
        ExpectPoint(r.normal, -1, 0, 0);
        EXPECT_EQ(r.path.size(), 1u);
    }
    {
        SCOPED_TRACE("through the covered half of a border");
        // The tiles meet at x = 0, and the second covers just z 0 to 5 of the edge there. At z = 2
        // the ray passes into it.
        QueriedMesh m(HalfEdge(0.0f, false));
        const float from[3] = {-5, 0, 2}, to[3] = {5, 0, 2};
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to);
        EXPECT_EQ(r.t, FLT_MAX);
        EXPECT_EQ(r.path, (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(1, 0)}));
    }
    {
        SCOPED_TRACE("into the uncovered half");
        // The same border at z = 8 has no neighbour behind it, so the ray ends there, half-way
        // from x -5 to 5.
        QueriedMesh m(HalfEdge(0.0f, false));
        const float from[3] = {-5, 0, 8}, to[3] = {5, 0, 8};
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to);
        EXPECT_FLOAT_EQ(r.t, 0.5f);
        ExpectPoint(r.hit, 0, 0, 8);
        EXPECT_EQ(r.path.size(), 1u);
    }
    {
        SCOPED_TRACE("a path longer than maxPath");
        QueriedMesh m(Strip3());
        const float from[3] = {5, 0, 5}, to[3] = {25, 0, 5};
        // There is room for two of the three polygons. The status reports that beside success, and
        // t still says that no wall was met.
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to, 2);
        EXPECT_EQ(r.status, kNavSuccess | kNavBufferTooSmall);
        EXPECT_EQ(r.t, FLT_MAX);
        EXPECT_EQ(r.path.size(), 2u);
    }
    {
        SCOPED_TRACE("a filtered neighbour is a wall");
        QueriedMesh m(Strip3());
        // Polygon 1 has flags 4, which this filter refuses, so its near edge at x = 10 stops the
        // ray: (10 - 5) / (25 - 5) = 0.25.
        m.filter.includeFlags = 1;
        const float from[3] = {5, 0, 5}, to[3] = {25, 0, 5};
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to);
        EXPECT_FLOAT_EQ(r.t, 0.25f);
        ExpectPoint(r.hit, 10, 0, 5);
    }
    {
        SCOPED_TRACE("a walk in circles stops");
        QueriedMesh m(TwinQuads());
        const float from[3] = {5, 0, 5}, to[3] = {15, 0, 5};
        // Each twin leads into the other through the edge at x = 10, so the walk gets no nearer to
        // its end. It has to give up and report that edge as the wall, at t 0.5, with the buffer
        // flag because the path outgrew its four places.
        const RayResult r = CastRay(m, m.polyRef(0, 0), from, to, 4);
        EXPECT_EQ(r.status, kNavSuccess | kNavBufferTooSmall);
        EXPECT_FLOAT_EQ(r.t, 0.5f);
        ExpectPoint(r.normal, -1, 0, 0);
    }
    {
        SCOPED_TRACE("a bad start");
        QueriedMesh m(Quad1());
        const float from[3] = {5, 0, 5}, to[3] = {15, 0, 5};
        EXPECT_EQ(CastRay(m, 0, from, to).status, kNavFailure | kNavInvalidParam);
        // Quad1 has polygon 0 alone, so this reference names a polygon that does not exist, unlike
        // the null reference above.
        EXPECT_EQ(CastRay(m, m.polyRef(0, 1), from, to).status, kNavFailure | kNavInvalidParam);
    }
}

TEST(CastRayWithCost, Table)
{
    const float from[3] = {5, 0, 5}, across[3] = {25, 0, 5}, out[3] = {15, 0, 5};
    // height starts at -1 so that the 0 expected below has to come from the call.
    float t, normal[3], cost, height = -1;
    uint32_t mask;
    {
        SCOPED_TRACE("the end reached");
        QueriedMesh m(Strip3());
        m.filter.areaCost[2] = 3.0f;
        EXPECT_EQ(m.query->castRayWithCost(m.polyRef(0, 0), from, across, m.filter, &t, normal, &mask, &cost,
                                           &height),
                  kNavSuccess);
        // Unlike castRay, which answers FLT_MAX, this call reports a reached end as t = 1, with a
        // zero normal and mask 1.
        EXPECT_EQ(t, 1.0f);
        ExpectPoint(normal, 0, 0, 0);
        EXPECT_EQ(mask, 1u);
        // Length times area cost, polygon by polygon: x 5 to 10 costs 5, the middle polygon costs
        // 10 * 3 = 30, and x 20 to 25 costs 5.
        EXPECT_FLOAT_EQ(cost, 5.0f + 30.0f + 5.0f);
        EXPECT_FLOAT_EQ(height, 0.0f);
    }
    {
        SCOPED_TRACE("a wall");
        QueriedMesh m(Quad1());
        EXPECT_EQ(
            m.query->castRayWithCost(m.polyRef(0, 0), from, out, m.filter, &t, normal, &mask, &cost, nullptr),
            kNavSuccess);
        EXPECT_FLOAT_EQ(t, 0.5f);
        EXPECT_EQ(mask, 0u);
        ExpectPoint(normal, -1, 0, 0);
        // The cost covers the way to the wall, 5 units, and not the full 10 to the requested end.
        EXPECT_FLOAT_EQ(cost, 5.0f);
    }
    {
        SCOPED_TRACE("a filtered polygon");
        QueriedMesh m(Strip3());
        m.filter.includeFlags = 1;
        EXPECT_EQ(m.query->castRayWithCost(m.polyRef(0, 0), from, across, m.filter, &t, normal, &mask, &cost,
                                           nullptr),
                  kNavSuccess);
        // A refused polygon differs from a plain wall in two results: the cost is FLT_MAX and the
        // mask holds the polygon's flags, here 4, where a wall gives 0.
        EXPECT_EQ(cost, FLT_MAX);
        EXPECT_EQ(mask, 4u);
        EXPECT_FLOAT_EQ(t, 0.25f);
    }
    {
        SCOPED_TRACE("a walk in circles stops as a wall");
        QueriedMesh m(TwinQuads());
        // The normal, cost and height outputs are optional and may be null.
        EXPECT_EQ(m.query->castRayWithCost(m.polyRef(0, 0), from, out, m.filter, &t, nullptr, &mask, nullptr,
                                           nullptr),
                  kNavSuccess);
        // With no path buffer to overflow, the endless walk ends in plain success and looks just
        // like a wall hit.
        EXPECT_EQ(mask, 0u);
        EXPECT_FLOAT_EQ(t, 0.5f);
    }
    {
        SCOPED_TRACE("a bad start");
        QueriedMesh m(Quad1());
        EXPECT_EQ(m.query->castRayWithCost(0, from, out, m.filter, &t, nullptr, &mask, nullptr, nullptr),
                  kNavFailure | kNavInvalidParam);
    }
}

TEST(SlideAlongSurface, AReachableEndAsIsElseTheNearestEdgePoint)
{
    QueriedMesh m(Strip3());
    const float from[3] = {5, 0, 5};
    const struct
    {
        const char* name;
        float end[3];
        float expected[3];
        // Polygons from the start to the one that holds the result, both included.
        size_t visited;
    } cases[] = {
        {"reachable", {25, 0, 5}, {25, 0, 5}, 3},
        {"past the far wall", {35, 0, 5}, {30, 0, 5}, 3},
        {"past the side wall", {5, 0, -4}, {5, 0, 0}, 1},
    };
    // The strip ends at x = 30, so an end at 35 is pulled back to 30 after crossing all three
    // polygons. An end at z -4 beside the first polygon moves to its edge at z = 0 and leaves the
    // start polygon as the sole one visited.
    for (const auto& c : cases)
    {
        float pos[3];
        dtPolyHandle visited[8];
        int count = 0;
        EXPECT_EQ(m.query->slideAlongSurface(m.polyRef(0, 0), from, c.end, m.filter, pos, visited, &count, 8),
                  kNavSuccess)
            << c.name;
        ExpectPoint(pos, c.expected[0], c.expected[1], c.expected[2]);
        EXPECT_EQ(static_cast<size_t>(count), c.visited) << c.name;
        EXPECT_EQ(visited[0], m.polyRef(0, 0)) << c.name;
    }
    float pos[3];
    dtPolyHandle visited[8];
    int count = 0;
    // The start polygon has to pass the filter as well: with no flags included, even a move to the
    // same point fails.
    m.filter.includeFlags = 0;
    EXPECT_EQ(m.query->slideAlongSurface(m.polyRef(0, 0), from, from, m.filter, pos, visited, &count, 8),
              kNavFailure);
}

TEST(DistanceToEdge, TheNearestWallOrImpassableEdge)
{
    // 7 is expected by none of the scenes, so the 0 of the first has to be written by the call.
    uint32_t mask = 7;
    float normal[3], hit[3];
    {
        SCOPED_TRACE("a wall");
        QueriedMesh m(Quad1());
        // The wall at x = 0 is 2 away, the sides are 5 away and x = 10 is 8 away. The normal
        // points from the wall back towards the centre.
        const float center[3] = {2, 0, 5};
        EXPECT_EQ(m.query->distanceToEdge(m.polyRef(0, 0), center, m.filter, &mask, normal, hit),
                  kNavSuccess);
        EXPECT_EQ(mask, 0u);
        ExpectPoint(hit, 0, 0, 5);
        ExpectPoint(normal, 1, 0, 0);
    }
    {
        SCOPED_TRACE("a polygon the filter refuses");
        QueriedMesh m(Strip3());
        m.filter.includeFlags = 1;
        // The edge at x = 10 is 2 away and nearer than the sides at 5. It counts because the
        // filter refuses the polygon behind it, whose flags 4 come back as the mask.
        const float center[3] = {8, 0, 5};
        EXPECT_EQ(m.query->distanceToEdge(m.polyRef(0, 0), center, m.filter, &mask, normal, hit),
                  kNavSuccess);
        EXPECT_EQ(mask, 4u);
        ExpectPoint(hit, 10, 0, 5);
        ExpectPoint(normal, -1, 0, 0);
    }
    {
        SCOPED_TRACE("across a neighbour");
        QueriedMesh m(Strip3());
        // The edge shared with polygon 0 is 2 away, just like the wall at z = 10, but it can be
        // crossed and so must not be the answer.
        const float center[3] = {12, 0, 8};
        EXPECT_EQ(m.query->distanceToEdge(m.polyRef(0, 1), center, m.filter, &mask, normal, hit),
                  kNavSuccess);
        ExpectPoint(hit, 12, 0, 10);
    }
    QueriedMesh m(Quad1());
    const float center[3] = {2, 0, 5};
    // A start polygon that the filter refuses and a null reference give the same bare failure.
    m.filter.includeFlags = 0;
    EXPECT_EQ(m.query->distanceToEdge(m.polyRef(0, 0), center, m.filter, &mask, normal, hit), kNavFailure);
    EXPECT_EQ(m.query->distanceToEdge(0, center, m.filter, &mask, normal, hit), kNavFailure);
}

TEST(FindNearestPoly, ABoxOverNoPolygonFindsNothing)
{
    QueriedMesh m(Quad1());
    const float ext[3] = {1, 1, 1};
    // The box reaches 1 unit each way from the centre. Around x 10.5 it goes back to 9.5 and
    // overlaps the quad, so the nearest point is on the edge at x = 10; around (30, 30) it
    // overlaps nothing.
    const struct
    {
        float center[3];
        dtPolyHandle ref;
        float nearest[3];
    } cases[] = {
        {{5, 0.5f, 5}, m.polyRef(0, 0), {5, 0, 5}},
        {{10.5f, 0, 3}, m.polyRef(0, 0), {10, 0, 3}},
        {{30, 0, 30}, 0, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        dtPolyHandle ref = 99;
        // The 7s must be overwritten even when nothing is found, where the expected point is all
        // zeros.
        float nearest[3] = {7, 7, 7};
        EXPECT_EQ(m.query->findNearestPoly(c.center, ext, m.filter, &ref, nearest), kNavSuccess);
        EXPECT_EQ(ref, c.ref);
        ExpectPoint(nearest, c.nearest[0], c.nearest[1], c.nearest[2]);
    }
    const float center[3] = {5, 0, 5};
    dtPolyHandle ref = 99;
    // The box now covers a polygon that the filter refuses, which is also success with reference
    // 0. The nearest point may be null.
    m.filter.includeFlags = 2;
    EXPECT_EQ(m.query->findNearestPoly(center, ext, m.filter, &ref, nullptr), kNavSuccess);
    EXPECT_EQ(ref, 0u);
}

struct Segments
{
    NavStatus status;
    // One entry of six floats per segment, its two end points. refs runs parallel to it and stays
    // empty when no references were asked for.
    std::vector<std::vector<float>> points;
    std::vector<dtPolyHandle> refs;
};

// Asking for references changes which segments come back. Without them the query lists walls
// alone; with them it also lists portals, each with its neighbour's reference, and gives walls 0.
Segments WallSegments(const QueriedMesh& m, dtPolyHandle ref, bool withRefs, int maxSegments = 16)
{
    std::vector<float> segs(static_cast<size_t>(maxSegments) * 6);
    std::vector<dtPolyHandle> refs(static_cast<size_t>(maxSegments));
    int count = 0;
    Segments out;
    out.status = m.query->polyWallSegments(ref, m.filter, segs.data(), withRefs ? refs.data() : nullptr,
                                           &count, maxSegments);
    for (int i = 0; i < count; ++i)
        out.points.emplace_back(segs.begin() + i * 6, segs.begin() + i * 6 + 6);
    if (withRefs)
        out.refs.assign(refs.begin(), refs.begin() + count);
    return out;
}

TEST(PolyWallSegments, CoveredEdgesArePortalsAndTheRestWalls)
{
    {
        SCOPED_TRACE("inner edges");
        QueriedMesh m(Strip3());
        const Segments walls = WallSegments(m, m.polyRef(0, 1), false);
        EXPECT_EQ(walls.points.size(), 2u);
        // The four edges come back in polygon order, portals to both neighbours alternating with
        // walls.
        const Segments all = WallSegments(m, m.polyRef(0, 1), true);
        EXPECT_EQ(all.refs, (std::vector<dtPolyHandle>{m.polyRef(0, 0), 0, m.polyRef(0, 2), 0}));
    }
    {
        SCOPED_TRACE("a border edge fully covered");
        QueriedMesh m(Grid2x2());
        const Segments walls = WallSegments(m, m.polyRef(0, 1), false);
        // Tile 0's polygon 1 (x 5..10, z 0..5): walls along z = 0 only; x = 10 and z = 5 are covered.
        ASSERT_EQ(walls.points.size(), 1u);
        // Indices 2 and 5 are the z of the two end points.
        EXPECT_FLOAT_EQ(walls.points[0][2], 0.0f);
        EXPECT_FLOAT_EQ(walls.points[0][5], 0.0f);
    }
    {
        SCOPED_TRACE("a border edge half covered");
        QueriedMesh m(HalfEdge(0.0f, false));
        const Segments all = WallSegments(m, m.polyRef(0, 0), true);
        std::vector<dtPolyHandle> portals;
        int wallsOnTheBorder = 0;
        for (size_t i = 0; i < all.points.size(); ++i)
        {
            // Indices 0 and 3 are the x of the two ends, so this keeps just the segments that lie
            // on the border x = 0.
            if (all.points[i][0] != 0.0f || all.points[i][3] != 0.0f)
                continue;
            if (all.refs[i] != 0)
                portals.push_back(all.refs[i]);
            else
            {
                ++wallsOnTheBorder;
                // The smaller and larger z are compared because the direction of the segment is
                // not pinned. The wall is the uncovered part, z 5 to 10.
                EXPECT_NEAR(std::fmin(all.points[i][2], all.points[i][5]), 5.0f, 0.05f);
                EXPECT_NEAR(std::fmax(all.points[i][2], all.points[i][5]), 10.0f, 0.05f);
            }
        }
        EXPECT_EQ(portals, std::vector<dtPolyHandle>{m.polyRef(1, 0)});
        EXPECT_EQ(wallsOnTheBorder, 1);
        // Three whole edges plus the border split into a portal and a wall make 5. Without
        // references the portal drops out and leaves 4, which overflow the two places given
        // further down.
        EXPECT_EQ(all.points.size(), 5u);
        EXPECT_EQ(WallSegments(m, m.polyRef(0, 0), false).points.size(), 4u);
        EXPECT_EQ(WallSegments(m, m.polyRef(0, 0), false, 2).status, kNavSuccess | kNavBufferTooSmall);
    }
    QueriedMesh m(Quad1());
    EXPECT_EQ(WallSegments(m, 0, true).status, kNavFailure | kNavInvalidParam);
}

// A ramp winding round a square: S (0..10, 0..10 at y 0), then B, C and D round it, rising,
// and E over S, reached from D only. Neighbours share vertices: E meets S only in 2D.
TileSetSpec Spiral()
{
    TileSpec tile;
    tile.verts = {{0, 0, 0},   {0, 0, 10},  {10, 0, 10}, {10, 0, 0}, {20, 1, 0}, {20, 1, 10},
                  {10, 2, 20}, {20, 2, 20}, {0, 3, 10},  {0, 3, 20}, {0, 4, 0},  {10, 4, 0}};
    // All five polygons use vertex 2, the corner (10, 0, 10). Neighbours share a whole edge: 2-3
    // joins S and B, 2-5 joins B and C, 2-6 joins C and D, and 2-8 joins D and E. E and S have
    // just the one vertex in common, so no step leads from one to the other.
    tile.polys = {{{0, 1, 2, 3}}, {{3, 2, 5, 4}}, {{2, 6, 7, 5}}, {{8, 9, 6, 2}}, {{10, 8, 2, 11}}};
    return OneTileSet(20.0f, 8, tile);
}

TEST(LocalNeighbourhood, APolygonOverlappingAFoundOneIsDropped)
{
    QueriedMesh m(Spiral());
    const float center[3] = {5, 0, 5};
    dtPolyHandle refs[8], parents[8];
    int count = 0;
    // A radius of 30 covers the whole spiral, so E is missing from the result because it overlaps
    // S and not because it is too far away.
    EXPECT_EQ(m.query->localNeighbourhood(m.polyRef(0, 0), center, 30.0f, m.filter, refs, parents, &count, 8),
              kNavSuccess);
    EXPECT_EQ(
        std::vector<dtPolyHandle>(refs, refs + count),
        (std::vector<dtPolyHandle>{m.polyRef(0, 0), m.polyRef(0, 1), m.polyRef(0, 2), m.polyRef(0, 3)}));
    // A parent is the polygon through which this one was reached, and the start has 0.
    EXPECT_EQ(std::vector<dtPolyHandle>(parents, parents + count),
              (std::vector<dtPolyHandle>{0, m.polyRef(0, 0), m.polyRef(0, 1), m.polyRef(0, 2)}));
    // From D, E is found first and S is the one dropped.
    EXPECT_EQ(m.query->localNeighbourhood(m.polyRef(0, 3), center, 30.0f, m.filter, refs, nullptr, &count, 8),
              kNavSuccess);
    // The finds are counted and not compared as a list, so their order is left open here.
    const std::vector<dtPolyHandle> found(refs, refs + count);
    EXPECT_EQ(std::count(found.begin(), found.end(), m.polyRef(0, 4)), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), m.polyRef(0, 0)), 0);
}

TEST(LocalNeighbourhood, ResultsStopAtTheRadiusAndAtMaxResult)
{
    QueriedMesh m(Strip3());
    // The edges to both neighbours are 5 away, so a radius of 20 reaches across them and the
    // radius of 1 at the end stays within the start polygon.
    const float center[3] = {15, 0, 5};
    dtPolyHandle refs[8], parents[8];
    int count = 0;
    EXPECT_EQ(m.query->localNeighbourhood(m.polyRef(0, 1), center, 20.0f, m.filter, refs, parents, &count, 8),
              kNavSuccess);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(refs[0], m.polyRef(0, 1));
    EXPECT_EQ(parents[0], 0u);
    // Either neighbour may come second, since both are reached from the start.
    EXPECT_EQ(parents[1], m.polyRef(0, 1));
    EXPECT_EQ(m.query->localNeighbourhood(m.polyRef(0, 1), center, 20.0f, m.filter, refs, nullptr, &count, 2),
              kNavSuccess | kNavBufferTooSmall);
    // count is the number of references written, not the number in reach, which is 3.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m.query->localNeighbourhood(m.polyRef(0, 1), center, 1.0f, m.filter, refs, nullptr, &count, 8),
              kNavSuccess);
    EXPECT_EQ(count, 1);
}
} // namespace
