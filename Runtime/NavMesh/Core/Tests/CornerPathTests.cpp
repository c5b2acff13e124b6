/*
 * Checks how cornerPath turns a polygon path into corner points with flags and polygon references.
 * Each test builds a small mesh, runs the query through CornersOf, which trims the fixed buffers
 * to the returned count, and compares points with ExpectCorners. The cases go from a single
 * polygon over bends and a connection to broken and refused paths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
struct Corner
{
    float x, y, z;
    uint8_t flags;
};

struct Corners
{
    NavStatus status;
    std::vector<Corner> points;
    std::vector<dtPolyHandle> refs;
};

// maxPoints is both the size of the buffers and the limit given to the query, so a small value
// forces the too-small result.
Corners CornersOf(const QueriedMesh& m, const float* start, const float* end,
                  const std::vector<dtPolyHandle>& path, int maxPoints = 8)
{
    std::vector<float> points(static_cast<size_t>(maxPoints) * 3);
    std::vector<uint8_t> flags(static_cast<size_t>(maxPoints));
    std::vector<dtPolyHandle> refs(static_cast<size_t>(maxPoints));
    int count = 0;
    Corners out;
    out.status = m.query->cornerPath(start, end, path.data(), static_cast<int>(path.size()), points.data(),
                                     flags.data(), refs.data(), &count, maxPoints);
    for (int i = 0; i < count; ++i)
        out.points.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2], flags[i]});
    out.refs.assign(refs.begin(), refs.begin() + count);
    return out;
}

void ExpectCorners(const Corners& got, const std::vector<Corner>& expected)
{
    // The sizes must match before the loop indexes both lists; on a mismatch ASSERT leaves this
    // helper only, and the calling test goes on.
    ASSERT_EQ(got.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(got.points[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(got.points[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(got.points[i].z, expected[i].z, 1e-4f) << i;
        EXPECT_EQ(got.points[i].flags, expected[i].flags) << i;
    }
}

TEST(CornerPath, OnePolygonIsStartAndEnd)
{
    QueriedMesh m(Quad1());
    const float start[3] = {2, 0, 2}, end[3] = {8, 0, 7};
    const Corners c = CornersOf(m, start, end, {m.polyRef(0, 0)});
    EXPECT_EQ(c.status, kNavSuccess);
    ExpectCorners(c, {{2, 0, 2, CornerStart}, {8, 0, 7, CornerEnd}});
    // Each reference names the polygon entered at that corner; the end enters none and has 0.
    EXPECT_EQ(c.refs, (std::vector<dtPolyHandle>{m.polyRef(0, 0), 0}));
}

TEST(CornerPath, AnEndEqualToTheLastPointReplacesIt)
{
    QueriedMesh m(Quad1());
    const float start[3] = {2, 0, 2};
    // Start and end coincide, so the list holds one point, and it carries the end flag instead of
    // the start flag.
    const Corners c = CornersOf(m, start, start, {m.polyRef(0, 0)});
    EXPECT_EQ(c.status, kNavSuccess);
    ExpectCorners(c, {{2, 0, 2, CornerEnd}});
}

TEST(CornerPath, AStraightCorridorHasNoInnerCorner)
{
    QueriedMesh m(Strip3());
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 6};
    const Corners c = CornersOf(m, start, end, {m.polyRef(0, 0), m.polyRef(0, 1), m.polyRef(0, 2)});
    EXPECT_EQ(c.status, kNavSuccess);
    ExpectCorners(c, {{5, 0, 5, CornerStart}, {25, 0, 6, CornerEnd}});
}

TEST(CornerPath, AnLShapedCorridorTurnsAtItsInnerVertex)
{
    QueriedMesh m(LShape());
    // The straight line reaches z = 10 at x = 7.7, left of the vertex (10, 10), so the shortest
    // way bends at that vertex.
    const float start[3] = {5, 0, 5}, end[3] = {12, 0, 18};
    const std::vector<dtPolyHandle> path = {m.polyRef(0, 0), m.polyRef(0, 1), m.polyRef(0, 2)};
    const Corners c = CornersOf(m, start, end, path);
    EXPECT_EQ(c.status, kNavSuccess);
    ExpectCorners(c, {{5, 0, 5, CornerStart}, {10, 0, 10, 0}, {12, 0, 18, CornerEnd}});

    SCOPED_TRACE("filling maxPoints");
    // Start and bend fill both places and the end is lost. The status still counts as success,
    // with the too-small detail added.
    const Corners cut = CornersOf(m, start, end, path, 2);
    EXPECT_EQ(cut.status, kNavSuccess | kNavBufferTooSmall);
    ExpectCorners(cut, {{5, 0, 5, CornerStart}, {10, 0, 10, 0}});
}

TEST(CornerPath, AnOffMeshConnectionsEntryIsFlagged)
{
    QueriedMesh m(Link(true));
    const float start[3] = {5, 0, 5}, end[3] = {25, 0, 5};
    const Corners c = CornersOf(m, start, end, {m.polyRef(0, 0), m.polyRef(0, 2), m.polyRef(0, 1)});
    EXPECT_EQ(c.status, kNavSuccess);
    // The entry carries the off-mesh flag, while the landing point (21, 0, 5) is a plain corner.
    ExpectCorners(c,
                  {{5, 0, 5, CornerStart}, {9, 0, 5, CornerOffMesh}, {21, 0, 5, 0}, {25, 0, 5, CornerEnd}});
    // The flagged corner's reference is the connection's own polygon, the middle one of the path.
    EXPECT_EQ(c.refs[1], m.polyRef(0, 2));
}

TEST(CornerPath, ABrokenCorridorEndsAtTheBoundaryNearestTheGoal)
{
    QueriedMesh m(LShape());
    const float start[3] = {5, 0, 5}, end[3] = {15, 0, 15};
    // A and C share only a vertex: there is no portal between them.
    const Corners c = CornersOf(m, start, end, {m.polyRef(0, 0), m.polyRef(0, 2)});
    EXPECT_EQ(c.status, kNavSuccess | kNavPartialResult);
    // (10, 0, 10) is the point of the first polygon nearest to the goal (15, 0, 15). It has no end
    // flag, because the goal was not reached.
    ExpectCorners(c, {{5, 0, 5, CornerStart}, {10, 0, 10, 0}});
    EXPECT_EQ(c.refs[1], m.polyRef(0, 0));
}

TEST(CornerPath, AZeroFirstReferenceIsRefused)
{
    QueriedMesh m(Quad1());
    const float start[3] = {2, 0, 2};
    // The invalid-parameter detail comes with the failure bit, and no corner is read since the
    // count stays 0.
    EXPECT_EQ(CornersOf(m, start, start, {0}).status, kNavFailure | kNavInvalidParam);
}
} // namespace
