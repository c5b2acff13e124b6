// UIMath's numeric half: springs stepped per millisecond (with the degenerate strengths and
// steps answered, not divided by zero), angle and index wrapping (huge and non-finite angles
// included), hexadecimal, binary and colour texts with the colour spill kept, and dpi scaling
// on the handheld player and elsewhere.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

namespace
{
// One millisecond of a spring as the scripts compute it: double intermediates, a float
// result.
float SpringStep(float from, float to, float rate)
{
    // The difference is taken in double, where subtracting two floats loses less, and the sum is
    // narrowed to float once at the end. Computing it all in float could round differently from
    // the value the table compares with.
    return static_cast<float>(from + (static_cast<double>(to) - from) * rate);
}

float TwoMillisecondsOfStrength10()
{
    // The float 0.001f is widened and multiplied by 10 in double, then narrowed, so the rate
    // carries the float's own rounding error instead of being an exact 0.01.
    const float rate = static_cast<float>(0.001f * 10.0);
    // The first step goes from 0 to 0.01, the second covers 0.01 of the remaining 0.99 and ends at
    // 0.0199, which is 1 - 0.99^2. Each step narrows to float before the next one starts.
    return SpringStep(SpringStep(0.0f, 1.0f, rate), 1.0f, rate);
}

// A byte of 255 scaled by the scripts' 1/255.
const double kFullChannel = static_cast<float>(255.0 * 0.003921569f);
} // namespace

TEST(UIMath, SpringsWrappingTextsColoursAndDpiGiveTheTablesValues)
{
    StartUIKitRuntime();
    // Some numbers traced: 100 ms at strength 10 leave 10 x 0.99^100 = 3.66 of the velocity, and
    // the distance is 0.06 x 10 x (0.99^100 - 1) / ln 0.99 = 37.85. Strength 0 would make that
    // logarithm 0, so its row expects plain velocity x time. 1e9 degrees leave 280 after whole
    // turns, which wraps to -80. A green of 2 becomes 510 = 0x1FE, whose top bit lands in the red
    // byte. 1536 x 96 / 326 = 452.3 gives 452.
    const FixtureCase kCases[] = {
        {"SpringLerpFactor(10, 0.0004): no whole millisecond", 0},
        {"SpringLerpFactor(10, 0.0015): two steps, 1 - 0.99^2", TwoMillisecondsOfStrength10()},
        {"SpringLerpFactor(10, 5) equals (10, 1)", 1},
        {"SpringLerpFactor(10, -1)", 0},
        {"SpringLerpFactor(10, NaN)", 0},
        {"SpringLerpFactor(10, +inf)", 0},
        {"SpringLerpFloat(0, 100, 2000, 0.016): rate clamped to 1", 100},
        {"SpringLerpFloat(0, 100, -5, 0.016)", 0},
        {"SpringDampen3((10,0,0), 10, 0.1): travelled", 37.85},
        {"SpringDampen3((10,0,0), 10, 0.1): velocity", 3.66},
        {"SpringDampen3 strength 0: velocity x 100 ms x 0.06", 60},
        {"SpringDampen3 strength 0: velocity kept", 10},
        {"SpringDampen3 strength 1000: travelled", 0},
        {"SpringDampen3 strength 1000: velocity", 0},
        {"SpringDampen3 negative step: travelled", 0},
        {"SpringDampen3 negative step: velocity kept", 10},
        {"SpringDampen2((0,5), 10, 0.1): travelled y", 18.92},
        {"SpringDampen2((0,5), 10, 0.1): velocity y", 1.83},
        {"SpringDampen2((0,5), 10, 0.1): travelled x", 0},
        {"WrapDegrees(540)", 180},
        {"WrapDegrees(-540)", -180},
        {"WrapDegrees(181)", -179},
        {"WrapDegrees(-180)", -180},
        {"WrapDegrees(180)", 180},
        {"WrapDegrees(NaN)", kFixtureNaN},
        {"WrapDegrees(-inf)", -std::numeric_limits<double>::infinity()},
        {"WrapDegrees(1e9) ends within a second", 1},
        {"WrapDegrees(1e9)", -80},
        {"WrapDegrees(-3.4e38) ends within a second", 1},
        {"WrapDegrees(-3.4e38) lies in [-180, 180]", 1},
        {"StepAngleTowards(170, -170, 5)", 175},
        {"StepAngleTowards(10, 20, 100)", 20},
        {"LerpUnclamped(0, 10, 1.5)", 15},
        {"WrapIndex(-1, 4)", 3},
        {"WrapIndex(9, 4)", 1},
        {"WrapIndex(3, 0)", 0},
        {"WrapIndex(int.MinValue, 3)", 1},
        {"ClampToCount(5, 3)", 2},
        {"ClampToCount(-2, 3)", 0},
        {"ClampToCount(0, 0)", -1},
        {"FractionalPart(2.25)", 0.25},
        {"FractionalPart(-0.25)", 0.75},
        {"HexDigitValue('g')", 15},
        {"HexDigitValue(':')", 15},
        {"HexDigitValue('b')", 11},
        {"HexDigitValue('B')", 11},
        {"HexDigitChar(12)", 'C'},
        {"HexDigitChar(16)", 'F'},
        {"HexDigitChar(3)", '3'},
        {"ByteToHex(0x1ff) is FF", 1},
        {"Int24ToHex(255) is 0000FF", 1},
        {"Int32ToHex(-2) is FFFFFFFE", 1},
        {"ToBinaryString(5, 4) is 0101", 1},
        {"ToBinaryString(5, 8) starts with the separator", 1},
        {"ToBinaryString(-1, 32): four groups", 1},
        {"ColorToInt(white)", -1},
        {"ColorToInt((0,2,0,0)): the spill kept", 0x01FE0000},
        {"ColorToInt((0.5,0.5,0.5,1)): 127.5 to the even 128", -2139062017},
        {"ColorFromInt(-1).r", kFullChannel},
        {"ColorFromInt(-1).g", kFullChannel},
        {"ColorFromInt(-1).b", kFullChannel},
        {"ColorFromInt(-1).a", kFullChannel},
        {"ColorFromRgbaCode(0xFF0000FF).r", kFullChannel},
        {"ColorFromRgbaCode(0xFF0000FF).g", 0},
        {"ColorFromRgbaCode(0xFF0000FF).b", 0},
        {"ColorFromRgbaCode(0xFF0000FF).a", kFullChannel},
        {"AdjustForDpi(1536) at 326 dpi", 452},
        {"AdjustForDpi(451) at 96 dpi: odd made even", 452},
        {"AdjustForDpi(1536) at 0 dpi on platform 8", 922},
        {"AdjustForDpi(1536) at 0 dpi on platform 11", 922},
        {"AdjustForDpi(1536) at 0 dpi on platform 13", 1536},
    };
    // The fixture class and method are named by strings, so the compiler does not notice a rename
    // on the script side. The table order has to follow the order in which the fixture puts out
    // its results.
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIMathNumberCases", "Results"));
}
