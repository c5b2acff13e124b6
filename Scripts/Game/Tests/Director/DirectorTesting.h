#pragma once

// The interface director's test driver (DirectorTesting.cpp): one test per process, since the
// runtime starts once. Main thread.

#include <span>

#include "Runtime/Mono/Testing/FixtureCases.h"

inline constexpr double kDirectorTrue = 1;

// Starts the runtime and checks the fixture's results against the cases.
void ExpectDirectorFixtureCases(const char* className, const char* methodName,
                                std::span<const FixtureCase> cases);
