#pragma once

// What the skeleton components' tests share: the runtime with the scene, graphics and script
// classes on a null device, and a fixture call of the namespace "RigComponentTests" whose
// results are compared with a table of cases.

#include <span>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Testing/FixtureCases.h"

// Starts the object model and the runtime; once per process. Frames run at 60 per second.
void StartRigComponentRuntime();
ScriptingArrayPtr CallComponentFixture(const char* className, const char* methodName);
void ExpectComponentFixtureCases(const char* className, const char* methodName,
                                 std::span<const FixtureCase> cases);
