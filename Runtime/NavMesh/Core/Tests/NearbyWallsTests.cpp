/*
 * Checks the small cache of wall segments kept around a position. Update fills it from a polygon,
 * a range and a filter, and AddSegment keeps the entries sorted by squared distance within a
 * capacity of eight. The tests run Update on a strip of quads and then drive AddSegment directly
 * to fix the order of insertion and eviction.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "Runtime/NavMesh/Core/NearbyWalls.h"
#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
TEST(NearbyWalls, PolygonZeroClearsTheCache)
{
    QueriedMesh m(Strip3());
    NearbyWalls walls;
    const float position[3] = {1, 0, 1};
    walls.Update(m.polyRef(0, 0), position, 2.0f, *m.query, m.filter);
    ASSERT_EQ(walls.SegmentCount(), 2);
    walls.Update(0, position, 2.0f, *m.query, m.filter);
    EXPECT_EQ(walls.SegmentCount(), 0);
    // FLT_MAX marks a cache with no position, which no real centre would match.
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(walls.Centre()[a], FLT_MAX);
}

TEST(NearbyWalls, UpdateKeepsTheWallsInRangeNearestFirst)
{
    QueriedMesh m(Strip3());
    NearbyWalls walls;
    {
        SCOPED_TRACE("the corner of the first quad");
        const float position[3] = {1, 0, 0.5f};
        walls.Update(m.polyRef(0, 0), position, 2.0f, *m.query, m.filter);
        ASSERT_EQ(walls.SegmentCount(), 2);
        // The range is a distance but the stored values are squares: the wall at z = 0 is 0.5 away
        // and gives 0.25, the one at x = 0 is 1 away and gives 1.
        EXPECT_FLOAT_EQ(walls.SegmentAt(0).squaredDistance, 0.25f);
        EXPECT_FLOAT_EQ(walls.SegmentAt(1).squaredDistance, 1.0f);
        EXPECT_EQ(walls.Centre()[0], 1.0f);
    }
    {
        SCOPED_TRACE("a neighbour the filter refuses is a wall");
        const float position[3] = {9, 0, 5};
        walls.Update(m.polyRef(0, 0), position, 2.0f, *m.query, m.filter);
        // The side walls are 5 away, out of range, and the edge at x = 10 is open to the next
        // quad. The empty result also shows that Update discards the two walls found before.
        EXPECT_EQ(walls.SegmentCount(), 0);
        dtQueryFilter groundOnly = m.filter;
        // The next quad lacks this flag, so the way through x = 10 closes and its edge becomes a
        // wall at distance 1.
        groundOnly.includeFlags = 1;
        walls.Update(m.polyRef(0, 0), position, 2.0f, *m.query, groundOnly);
        ASSERT_EQ(walls.SegmentCount(), 1);
        EXPECT_FLOAT_EQ(walls.SegmentAt(0).squaredDistance, 1.0f);
        EXPECT_EQ(walls.SegmentAt(0).p[0], 10.0f);
        EXPECT_EQ(walls.SegmentAt(0).q[0], 10.0f);
    }
}

TEST(NearbyWalls, AddSegmentKeepsTheEightNearest)
{
    NearbyWalls walls;
    // The segment's p.x tells which one it is.
    auto add = [&](float d, float tag)
    {
        const float segment[6] = {tag, 0, 0, tag, 0, 1};
        walls.AddSegment(d, segment);
    };
    auto tags = [&]
    {
        std::vector<float> out;
        for (int i = 0; i < walls.SegmentCount(); ++i)
            out.push_back(walls.SegmentAt(i).p[0]);
        return out;
    };
    // The shuffled order makes entries go in at the front (1), in the middle (3) and at the end
    // (8).
    for (int i : {5, 1, 3, 8, 2, 7, 4, 6})
        add(static_cast<float>(i), static_cast<float>(i));
    EXPECT_EQ(tags(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The cache is full, so a nearer segment pushes out the farthest, 8.
    add(0.5f, 0);
    EXPECT_EQ(tags(), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Equal distances go after the stored ones; not nearer than the last with eight stored: dropped.
    add(3.0f, 30);
    EXPECT_EQ(tags(), (std::vector<float>{0, 1, 2, 3, 30, 4, 5, 6}));
    // The last entry is also at 6, and a tie does not displace it.
    add(6.0f, 60);
    EXPECT_EQ(tags(), (std::vector<float>{0, 1, 2, 3, 30, 4, 5, 6}));
    walls.Reset();
    add(2.0f, 2);
    add(2.0f, 20);
    EXPECT_EQ(tags(), (std::vector<float>{2, 20}));
}

} // namespace
