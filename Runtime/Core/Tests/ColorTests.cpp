/*
 * Checks that float colours pack into the bytes of a ColorRGBA32, and that converting between
 * gamma and linear space changes red, green and blue but leaves alpha alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"

namespace
{
TEST(ColorTests, FloatColoursQuantiseToBytes)
{
    struct Case
    {
        float value;
        uint32_t byte;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{-0.5f, 0}, {0.0f, 0}, {0.2f, 51}, {0.5f, 128}, {1.0f, 255}, {1.5f, 255}, {nan, 0}})
    {
        // Red and alpha carry the tested value while green is 0 and blue is 1, so a swapped
        // channel shows up: red is the lowest byte and alpha the highest. 0.5 scales to 127.5 and
        // must round up to 128.
        const ColorRGBA32 color = ToColorRGBA32({c.value, 0.0f, 1.0f, c.value});
        EXPECT_EQ(color.rgba, c.byte | 0xFF0000u | c.byte << 24) << c.value;
    }
}

TEST(ColorTests, ColoursConvertTheirRGBBetweenGammaAndLinearAndKeepAlpha)
{
    const ColorRGBAf linear = GammaToLinearSpace(ColorRGBAf{0.5f, 0.04f, 2.0f, 0.5f});
    EXPECT_NEAR(linear.r, 0.2140411f, 1e-6f);
    // 0.04 lies on the straight part of the curve near black, which only divides.
    EXPECT_FLOAT_EQ(linear.g, 0.04f / 12.92f);
    // Above 1 the curve is a plain power, without the offset that applies to 0.5.
    EXPECT_FLOAT_EQ(linear.b, std::pow(2.0f, 2.4f));
    EXPECT_EQ(linear.a, 0.5f);
    // Mid grey in linear space is byte 55.
    EXPECT_EQ(ToColorRGBA32(linear).rgba & 0xFFu, 55u);

    const ColorRGBAf gamma = LinearToGammaSpace(ColorRGBAf{0.2140411f, 0.0f, 1.0f, 0.25f});
    EXPECT_NEAR(gamma.r, 0.5f, 1e-4f);
    EXPECT_EQ(gamma.g, 0.0f);
    EXPECT_NEAR(gamma.b, 1.0f, 1e-6f);
    EXPECT_EQ(gamma.a, 0.25f);
}
} // namespace
