#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Core/Tests/MathTestHelpers.h"

namespace
{
const float kHalfSqrt2 = std::sqrt(0.5f);

TEST(Vector3, SharedConstants)
{
    uint32_t bits;
    std::memcpy(&bits, &Vector3f::epsilon, sizeof(bits));
    EXPECT_EQ(bits, 0x3727C5ACu);
    EXPECT_EQ(Vector3f::one, Vector3f(1, 1, 1));
    EXPECT_TRUE(std::isinf(Vector3f::infinityVec.x) && Vector3f::infinityVec.y > 0 &&
                std::isinf(Vector3f::infinityVec.z));
}

TEST(VectorFunctions, OrthoNormalVectorIsUnitAndOrthogonal)
{
    ExpectNear(OrthoNormalVector(Vector3f(0, 0, 1)), Vector3f(0, -1, 0));
    ExpectNear(OrthoNormalVector(Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
    ExpectNear(OrthoNormalVector(Vector3f(0, 1, 0)), Vector3f(-1, 0, 0));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        const Vector3f n = Normalize(Vector3f(value(rng), value(rng), value(rng)));
        const Vector3f o = OrthoNormalVector(n);
        EXPECT_NEAR(Magnitude(o), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(o, n), 0.0f, 1e-6f);
    }
}

TEST(VectorFunctions, OrthoNormalize)
{
    const struct
    {
        Vector3f a, b, expectedA, expectedB;
    } cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 2), Vector3f(0, 0, 5), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
        {Vector3f(3, 0, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 5e-6f, 0), Vector3f(0, 0, 3), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},
        {Vector3f(0, 2, 0), Vector3f(1, 4, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)},
    };
    for (const auto& c : cases)
    {
        Vector3f a = c.a;
        Vector3f b = c.b;
        OrthoNormalize(a, b);
        ExpectNear(a, c.expectedA);
        ExpectNear(b, c.expectedB);
    }
}

TEST(VectorFunctions, OrthoNormalize3)
{
    const struct
    {
        Vector3f a, b, c, expectedA, expectedB, expectedC;
    } cases[] = {
        // c parallel to a becomes a × b.
        {Vector3f(2, 0, 0), Vector3f(0, 3, 0), Vector3f(5, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
         Vector3f(0, 0, 1)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0),
         Vector3f(0, 0, -1)},
        {Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(1, 1, -4), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
         Vector3f(0, 0, -1)},
        // b parallel to a becomes OrthoNormalVector(a).
        {Vector3f(0, 0, 1), Vector3f(0, 0, 2), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0),
         Vector3f(1, 0, 0)},
    };
    for (const auto& t : cases)
    {
        Vector3f a = t.a;
        Vector3f b = t.b;
        Vector3f c = t.c;
        OrthoNormalize3(a, b, c);
        ExpectNear(a, t.expectedA);
        ExpectNear(b, t.expectedB);
        ExpectNear(c, t.expectedC);
    }
}

TEST(VectorFunctions, MoveTowards)
{
    const struct
    {
        Vector3f current, target;
        float maxDistance;
        Vector3f expected;
    } cases[] = {
        {Vector3f(0, 0, 0), Vector3f(3, 4, 0), 5.0f, Vector3f(3, 4, 0)},
        {Vector3f(0, 0, 0), Vector3f(3, 4, 0), 2.5f, Vector3f(1.5f, 2, 0)},
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), 0.0f, Vector3f(1, 1, 1)},
        // A negative distance moves away once the target is farther than its magnitude.
        {Vector3f(0, 0, 0), Vector3f(0, 0, 10), -1.0f, Vector3f(0, 0, -1)},
        {Vector3f(0, 0, 0), Vector3f(0, 0, 0.5f), -1.0f, Vector3f(0, 0, 0.5f)},
    };
    for (const auto& c : cases)
        ExpectNear(MoveTowards(c.current, c.target, c.maxDistance), c.expected);
}

