#pragma once

// The navigation module's start-up: the module record, whose class registration installs
// the layer table and the navigation mesh asset. Install with
// InstallEngineModuleStartup(kEngineModuleNavigation, ...) before the class registration runs.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallNavigationModuleStartup();
// Adds the module record, whose class registration is RegisterNavigationClasses.
void RegisterNavigationModule();
void RegisterNavigationClasses(void* unused);
// The module's row of the engine's table (its start-module column), with the rows it needs.
extern const EngineSubsystem kNavMeshSubsystem;
