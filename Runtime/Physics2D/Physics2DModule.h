#pragma once

// The 2D physics module's start-up: installs the module's class implementations and adds
// its module record. Install with InstallEngineModuleStartup(kEngineModulePhysics2D, ...)
// before the class registration runs.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void RegisterPhysics2DModule();
// Installs RegisterPhysics2DModule as the 2D physics module's start-up. Before the managed
// runtime starts.
void InstallPhysics2DModuleStartup();
// The module's row of the engine's table (its start-module column), with the rows it needs.
extern const EngineSubsystem kPhysics2DSubsystem;
