// Matrix4x4 from scripts: one table of cases evaluated by the fixture script in one process.

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of Matrix4x4Cases.Results(); a vector gives three or four rows. The counting
// matrix holds i + 1 at flat index i.
const FixtureCase kMatrix4x4Cases[] = {
    {"counting[1, 2], flat index 9", 10},
    {"  m12", 10},
    {"counting[4, 0], flat index 4", 5},
    {"m[16] raises", 1},
    {"m[-1] raises", 1},
    {"GetColumn(1) x", 5},
    {"  y", 6},
    {"  z", 7},
    {"  w", 8},
    {"GetRow(1) x", 2},
    {"  y", 6},
    {"  z", 10},
    {"  w", 14},
    {"SetRow(4, (1, 2, 3, 4)) raises", 1},
    {"  after storing m01", 1},
    {"  m02", 2},
    {"  m03", 3},
    {"identity.isIdentity", 1},
    {"m00 0.00001 away", 0},
    {"m00 0.000009 away", 1},
    {"m21 0.00001 away", 0},
    {"m21 0.000009 away", 1},
    {"m21 NaN", 0},
    {"Inverse(zero) is zero", 1},
    {"Invert(zero, out d)", 0},
    {"  d is zero", 1},
    {"Scale((2, 4, 8)).inverse is Scale((0.5, 0.25, 0.125))", 1},
    {"Invert(Scale((2, 4, 8)), out d)", 1},
    {"transpose swaps rows and columns", 1},
    {"TRS(p, identity, one) translation x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  w", 1},
    {"  the identity elsewhere", 1},
    {"  MultiplyPoint3x4(zero) x", 1},
    {"  y", 2},
    {"  z", 3},
    {"  MultiplyVector((4, 5, 6)) x", 4},
    {"  y", 5},
    {"  z", 6},
    {"TRS(zero, 90 about y, (2, 2, 2)) of (0, 0, 1) == (2, 0, 0)", 1},
    {"Perspective(90, 1, 1, 100) maps z = -1 to -1", 1},
    {"  and z = -100 to 1", 1},
    {"  m32", -1},
    {"  m33", 0},
    {"Ortho(0, 2, 0, 4, -1, 1) m00", 1},
    {"  m11", 0.5},
    {"  m22", -1},
    {"  m33", 1},
    {"  m03", -1},
    {"  m13", -1},
    {"  m23", 0},
    {"  m33", 1},
    {"counting * (1, 0, 0, 1) x", 14},
    {"  y", 16},
    {"  z", 18},
    {"  w", 20},
    {"identity * counting equals counting", 1},
    {"row (0.1, 0.2, 0.4) * column (0.1, 0.2, 0.3) rounded once", 0.17f},
    {"0.000001 apart: ==", 1},
    {"  Equals", 0},
    {"NaN matrix Equals its twin", 1},
    {"  ==", 0},
    {"  !=", 1},
    {"zero.GetHashCode()", 0},
    {"identity.GetHashCode() from the column hashes", -879230976},
};
} // namespace

// Compares the numbers a script reads from Matrix4x4 with the table above, row by row. Storage is
// by column, so [1, 2] is flat index 1 + 2 * 4 = 9 and holds 10. Only the flat index is checked:
// [4, 0] quietly reads index 4, while 16 raises.
TEST(Matrix4x4Binding, EveryCaseOfTheTable)
{
    StartCoreBindingRuntime();
    // SetRow(4, ...) writes flat indices 4, 8, 12 and 16 in turn, so m01, m02 and m03 are already
    // stored when the last one raises. In counting * (1, 0, 0, 1), x is m00 + m03 = 1 + 13 = 14.
    // The two equalities differ on purpose: == accepts a gap of 0.000001 and rejects NaN, while
    // Equals does the opposite in both cases.
    ExpectFixtureCases(kMatrix4x4Cases, CallCoreBindingFixture("Matrix4x4Cases", "Results"));
}
