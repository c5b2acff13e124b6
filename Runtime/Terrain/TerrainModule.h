#pragma once

// The terrain module's start-up: installs TerrainData (whose class initialisation creates the
// terrain manager) and adds the module record. Install with
// InstallEngineModuleStartup(kEngineModuleTerrain, ...) before the class registration runs.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void RegisterTerrainModule();
void InstallTerrainModuleStartup();
// The module's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kTerrainSubsystem;
