#pragma once

// Test support for the tests that host the managed runtime (one process per test, since the
// runtime starts once): starting the runtime with a scripting host on a fixture data folder
// and calling static fixture methods.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Makes the data folder the base path, starts the runtime on its Managed folder and creates
// a scripting host that loads the player's assemblies from it in the player's order: the
// engine assembly, the game's plug-ins (the UI kit; skipped silently where the folder has
// none) and the scripts assembly of that name. The MonoManager class must be installed and the object
// model started. False when the runtime does not start.
bool StartRuntimeWithScriptHost(const char* dataFolder,
                                const char* scriptsAssembly = kGameScriptsAssemblyName);

// Calls the static method of the class without a result check: the test fails when the
// method is missing or throws. className only names the call in the failure.
ScriptingObjectPtr CallStaticMethod(ScriptingClassPtr klass, const char* className, const char* methodName,
                                    void** arguments);
