// Mathf called from scripts: one table of cases, evaluated by the fixture script in one
// process (the managed runtime starts once per process).

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of MathfCases.Results(); integers and booleans come as doubles (1 is true).
// glibc's powf is the kernel behind the colour-space calls, so their golden values are made
// with it here.
const FixtureCase kMathfCases[] = {
    {"Round(2.5)", 2},
    {"Round(3.5)", 4},
    {"Round(-2.5)", -2},
    {"RoundToInt(0.5)", 0},
    {"CeilToInt(3e9)", 2147483647},
    {"FloorToInt(-3e9)", -2147483648.0},
    {"FloorToInt(NaN)", 0},
    {"Ceil(-0.5)", -0.0},
    {"Sign(0)", 1},
    {"Sign(-0)", 1},
    {"Sign(NaN)", -1},
    {"Clamp01(NaN)", kFixtureNaN},
    {"Clamp(5, 0, 3)", 3},
    {"Clamp(-5, 0, 3) int", 0},
    {"Min(NaN, 1)", 1},
    {"Min(1, NaN)", kFixtureNaN},
    {"Max(NaN, 1)", 1},
    {"Max(1, NaN)", kFixtureNaN},
    {"Min(empty)", 0},
    {"Max({7}) int", 7},
    {"Min(3, 1, 2)", 1},
    {"Max(3, 9, 2) int", 9},
    {"Abs(-2)", 2},
    {"Abs(-2) int", 2},
    {"Abs(int.MinValue) raises OverflowException", 1},
    {"Repeat(-1, 3)", 2},
    {"PingPong(3, 2)", 1},
    {"PingPong(5, 2)", 1},
    {"DeltaAngle(350, 10)", 20},
    {"DeltaAngle(10, 350)", -20},
    {"DeltaAngle(0, 180)", 180},
    {"DeltaAngle(0, -180)", 180},
    {"LerpAngle(350, 10, 0.5)", 360},
    {"MoveTowards(0, 10, 3)", 3},
    {"MoveTowards(0, 10, 20)", 10},
    {"MoveTowards(0, 10, -3)", -3},
    {"MoveTowardsAngle(350, 10, 5)", 355},
    {"InverseLerp(5, 5, 7)", 0},
    {"InverseLerp(0, 10, 15)", 1},
    {"InverseLerp(10, 0, 2.5)", 0.75},
    {"Approximately(1, 1.0000009)", 1},
    {"Approximately(0, 1e-38)", 1},
    {"Approximately(0, 1e-37)", 0},
    {"Approximately(NaN, NaN)", 0},
    {"Lerp(0.1, 0.2, 0.3)", 0.13000001f},
    {"Lerp(0.1, 0.4, 0.3)", 0.19000001f},
    {"SmoothStep(0.1, 0.5, 0.3)", 0.18640001f},
    {"NextPowerOfTwo(0)", 0},
    {"NextPowerOfTwo(1)", 1},
    {"NextPowerOfTwo(1024)", 1024},
    {"NextPowerOfTwo(1025)", 2048},
    {"NextPowerOfTwo(-5)", 0},
    {"ClosestPowerOfTwo(3)", 4},
    {"ClosestPowerOfTwo(5)", 4},
    {"ClosestPowerOfTwo(6)", 8},
    {"ClosestPowerOfTwo(0)", 0},
    {"ClosestPowerOfTwo(-5)", 0},
    {"IsPowerOfTwo(0)", 1},
    {"IsPowerOfTwo(96)", 0},
    {"IsPowerOfTwo(int.MinValue)", 1},
    {"GammaToLinearSpace(2)", std::pow(2.0f, 2.4f)},
    {"GammaToLinearSpace(0.04)", 0.04f / 12.92f},
    {"LinearToGammaSpace(-1)", 0},
    {"LinearToGammaSpace(2)", std::pow(2.0f, 0.41666f)},
    {"PerlinNoise(3, 7)", 0.69f / 1.483f},
    {"PerlinNoise(-3, -7)", 0.69f / 1.483f},
    {"SmoothDamp(0, 10, v 0, 1, dt 0.1)", 0.17263436f},
    {"  velocity", 3.2757885f},
    {"SmoothDamp(9.99, 10, v 100, 1, dt 0.5) stops at the target", 10},
    {"  velocity", 0},
    {"SmoothDamp(3, 10, v 4, 1, dt 0) keeps the value", 3},
    {"  and the velocity", 4},
    {"SmoothDampAngle(350, 10, v NaN, 1, dt -1)", 350},
};
} // namespace

// Compares the numbers a script computes through Mathf with the table above, row by row. Several
// rows fix choices that are easy to lose in a rewrite. Halves round to even, so 2.5 gives 2 and
// 3.5 gives 4. Min and Max return their second argument when a comparison with NaN fails, so
// Min(NaN, 1) is 1 but Min(1, NaN) is NaN. Float conversions to int saturate, with 3e9 giving
// 2147483647, and NaN becomes 0.
TEST(MathfBinding, EveryCaseOfTheTable)
{
    StartCoreBindingRuntime();
    // Rows are matched by position, so a case added to the script needs its row at the same place
    // in the table. Wrapping can be followed by hand: Repeat(-1, 3) is -1 + 3 = 2, and
    // DeltaAngle(10, 350) starts at 340, exceeds 180 and becomes -20, while exactly 180 stays
    // positive. Rows with an indented name continue the case before them, such as the velocity
    // left by SmoothDamp.
    ExpectFixtureCases(kMathfCases, CallCoreBindingFixture("MathfCases", "Results"));
}
