#pragma once

// What the skeletal-animation runtime's tests share: the managed runtime on the fixture data
// folder, a call of a fixture that returns its results as an array, and the number rule the
// expected values follow.

#include <cmath>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Testing/FixtureCases.h"

// Starts the object model and the runtime with the fixtures' assembly; once per process.
void StartRigRuntime();
// A static method of the fixtures' namespace "RigTests".
ScriptingArrayPtr CallRigFixture(const char* className, const char* methodName);
// Starts the runtime and checks the fixture's results against the cases.
void ExpectRigFixtureCases(const char* className, const char* methodName, std::span<const FixtureCase> cases);

// A case whose result may differ from the expected value by up to tolerance.
struct NearCase
{
    const char* call;
    double expected;
    double tolerance;
};

void ExpectRigFixtureNearCases(const char* className, const char* methodName, std::span<const NearCase> cases);

// The runtime evaluates each formula in double from stored floats and rounds the result to
// float where it is stored; expected values are worked out the same way.
inline float Stored(double value)
{
    return static_cast<float>(value);
}

inline float Radians(float degrees)
{
    return Stored(static_cast<double>(degrees) * static_cast<double>(3.1415927f) / 180.0);
}

inline float StoredCos(float degrees)
{
    return Stored(std::cos(static_cast<double>(Radians(degrees))));
}

inline float StoredSin(float degrees)
{
    return Stored(std::sin(static_cast<double>(Radians(degrees))));
}
