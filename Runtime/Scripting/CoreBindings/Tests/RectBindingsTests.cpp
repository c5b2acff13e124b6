// Rect from scripts: one table of cases evaluated by the fixture script in one process.

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of RectCases.Results(); a rectangle gives x, y, width, height.
const FixtureCase kRectCases[] = {
    {"(0, 0, 10, 10) contains (0, 0)", 1},
    {"  (9.99, 5)", 1},
    {"  not (10, 5)", 0},
    {"  not (5, 10)", 0},
    {"(10, 0, -10, 10) contains (5, 5)", 0},
    {"  with allowInverse", 1},
    {"  (10, 5) with allowInverse", 1},
    {"  (0, 5) with allowInverse", 0},
    {"(NaN, 0, 10, 10) contains (5, 5) with allowInverse", 0},
    {"(0, 0, 10, 10) overlaps the touching (10, 0, 5, 5)", 0},
    {"  overlaps (9.9, 0, 5, 5)", 1},
    {"(0, 0, 11, 10) overlaps (15, 0, -5, 5) with allowInverse", 1},
    {"  without", 0},
    {"xMin = 2 on (0, 0, 10, 10): x", 2},
    {"  y", 0},
    {"  width", 8},
    {"  height", 10},
    {"then xMax = 4: width", 2},
    {"min = (2, 3), max = (5, 9): x", 2},
    {"  y", 3},
    {"  width", 3},
    {"  height", 6},
    {"center = (10, 10) on (0, 0, 4, 2): x", 8},
    {"  y", 9},
    {"  width", 4},
    {"  height", 2},
    {"MinMaxRect(1, 2, 4, 6): x", 1},
    {"  y", 2},
    {"  width", 3},
    {"  height", 4},
    {"OrderMinMax((15, 8, -5, -2)): x", 10},
    {"  y", 6},
    {"  width", 5},
    {"  height", 2},
    {"PointToNormalized((0, 0, 10, 0), (15, -3)): clamped x", 1},
    {"  zero height", 0},
    {"PointToNormalized((0, 0, 10, 20), (-5, 5)): x", 0},
    {"  y", 0.25},
    {"NormalizedToPoint((2, 2, 10, 20), (0.5, 2)): x", 7},
    {"  clamped y", 22},
    {"(0, 0, 1, 1) == (0, 0, 1, 1.0000001)", 0},
    {"(0, 0, 1, 1) == (0, 0, 1, 1)", 1},
    {"(NaN, 0, 1, 1) != itself", 1},
    {"(NaN, 0, 1, 1).Equals(itself)", 1},
    {"(-0, 0, 1, 1).Equals((0, 0, 1, 1))", 1},
    {"(1, 2, 3, 4).GetHashCode()", 247463936},
};
} // namespace

// Containment takes in the edge at x and leaves out the one at x + width. With allowInverse this
// holds for a negative width too: (10, 0, -10, 10) contains x = 10 but not x = 0. Unlike the
// quaternion's, a rectangle with NaN is != itself.
TEST(RectBinding, EveryCaseOfTheTable)
{
    StartCoreBindingRuntime();
    // Rows starting with "then" or an indent continue the case above, so their order matters: xMin
    // = 2 keeps the right edge at 10 and leaves width 8, then xMax = 4 gives 4 - 2 = 2. The hash
    // 247463936 is 0x0EC00000, which x ^ (width << 2) ^ (y >> 2) ^ (height >> 1) gives on the
    // float bits.
    ExpectFixtureCases(kRectCases, CallCoreBindingFixture("RectCases", "Results"));
}
