#pragma once

// What the hosts that run scripts over the graphics classes without drawing start with (the
// game's screens and actors, their benchmarks): the null device, the rows of the named
// objects, graphics scene, camera, textures, shader assets, meshes, player managers, the
// scripting runtime and the script classes, and after the frame managers the script mapper,
// the screen manager, the built-in resource tables and the global property sheet.

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"

EngineSubsystemRows GraphicsScriptHostRows();

// StartScriptHost with the rows above before startup's own rows, and the managers above
// before startup's createManagers. One-way per process.
bool StartGraphicsScriptHost(ScriptHostStartup startup);
