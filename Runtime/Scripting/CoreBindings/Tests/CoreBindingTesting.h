#pragma once

// What the core binding tests share: the managed runtime with the core bindings and the
// fixture scripts, and a call of a fixture method that returns an array.

#include "Runtime/Mono/ScriptingTypes.h"

// installExtraClasses installs classes beside the scripting host's (the player's managers).
void StartCoreBindingRuntime(void (*installExtraClasses)() = nullptr);
// A static method of the fixtures' namespace "CoreBindingTests".
ScriptingArrayPtr CallCoreBindingFixture(const char* className, const char* methodName,
                                         void** arguments = nullptr);

#include <limits>
#include <span>
#include <string>
#include <vector>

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
