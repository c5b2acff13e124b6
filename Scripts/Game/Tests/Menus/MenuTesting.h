#pragma once

// The home menus' test driver (MenuTesting.cpp): one test per process, since the runtime starts
// once. Main thread.

#include <span>

#include "Runtime/Mono/Testing/FixtureCases.h"

inline constexpr double kMenuTrue = 1;

// Starts the runtime and checks the fixture's results against the cases.
void ExpectMenuFixtureCases(const char* className, const char* methodName,
                            std::span<const FixtureCase> cases);
