#pragma once

// Tables of cases that a fixture script evaluates into an array of doubles (integers and
// booleans as doubles, 1 for true; a vector as its components), compared here with the
// expected value of each case.

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

struct FixtureCase
{
    const char* call;
    double expected;
};

// The expected value of a case whose result is NaN.
inline constexpr double kFixtureNaN = std::numeric_limits<double>::quiet_NaN();

// Each result equals its case's value exactly, NaN matching NaN.
void ExpectFixtureCases(std::span<const FixtureCase> cases, ScriptingArrayPtr results);

// The texts of a fixture's string array.
std::vector<std::string> FixtureTexts(ScriptingArrayPtr results);
