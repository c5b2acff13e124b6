#pragma once

// What the core binding tests share: the managed runtime with the core bindings and the
// fixture scripts, and a call of a fixture method that returns an array.

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Mono/ScriptingTypes.h"

// The rows are started beside the scripting host's (the player's managers, ...).
void StartCoreBindingRuntime(EngineSubsystemRows rows = {});
// A static method of the fixtures' namespace "CoreBindingTests".
ScriptingArrayPtr CallCoreBindingFixture(const char* className, const char* methodName,
                                         void** arguments = nullptr);

#include "Runtime/Mono/Testing/FixtureCases.h"
