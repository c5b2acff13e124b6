// Color and Color32 from scripts: one table of cases per type, evaluated by the fixture
// script in one process each.

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of ColorCases.Colors(); a colour gives four rows.
const FixtureCase kColorCases[] = {
    {"Color(0.2, 0.4, 0.6).a", 1},
    {"c[3] = 0.5; c[0] = c[3] * 2: r", 1},
    {"  g", 0},
    {"  b", 0},
    {"  a", 0.5},
    {"c[4] raises", 1},
    {"c[-1] raises", 1},
    {"white.grayscale", 1},
    {"yellow.grayscale rounded once", 0.8417490124702454},
    {"(1, 0, 0, 1) == (1, 0.000004, 0, 1)", 1},
    {"(1, 0, 0, 1) == (1, 0, 0, 0.99)", 0},
    {"(NaN, 0, 0, 1) != itself", 0},
    {"(NaN, 0, 0, 1).Equals(itself)", 1},
    {"(1, 2, 3, 4).Equals(a Vector4)", 0},
    {"(1, 2, 3, -2).GetHashCode(), the Vector4 hash", -812646400},
    {"red + green r", 1},
    {"  g", 1},
    {"  b", 0},
    {"  a", 2},
    {"(1, 1, 1, 1) - (0.5, 0.25, 0, 1) r", 0.5},
    {"  g", 0.75},
    {"  b", 1},
    {"  a", 0},
    {"(1, 2, 3, 4) * (2, 2, 2, 0.5) r", 2},
    {"  g", 4},
    {"  b", 6},
    {"  a", 2},
    {"(1, 2, 3, 4) / 2 r", 0.5},
    {"  g", 1},
    {"  b", 1.5},
    {"  a", 2},
    {"Lerp(black, white, 2) equals white", 1},
    {"Lerp(clear, white, 0.5) r", 0.5},
    {"  g", 0.5},
    {"  b", 0.5},
    {"  a", 0.5},
    {"(0.1, 0.2, 0.3, 0.5).MultiplyRGB(2) r", 0.2f},
    {"  g", 0.4f},
    {"  b", 0.6f},
    {"  a", 0.5},
    {"(0.1, 0.2, 0.3, 0.5).MultiplyAlpha(0.5) r", 0.1f},
    {"  g", 0.2f},
    {"  b", 0.3f},
    {"  a", 0.25},
    {"(1, 2, 3, 0.5).MultiplyRGB((2, 0.5, 0, 8)) r", 2},
    {"  g", 1},
    {"  b", 0},
    {"  a", 0.5},
    {"linear converts each colour channel", 1},
    {"  and keeps alpha", 0.25},
    {"linear.gamma == the colour", 1},
    {"Vector4 of (1, 2, 3, 4): w", 4},
    {"yellow r", 1},
    {"  g, 235 / 255", 235.0f / 255.0f},
    {"  b, 4 / 255", 4.0f / 255.0f},
    {"  a", 1},
};

// In the order of ColorCases.Color32s().
const FixtureCase kColor32Cases[] = {
    {"Color32 of (1, 0.5, -1, 2) r", 255},
    {"  g", 127},
    {"  b", 0},
    {"  a", 255},
    {"Color32 of (0.999, NaN, 1, 0) r truncates", 254},
    {"  g", 0},
    {"  b", 255},
    {"  a", 0},
    {"Lerp(0s, 255s, 0.5) r", 127},
    {"  g", 127},
    {"  b", 127},
    {"  a", 127},
    {"Lerp(0s, 255s, 3) r", 255},
    {"  g", 255},
    {"  b", 255},
    {"  a", 255},
    {"Lerp((200, 10, 0, 0), (100, 20, 0, 0), 0.5) r", 150},
    {"  g", 15},
    {"  b", 0},
    {"  a", 0},
    {"Color of (255, 0, 51, 128) r", 1},
    {"  g", 0},
    {"  b", 0.2f},
    {"  a", 128.0f / 255.0f},
    {"bytes to Color and back r", 1},
    {"  g", 2},
    {"  b", 254},
    {"  a", 255},
};
} // namespace

// Lerp limits its factor, so 2 gives white, but sums are not limited: red + green has alpha 1 + 1
// = 2. MultiplyRGB by a colour ignores that colour's alpha, so the 8 leaves 0.5 as it was. A NaN
// channel makes == false, while Equals still finds the colour equal to itself.
TEST(ColorBinding, EveryCaseOfTheColorTable)
{
    StartCoreBindingRuntime();
    // The row for linear.gamma uses the tolerant ==, so the round trip may differ by a rounding
    // error.
    ExpectFixtureCases(kColorCases, CallCoreBindingFixture("ColorCases", "Colors"));
}

// Channels are limited to 0..1, scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so
// 127, and 0.999 gives 254.745 and so 254. NaN becomes 0. Lerp has to work downwards too: from 200
// to 100 at 0.5 it is 200 - 50 = 150, which an unsigned byte difference would spoil.
TEST(ColorBinding, EveryCaseOfTheColor32Table)
{
    StartCoreBindingRuntime();
    // The last four rows check that cutting off loses nothing on the way back: 1, 2, 254 and 255
    // return unchanged.
    ExpectFixtureCases(kColor32Cases, CallCoreBindingFixture("ColorCases", "Color32s"));
}
