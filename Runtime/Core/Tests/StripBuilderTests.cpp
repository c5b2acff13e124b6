#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

#include "Runtime/Core/Geometry/Internal/RankRadixSort.h"
#include "Runtime/Core/Geometry/StripBuilder.h"

namespace
{
using Indices = std::vector<uint32_t>;
using Strip = std::vector<int32_t>;

// The joined strip of a triangle list, or false when the builder refuses it.
bool BuildStrip(const Indices& triangles, Strip& strip)
{
    StripBuilder builder;
    StripBuilderInput input;
    input.triangleCount = static_cast<uint32_t>(triangles.size() / 3);
    input.indices32 = triangles.data();
    StripSet set;
    if (!builder.Init(input) || !builder.Build(set))
        return false;
    EXPECT_EQ(set.stripCount, 1);
    strip.assign(set.stripIndices, set.stripIndices + set.stripLengths[0]);
    return true;
}

Strip StripOf(const Indices& triangles)
{
    Strip strip;
    EXPECT_TRUE(BuildStrip(triangles, strip));
    return strip;
}

// A triangle in a canonical rotation that keeps its winding.
using Triangle = std::array<int64_t, 3>;
Triangle Canonical(int64_t a, int64_t b, int64_t c)
{
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::map<Triangle, int> TrianglesOfList(const Indices& triangles)
{
    std::map<Triangle, int> result;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        ++result[Canonical(triangles[i], triangles[i + 1], triangles[i + 2])];
    return result;
}

// Every other triangle of a strip is wound the other way; those with a repeated vertex
// have no area.
std::map<Triangle, int> TrianglesOfStrip(const Strip& strip)
{
    std::map<Triangle, int> result;
    for (size_t i = 2; i < strip.size(); ++i)
    {
        const int64_t a = strip[i - 2], b = strip[i - 1], c = strip[i];
        if (a == b || b == c || a == c)
            continue;
        ++result[(i % 2) == 0 ? Canonical(a, b, c) : Canonical(b, a, c)];
    }
    return result;
}

TEST(StripBuilder, SmallListsGiveTheirStrips)
{
    struct Case
    {
        const char* name;
        Indices triangles;
        Strip strip;
    };
    const Case cases[] = {
        {"one triangle", {0, 1, 2}, {2, 0, 1}},
        {"two triangles sharing an edge", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {"two apart, joined with the parity repaired", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
        // The neighbour runs the shared edge the same way: two strips.
        {"a neighbour wound the same way", {0, 1, 2, 1, 2, 3}, {2, 0, 1, 1, 3, 3, 3, 1, 2}},
        {"no triangles", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripOf(c.triangles), c.strip) << c.name;
}

TEST(StripBuilder, AnEdgeOfThreeTrianglesIsRefused)
{
    Strip strip;
    EXPECT_FALSE(BuildStrip({0, 1, 2, 1, 0, 3, 0, 1, 4}, strip));
    // A triangle repeating a vertex holds its edge twice, next to the neighbour's.
    EXPECT_FALSE(BuildStrip({0, 1, 1, 1, 0, 3}, strip));

    StripBuilder builder;
    StripSet set;
    EXPECT_FALSE(builder.Build(set));
    StripBuilderInput noIndices;
    noIndices.triangleCount = 1;
    EXPECT_FALSE(builder.Init(noIndices));
}

TEST(StripBuilder, SixteenAndThirtyTwoBitIndicesGiveTheSameStrip)
{
    const Indices wide = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 7, 8, 9};
    const std::vector<uint16_t> narrow(wide.begin(), wide.end());
    StripBuilder builder;
    StripBuilderInput input;
    input.triangleCount = 5;
    input.indices16 = narrow.data();
    // The 16-bit indices win over the 32-bit ones.
    const Indices other = {9, 9, 9};
    input.indices32 = other.data();
    StripSet set;
    ASSERT_TRUE(builder.Init(input));
    ASSERT_TRUE(builder.Build(set));
    EXPECT_EQ(Strip(set.stripIndices, set.stripIndices + set.stripLengths[0]), StripOf(wide));
}

Indices Grid(uint32_t width, uint32_t height)
{
    Indices triangles;
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t a = y * (width + 1) + x, b = a + 1, c = a + width + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    return triangles;
}

// Grids with some triangles dropped, some flipped, every triangle rotated at random and the
// list shuffled; and loose soups of triangles over few vertices (retried until no edge has
// three triangles).
Indices RandomMesh(std::mt19937& random, int kind)
{
    Indices triangles;
    if (kind == 0)
    {
        const Indices grid = Grid(2 + random() % 12, 1 + random() % 12);
        for (size_t i = 0; i < grid.size(); i += 3)
        {
            if (random() % 8 == 0)
                continue;
            uint32_t t[3] = {grid[i], grid[i + 1], grid[i + 2]};
            if (random() % 6 == 0)
                std::swap(t[1], t[2]);
            std::rotate(t, t + random() % 3, t + 3);
            triangles.insert(triangles.end(), t, t + 3);
        }
        std::vector<size_t> order(triangles.size() / 3);
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        Indices shuffled;
        for (size_t i : order)
            shuffled.insert(shuffled.end(), triangles.begin() + 3 * i, triangles.begin() + 3 * i + 3);
        return shuffled;
    }
    const uint32_t vertices = 5 + random() % 20;
    const size_t count = 1 + random() % 30;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t a = random() % vertices, b = random() % vertices, c = random() % vertices;
        if (a != b && b != c && a != c)
            triangles.insert(triangles.end(), {a, b, c});
    }
    return triangles;
}

// The strip's triangles with area are exactly the input's, each with its input winding.
TEST(StripBuilder, StripsHoldTheInputTrianglesWithTheirWinding)
{
    for (const auto& [width, height] : {std::pair{1u, 1u}, {2u, 1u}, {7u, 3u}, {16u, 16u}, {33u, 5u}})
    {
        const Indices grid = Grid(width, height);
        EXPECT_EQ(TrianglesOfStrip(StripOf(grid)), TrianglesOfList(grid)) << width << "x" << height;
    }
    std::mt19937 random(1234);
    int built = 0;
    for (int i = 0; i < 400; ++i)
    {
        const Indices mesh = RandomMesh(random, i % 2);
        Strip strip;
        if (!BuildStrip(mesh, strip))
            continue;
        ++built;
        ASSERT_EQ(TrianglesOfStrip(strip), TrianglesOfList(mesh)) << "mesh " << i;
    }
    EXPECT_GT(built, 250);
}

TEST(RankRadixSort, SortsStablyAndByConsecutiveKeys)
{
    RankRadixSort sorter;
    const uint32_t keys[] = {3, 1, 0x100, 1, 0};
    ASSERT_TRUE(sorter.Sort(keys, 5, false));
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 5),
              (std::vector<uint32_t>{4, 1, 3, 0, 2}));

    // Signed: negative keys first.
    const int32_t signedKeys[] = {5, -1, 0, -300, 7};
    ASSERT_TRUE(sorter.Sort(reinterpret_cast<const uint32_t*>(signedKeys), 5, true));
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 5),
              (std::vector<uint32_t>{3, 1, 2, 0, 4}));

    // (major, minor) by sorting on minor, then on major.
    RankRadixSort pairs;
    const uint32_t minor[] = {2, 1, 1, 0};
    const uint32_t major[] = {1, 1, 0, 1};
    ASSERT_TRUE(pairs.Sort(minor, 4, false));
    ASSERT_TRUE(pairs.Sort(major, 4, false));
    EXPECT_EQ(std::vector<uint32_t>(pairs.GetRanks(), pairs.GetRanks() + 4),
              (std::vector<uint32_t>{2, 3, 1, 0}));
}
} // namespace
