/*
 * Checks colour blending on packed 32-bit values, the choice of colour or gradient by mode, and
 * the baked tables. A random byte picks the point between the min and max colour, and Lerp8 does
 * the blend on all four bytes at once. Bake turns the gradients into tables that EvaluateBaked
 * reads without the MinMaxGradient, so exact evaluation can serve as their reference.
 */
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "Runtime/Particles/MinMaxGradient.h"

namespace
{
// The reference: per byte, with an arithmetic shift of the signed difference.
uint32_t Lerp8PerChannel(uint32_t a, uint32_t b, uint32_t r)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Signed values are needed because cb - ca may be negative. The shift rounds down: going
        // from 1 to 0 at r = 1 gives 1 + (-1 >> 8) = 0. With r from 0 to 256 the sum stays between
        // ca and cb, so nothing spills into the next byte.
        const int32_t ca = int32_t((a >> shift) & 0xff);
        const int32_t cb = int32_t((b >> shift) & 0xff);
        result |= uint32_t(ca + (((cb - ca) * int32_t(r)) >> 8)) << shift;
    }
    return result;
}

TEST(MinMaxGradient, PackedLerpEqualsThePerChannelOne)
{
    std::mt19937 random(8);
    for (int i = 0; i < 100000; ++i)
    {
        const uint32_t a = random();
        const uint32_t b = random();
        // The range includes 256, the weight that gives b exactly.
        const uint32_t r = random() % 257;
        ASSERT_EQ(Lerp8PerChannel(a, b, r), Lerp8(a, b, r)) << std::hex << a << " " << b << " " << r;
    }
    EXPECT_EQ(0x00ff00ffu, Lerp8(0x00ff00ffu, 0xff00ff00u, 0));
    EXPECT_EQ(0xff00ff00u, Lerp8(0x00ff00ffu, 0xff00ff00u, 256));
}

TEST(MinMaxGradient, TwoColorsBlendByTheRandomByte)
{
    MinMaxGradient gradient;
    gradient.minMaxState = kMinMaxTwoColors;
    gradient.minColor = ColorRGBA32{0x10203040u};
    gradient.maxColor = ColorRGBA32{0xf0e0d0c0u};
    EXPECT_EQ(0x10203040u, gradient.Evaluate(0.5f, 0).rgba);
    // 255/256 of the way: each byte a + (b - a) * 255 / 256, rounded down.
    EXPECT_EQ(0xefdfcfbfu, gradient.Evaluate(0.5f, 255).rgba);
    gradient.minMaxState = kMinMaxColor;
    // The single-colour mode reads maxColor even at random byte 0, which gave minColor above.
    EXPECT_EQ(0xf0e0d0c0u, gradient.Evaluate(0.5f, 0).rgba);
}

Gradient BlackToWhite()
{
    Gradient gradient;
    gradient.keys[0].rgba = 0xff000000u;
    gradient.keys[1].rgba = 0xffffffffu;
    return gradient;
}

TEST(MinMaxGradient, BakedTablesFollowTheGradients)
{
    MinMaxGradient gradient;
    gradient.minMaxState = kMinMaxGradient;
    gradient.maxGradient = BlackToWhite();
    BakedMinMaxGradient tables;
    gradient.Bake(tables);
    EXPECT_EQ(0xff000000u, MinMaxGradient::EvaluateBaked(tables, 0.0f, 200).rgba);
    EXPECT_EQ(0xffffffffu, MinMaxGradient::EvaluateBaked(tables, 1.0f, 200).rgba);
    // Times past 1 hold the last colour.
    EXPECT_EQ(0xffffffffu, MinMaxGradient::EvaluateBaked(tables, 3.0f, 0).rgba);
    for (float t : {0.1f, 0.5f, 0.9f})
    {
        const uint32_t baked = MinMaxGradient::EvaluateBaked(tables, t, 77).rgba & 0xff;
        const uint32_t exact = gradient.Evaluate(t, 77).rgba & 0xff;
        EXPECT_NEAR(double(exact), double(baked), 1.0) << t;
    }

    gradient.minMaxState = kMinMaxTwoGradients;
    gradient.minGradient.keys[0].rgba = 0xff0000ffu;
    gradient.minGradient.keys[1].rgba = 0xff0000ffu;
    // The tables are a snapshot, so changed gradients have to be baked again. Random byte 0 then
    // selects the min gradient, which has the same colour at both keys.
    gradient.Bake(tables);
    EXPECT_EQ(0xff0000ffu, MinMaxGradient::EvaluateBaked(tables, 0.5f, 0).rgba);
}

TEST(MinMaxGradient, ATableWithFewerThanTwoKeysIsWhite)
{
    BakedMinMaxGradient tables;
    tables.max.count = 1;
    tables.max.colors[0] = 0xff000000u;
    tables.min = tables.max;
    // The black stored in the table must not show.
    EXPECT_EQ(0xffffffffu, MinMaxGradient::EvaluateBaked(tables, 0.5f, 128).rgba);
    tables.max.count = 0;
    EXPECT_EQ(0xffffffffu, EvaluateBakedGradient(tables.max, 100).rgba);
}
} // namespace
