#pragma once

// The 2D physics module's start-up: installs the module's class implementations and adds
// its module record. Install with InstallEngineModuleStartup(kEngineModulePhysics2D, ...)
// before the class registration runs.
void RegisterPhysics2DModule();
// The module's row in the engine's subsystem table: installs RegisterPhysics2DModule as the
// 2D physics module's start-up. Before the managed runtime starts.
void InstallPhysics2DModuleStartup();
