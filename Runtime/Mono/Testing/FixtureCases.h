#pragma once

// Tables of cases that a C# fixture evaluates in one process (the managed runtime starts once
// per process): the fixture collects its results in order into an array (VexelTesting's
// CaseResults, Testing/Scripts/CaseResults.cs, which a fixture folder compiles in) and the
// native test compares the array with its table.

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

// The texts of a fixture's string array.
std::vector<std::string> FixtureTexts(ScriptingArrayPtr results);

// One case of a table that a fixture evaluates into an array of doubles (integers and
// booleans as doubles, 1 for true; a vector as its components).
struct FixtureCase
{
    const char* call;
    double expected;
};

// The expected value of a case whose result is NaN.
inline constexpr double kFixtureNaN = std::numeric_limits<double>::quiet_NaN();

// Each result equals its case's value exactly, NaN matching NaN.
void ExpectFixtureCases(std::span<const FixtureCase> cases, ScriptingArrayPtr results);
