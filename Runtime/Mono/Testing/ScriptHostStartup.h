#pragma once

// The start-up the test and benchmark hosts of the managed runtime share, from the rows of
// the subsystem table: the scene runtime on the rows the host asks for (with the rows they
// need, in the engine table's order; the scripting runtime's and the script classes' rows
// among them), the frame managers, the host's own managers, the script API's internal calls
// and the host's stand-ins, then the runtime with a scripting host on the data folder.
// One-way per process, like the runtimes it starts.

#include <span>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

struct ScriptHostStartup
{
    // The rows the host's classes come from.
    EngineSubsystemRows rows = {};
    // Installed last: the host's own classes and stand-ins (StartSceneRuntime).
    void (*installExtraClasses)() = nullptr;
    // The time and delayed-call managers (CreateScriptFrameManagers), with the tag manager
    // and the default tags and layers when withTags is set.
    bool frameManagers = true;
    bool withTags = true;
    // After the frame managers, before any internal call is added: the host's other managers
    // and engine state.
    void (*createManagers)() = nullptr;
    // The script API's families (AddCoreScriptBindings, ...), added in this order.
    std::span<void (*const)()> bindings = {};
    // Added after the bindings, so that these bodies replace a binding of the same name.
    std::span<const ScriptingInternalCall> standIns = {};
    const char* dataFolder = nullptr;
    const char* scriptsAssembly = kGameScriptsAssemblyName;
};

// False (with the step logged) when the frame managers' classes are not installed or the
// runtime does not start.
bool StartScriptHost(const ScriptHostStartup& startup);
