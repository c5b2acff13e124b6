// Strip expansion by position with alternating winding and skipped degenerate positions, in
// all index widths, and strips built from grids that expand back to the grid's triangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

namespace
{
using Triangle = std::array<uint32_t, 3>;

// The same triangle with the same winding starts at its smallest index.
Triangle Canonical(Triangle t)
{
    // Rotating moves the start corner but keeps the cyclic order, so {2, 0, 1} becomes {0, 1, 2}
    // while the reversed {0, 2, 1} stays as it is and still compares as different. At most two
    // rotations are needed, also with repeated indices.
    while (t[0] > t[1] || t[0] > t[2])
        t = {t[1], t[2], t[0]};
    return t;
}

// Makes two lists comparable whatever order their triangles come in and whichever corner each
// starts at. Repeated triangles are kept, so a triangle emitted twice shows as a difference. A
// count of 0 gives an empty result.
std::vector<Triangle> SortedTriangles(const uint32_t* indices, size_t count)
{
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < count; i += 3)
        triangles.push_back(Canonical({indices[i], indices[i + 1], indices[i + 2]}));
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

TEST(TriangleStrips, ExpandByPositionInEveryWidth)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    };
    // Winding follows the position in the strip, not the number of triangles emitted. In {0, 1, 2,
    // 2, 3, 4} positions 1 and 2 repeat index 2 and are skipped, yet they count: (2, 3, 4) sits at
    // odd position 3 and comes out as (3, 2, 4).
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        const uint32_t n = static_cast<uint32_t>(c.strip.size());
        const std::vector<uint32_t> strip32(c.strip.begin(), c.strip.end());
        // The count must leave out degenerate positions, because the lists below are sized from
        // the expected triangles and the expansion writes into them unchecked by this test. A
        // mismatch therefore ends the test here.
        ASSERT_EQ(CountStripTriangles(c.strip.data(), n) * 3, c.triangles.size());
        ASSERT_EQ(CountStripTriangles32(strip32.data(), n) * 3, c.triangles.size());

        std::vector<uint16_t> list16(c.triangles.size());
        DestripifyIndices(c.strip.data(), n, list16.data());
        EXPECT_EQ(std::vector<uint32_t>(list16.begin(), list16.end()), c.triangles);
        std::vector<uint32_t> list32(c.triangles.size());
        StripToTriangles16To32(c.strip.data(), n, list32.data());
        EXPECT_EQ(list32, c.triangles);
        StripToTriangles32(strip32.data(), n, list32.data());
        EXPECT_EQ(list32, c.triangles);

        // Appending keeps what the list held.
        for (bool wide : {false, true})
        {
            dynamic_array<uint32_t> appended(kMemDefault);
            // Values from 100 up occur in none of the strips, so an overwritten entry cannot pass
            // for a kept one.
            for (uint32_t i = 0; i < 6; ++i)
                appended.push_back(100 + i);
            if (wide)
                AppendStripAsTriangles(strip32.data(), n, appended);
            else
                AppendStripAsTriangles(c.strip.data(), n, appended);
            std::vector<uint32_t> expected = {100, 101, 102, 103, 104, 105};
            expected.insert(expected.end(), c.triangles.begin(), c.triangles.end());
            EXPECT_EQ(std::vector<uint32_t>(appended.begin(), appended.end()), expected) << wide;
        }
    }
}

TEST(TriangleStrips, BuildingAStripOfOneTriangleOrNone)
{
    dynamic_array<uint32_t> strip(kMemDefault);
    const uint32_t triangle[] = {0, 1, 2};
    ASSERT_TRUE(Mesh::BuildTriangleStrip(triangle, 3, strip));
    std::vector<uint32_t> expanded(CountStripTriangles32(strip.data(), uint32_t(strip.size())) * 3);
    StripToTriangles32(strip.data(), uint32_t(strip.size()), expanded.data());
    EXPECT_EQ(SortedTriangles(expanded.data(), expanded.size()), SortedTriangles(triangle, 3));

    // The strip still holds the result of the build above, so this also shows that a refused build
    // empties its output.
    EXPECT_FALSE(Mesh::BuildTriangleStrip(triangle, 0, strip));
    EXPECT_TRUE(strip.empty());
}

TEST(TriangleStrips, GridStripsExpandToTheGridsTrianglesWithTheirWindings)
{
    for (uint32_t size = 2; size <= 30; ++size)
    {
        std::vector<uint32_t> list;
        const uint32_t row = size + 1;
        for (uint32_t y = 0; y < size; ++y)
        {
            for (uint32_t x = 0; x < size; ++x)
            {
                // With size 2 a row has 3 vertices, so cell (1, 1) has corners 4, 5, 7, 8 and
                // gives (4, 5, 7) and (7, 5, 8). The two triangles run along their shared edge in
                // opposite directions, which gives both the same facing.
                const uint32_t a = y * row + x, b = a + 1, c = a + row, d = c + 1;
                list.insert(list.end(), {a, b, c, c, b, d});
            }
        }
        dynamic_array<uint32_t> strip(kMemDefault);
        ASSERT_TRUE(Mesh::BuildTriangleStrip(list.data(), uint32_t(list.size()), strip)) << size;
        std::vector<uint32_t> expanded(CountStripTriangles32(strip.data(), uint32_t(strip.size())) * 3);
        StripToTriangles32(strip.data(), uint32_t(strip.size()), expanded.data());
        // The builder may reorder triangles and start them at another corner, so both sides are
        // normalised first; a flipped, lost or doubled triangle still fails.
        EXPECT_EQ(SortedTriangles(expanded.data(), expanded.size()),
                  SortedTriangles(list.data(), list.size()))
            << size;
    }
}
} // namespace
