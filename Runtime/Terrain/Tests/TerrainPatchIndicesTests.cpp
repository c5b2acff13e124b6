/*
 * Checks the triangle patterns of a terrain patch by geometry instead of against stored tables.
 * For every edge mask the test builds the triangle list, checks its winding, counts which
 * triangles cover a set of sample points and looks at the vertices used along stitched edges. It
 * then decodes the cached strip for the same mask and requires the same triangles as the list.
 * Small helpers turn indices into grid points and triangles into a form that can be sorted and
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"

namespace
{
struct Point
{
    double x, z;
};

// Indices run along z first, 17 to a column: index 20 is x 1, z 3.
Point VertexOf(uint32_t index)
{
    return {double(index / 17), double(index % 17)};
}

// Twice the signed area of the triangle. The sign gives the winding, and 0 means the three points
// are in line.
double Cross(Point a, Point b, Point c)
{
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

using Triangle = std::array<uint32_t, 3>;

// Rotated so that the smallest index leads: the same triangle with the same winding compares equal.
Triangle Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    // Indices are rotated and not sorted, since swapping two would hide a flipped winding: 5, 9, 2
    // becomes 2, 5, 9, while 5, 2, 9 becomes 2, 9, 5.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::vector<Triangle> Triangles(const uint32_t* indices, size_t count)
{
    std::vector<Triangle> out;
    // Triangles with a repeated index cover no area and serve to join parts of a strip, so they
    // are left out of the comparison.
    for (size_t i = 0; i + 2 < count; i += 3)
        if (indices[i] != indices[i + 1] && indices[i + 1] != indices[i + 2] && indices[i] != indices[i + 2])
            out.push_back(Canonical(indices[i], indices[i + 1], indices[i + 2]));
    // Sorting makes the order of triangles irrelevant but keeps duplicates, so a triangle drawn
    // twice still shows up.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TerrainPatchIndicesTest, EveryMaskCoversTheCellsOnceWithTheGridsWinding)
{
    for (int32_t mask = 0; mask < kTerrainPatchEdgeMasks; ++mask)
    {
        SCOPED_TRACE(mask);
        dynamic_array<uint32_t> list(kMemTempAlloc);
        BuildPatchTriangleList(mask, list);
        ASSERT_EQ(list.size() % 3, 0u);
        // A set bit leaves an edge at full detail and a clear bit stitches it, so mask 15 has no
        // stitched edge and mask 0 has four.
        const int32_t stitchedEdges = 4 - __builtin_popcount(unsigned(mask));
        if (mask == 15)
        {
            // 16 x 16 cells of two triangles each.
            EXPECT_EQ(list.size() / 3, 512u);
        }
        if (mask == 0)
        {
            // Each stitched edge has 8 segments in place of 16 and saves 8 triangles: 512 - 4 x 8
            // = 480.
            EXPECT_EQ(list.size() / 3, 480u);
        }
        EXPECT_LE(list.size(), 1734u);

        // Sample points off every edge a triangle can have: each lies in exactly one triangle.
        std::vector<int32_t> hits(16 * 16 * 4, 0);
        for (size_t t = 0; t < list.size(); t += 3)
        {
            const Point a = VertexOf(list[t]), b = VertexOf(list[t + 1]), c = VertexOf(list[t + 2]);
            // The strict comparison rejects triangles without area as well as flipped ones.
            EXPECT_LT(Cross(a, b, c), 0.0) << "triangle " << t / 3;
            for (int32_t cell = 0; cell < 256; ++cell)
                for (int32_t s = 0; s < 4; ++s)
                {
                    // The cell divisions are whole-number ones: cell 35 with s = 3 gives x 2.763
                    // and z 3.757.
                    const Point p{cell / 16 + 0.2 + 0.55 * (s & 1) + 0.013,
                                  cell % 16 + 0.3 + 0.45 * (s >> 1) + 0.007};
                    // A point on a shared edge would count for both triangles, which is why the
                    // sample offsets avoid edges.
                    if (Cross(a, b, p) <= 0.0 && Cross(b, c, p) <= 0.0 && Cross(c, a, p) <= 0.0)
                        ++hits[size_t(cell * 4 + s)];
                }
            // A stitched edge keeps only its even vertices.
            for (uint32_t v : {list[t], list[t + 1], list[t + 2]})
            {
                const int32_t x = int32_t(v / 17), z = int32_t(v % 17);
                if (!(mask & kTerrainEdgeLeft) && x == 0)
                {
                    EXPECT_EQ(z % 2, 0);
                }
                if (!(mask & kTerrainEdgeRight) && x == 16)
                {
                    EXPECT_EQ(z % 2, 0);
                }
                if (!(mask & kTerrainEdgeTop) && z == 16)
                {
                    EXPECT_EQ(x % 2, 0);
                }
                if (!(mask & kTerrainEdgeBottom) && z == 0)
                {
                    EXPECT_EQ(x % 2, 0);
                }
            }
        }
        // A gap leaves a point at 0 and an overlap brings it to 2 or more; either one fails the
        // count.
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), long(hits.size())) << stitchedEdges << " stitched";

        // The cached strip decodes to the same triangles, in 16 bits.
        uint32_t count = 0;
        const uint16_t* strip = GetPatchIndices(mask, count);
        ASSERT_NE(strip, nullptr);
        ASSERT_GT(count, 0u);
        // A patch has 17 x 17 = 289 vertices, so 288 is the highest index.
        EXPECT_TRUE(std::all_of(strip, strip + count, [](uint16_t i) { return i < 289; }));
        std::vector<uint32_t> decoded(size_t(CountStripTriangles(strip, count)) * 3);
        StripToTriangles16To32(strip, count, decoded.data());
        EXPECT_EQ(Triangles(decoded.data(), decoded.size()), Triangles(list.data(), list.size()));
        uint32_t again = 0;
        // A second request must return the same pointer, not an equal copy.
        EXPECT_EQ(GetPatchIndices(mask, again), strip);
        EXPECT_EQ(again, count);
    }
}

TEST(TerrainPatchIndicesTest, MasksOutsideTheTableHaveNoPattern)
{
    // Starting at 7 shows that a refused mask sets the count to 0 and does not leave it alone. -1
    // and 16 are the nearest values outside 0 to 15.
    uint32_t count = 7;
    EXPECT_EQ(GetPatchIndices(-1, count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GetPatchIndices(16, count), nullptr);
    EXPECT_EQ(count, 0u);
}
} // namespace
