/*
 * Checks mathematical properties of the two-dimensional noise instead of stored samples: zeros at
 * integer points, mirror symmetry, a period of 256, the range, and behaviour at the ends of the
 * float range. Most comparisons are exact, so they also demand that equivalent coordinates lead to
 * the same arithmetic.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "Runtime/Core/Math/PerlinNoise.h"

namespace
{
TEST(PerlinNoise, ZeroAtEveryIntegerPoint)
{
    for (int x = -300; x <= 300; x += 7)
        for (int y = -300; y <= 300; y += 11)
            EXPECT_EQ(PerlinNoise2D(static_cast<float>(x), static_cast<float>(y)), 0.0f) << x << ", " << y;
}

TEST(PerlinNoise, MirrorSymmetricAboutBothAxes)
{
    // The fixed seed makes each run draw the same points, so a failure can be repeated.
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> value(0.0f, 600.0f);
    for (int i = 0; i < 500; ++i)
    {
        const float x = value(rng);
        const float y = value(rng);
        const float n = PerlinNoise2D(x, y);
        EXPECT_EQ(PerlinNoise2D(-x, y), n);
        EXPECT_EQ(PerlinNoise2D(x, -y), n);
        EXPECT_EQ(PerlinNoise2D(-x, -y), n);
    }
}

TEST(PerlinNoise, RepeatsEvery256UnitsAlongEachAxis)
{
    // Coordinates on a 1/64 grid, so that adding 256 is exact.
    for (int i = 0; i < 64 * 6; i += 5)
    {
        for (int j = 0; j < 64 * 6; j += 9)
        {
            // Runs from 0 to just under 6. Dividing by 64 is exact in float, which the bitwise
            // equal results below depend on.
            const float x = i / 64.0f;
            const float y = j / 64.0f;
            const float n = PerlinNoise2D(x, y);
            EXPECT_EQ(PerlinNoise2D(x + 256.0f, y), n);
            EXPECT_EQ(PerlinNoise2D(x, y + 256.0f), n);
            EXPECT_EQ(PerlinNoise2D(x + 512.0f, y + 1024.0f), n);
        }
    }
}

TEST(PerlinNoise, VariesWithinTheUnitRange)
{
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        for (int j = 0; j < 200; ++j)
        {
            // The steps 0.37 and 0.29 land mostly between integer points, where the noise is not
            // forced to zero.
            const float n = PerlinNoise2D(i * 0.37f, j * 0.29f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // A function that returned zero everywhere would satisfy the bounds of 1, so the samples must
    // also pass 0.5 on both sides.
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
}

TEST(PerlinNoise, HugeCoordinatesUseTheLowBitsOfTheirIntegerPart)
{
    // 2^24 + 38 is exact in float; beyond the int range every float is a multiple of 256.
    EXPECT_EQ(PerlinNoise2D(16777254.0f, 0.5f), PerlinNoise2D(38.0f, 0.5f));
    // Near 1e10 neighbouring floats are 1024 apart, so the value has no fraction and its low eight
    // bits are zero, as for 0.
    EXPECT_EQ(PerlinNoise2D(1e10f, 0.5f), PerlinNoise2D(0.0f, 0.5f));
    EXPECT_EQ(PerlinNoise2D(0.25f, 3e9f), PerlinNoise2D(0.25f, 0.0f));
    EXPECT_EQ(PerlinNoise2D(-FLT_MAX, 0.75f), PerlinNoise2D(0.0f, 0.75f));
    EXPECT_TRUE(std::isfinite(PerlinNoise2D(FLT_MAX, FLT_MAX)));
}

TEST(PerlinNoise, NonFiniteCoordinatesGiveNaN)
{
    const float inf = INFINITY;
    const float nan = NAN;
    // NaN is unequal to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(PerlinNoise2D(nan, 0.5f)));
    EXPECT_TRUE(std::isnan(PerlinNoise2D(0.5f, nan)));
    EXPECT_TRUE(std::isnan(PerlinNoise2D(inf, 0.5f)));
    EXPECT_TRUE(std::isnan(PerlinNoise2D(0.5f, -inf)));
}
} // namespace
