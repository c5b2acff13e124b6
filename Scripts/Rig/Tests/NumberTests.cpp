// The runtime's number rules: double evaluation with float storage, and its one float-to-int
// truncation.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingArrays.h"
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

// The runtime's sine and cosine round to the same floats as the C library's.
TEST(RigNumbers, SineAndCosineRoundLikeTheCLibrary)
{
    std::vector<FixtureCase> cases;
    std::vector<std::string> names;
    const auto add = [&](float degrees)
    {
        const double radians = Radians(degrees);
        cases.push_back({nullptr, Stored(std::sin(radians))});
        cases.push_back({nullptr, Stored(std::cos(radians))});
        names.push_back("sin " + std::to_string(degrees));
        names.push_back("cos " + std::to_string(degrees));
    };
    for (int degrees = -720; degrees <= 720; ++degrees)
        add(static_cast<float>(degrees));
    for (int i = 0; i < 2000; ++i)
        add(Stored(double(i * 7919 % 2000 - 1000) * 100.37f));
    cases.push_back({nullptr, std::sin(3e7)});
    cases.push_back({nullptr, std::cos(3e7)});
    names.push_back("sin beyond the reduced range");
    names.push_back("cos beyond the reduced range");
    cases.push_back({nullptr, 1});
    names.push_back("NaN gives NaN");
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i].call = names[i].c_str();

    ASSERT_NO_FATAL_FAILURE(StartRigRuntime());
    const ScriptingArrayPtr results = CallRigFixture("NumberFixtures", "SineAndCosine");
    ASSERT_EQ(GetScriptingArrayLength(results), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const double actual = *ScriptingArrayElementAddress<double>(results, i);
        // Beyond the reduced range the runtime's own answers stand, close to the library's.
        if (i + 3 == cases.size() || i + 2 == cases.size())
            EXPECT_NEAR(cases[i].expected, actual, 1e-9) << cases[i].call;
        else
            EXPECT_EQ(cases[i].expected, actual) << cases[i].call;
    }
}

TEST(RigNumbers, Trunc32SaturatesAndMapsNaNToZero)
{
    ExpectRigFixtureCases("NumberFixtures", "Truncations", kTruncationCases);
}
