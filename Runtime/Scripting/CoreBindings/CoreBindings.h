#pragma once

// The core script API's internal calls: engine objects, components, game objects,
// transforms, behaviours, time, random numbers and the native kernels behind the managed
// value types. Main thread.

#include "Runtime/Core/Objects/EngineSubsystem.h"

// Adds the internal-call tables; the engine runs it once at start-up, before the managed
// runtime starts.
void AddCoreScriptBindings();

// Installs the hook table through which the 2D physics module has its collision messages'
// managed objects made (the core script bindings' row, install column).
void InstallPhysics2DScriptHooks();

// Installs the check through which a coroutine yielding a download resumes (the WWW script
// hooks' row).
void InstallWWWScriptHooks();

// The rows of the engine's table: the core script API with the 2D collision hooks, and the
// coroutines' wait on a download.
extern const EngineSubsystem kCoreScriptBindingsSubsystem;
extern const EngineSubsystem kWWWScriptHooksSubsystem;
