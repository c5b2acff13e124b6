// Vector2 from scripts: one table of cases evaluated by the fixture script in one process.

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of Vector2Cases.Results(); a vector gives two rows.
const FixtureCase kVector2Cases[] = {
    {"v[0] = 5; v[1] = v[0] + 1: x", 5},
    {"  y", 6},
    {"v[2] raises", 1},
    {"v[-1] raises", 1},
    {"(0, 0).normalized x", 0},
    {"  y", 0},
    {"(5e-6, 0).normalized x", 0},
    {"  y", 0},
    {"(3, 4).normalized x", 0.6f},
    {"  y", 0.8f},
    {"(NaN, 0).normalized x", 0},
    {"  y", 0},
    {"(1, 1) == (1.000004, 1)", 1},
    {"(1, 1) == (1.00002, 1)", 0},
    {"(NaN, 1) == (NaN, 1)", 0},
    {"(NaN, 1) != (NaN, 1)", 0},
    {"(NaN, 1).Equals((NaN, 1))", 1},
    {"(-0, 0).Equals((0, 0))", 1},
    {"(1, 2).Equals((1, 2.000001))", 0},
    {"(-0, 0).GetHashCode() from the raw bits", -2147483648.0},
    {"(1, 2).GetHashCode()", 1065353216},
    {"Angle((1, 0), (0, 1))", 90},
    {"Angle((1, 0), (0, 0))", 90},
    {"ClampMagnitude((3, 4), 1) x", 0.6f},
    {"  y", 0.8f},
    {"ClampMagnitude((3, 4), NaN) x", 3},
    {"  y", 4},
    {"Vector3 of (1, 2): x", 1},
    {"  y", 2},
    {"  z", 0},
    {"Vector2 of (1, 2, 3): x", 1},
    {"  y", 2},
    {"MoveTowards((0, 0), (0, 10), 4) x", 0},
    {"  y", 4},
    {"MoveTowards((0, 0), (0, 10), 11) x", 0},
    {"  y exactly the target", 10},
    {"Lerp((0, 0), (10, 20), 2) x", 10},
    {"  y", 20},
    {"Distance((1, 1), (4, 5))", 5},
    {"Dot((0.1, 0.1), (0.1, 0.4)) rounded once", 0.05f},
    {"Min((NaN, 3), (1, 2)) x", 1},
    {"  y", 2},
    {"LineIntersection of crossing lines", 1},
    {"  x", 1},
    {"  y", 1},
    {"LineIntersection of parallel lines", 0},
    {"  x untouched", -7},
    {"  y untouched", -7},
    {"LineSegmentIntersection beyond the first segment", 0},
    {"  x untouched", -7},
    {"  y untouched", -7},
    {"LineSegmentIntersection of crossing segments", 1},
    {"  x", 1},
    {"  y", 1},
};
} // namespace

// Rows pair up with the script's results by position, so a case added or removed on one side
// shifts all that follow. Some rows hold rules that are easy to break: with NaN both == and != are
// false while Equals is true; a Lerp factor of 2 is clamped to 1, giving (10, 20); a MoveTowards
// step of 11 over a distance of 10 stops exactly at the target; and a failed intersection leaves
// the output at the -7 it was preset to.
TEST(Vector2Binding, EveryCaseOfTheTable)
{
    // The runtime has to be up before the fixture class can be called on the next line.
    StartCoreBindingRuntime();
    ExpectFixtureCases(kVector2Cases, CallCoreBindingFixture("Vector2Cases", "Results"));
}
