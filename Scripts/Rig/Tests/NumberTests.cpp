// The runtime's number rules: double evaluation with float storage, and its one float-to-int
// truncation.

#include <limits>

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kIntMin = std::numeric_limits<int>::min();

// Truncations, in the order of NumberFixtures.Truncations(): toward zero, saturating, NaN 0.
const FixtureCase kTruncationCases[] = {
    {"1.9", 1},
    {"-1.9", -1},
    {"-0.5", 0},
    {"largest float below 2^31", 2147483520},
    {"2^31 saturates", kIntMax},
    {"3e9 saturates", kIntMax},
    {"-2^31", kIntMin},
    {"-3e9 saturates", kIntMin},
    {"NaN", 0},
    {"+infinity", kIntMax},
    {"-infinity", kIntMin},
};
} // namespace

// a * b + c with a = b = 1 + 2^-12 and c = -1: 2^-11 + 2^-24 in double, 2^-11 had the
// product been rounded to float. Every expected value of these tests relies on the former.
TEST(RigNumbers, FloatExpressionsKeepDoubleIntermediates)
{
    const double a = 1.0 + 1.0 / 4096.0;
    const FixtureCase cases[] = {{"a * b + c", Stored(a * a - 1.0)}};
    ASSERT_EQ(Stored(a * a - 1.0), 0.000488340855f);
    ExpectRigFixtureCases("NumberFixtures", "Precision", cases);
}

TEST(RigNumbers, Trunc32SaturatesAndMapsNaNToZero)
{
    ExpectRigFixtureCases("NumberFixtures", "Truncations", kTruncationCases);
}
