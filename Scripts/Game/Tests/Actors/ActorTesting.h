#pragma once

// The game actors' test driver: the engine's C# test host with the graphics classes (the
// skeleton components build meshes), the game's scripts with the rig runtime and the
// fixtures (namespace "GameActorTests", Scripts/), frames at 60 per second (real time moving
// with game time, so the UI kit's tweens run). One test per
// process since the runtime starts once. Main thread.

#include <span>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Testing/FixtureCases.h"

inline constexpr double kActorTrue = 1;

// Starts the object model, the managers, the bindings and the runtime; once per process.
void StartActorRuntime();
ScriptingArrayPtr CallActorFixture(const char* className, const char* methodName);
// Starts the runtime and checks the fixture's results against the cases.
void ExpectActorFixtureCases(const char* className, const char* methodName,
                             std::span<const FixtureCase> cases);
