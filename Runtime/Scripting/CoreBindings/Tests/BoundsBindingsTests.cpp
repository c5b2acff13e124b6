// Bounds, rays and planes from scripts: one table of cases for the box and one for the rays
// and planes, evaluated by the fixture script in one process each.

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of GeometryCases.Boxes(); a vector gives three rows. The unit box is centred
// on the origin with extents 1.
const FixtureCase kBoundsCases[] = {
    {"Bounds(zero, (2, 4, 6)) extents x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  min x", -1},
    {"  y", -2},
    {"  z", -3},
    {"  max x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  size x", 2},
    {"  y", 4},
    {"  z", 6},
    {"Encapsulate of a point inside leaves the box", 1},
    {"Encapsulate((5, 0, 0)) min x", -1},
    {"  max x", 5},
    {"unit box Encapsulate(box at (3, 0, 0)) min x", -1},
    {"  y", -1},
    {"  z", -1},
    {"  max x", 4},
    {"  y", 1},
    {"  z", 1},
    {"Expand(2) extents x", 2},
    {"  y", 2},
    {"  z", 2},
    {"Expand((2, 0, 0)) extents x", 2},
    {"  y", 1},
    {"  z", 1},
    {"max = (3, 1, 1) keeps min: centre x", 1},
    {"  y", 0},
    {"  z", 0},
    {"  extents x", 2},
    {"  y", 1},
    {"  z", 1},
    {"boxes sharing a face intersect", 1},
    {"boxes 0.001 apart do not", 0},
    {"a NaN box does not", 0},
    {"Contains a point on a face", 1},
    {"SqrDistance of a point on a face", 0},
    {"SqrDistance((3, 0, 0))", 4},
    {"IntersectRay from (0, 0, -5) along +z", 1},
    {"  distance", 4},
    {"IntersectRay from the centre", 1},
    {"  distance back to the entry face", -1},
    {"IntersectRay from (0, 0, 5) along +z misses", 0},
    {"IntersectRay from (0, 3, -5) along +z misses", 0},
    {"Equals an equal box", 1},
    {"Equals a box 0.000001 larger", 0},
    {"  but ==", 1},
    {"hash of a box at (-0, 0, 0) from the raw bits", -2147483648.0},
};

// In the order of GeometryCases.RaysAndPlanes().
const FixtureCase kRayAndPlaneCases[] = {
    {"Ray(p, (0, 0, 10)).direction x", 0},
    {"  y", 0},
    {"  z", 1},
    {"  GetPoint(2) x", 1},
    {"  y", 2},
    {"  z", 5},
    {"direction = (0, 1e-6, 0) normalises to zero x", 0},
    {"  y", 0},
    {"  z", 0},
    {"Ray2D((1, 1), (3, 4)).direction x", 0.6f},
    {"  y", 0.8f},
    {"  GetPoint(5) x", 4},
    {"  y", 5},
    {"Plane((0, 0, 2), (0, 0, 3)) normal x", 0},
    {"  y", 0},
    {"  z", 1},
    {"  distance", -3},
    {"  GetDistanceToPoint((0, 0, 3))", 0},
    {"  GetDistanceToPoint((1, 1, 5))", 2},
    {"  GetSide of a point on the plane", 0},
    {"  GetSide of a point in front", 1},
    {"  SameSide of two points on the plane", 1},
    {"  SameSide of points on both sides", 0},
    {"  SameSide with a NaN distance", 0},
    {"  Raycast of a parallel ray", 0},
    {"    enter", 0},
    {"  Raycast of a ray pointing away", 0},
    {"    enter", -3},
    {"  Raycast of a ray toward it", 1},
    {"    enter", 2},
    {"Plane through (0, 0, 1), (1, 0, 1), (0, 1, 1): normal x", 0},
    {"  y", 0},
    {"  z", 1},
    {"  distance", -1},
    {"Plane((0, 3, 4), 2) normal x", 0},
    {"  y", 0.6f},
    {"  z", 0.8f},
    {"normal = (0, 2, 0) stored as given: y", 2},
};
} // namespace

// Rows are matched by position, so a value added to the script needs its row at the same place.
// Expand(2) spreads the amount over both sides: extents 1 + 2 / 2 = 2. Setting max to (3, 1, 1)
// keeps min at -1, so centre x is (3 - 1) / 2 = 1 and extents x (3 + 1) / 2 = 2. SqrDistance((3,
// 0, 0)) is (3 - 1) squared, 4. Equals is exact while == has a tolerance, so 0.000001 separates
// them.
TEST(BoundsBinding, EveryCaseOfTheBoxTable)
{
    StartCoreBindingRuntime();
    // In the hash row, -0 has only its sign bit set, which read as a signed 32-bit integer is
    // -2147483648; a hash of the value would not tell it from 0.
    ExpectFixtureCases(kBoundsCases, CallCoreBindingFixture("GeometryCases", "Boxes"));
}

TEST(BoundsBinding, EveryCaseOfTheRayAndPlaneTable)
{
    StartCoreBindingRuntime();
    // The plane through (0, 0, 3) with normal z has distance -3, so (1, 1, 5) lies 5 - 3 = 2 in
    // front. A ray pointing away misses but still reports enter -3, while a parallel one reports
    // 0. The constructor normalises (0, 3, 4) to (0, 0.6, 0.8); assigning normal keeps the length
    // 2.
    ExpectFixtureCases(kRayAndPlaneCases, CallCoreBindingFixture("GeometryCases", "RaysAndPlanes"));
}
