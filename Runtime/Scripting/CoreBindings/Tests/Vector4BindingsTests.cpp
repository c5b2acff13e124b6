// Vector4 from scripts: one table of cases evaluated by the fixture script in one process.

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of Vector4Cases.Results(); a vector gives four rows.
const FixtureCase kVector4Cases[] = {
    {"Vector4(1, 2) x", 1},
    {"  y", 2},
    {"  z", 0},
    {"  w", 0},
    {"Vector4 of (1, 2, 3) x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  w", 0},
    {"v[3] = 7; v[1] = v[3] + 1: x", 0},
    {"  y", 8},
    {"  z", 0},
    {"  w", 7},
    {"v[4] raises", 1},
    {"v[-1] raises", 1},
    {"Normalize((0.000005, 0, 0, 0)) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 0},
    {"Normalize((0.00002, 0, 0, 0)) x", 1},
    {"  y", 0},
    {"  z", 0},
    {"  w", 0},
    {"Normalize((NaN, 1, 0, 0)) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 0},
    {"(1, 0, 0, 0) == (1.000001, 0, 0, 0)", 1},
    {"(1, 0, 0, 0) == (1.0001, 0, 0, 0)", 0},
    {"(0, NaN, 0, 0) == (0, NaN, 0, 0)", 0},
    {"(0, NaN, 0, 0) != (0, NaN, 0, 0)", 0},
    {"(0, NaN, 0, 0).Equals((0, NaN, 0, 0))", 1},
    {"Equals(null)", 0},
    {"MoveTowards(zero, (10, 0, 0, 0), 3) x", 3},
    {"  y", 0},
    {"  z", 0},
    {"  w", 0},
    {"MoveTowards(zero, (10, 0, 0, 0), 20) x", 10},
    {"  y", 0},
    {"  z", 0},
    {"  w", 0},
    {"MoveTowards(a, a, 0) x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  w", 4},
    {"Project(a, zero) x", kFixtureNaN},
    {"  y", kFixtureNaN},
    {"  z", kFixtureNaN},
    {"  w", kFixtureNaN},
    {"Project((1, 2, 3, 4), (0, 0, 0, 2)) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 4},
    {"zero.GetHashCode()", 0},
    {"(1, 2, 3, -2).GetHashCode() with arithmetic shifts", -812646400},
    {"Min((NaN, 1, 5, 0), (2, 3, 4, 0)) x", 2},
    {"  y", 1},
    {"  z", 4},
    {"  w", 0},
    {"Distance((1, 1, 1, 1), (2, 2, 2, 2))", 2},
    {"Lerp(zero, (4, 8, 12, 16), 0.25) x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  w", 4},
    {"Dot((0.1, 0.2, 0.1, 0), (0.7, 0.1, 0.2, 0)) rounded once", 0.10999999940395355},
    {"Vector3 of (5, 6, 7, 8): z", 7},
    {"Vector2 of (5, 6, 7, 8): y", 6},
};
} // namespace

// The hash row can be followed by hand as x ^ y<<2 ^ z>>2 ^ w>>1 over the raw float bits of (1, 2,
// 3, -2): 3F800000 ^ 0 ^ 10100000 ^ E0000000 = CF900000, or -812646400. A logical shift of w would
// give 60000000 and a positive result. Projecting onto (0, 0, 0, 2) gives w = 2 * 8 / 4 = 4, while
// projecting onto zero divides 0 by 0, hence the NaN rows.
TEST(Vector4Binding, EveryCaseOfTheTable)
{
    StartCoreBindingRuntime();
    // One call evaluates the whole table, so the script's results must keep its row order, four
    // rows for a full vector and one for a scalar or a single component.
    ExpectFixtureCases(kVector4Cases, CallCoreBindingFixture("Vector4Cases", "Results"));
}
