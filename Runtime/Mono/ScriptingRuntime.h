#pragma once

// Starting and stopping the managed runtime. It is started once per process, before the
// engine reads its global managers, and stopped last at shutdown; it cannot be restarted.

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

// The name of the root domain the runtime is started with, and the runtime version asked
// for; the runtime answers with its own v4.0 profile.
constexpr const char* kScriptingRootDomainName = "Vexel Root Domain";
constexpr const char* kScriptingRequestedRuntimeVersion = "v2.0.50727";

// Starts the runtime with the given assembly folders (searched in order for the script
// assemblies and their references) and configuration folder. Registers every internal call
// added so far. False when the root domain cannot be created.
bool InitializeScriptingRuntime(const core::vector<core::string>& assemblyFolders,
                                const core::string& configFolder);
void CleanupScriptingRuntime();
bool IsScriptingRuntimeRunning();
// A full collection of the managed heap, every generation; nothing while the runtime is not
// running.
void CollectManagedHeap();

// True when the image file lies directly in one of the runtime's assembly folders
// (back-slashes read as slashes). Logs its answer.
bool IsPlatformAssembly(const char* imageFileName);

// The platform layer registers the script modules before start-up. There is no
// ahead-of-time code to register; the flag lets the method factory hand out unmanaged
// entry points.
void RegisterScriptModules();
bool AreScriptModulesRegistered();
