// Vertex welding and the segment-batch bounds.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Player/SegmentBounds.h"
#include "Runtime/Player/WeldVertices.h"

namespace
{
// Copies into a standard vector, which GoogleTest can compare and print element by element.
template <class T> std::vector<T> ToVector(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

template <class T> dynamic_array<T> ToArray(const std::vector<T>& values, MemoryLabel label = kMemTempAlloc)
{
    dynamic_array<T> array(label);
    array.assign(values.begin(), values.end());
    return array;
}

// Turns each position into three floats in the order x, y, z. The vectors then compare exactly,
// and a different number of positions shows as a different length.
std::vector<float> Flatten(const dynamic_array<Vector3f>& positions)
{
    std::vector<float> values;
    for (const Vector3f& p : positions)
        values.insert(values.end(), {p.x, p.y, p.z});
    return values;
}

TEST(WeldVertices, MergesEqualPositionsIntoTheFirstOfThemInOrder)
{
    // One input and what must come of it. The remap has one entry per original vertex, holding
    // that vertex's index among the survivors.
    struct Case
    {
        const char* name;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        bool welded;
        std::vector<uint16_t> remap;
        std::vector<Vector3f> survivors;
        std::vector<uint16_t> weldedIndices;
    };
    const Vector3f a(1, 2, 3), b(4, 5, 6), c(-1, 0, 7);
    // In "mixed", a, b, a, c, b keeps a, b and c as 0, 1 and 2, so the remap is 0, 1, 0, 2, 1. The
    // indices 4, 3, 2, 1, 0 read through it become 1, 2, 0, 1, 0. The result is true only if some
    // vertex was merged.
    const Case cases[] = {
        {"no duplicates", {a, b, c}, {0, 1, 2, 2, 1, 0}, false, {0, 1, 2}, {a, b, c}, {0, 1, 2, 2, 1, 0}},
        {"all equal", {b, b, b, b}, {0, 1, 2, 3, 2, 1}, true, {0, 0, 0, 0}, {b}, {0, 0, 0, 0, 0, 0}},
        {"mixed", {a, b, a, c, b}, {4, 3, 2, 1, 0}, true, {0, 1, 0, 2, 1}, {a, b, c}, {1, 2, 0, 1, 0}},
        {"empty", {}, {}, false, {}, {}, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto positions = ToArray(test.positions);
        auto indices = ToArray(test.indices);
        // Starts with seven stale entries, a length none of the cases has, so the remap must be
        // resized and overwritten even when there is nothing to weld or no vertex at all.
        dynamic_array<uint16_t> remap(7, uint16_t{99}, kMemTempAlloc);

        EXPECT_EQ(test.welded, WeldVertices(positions, indices, remap));

        EXPECT_EQ(test.remap, ToVector(remap));
        EXPECT_EQ(Flatten(ToArray(test.survivors)), Flatten(positions));
        EXPECT_EQ(test.weldedIndices, ToVector(indices));
    }
}

// The remap holds 16-bit entries: beyond 65,536 vertices nothing is welded or changed.
TEST(WeldVertices, RefusesMoreVerticesThanSixteenBitIndicesReach)
{
    // One vertex over the limit. All positions are equal, so a false result cannot come from a
    // lack of duplicates.
    dynamic_array<Vector3f> positions(65537, Vector3f(1, 1, 1), kMemTempAlloc);
    dynamic_array<uint16_t> indices(3, uint16_t{5}, kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);

    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(65537u, positions.size());
    EXPECT_EQ(std::vector<uint16_t>({5, 5, 5}), ToVector(indices));

    // Exactly at the limit the highest index, 65,535, still fits into 16 bits. Shrinking keeps the
    // equal positions, so all of them merge into vertex 0.
    positions.resize_uninitialized(65536);
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(1u, positions.size());
    EXPECT_EQ(65536u, remap.size());
    EXPECT_EQ(std::vector<uint16_t>({0, 0, 0}), ToVector(indices));
}

TEST(SegmentsBounds, HoldsBothEndsOfEverySegmentAndIsEmptyWithoutSegments)
{
    dynamic_array<RaycastSegment> segments(kMemTempAlloc);
    const MinMaxAABB empty = SegmentsBounds(segments);
    EXPECT_TRUE(empty.IsEmpty());
    // The empty box is inside out, with its minimum at plus infinity and its maximum at minus
    // infinity, so the first point added replaces both.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), empty.m_Min.x);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), empty.m_Max.z);

    // The leading value is not a coordinate.
    segments.push_back(RaycastSegment{100.0f, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)});
    // The bounds are taken per component over both ends: x from 1 and -1, y from 2 and 5, z from 3
    // and 0. Neither end is a corner of the result.
    const MinMaxAABB bounds = SegmentsBounds(segments);
    EXPECT_EQ(Vector3f(-1, 2, 0), bounds.m_Min);
    EXPECT_EQ(Vector3f(1, 5, 3), bounds.m_Max);
}

TEST(BoundsOverlapAny, FindsTheFirstOverlapTouchingIncluded)
{
    const MinMaxAABB bounds(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // An AABB is given by its center and its half size, so this one spans 9 to 11 on each axis.
    const AABB apart(Vector3f(10, 10, 10), Vector3f(1, 1, 1));
    // Its minimum corner is the bounds' maximum corner.
    const AABB touching(Vector3f(3, 3, 3), Vector3f(1, 1, 1));
    const AABB boxes[] = {apart, touching};

    // The last argument limits how many boxes are looked at. With 1 the search ends at the box
    // that is apart; with 2 it reaches the touching one.
    EXPECT_FALSE(BoundsOverlapAny(bounds, boxes, 0));
    EXPECT_FALSE(BoundsOverlapAny(bounds, boxes, 1));
    EXPECT_TRUE(BoundsOverlapAny(bounds, boxes, 2));
}
} // namespace
