#pragma once

// Support for tests that host the managed runtime. Each test runs in its own process and
// starts the runtime itself (see CMakeLists.txt).

#include <string>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

class MonoManager;

namespace monotest
{
// The fixture data folder with the engine assembly, and the one without it.
std::string DataFolder();
std::string DataFolderWithoutEngine();

// Sets the application base path to the data folder and starts the runtime with its
// Managed folder. Fails the test when the runtime does not start.
void StartRuntime(const std::string& dataFolder = DataFolder());

// The player's assembly list: engine, editor, game scripts.
core::vector<core::string> PlayerAssemblyNames();

// Starts the runtime and loads the player's assemblies through a new manager.
MonoManager& StartRuntimeAndLoadAssemblies(const std::string& dataFolder = DataFolder());
// A new manager through its class factory (class tables and runtime started).
MonoManager* CreateManager();
// Destroys the manager made by StartRuntimeAndLoadAssemblies.
void DestroyManager();

// A class of the fixture game scripts (namespace "VexelTests") or of the engine assembly.
ScriptingClassPtr TestClass(const char* name);
ScriptingClassPtr EngineClass(const char* name);
// A static method of a fixture class, called with the runtime directly.
ScriptingObjectPtr CallStatic(const char* className, const char* methodName, void** arguments = nullptr);
// Unboxes a managed int, and converts a managed string.
int UnboxInt(ScriptingObjectPtr boxed);
std::string ToStd(ScriptingObjectPtr managedString);
} // namespace monotest
