#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Core/Math/Color.h"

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
        const ColorRGBA32 color = ToColorRGBA32({c.value, 0.0f, 1.0f, c.value});
        EXPECT_EQ(color.rgba, c.byte | 0xFF0000u | c.byte << 24) << c.value;
    }
}
} // namespace
