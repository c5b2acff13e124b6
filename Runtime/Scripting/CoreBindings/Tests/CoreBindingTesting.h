#pragma once

// What the core binding tests share: the managed runtime with the core bindings and the
// fixture scripts, and a call of a fixture method that returns an array.

#include "Runtime/Mono/ScriptingTypes.h"

// installExtraClasses installs classes beside the scripting host's (the player's managers).
void StartCoreBindingRuntime(void (*installExtraClasses)() = nullptr);
// A static method of the fixtures' namespace "CoreBindingTests".
ScriptingArrayPtr CallCoreBindingFixture(const char* className, const char* methodName,
                                         void** arguments = nullptr);

#include "Runtime/Mono/Testing/FixtureCases.h"
