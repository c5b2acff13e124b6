/*
 * Reads the result arrays of managed fixtures and checks numeric ones against a table, pairing
 * case and result by index.
 */
#include "Runtime/Mono/Testing/FixtureCases.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"

std::vector<std::string> FixtureTexts(ScriptingArrayPtr results)
{
    std::vector<std::string> texts;
    // c_str() ends each text at its first NUL, even where the managed string goes on.
    for (size_t i = 0; i < GetScriptingArrayLength(results); ++i)
        texts.emplace_back(
            ScriptingStringToStd(*ScriptingArrayElementAddress<ScriptingStringPtr>(results, i)).c_str());
    return texts;
}

void ExpectFixtureCases(std::span<const FixtureCase> cases, ScriptingArrayPtr results)
{
    // A length mismatch returns here, before the loop could index past the shorter side; the
    // checks below only record a failure and go on.
    ASSERT_EQ(cases.size(), GetScriptingArrayLength(results));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const double actual = *ScriptingArrayElementAddress<double>(results, i);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(cases[i].expected))
            EXPECT_TRUE(std::isnan(actual)) << cases[i].call << " gave " << actual;
        else
            EXPECT_EQ(cases[i].expected, actual) << cases[i].call;
    }
}