TEST(VectorFunctions, RotateTowards)
{
    const struct
    {
        Vector3f current, target;
        float maxAngle, maxLengthDelta;
        Vector3f expected;
    } cases[] = {
        // Opposite: the full maximum angle about OrthoNormalVector of the start.
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f, 0.0f, Vector3f(std::cos(0.5f), 0, -std::sin(0.5f))},
        {Vector3f(0, 0, 2), Vector3f(0, 0, -2), kPI / 2, 0.0f, Vector3f(-2, 0, 0)},
        // Never overshoots.
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 3.0f, 10.0f, Vector3f(0, 2, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), kPI / 4, 0.0f, Vector3f(kHalfSqrt2, kHalfSqrt2, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 3, 0), 10.0f, 0.5f, Vector3f(0, 1.5f, 0)},
        {Vector3f(2, 0, 0), Vector3f(0, 1, 0), 10.0f, 0.25f, Vector3f(0, 1.75f, 0)},
        // Vanishing or parallel vectors only move.
        {Vector3f(0, 0, 0), Vector3f(0, 5, 0), 1.0f, 1.0f, Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(3, 0, 0), 1.0f, 1.0f, Vector3f(2, 0, 0)},
    };
    for (const auto& c : cases)
        ExpectNear(RotateTowards(c.current, c.target, c.maxAngle, c.maxLengthDelta), c.expected);
}

TEST(VectorFunctions, SlerpVector3)
{
    const struct
    {
        Vector3f a, b;
        float t;
        Vector3f expected;
    } cases[] = {
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f, Vector3f(1.5f * kHalfSqrt2, 1.5f * kHalfSqrt2, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.0f, Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 1.0f, Vector3f(0, 2, 0)},
        {Vector3f(0, 0, 0), Vector3f(2, 0, 0), 0.25f, Vector3f(0.5f, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f, Vector3f(2, 0, 0)},
        // Opposite: about OrthoNormalVector of a.
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f, Vector3f(0, 0, -1)},
        // t is not clamped.
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), 2.0f, Vector3f(-1, 0, 0)},
    };
    for (const auto& c : cases)
        ExpectNear(SlerpVector3(c.a, c.b, c.t), c.expected);
    EXPECT_NEAR(Magnitude(SlerpVector3(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f)), 1.5f, 1e-6f);
}

TEST(VectorFunctions, StableNormalize)
{
    const struct
    {
        Vector3f v;
        Vector3f expected;
        float scale, divisor;
    } cases[] = {
        {Vector3f(1e-20f, 0, 0), Vector3f(0, 1, 0), 0.0f, 1.0f},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f, 1.0f},
        {Vector3f(3e30f, 4e30f, 0), Vector3f(0.6f, 0.8f, 0), 0.8f, 4e30f},
        {Vector3f(0, 0, -5), Vector3f(0, 0, -1), 1.0f, 5.0f},
        // Ties go to x before y before z.
        {Vector3f(2, 2, 1), Vector3f(2.0f / 3, 2.0f / 3, 1.0f / 3), 2.0f / 3, 2.0f},
        {Vector3f(1, -2, -2), Vector3f(1.0f / 3, -2.0f / 3, -2.0f / 3), 2.0f / 3, 2.0f},
        {Vector3f(1e-6f, 3, 4), Vector3f(0, 0.6f, 0.8f), 0.8f, 4.0f},
        {Vector3f(-3, 4, 0), Vector3f(-0.6f, 0.8f, 0), 0.8f, 4.0f},
        {Vector3f(2e-5f, 0, 0), Vector3f(1, 0, 0), 1.0f, 2e-5f},
    };
    for (const auto& c : cases)
    {
        float scale = -1.0f;
        float divisor = -1.0f;
        ExpectNear(StableNormalize(c.v, scale, divisor), c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_FLOAT_EQ(divisor, c.divisor);
    }
}

TEST(VectorFunctions, StableNormalizeWithInverseLength)
{
    float inverseLength = -1.0f;
    ExpectNear(StableNormalizeWithInverseLength(Vector3f(3e30f, 4e30f, 0), inverseLength),
               Vector3f(0.6f, 0.8f, 0));
    EXPECT_FLOAT_EQ(inverseLength, 2e-31f);
    ExpectNear(StableNormalizeWithInverseLength(Vector3f(0, 2e-5f, 0), inverseLength), Vector3f(0, 1, 0));
    EXPECT_FLOAT_EQ(inverseLength, 5e4f);
    EXPECT_EQ(StableNormalizeWithInverseLength(Vector3f(1e-7f, 0, 0), inverseLength), Vector3f(0, 1, 0));
    EXPECT_EQ(inverseLength, 0.0f);
}
} // namespace
