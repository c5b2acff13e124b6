#pragma once

// Installs what the frame owns among the seams of the layers below: the script behaviours'
// way into the render manager's "OnRenderObject" list and into their camera's image filters
// (ScriptRenderHooks), and the release of a destroyed camera's frame storage
// (CameraFrameHooks). The player calls it on the main thread before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallRenderPaths();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kRenderPathsSubsystem;
