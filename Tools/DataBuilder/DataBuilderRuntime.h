#pragma once

// The engine's class start-up for the data builder and its tests: runtime start-up
// callbacks, the install column of the engine's subsystem table (the implementations of
// every class the player installs, so that a description may name any of them), class
// registration, the class tables, message numbering, the manager context and the class
// callbacks. StopDataBuilderRuntime runs the shutdown order (stopping the managed runtime
// too when it was started). Both are one-way per process.
//
// A subsystem that adds classes with serialized state joins the engine's subsystem table
// (Runtime/Player/Engine/EngineSubsystems.cpp), and the builder can author them.

#include "Runtime/Core/Utilities/CoreString.h"

void StartDataBuilderRuntime();
void StopDataBuilderRuntime();

// The managed runtime the script fields of behaviours need, started after
// StartDataBuilderRuntime as the player starts it: the engine's script bindings, the runtime
// on the data folder's "Managed" folder and a scripting host that loads from it the engine
// assembly, the game's plug-ins and the given script assemblies (file names inside
// "Managed"; those missing are skipped, as the player skips them). Only the builds that set script fields
// start it. Once per process: a later call with the same folder and assemblies answers as the first did, any
// other is refused. False with a message.
bool StartDataBuilderScripting(const core::string& dataFolder,
                               const core::vector<core::string>& scriptAssemblies, core::string& error);

// Puts the builder's scripting host back in the manager context. A described scripting host
// takes the context's slot while it is made and empties it when it is deleted after
// writing; the builder's host, which binds the scripts, must be the one found afterwards.
// Nothing happens before StartDataBuilderScripting has made the host.
void KeepDataBuilderScriptingHost();
