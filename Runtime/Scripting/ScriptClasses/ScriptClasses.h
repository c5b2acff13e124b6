#pragma once

// Installs the script classes (text assets, script assets and script behaviours), the
// runtime script set's access to script assets, the scene graph's script-component hooks,
// the script API calls of text assets, the execution-order query of the object model, the
// unused-asset collection's and the asset bundles' scripting answers (removed at the
// engine's clean-up with RemoveScriptClassHooks). Main thread,
// start-up: before RegisterCoreClasses and before the script assemblies load (the runtime may
// already run: internal calls added then are registered at once).
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallScriptClasses();
void RemoveScriptClassHooks();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kScriptClassesSubsystem;
